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

// The engine's key names (letters and digits name themselves).
struct KeyNameEntry { int code; std::string_view name; };
inline constexpr KeyNameEntry kKeyNames[] = {
    {key::Backspace, "backspace"}, {key::Tab, "tab"}, {key::Return, "return"}, {key::Escape, "escape"},
    {key::Space, "space"}, {key::Up, "up"}, {key::Down, "down"}, {key::Right, "right"}, {key::Left, "left"},
    {key::RightShift, "right shift"}, {key::LeftShift, "left shift"}, {key::RightCtrl, "right ctrl"},
    {key::LeftCtrl, "left ctrl"}, {key::Menu, "menu"}, {282, "f1"}, {283, "f2"}, {284, "f3"}, {285, "f4"},
    {286, "f5"}, {287, "f6"}, {288, "f7"}, {289, "f8"}, {290, "f9"}, {291, "f10"}, {292, "f11"}, {293, "f12"},
};

constexpr int keyCodeOf(std::string_view name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
    }
    for (const auto& k : kKeyNames)
        if (k.name == name) return k.code;
    return -1;
}

// A key named in code, `input().keyDown("escape")`: the name becomes its code when the program is
// compiled, so a per-frame test compares one number, and a misspelt name does not build. Names
// that come from data go through Input::codeOf once, when they are read.
struct KeyName {
    int code;
    consteval KeyName(const char* name) : code(keyCodeOf(name)) {
        if (code < 0) throw "no key bears this name";
    }
};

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
    static int codeOf(std::string_view name) { return keyCodeOf(name); }  // -1 when no key bears the name
    static std::string_view nameOf(int code);

    bool key(int code) const { return valid(code) && held_[code]; }
    bool keyDown(int code) const { return valid(code) && down_[code]; }
    bool keyUp(int code) const { return valid(code) && up_[code]; }
    bool key(KeyName k) const { return key(k.code); }
    bool keyDown(KeyName k) const { return keyDown(k.code); }
    bool keyUp(KeyName k) const { return keyUp(k.code); }
    bool anyKeyDown() const { return anyDown_; }

    // Pointer: the mouse, or the first touch. Screen pixels, origin bottom-left. There is none until
    // a mouse moved or pressed (a touch screen's pointer is its first finger, when one is down).
    bool hasPointer() const { return hasPointer_ || !touches_.empty(); }
    Vec2 pointer() const { return pointer_; }
    Vec2 pointerDelta() const { return pointerDelta_; }
    bool button(int b = 0) const { return b >= 0 && b < 3 && btnHeld_[b]; }
    bool buttonDown(int b = 0) const { return b >= 0 && b < 3 && btnDown_[b]; }
    bool buttonUp(int b = 0) const { return b >= 0 && b < 3 && btnUp_[b]; }
    const std::vector<Touch>& touches() const { return touches_; }

    // The device has a touch screen (a phone, a tablet): the backend says so at start and as soon
    // as a finger touches; texts that explain the controls speak of fingers then, else of keys.
    bool touchScreen = false;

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
    bool hasPointer_ = false, hasPointerNext_ = false;
    std::vector<Touch> touches_, touchesNext_;
    Vec2 move_, moveNext_, look_, lookNext_;
};

}  // namespace nr
