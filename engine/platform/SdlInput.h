#pragma once
// SDL events into the engine's Input: keys by the engine's codes, the mouse as the pointer (origin
// bottom-left), touches, a game controller, and the phone's back key as "escape".
//
// Desktop and controller mapping (the touch controls are the game's own widgets):
//   W A S D / arrows, left stick    move axis          mouse motion with the right button held,
//   right stick                     look               left shoulder: "left shift" (run)
//   controller A: "e" (interact)    B, Start, Back: "escape"           X: "f" (hand light)
#include <memory>

namespace nr {
class Engine;
}

namespace nr::platform {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    // Drains SDL's queue into engine.input(); `dt` scales the sticks' look speed. Returns false
    // when the window was closed.
    bool pump(Engine& engine, float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The engine's code for an SDL keycode, or -1.
int engineKeyCode(int sdlKeycode);

}  // namespace nr::platform
