#pragma once
// The options button: darkens, then swaps the menu view for the options view under cover of the
// fade.
#include "engine/audio/AudioSource.h"
#include "flow/MenuButton.h"

namespace nr {

class Options : public MenuButton {
    NR_TYPE(Options)
public:
    ObjectRef CAM1;  // the view that is left
    ObjectRef CAM2;  // the view that is shown
    AssetRef<AudioClip> touchSound;
    Ref<AudioSource> Sound;
    void OnClick() override;
    Sequence run();
};

}  // namespace nr
