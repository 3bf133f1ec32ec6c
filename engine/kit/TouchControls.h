#pragma once
// The on-screen controls of the player: a move stick, a look area and held buttons (run).
//
// They are widgets (their rectangles follow the widget kit's layout) and buttons as far as the
// pointer step is concerned, so that a finger put down on one never also taps the world behind
// it. The look area is the exception: it lies over the world, and a finger that lands there taps
// what it touches, as any finger would. The controller samples them once a frame.
//
// A control follows the finger that went down inside it until that finger lifts, wherever it
// wanders. Without touches the mouse's primary button plays one finger.
#include "engine/ui/Widgets.h"

namespace nr {

class Input;

// Follows one finger from the moment it lands inside the rectangle.
struct FingerClaim {
    int id = 0;          // the finger; kMouse for the mouse
    bool held = false;
    Vec2 start, last;    // GUI pixels (top-left origin)
    static constexpr int kMouse = -1000;
    // Updates the claim from this frame's input; `inside` decides where a new finger may land.
    // `others` are claims a finger may not be taken from. Returns the finger's movement this frame.
    Vec2 sample(const Input& in, int screenH, const Rect& area, const FingerClaim* const* others, int otherCount);
};

class TouchStick : public UIButton {
    NR_TYPE(TouchStick)
public:
    float radius = 90;    // reference pixels of full deflection
    float deadZone = 0.1f;
    ObjectRef knob;       // a child widget moved with the finger, to show the deflection

    // x right, y forward (up the screen), each -1..1.
    Vec2 value() const { return value_; }
    float valueX() const { return value_.x; }
    float valueY() const { return value_.y; }
    bool held() const { return claim_.held; }

    void sample(const Input& in, int screenW, int screenH, const FingerClaim* const* others, int otherCount);
    const FingerClaim& claim() const { return claim_; }

private:
    FingerClaim claim_;
    Vec2 value_;
    Vec2 knobHome_;
    bool knobHomeKnown_ = false;
};

class TouchButton : public UIButton {
    NR_TYPE(TouchButton)
public:
    bool held() const { return claim_.held; }
    void sample(const Input& in, int screenW, int screenH, const FingerClaim* const* others, int otherCount);
    const FingerClaim& claim() const { return claim_; }

private:
    FingerClaim claim_;
};

// A rectangle (usually the right part of the screen) whose finger drags turn the view.
class TouchArea : public UIWidget {
    NR_TYPE(TouchArea)
public:
    bool held() const { return claim_.held; }
    Vec2 drag() const { return drag_; }  // this frame's finger movement, reference pixels, y up
    void sample(const Input& in, int screenW, int screenH, const FingerClaim* const* others, int otherCount);
    const FingerClaim& claim() const { return claim_; }

private:
    FingerClaim claim_;
    Vec2 drag_;
};

}  // namespace nr
