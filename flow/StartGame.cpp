/*
 * Plays the click, then shows GlobalStart, whose StartLevel picks the scene to load.
 */
#include "flow/StartGame.h"


namespace nr {

NR_REGISTER(StartGame, "MenuButton", NR_FIELD(GlobalStart), NR_FIELD(touchSound), NR_FIELD(Sound))

void StartGame::OnClick() {
    playSound(Sound, touchSound, 1);
    setShown(GlobalStart, true);
}

}  // namespace nr
