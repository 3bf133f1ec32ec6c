#pragma once
// The hound's jaws: a trigger volume on a child of the hound that hurts whoever stands in it each
// time the hound bites. The hound tells its children of every bite ("Bite"); the jaws keep who is
// inside from their trigger reports, so a player who stays in them is bitten bite by bite, and one
// who has stepped out is spared. A box cannot tell a wall from air, so a bite also needs a clear
// line from the hound's head to the one bitten: a hound on the other side of a thin wall snaps at
// the wall.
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

    // One bite of the hound: hurts each collider's object with `tag` inside that the hound can
    // reach (reaches()), then runs `onBite` if it hurt someone.
    void Bite();
    // Whether nothing solid stands between the hound's head and `victim`: a ray from the hound's
    // centre at the jaws' height to the middle of the victim's collider, the hound's own colliders,
    // the victim's and every trigger volume left out.
    bool reaches(const Collider& victim) const;

    int bites() const { return bites_; }  // bites heard
    int hurts() const { return hurts_; }  // bites that found someone in the jaws
    bool occupied() const;
    int blocked() const { return blocked_; }  // bites at someone inside whom a wall kept from harm

private:
    bool matches(Collider& other) const { return tag.empty() || other.object().compareTag(tag); }
    static bool present(const Ref<Collider>& c);
    std::vector<Ref<Collider>> inside_;
    mutable std::vector<phys::RayHit> hits_;  // the sight ray's hits, kept: a bite allocates nothing
    int bites_ = 0;
    int hurts_ = 0;
    int blocked_ = 0;
};

}  // namespace nr
