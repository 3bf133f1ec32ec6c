#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Door::open() {
//       anim->play("Open");
//       co_await wait(anim->length("Open"));
//       isOpen = true;
//   }
//   ... start("open", open());
//
// Starting one runs it to its first wait at once. Waits are in scaled seconds. A sequence takes its
// parameters by value, captures nothing and keeps no raw pointers to other objects across a wait
// (use ObjectRef / Ref<T>, which read as missing when their target is gone). A behaviour's
// sequences die when its object is hidden or destroyed and with the scene; destroying a suspended
// frame runs no game code.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nr {

class Behaviour;

class Sequence {
public:
    struct promise_type {
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
        static void* operator new(std::size_t n);
        static void operator delete(void* p, std::size_t n) noexcept;
        uint32_t slot = 0;  // scheduler slot while it runs
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() { if (h_) h_.destroy(); }
    Handle release() { Handle h = h_; h_ = {}; return h; }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies one running sequence; goes stale when it ends.
struct SequenceId {
    uint32_t slot = 0;
    uint32_t gen = 0;
    explicit operator bool() const { return slot != 0; }
};

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, SceneLoad };

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    static Scheduler& current();

    SequenceId start(Behaviour* owner, std::string_view name, Sequence s);
    bool isRunning(SequenceId id) const;
    void stop(SequenceId id);
    void stop(Behaviour* owner, std::string_view name);
    void stopAll(Behaviour* owner);
    void clear();  // every sequence, as a scene closes
    // As a scene opens: free sequence frames ready in every pooled size, and slots, for the
    // `sequences` its behaviours may run at once (beyond the usual few dozen).
    void reserveForScene(size_t sequences = 0);
    // Sequence frames taken from the heap since launch (the pool grows by them and never shrinks).
    static size_t heapFrames();

    void setClock(double now, long long frame) { now_ = now; frame_ = frame; }
    double now() const { return now_; }
    void resumeDue();          // frame step 6: timed waits that are over, next-frame waits
    void resumeEndOfFrame();   // frame step 10
    void resumeSceneLoad(uint32_t request);  // a load the sequence waited for has finished
    size_t runningCount() const { return live_; }

    // Awaiter plumbing.
    void suspend(uint32_t slot, WaitKind kind, double wakeAt, uint32_t request = 0);

private:
    struct Slot {
        Sequence::Handle h;
        Behaviour* owner = nullptr;
        std::string name;
        double wakeAt = 0;
        long long frame = 0;
        uint32_t gen = 1;
        uint32_t request = 0;
        WaitKind wait = WaitKind::None;
        bool running = false;
        bool cancel = false;
        bool used = false;
    };
    void resume(uint32_t slot);
    void finish(uint32_t slot);
    void kill(uint32_t slot);
    void compactOrder();

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> retired_;
    std::vector<uint32_t> order_;  // live slots in start order (resume order)
    std::vector<uint32_t> batch_;
    size_t live_ = 0;
    size_t dead_ = 0;
    double now_ = 0;
    long long frame_ = 0;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }

}  // namespace nr
