#pragma once
// The frame statistics switch of the settings: Toggle shows or hides the corner with the frame
// time and the draw calls (and its log line), keeps the choice in the store and shows `onLook` or
// `offLook` (language pairs: "On" / "Вкл") for the state in use.
#include "game/GameBehaviour.h"

namespace nr {

class StatsToggle : public GameBehaviour {
    NR_TYPE(StatsToggle)
public:
    ObjectRef onLook;
    ObjectRef offLook;

    void onStart() override { showState(); }
    void Toggle();
    bool shown() const;

private:
    void showState();
};

}  // namespace nr
