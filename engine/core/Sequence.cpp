#include "engine/core/Sequence.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "engine/core/Log.h"

namespace nr {

// [SECTION] frame allocator ------------------------------------------------------------------------
// Sequence frames are small and short-lived; a free list per 64-byte size class keeps starting one
// off the general heap in steady state. Frames come from the heap a block at a time and are never
// given back, so a class grows to the most of its frames ever alive at once; each class is filled
// to a few free frames whenever a scene opens (more for the small ones most sequences use).
namespace {
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 16;  // up to 1 KiB pooled
constexpr std::size_t kBlock = 8;      // frames taken from the heap at once when a class runs dry
constexpr std::size_t kSmallClasses = 4;
constexpr std::size_t kReadySmall = 32, kReadyLarge = 16;  // about 150 KiB in all, once
constexpr std::size_t kSlotRoom = 257;  // the usual sequences at once, and the retired slots (at most 257)
struct FreeNode { FreeNode* next; };
FreeNode* gFree[kClasses] = {};
std::size_t gFreeCount[kClasses] = {};
std::size_t gHeapFrames = 0;

void addFrames(std::size_t c, std::size_t count) {
    auto* block = static_cast<unsigned char*>(::operator new(c * kClass * count));
    for (std::size_t i = 0; i < count; ++i) {
        auto* f = reinterpret_cast<FreeNode*>(block + i * c * kClass);
        f->next = gFree[c - 1];
        gFree[c - 1] = f;
    }
    gFreeCount[c - 1] += count;
    gHeapFrames += count;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t n) {
    std::size_t c = (n + kClass - 1) / kClass;
    if (c > 0 && c <= kClasses) {
        if (!gFree[c - 1]) addFrames(c, kBlock);
        FreeNode* f = gFree[c - 1];
        gFree[c - 1] = f->next;
        --gFreeCount[c - 1];
        return f;
    }
    return ::operator new(n);
}

void Sequence::promise_type::operator delete(void* p, std::size_t n) noexcept {
    std::size_t c = (n + kClass - 1) / kClass;
    if (c > 0 && c <= kClasses) {
        auto* f = static_cast<FreeNode*>(p);
        f->next = gFree[c - 1];
        gFree[c - 1] = f;
        ++gFreeCount[c - 1];
        return;
    }
    ::operator delete(p);
}

// A scene's behaviours may hold more sequences at once than the usual few dozen (a level of twenty
// hunters, each with its pause, strike, shot and reload): each small class, where nearly every
// sequence's frame falls, is filled to that many; the slot lists get room for them too.
void Scheduler::reserveForScene(size_t sequences) {
    for (std::size_t c = 1; c <= kClasses; ++c) {
        std::size_t ready = c <= kSmallClasses ? std::max(kReadySmall, sequences) : kReadyLarge;
        if (gFreeCount[c - 1] < ready) addFrames(c, ready - gFreeCount[c - 1]);
    }
    const size_t room = sequences + kSlotRoom;
    slots_.reserve(room + 1);
    free_.reserve(room);
    retired_.reserve(room);
    order_.reserve(room);
    batch_.reserve(room);
}

size_t Scheduler::heapFrames() { return gHeapFrames; }

void Sequence::promise_type::unhandled_exception() noexcept {
    // Game logic has no exceptions; one escaping a sequence is a programming error.
    log().error("an exception escaped a timed sequence");
    std::terminate();
}

// [SECTION] scheduler ------------------------------------------------------------------------------
static Scheduler* gCurrent = nullptr;

Scheduler::Scheduler() {
    // Room for the usual number of sequences at once; a retired slot waits in retired_ until
    // compactOrder (at most 257 of them).
    constexpr size_t kRoom = kSlotRoom;
    slots_.reserve(kRoom);
    free_.reserve(kRoom);
    retired_.reserve(kRoom);
    order_.reserve(kRoom);
    batch_.reserve(kRoom);
    slots_.resize(1);  // slot 0 is "none"
    gCurrent = this;
}

Scheduler::~Scheduler() {
    clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Scheduler& Scheduler::current() {
    assert(gCurrent && "no Scheduler: create an Engine (or a Scheduler in a test) first");
    return *gCurrent;
}

SequenceId Scheduler::start(Behaviour* owner, std::string_view name, Sequence s) {
    Sequence::Handle h = s.release();
    if (!h) return {};
    if (dead_ > 256) compactOrder();
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& sl = slots_[idx];
    sl.h = h;
    sl.owner = owner;
    sl.name.assign(name);
    sl.wait = WaitKind::None;
    sl.cancel = false;
    sl.used = true;
    h.promise().slot = idx;
    order_.push_back(idx);
    ++live_;
    SequenceId id{idx, sl.gen};
    resume(idx);
    return id;
}

bool Scheduler::isRunning(SequenceId id) const {
    return id.slot && id.slot < slots_.size() && slots_[id.slot].used && slots_[id.slot].gen == id.gen;
}

void Scheduler::resume(uint32_t idx) {
    {
        Slot& sl = slots_[idx];
        sl.wait = WaitKind::None;
        sl.running = true;
    }
    Sequence::Handle h = slots_[idx].h;
    h.resume();  // may start or stop other sequences: re-read the slot afterwards
    Slot& sl = slots_[idx];
    sl.running = false;
    if (sl.cancel || h.done()) finish(idx);
}

void Scheduler::finish(uint32_t idx) {
    Slot& sl = slots_[idx];
    if (!sl.used) return;
    Sequence::Handle h = sl.h;
    sl.h = {};
    sl.used = false;
    sl.owner = nullptr;
    sl.name.clear();
    if (++sl.gen == 0) sl.gen = 1;
    sl.wait = WaitKind::None;
    retired_.push_back(idx);
    --live_;
    ++dead_;
    if (h) h.destroy();
}

void Scheduler::kill(uint32_t idx) {
    Slot& sl = slots_[idx];
    if (!sl.used) return;
    if (sl.running) {
        sl.cancel = true;  // it is on the stack: end it when it next suspends
        return;
    }
    finish(idx);
}

void Scheduler::stop(SequenceId id) {
    if (isRunning(id)) kill(id.slot);
}

void Scheduler::stop(Behaviour* owner, std::string_view name) {
    for (uint32_t idx : order_) {
        Slot& sl = slots_[idx];
        if (sl.used && sl.owner == owner && sl.name == name) kill(idx);
    }
}

void Scheduler::stopAll(Behaviour* owner) {
    for (uint32_t idx : order_) {
        Slot& sl = slots_[idx];
        if (sl.used && sl.owner == owner) kill(idx);
    }
}

void Scheduler::clear() {
    for (uint32_t idx : order_) kill(idx);
    compactOrder();
}

void Scheduler::compactOrder() {
    if (dead_ == 0) return;
    size_t w = 0;
    for (uint32_t idx : order_)
        if (slots_[idx].used) order_[w++] = idx;
    order_.resize(w);
    // Freed slots are reused only after they have left the resume order, so an index stands in it
    // at most once.
    free_.insert(free_.end(), retired_.begin(), retired_.end());
    retired_.clear();
    dead_ = 0;
}

void Scheduler::suspend(uint32_t idx, WaitKind kind, double wakeAt, uint32_t request) {
    Slot& sl = slots_[idx];
    sl.wait = kind;
    sl.wakeAt = wakeAt;
    sl.frame = frame_;
    sl.request = request;
}

void Scheduler::resumeDue() {
    compactOrder();
    // Resume from a snapshot: sequences started now run first at their own start, not here.
    batch_.clear();
    for (uint32_t idx : order_) {
        const Slot& sl = slots_[idx];
        if (!sl.used || sl.running || sl.frame >= frame_) continue;
        if ((sl.wait == WaitKind::Seconds && now_ + 1e-6 >= sl.wakeAt) || sl.wait == WaitKind::NextFrame)
            batch_.push_back(idx);
    }
    for (size_t i = 0; i < batch_.size(); ++i) {
        uint32_t idx = batch_[i];
        const Slot& sl = slots_[idx];
        if (!sl.used || sl.running) continue;
        if (sl.wait != WaitKind::Seconds && sl.wait != WaitKind::NextFrame) continue;
        resume(idx);
    }
}

void Scheduler::resumeEndOfFrame() {
    batch_.clear();
    for (uint32_t idx : order_) {
        const Slot& sl = slots_[idx];
        if (sl.used && !sl.running && sl.wait == WaitKind::EndOfFrame) batch_.push_back(idx);
    }
    for (uint32_t idx : batch_)
        if (slots_[idx].used && slots_[idx].wait == WaitKind::EndOfFrame) resume(idx);
}

void Scheduler::resumeSceneLoad(uint32_t request) {
    batch_.clear();
    for (uint32_t idx : order_) {
        const Slot& sl = slots_[idx];
        if (sl.used && sl.wait == WaitKind::SceneLoad && sl.request == request) batch_.push_back(idx);
    }
    // A finished load lets the waiter go on at the next frame's resume step.
    for (uint32_t idx : batch_) suspend(idx, WaitKind::NextFrame, 0);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    Scheduler& s = Scheduler::current();
    s.suspend(h.promise().slot, WaitKind::Seconds, s.now() + double(seconds));
}

void WaitNextFrame::await_suspend(Sequence::Handle h) const {
    Scheduler::current().suspend(h.promise().slot, WaitKind::NextFrame, 0);
}

void WaitEndOfFrame::await_suspend(Sequence::Handle h) const {
    Scheduler::current().suspend(h.promise().slot, WaitKind::EndOfFrame, 0);
}

}  // namespace nr
