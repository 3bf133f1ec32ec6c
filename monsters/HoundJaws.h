#pragma once
// The hound's jaws: a trigger volume on a child of the hound that hurts whoever stands in it each
// time the hound bites. The hound tells its children of every bite ("Bite"); the jaws keep who is
// inside from their trigger reports, so a player who stays in them is bitten bite by bite, and one
// who has stepped out is spared.
//
//   { "name": "Jaws", "position": [0, 0.7, 1.6], "components": [
//       { "type": "BoxCollider", "isTrigger": true, "size": [1, 1.4, 3] },
//       { "type": "HoundJaws", "damage": 0.34 } ] }
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/Bindings.h"
#include "game/GameBehaviour.h"

namespace nr {

class HoundJaws : public GameBehaviour {
    NR_TYPE(HoundJaws)
public:
    std::string tag = "Player";
    float damage = 0.34f;           // sent as "Damage" to each one bitten; a third of the player's health
    std::vector<Binding> onBite;    // run once more for a bite that found someone (a sound, a shake)

    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // One bite of the hound: hurts each collider's object with `tag` inside, then runs `onBite`.
    void Bite();

    int bites() const { return bites_; }  // bites heard
    int hurts() const { return hurts_; }  // bites that found someone in the jaws
    bool occupied() const;

private:
    bool matches(Collider& other) const { return tag.empty() || other.object().compareTag(tag); }
    static bool present(const Ref<Collider>& c);
    std::vector<Ref<Collider>> inside_;
    int bites_ = 0;
    int hurts_ = 0;
};

}  // namespace nr
