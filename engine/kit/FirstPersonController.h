#pragma once
// The first-person controller: turns this frame's input into the motor's wish, the look and the
// run activity's start and stop attempts, and taps what the view's centre rests on.
//
// Controls, all read every frame and combined (a wish longer than 1 is cut to 1):
//   touch     the move stick, the look area, the run button (held); a finger on the world taps it
//   keyboard  W A S D or the arrows move, left shift runs (held), E taps the centre, space jumps
//   platform  Input::moveAxis (the pad's left stick) moves, Input::lookDelta (mouse looking, the
//             pad's right stick) looks; the platform turns pad buttons into these keys
// "escape" (the phone's back key) belongs to the pause menu.
//
// The player has no control while frozen (a shown Freeze object), while the motor refuses it
// (death, a demo helper) or while the game's time stands still (pause): the wish is empty, the
// view keeps still, a run stops.
#include "engine/scene/Behaviour.h"

namespace nr {

class CharacterMotor;
class TouchLook;
class TouchStick;
class TouchButton;
class RunActivity;

class FirstPersonController : public Behaviour {
    NR_TYPE(FirstPersonController)
public:
    Ref<TouchStick> moveStick;
    Ref<TouchButton> runButton;
    ObjectRef camera;            // where taps of the view's centre start; unset: the object itself
    float interactRange = 50;    // metres a centre tap reaches
    bool runOnlyWhenMoving = true;
    bool frozen = false;         // set by Freeze / Unfreeze objects

    // Whether the player's input moves the player this frame.
    bool hasControl() const;
    Vec2 moveWish() const { return wish_; }
    float wishX() const { return wish_.x; }
    float wishY() const { return wish_.y; }

    void Freeze();
    void Unfreeze();
    // Taps what the view's centre rests on (E, a pad's A, scene data).
    void TapCentre();

    void update() override;
    void onDisable() override;

    static FirstPersonController* ofPlayer();  // the controller on the object tagged "Player"

private:
    CharacterMotor* motor() const;
    TouchLook* looker() const;
    RunActivity* runActivity() const;
    Vec2 wish_;
};

}  // namespace nr
