#pragma once
// The live continue button: its sound, then it shows the carrier of ContinueLevel.
#include "engine/audio/AudioSource.h"
#include "flow/MenuButton.h"

namespace nr {

class ContinueON : public MenuButton {
    NR_TYPE(ContinueON)
public:
    ObjectRef GlobalContinue;  // inactive at first; carries ContinueLevel
    AssetRef<AudioClip> touchSound;
    Ref<AudioSource> Sound;
    void OnClick() override;
};

}  // namespace nr
