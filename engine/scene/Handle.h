#pragma once
// Generation-checked ids for objects and components. Index 0 is "none"; a destroyed target's slot
// gets a new generation, so every old handle to it reads as missing.
#include <cstdint>
#include <vector>

namespace nr {

struct Handle {
    uint32_t index = 0;
    uint32_t gen = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const Handle&) const = default;
};

class HandleTable {
public:
    static Handle acquire(void* target);
    static void release(Handle h);
    static void* lookup(Handle h) {
        auto& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        return slot.gen == h.gen ? slot.target : nullptr;
    }

private:
    struct Slot { void* target = nullptr; uint32_t gen = 1; uint32_t nextFree = 0; };
    static std::vector<Slot>& slots();
};

}  // namespace nr
