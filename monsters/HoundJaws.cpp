#include "monsters/HoundJaws.h"

#include <algorithm>

namespace nr {

NR_REGISTER(HoundJaws, "GameBehaviour", NR_FIELD(tag), NR_FIELD(onBite),
    NR_PROP("bites", bites), NR_PROP("hurts", hurts), NR_PROP("occupied", occupied), NR_OP(Bite))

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

bool HoundJaws::occupied() const {
    // A collider removed or switched off while inside never reports its exit.
    return std::any_of(inside_.begin(), inside_.end(), [](const Ref<Collider>& c) {
        Collider* col = c.get();
        return col && !col->isDestroyed() && col->enabled() && col->object().activeInHierarchy();
    });
}

void HoundJaws::Bite() {
    ++bites_;
    if (!occupied()) return;
    ++hurts_;
    runBindings(onBite, &object());
}

}  // namespace nr
