#pragma once
// Input sampled once per frame: keys by the engine's names ("escape", "f", "left shift") or
// codes (escape 27, letters their lowercase ASCII, left shift 304, menu 319), the pointer and
// touches. Backends and the scenario runner feed events; the frame reads edges.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace nr {

namespace key {
constexpr int Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32;
constexpr int Up = 273, Down = 274, Right = 275, Left = 276;
constexpr int RightShift = 303, LeftShift = 304, RightCtrl = 305, LeftCtrl = 306, Menu = 319;
}  // namespace key

struct Touch {
    enum class Phase : uint8_t { Began, Moved, Stationary, Ended, Canceled };
    int id = 0;
    Vec2 position;
    Vec2 delta;
    Phase phase = Phase::Began;
};

class Input {
public:
    static constexpr int kKeys = 512;
    static int codeOf(std::string_view name);  // -1 when no key bears the name
    static std::string_view nameOf(int code);

    bool key(int code) const { return valid(code) && held_[code]; }
    bool keyDown(int code) const { return valid(code) && down_[code]; }
    bool keyUp(int code) const { return valid(code) && up_[code]; }
    bool key(std::string_view name) const { return key(codeOf(name)); }
    bool keyDown(std::string_view name) const { return keyDown(codeOf(name)); }
    bool keyUp(std::string_view name) const { return keyUp(codeOf(name)); }
    bool anyKeyDown() const { return anyDown_; }

    // Pointer: the mouse, or the first touch. Screen pixels, origin bottom-left.
    Vec2 pointer() const { return pointer_; }
    Vec2 pointerDelta() const { return pointerDelta_; }
    bool button(int b = 0) const { return b >= 0 && b < 3 && btnHeld_[b]; }
    bool buttonDown(int b = 0) const { return b >= 0 && b < 3 && btnDown_[b]; }
    bool buttonUp(int b = 0) const { return b >= 0 && b < 3 && btnUp_[b]; }
    const std::vector<Touch>& touches() const { return touches_; }

    // Analogue controls the controller kit reads (sticks, WASD, mouse look), -1..1 / pixels.
    Vec2 moveAxis() const { return move_; }
    Vec2 lookDelta() const { return look_; }

    // [SECTION] feeding (backends, scenario runner) -----------------------------------------------
    void keyEvent(int code, bool pressed);
    void buttonEvent(int b, bool pressed);
    void pointerMoved(Vec2 p);
    void setTouches(std::vector<Touch> t) { touchesNext_ = std::move(t); }
    void setMoveAxis(Vec2 m) { moveNext_ = m; }
    void addLook(Vec2 d) { lookNext_ = lookNext_ + d; }
    void releaseAll();
    // Frame step 1: makes the events since the last frame this frame's edges.
    void beginFrame();

private:
    static bool valid(int c) { return c >= 0 && c < kKeys; }
    std::array<bool, kKeys> raw_{}, evDown_{}, evUp_{};
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    bool anyDown_ = false;
    bool btnRaw_[3] = {}, btnEvDown_[3] = {}, btnEvUp_[3] = {};
    bool btnHeld_[3] = {}, btnDown_[3] = {}, btnUp_[3] = {};
    Vec2 pointer_, pointerNext_, pointerDelta_;
    std::vector<Touch> touches_, touchesNext_;
    Vec2 move_, moveNext_, look_, lookNext_;
};

}  // namespace nr
