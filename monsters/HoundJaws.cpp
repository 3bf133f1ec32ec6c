#include "monsters/HoundJaws.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "monsters/Reach.h"

namespace nr {

NR_REGISTER(HoundJaws, "GameBehaviour", NR_FIELD(tag), NR_FIELD(damage), NR_FIELD(onBite),
    NR_PROP("bites", bites), NR_PROP("hurts", hurts), NR_PROP("occupied", occupied), NR_PROP("blocked", blocked), NR_OP(Bite))

void HoundJaws::onStart() {
    inside_.reserve(4);
    hits_.reserve(16);
    const Collider* volume = object().get<Collider>();
    if (!volume || !volume->isTrigger)
        log().error("{}: HoundJaws on \"{}\" needs a trigger collider on the same object (isTrigger); its bites hurt nobody",
                    object().scene().name(), object().path());
}

void HoundJaws::onTriggerEnter(Collider& other) {
    if (!matches(other)) return;
    for (const Ref<Collider>& c : inside_)
        if (c.get() == &other) return;
    inside_.emplace_back(&other);
}

// Stay is reported every step, Enter included; taking it too keeps a volume switched on around a
// player who is already there.
void HoundJaws::onTriggerStay(Collider& other) { onTriggerEnter(other); }

void HoundJaws::onTriggerExit(Collider& other) {
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
}

// A collider removed or switched off while inside never reports its exit.
bool HoundJaws::present(const Ref<Collider>& c) {
    Collider* col = c.get();
    return col && !col->isDestroyed() && col->enabled() && col->object().activeInHierarchy();
}

bool HoundJaws::occupied() const { return std::any_of(inside_.begin(), inside_.end(), present); }

// The head is taken on the hound's own axis at the jaws' height, not at the volume: the volume
// reaches ahead of the head, and may already be past a wall the head is not.
bool HoundJaws::reaches(const Collider& victim) const {
    const Object* hound = object().parent() ? object().parent() : &object();
    Vec3 from = object().parent() ? hound->transformPoint({0, object().localPosition().y, 0}) : object().position();
    return clearReach(*hound, from, victim.object(), victim.bounds().center(), hits_);
}

void HoundJaws::Bite() {
    ++bites_;
    if (!occupied()) return;
    bool reached = false;
    for (const Ref<Collider>& c : inside_)
        if (present(c) && reaches(*c.get())) { reached = true; break; }
    if (!reached) {
        ++blocked_;
        return;
    }
    ++hurts_;
    // By handle and index: a blow may end the player's life, and what that sets off may remove the
    // jaws. Nothing here copies a list, so a bite allocates nothing.
    const Handle self = handle();
    if (damage > 0)
        for (size_t k = 0; HandleTable::lookup(self) && k < inside_.size(); ++k)
            if (present(inside_[k]) && reaches(*inside_[k].get()))
                sendMessage(&inside_[k].get()->object(), "Damage", Value::of(damage));
    for (size_t i = 0; HandleTable::lookup(self) && i < onBite.size(); ++i) {
        const Binding b = onBite[i];
        invokeBinding(b, &object());
    }
}

}  // namespace nr
