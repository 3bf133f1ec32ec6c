#pragma once
// The hound's jaws: a trigger volume on a child of the hound that hurts whoever stands in it each
// time the hound bites. The hound tells its children of every bite ("Bite"); the jaws keep who is
// inside from their trigger reports, so a player who stays in them is bitten bite by bite, and one
// who has stepped out is spared.
//
//   { "name": "Jaws", "position": [0, 0.7, 1.6], "components": [
//       { "type": "BoxCollider", "isTrigger": true, "size": [1, 1.4, 3] },
//       { "type": "HoundJaws", "onBite": [ {"target": "/Player", "op": "Damage", "arg": 0.34} ] } ] }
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
    std::vector<Binding> onBite;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // One bite of the hound: runs `onBite` once when a collider with `tag` is inside.
    void Bite();

    int bites() const { return bites_; }  // bites heard
    int hurts() const { return hurts_; }  // bites that found someone in the jaws
    bool occupied() const;

private:
    bool matches(Collider& other) const { return tag.empty() || other.object().compareTag(tag); }
    std::vector<Ref<Collider>> inside_;
    int bites_ = 0;
    int hurts_ = 0;
};

}  // namespace nr
