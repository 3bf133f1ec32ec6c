#pragma once
// The phone's back key: "escape" going down this frame, or the menu key held (every frame while
// it is held).

namespace nr {

bool backKeyThisFrame();

}  // namespace nr
