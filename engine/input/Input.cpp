/*
 * Collects input events as they arrive and publishes them as one steady snapshot per frame. Event
 * calls update the raw state and mark presses and releases; beginFrame copies both to the current
 * frame's fields and clears the marks, so a second call in a frame would lose them.
 */
#include "engine/input/Input.h"

#include <cstring>
#include <string>

namespace nr {

std::string_view Input::nameOf(int code) {
    // The result is only a view, so these strings must outlive the call.
    static std::string single[128];
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) {
        if (single[code].empty()) single[code] = std::string(1, char(code));
        return single[code];
    }
    for (auto& k : kKeyNames)
        if (k.code == code) return k.name;
    return {};
}

void Input::keyEvent(int code, bool pressed) {
    if (!valid(code)) return;
    // Marked only on a change of raw state, so a repeated press event adds no second press.
    if (pressed && !raw_[code]) evDown_[code] = true;
    if (!pressed && raw_[code]) evUp_[code] = true;
    raw_[code] = pressed;
}

void Input::buttonEvent(int b, bool pressed) {
    if (b < 0 || b >= 3) return;
    hasPointerNext_ = true;
    if (pressed && !btnRaw_[b]) btnEvDown_[b] = true;
    if (!pressed && btnRaw_[b]) btnEvUp_[b] = true;
    btnRaw_[b] = pressed;
}

void Input::pointerMoved(Vec2 p) {
    pointerNext_ = p;
    hasPointerNext_ = true;
}

void Input::releaseAll() {
    // Going through keyEvent marks a release for each held key, which the next beginFrame
    // publishes.
    for (int c = 0; c < kKeys; ++c)
        if (raw_[c]) keyEvent(c, false);
    for (int b = 0; b < 3; ++b)
        if (btnRaw_[b]) buttonEvent(b, false);
    moveNext_ = {};
    touchesNext_.clear();
}

void Input::beginFrame() {
    // Whole arrays at a time: this runs every frame for every key.
    down_ = evDown_;
    up_ = evUp_;
    // A press and release inside one frame still reads as held in that frame.
    for (int c = 0; c < kKeys; ++c) held_[c] = raw_[c] | evDown_[c];
    anyDown_ = std::memchr(down_.data(), 1, down_.size()) != nullptr;
    evDown_.fill(false);
    evUp_.fill(false);
    for (int b = 0; b < 3; ++b) {
        btnDown_[b] = btnEvDown_[b];
        btnUp_[b] = btnEvUp_[b];
        btnHeld_[b] = btnRaw_[b] || btnEvDown_[b];
        btnEvDown_[b] = btnEvUp_[b] = false;
    }
    // Must come before pointer_ is overwritten, or the delta would be zero.
    pointerDelta_ = pointerNext_ - pointer_;
    pointer_ = pointerNext_;
    hasPointer_ = hasPointerNext_;
    touches_ = touchesNext_;
    // touches_ already has its copy; a touch with no further event then reads Stationary next
    // frame instead of beginning again.
    for (auto& t : touchesNext_)
        if (t.phase == Touch::Phase::Began || t.phase == Touch::Phase::Moved) t.phase = Touch::Phase::Stationary;
    move_ = moveNext_;
    look_ = lookNext_;
    // Look lasts one frame, while move stays until replaced.
    lookNext_ = {};
}

}  // namespace nr
