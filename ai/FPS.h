#pragma once
// A frame-rate readout on its object's text label, refreshed every `updateInterval` seconds, and
// the allies' command hint at the bottom of the screen.
#include <string>

#include "game/GameBehaviour.h"
#include "engine/ui/Widgets.h"

namespace nr {

class FPS : public GameBehaviour {
    NR_TYPE(FPS)
public:
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    float updateInterval = 0.5f;
    Ref<UILabel> fpsText;

    void onStart() override;
    void update() override;
    void onGUI() override;
};

}  // namespace nr
