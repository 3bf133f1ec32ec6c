#pragma once
// A ragdoll made from a figure's own skeleton: GoLimp() gives the bone objects below this object
// (those a SkinnedMeshRenderer built from its model, docs/assets.md) capsules, rigid bodies and
// joints, from one table of limbs by bone name, and stops the object's clips; from then on the
// physics moves the bones and the skinned mesh follows them. Bones a skeleton lacks are left out,
// so the humanoids and the quadrupeds share the table. A figure that first plays a death clip asks
// for the fall at the clip's end (GoLimpAfter).
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Object.h"

namespace nr {

class SkeletonRagdoll : public Behaviour {
    NR_TYPE(SkeletonRagdoll)
public:
    float mass = 60;            // of the whole body, shared out among the limbs
    bool limpOnStart = false;   // a ragdoll template copied in at a death goes limp at once

    void GoLimp();
    // Goes limp `seconds` of game time from now (at once for 0 or less); the clips play until then.
    void GoLimpAfter(float seconds);
    bool isLimp() const { return limp_; }
    int limbCount() const { return limbs_; }

    void onEnable() override;

private:
    Sequence limpLater(float seconds);
    bool limp_ = false;
    int limbs_ = 0;
};

}  // namespace nr
