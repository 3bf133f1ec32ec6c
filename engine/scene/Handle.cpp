/*
 * Gives out table slots, reusing released ones through a list linked by nextFree, where 0 ends it.
 */
#include "engine/scene/Handle.h"

namespace nr {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s(1);  // slot 0 stays "none"
    return s;
}

static uint32_t& freeHead() {
    static uint32_t head = 0;
    return head;
}

Handle HandleTable::acquire(void* target) {
    auto& s = slots();
    uint32_t idx = freeHead();
    if (idx != 0) {
        freeHead() = s[idx].nextFree;
    } else {
        idx = uint32_t(s.size());
        s.emplace_back();
    }
    s[idx].target = target;
    return {idx, s[idx].gen};
}

void HandleTable::release(Handle h) {
    auto& s = slots();
    // A stale or repeated release stops here, so no slot is listed free twice.
    if (h.index == 0 || h.index >= s.size() || s[h.index].gen != h.gen) return;
    Slot& slot = s[h.index];
    slot.target = nullptr;
    // On wrap 0 is skipped, the gen of an empty Handle.
    if (++slot.gen == 0) slot.gen = 1;
    slot.nextFree = freeHead();
    freeHead() = h.index;
}

}  // namespace nr
