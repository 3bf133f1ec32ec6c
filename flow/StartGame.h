#pragma once
// The new-game button: its sound, then it shows the carrier of StartLevel.
#include <string>

#include "flow/MenuButton.h"

namespace nr {

class StartGame : public MenuButton {
    NR_TYPE(StartGame)
public:
    ObjectRef GlobalStart;    // inactive at first; carries StartLevel
    std::string touchSound;   // clip name
    ObjectRef Sound;          // object with the audio source
    void OnClick() override;
};

}  // namespace nr
