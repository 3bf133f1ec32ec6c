#pragma once
// The new-game button: its sound, then it shows the carrier of StartLevel.
#include "engine/audio/AudioSource.h"
#include "flow/MenuButton.h"

namespace nr {

class StartGame : public MenuButton {
    NR_TYPE(StartGame)
public:
    ObjectRef GlobalStart;    // inactive at first; carries StartLevel
    AssetRef<AudioClip> touchSound;
    Ref<AudioSource> Sound;
    void OnClick() override;
};

}  // namespace nr
