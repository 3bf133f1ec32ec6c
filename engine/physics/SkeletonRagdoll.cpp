#include "engine/physics/SkeletonRagdoll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"

namespace nr {

NR_REGISTER(SkeletonRagdoll, "Behaviour", NR_FIELD(mass), NR_FIELD(limpOnStart), NR_PROP("isLimp", isLimp),
            NR_PROP("limbCount", limbCount), NR_OP(GoLimp))

namespace {

// One limb a row: the bone that gets the body, the bone its capsule reaches to (empty: `reach`
// metres up the bone), its radius, its share of the mass, the limb it hangs from, and whether it
// bends one way only (a knee, an elbow).
struct Limb {
    const char* bone;
    const char* tip;
    float reach, radius, share;
    const char* parent;
    bool hinge;
};
constexpr Limb kLimbs[] = {
    // Humanoids.
    {"Hips", "Spine", 0, 0.13f, 0.2f, nullptr, false},
    {"Chest", "Neck", 0, 0.15f, 0.25f, "Hips", false},
    {"Head", nullptr, 0.22f, 0.1f, 0.08f, "Chest", false},
    {"UpperArm.L", "LowerArm.L", 0, 0.05f, 0.03f, "Chest", false},
    {"UpperArm.R", "LowerArm.R", 0, 0.05f, 0.03f, "Chest", false},
    {"LowerArm.L", "Hand.L", 0, 0.045f, 0.02f, "UpperArm.L", true},
    {"LowerArm.R", "Hand.R", 0, 0.045f, 0.02f, "UpperArm.R", true},
    {"UpperLeg.L", "LowerLeg.L", 0, 0.07f, 0.1f, "Hips", false},
    {"UpperLeg.R", "LowerLeg.R", 0, 0.07f, 0.1f, "Hips", false},
    {"LowerLeg.L", "Foot.L", 0, 0.055f, 0.045f, "UpperLeg.L", true},
    {"LowerLeg.R", "Foot.R", 0, 0.055f, 0.045f, "UpperLeg.R", true},
    // Quadrupeds.
    {"Body", "Chest", 0, 0.12f, 0.35f, nullptr, false},
    {"Chest", "Neck", 0, 0.13f, 0.25f, "Body", false},
    {"FrontLeg.L", "FrontShin.L", 0, 0.04f, 0.04f, "Chest", false},
    {"FrontLeg.R", "FrontShin.R", 0, 0.04f, 0.04f, "Chest", false},
    {"BackLeg.L", "BackShin.L", 0, 0.04f, 0.04f, "Body", false},
    {"BackLeg.R", "BackShin.R", 0, 0.04f, 0.04f, "Body", false},
    {"FrontShin.L", "FrontPaw.L", 0, 0.03f, 0.02f, "FrontLeg.L", true},
    {"FrontShin.R", "FrontPaw.R", 0, 0.03f, 0.02f, "FrontLeg.R", true},
    {"BackShin.L", "BackPaw.L", 0, 0.03f, 0.02f, "BackLeg.L", true},
    {"BackShin.R", "BackPaw.R", 0, 0.03f, 0.02f, "BackLeg.R", true},
};

Object* findBelow(Object& root, std::string_view name) {
    for (Object* c : root.children()) {
        if (c->name() == name) return c;
        if (Object* o = findBelow(*c, name)) return o;
    }
    return nullptr;
}

}  // namespace

void SkeletonRagdoll::onEnable() {
    if (limpOnStart) GoLimp();
}

void SkeletonRagdoll::GoLimpAfter(float seconds) {
    if (!(seconds > 0)) {
        GoLimp();
        return;
    }
    start("GoLimp", limpLater(seconds));
}

Sequence SkeletonRagdoll::limpLater(float seconds) {
    co_await wait(seconds);
    GoLimp();
}

void SkeletonRagdoll::GoLimp() {
    if (limp_) return;
    limp_ = true;
    Object& root = object();

    // A row whose parent limb is not there drops out: a quadruped's "Chest" takes the row that
    // hangs it from "Body", a humanoid's the one from "Hips".
    struct Made { const Limb* limb; Object* bone; Rigidbody* body; };
    std::vector<Made> made;
    float shares = 0;
    // Passes until nothing more joins, so a row may come before the limb it hangs from.
    for (size_t before = ~size_t(0); before != made.size();) {
        before = made.size();
        for (const Limb& l : kLimbs) {
            Object* bone = findBelow(root, l.bone);
            if (!bone) continue;
            if (std::any_of(made.begin(), made.end(), [&](const Made& m) { return m.bone == bone; })) continue;
            if (l.parent) {
                bool parentThere = std::any_of(made.begin(), made.end(), [&](const Made& m) { return std::string_view(m.limb->bone) == l.parent; });
                if (!parentThere) continue;
            }
            made.push_back({&l, bone, nullptr});
            shares += l.share;
        }
    }
    if (made.empty()) {
        log().warn("{}: SkeletonRagdoll found no bones it knows below this object (Hips, Body, ...); list it after the "
                   "object's SkinnedMeshRenderer, which makes the bones", root.path());
        limp_ = false;
        return;
    }
    // The clips would fight the bodies for the bones.
    for (const char* player : {"Animation", "Animator"})
        if (const TypeInfo* t = Registry::get().find(player))
            if (Component* c = root.get(*t)) c->setEnabled(false);
    const int ragdollLayer = layers::nameToLayer("Ragdoll");
    for (Made& m : made) {
        const Limb& l = *m.limb;
        Object& bone = *m.bone;
        // The capsule runs from the bone's pivot to the next bone's (in the bone's own frame).
        Vec3 along{0, l.reach, 0};
        if (l.tip)
            if (Object* tip = findBelow(bone, l.tip)) along = bone.inverseTransformPoint(tip->position());
        Vec3 s = bone.lossyScale();
        along = {along.x * s.x, along.y * s.y, along.z * s.z};
        float length = std::max(along.length(), 2 * l.radius + 0.01f);
        Vec3 a{std::fabs(along.x), std::fabs(along.y), std::fabs(along.z)};
        int axis = a.x > a.y && a.x > a.z ? 0 : a.y >= a.z ? 1 : 2;
        auto* capsule = bone.add<CapsuleCollider>();
        capsule->setEnabled(false);
        capsule->radius = l.radius;
        capsule->height = length;
        capsule->direction = axis;
        capsule->center = along * 0.5f;
        capsule->setEnabled(true);
        auto* body = bone.add<Rigidbody>();
        body->mass = std::max(0.1f, mass * l.share / shares);
        body->drag = 0.05f;
        body->angularDrag = 0.5f;
        if (ragdollLayer >= 0) bone.setLayer(ragdollLayer);
        m.body = body;
    }
    for (Made& m : made) {
        if (!m.limb->parent) continue;
        Rigidbody* parent = nullptr;
        for (Made& p : made)
            if (std::string_view(p.limb->bone) == m.limb->parent) parent = p.body;
        if (!parent) continue;
        if (m.limb->hinge) {
            auto* j = m.bone->add<HingeJoint>();
            j->setEnabled(false);
            j->connectedBody = Ref<Rigidbody>(parent);
            j->axis = {1, 0, 0};
            j->useLimits = true;
            j->minLimit = -5;
            j->maxLimit = 130;
            j->setEnabled(true);
        } else {
            auto* j = m.bone->add<CharacterJoint>();
            j->setEnabled(false);
            j->connectedBody = Ref<Rigidbody>(parent);
            j->axis = {0, 1, 0};
            j->swingLimit1 = j->swingLimit2 = 50;
            j->twistLimit = 30;
            j->setEnabled(true);
        }
    }
    // Limbs that touch without a joint between them (the thighs, an arm against the hips) would
    // push each other apart.
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t k = i + 1; k < made.size(); ++k)
            Physics::ignoreCollision(made[i].bone->get<CapsuleCollider>(), made[k].bone->get<CapsuleCollider>());
    limbs_ = int(made.size());
}

}  // namespace nr
