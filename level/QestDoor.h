#pragma once
// The switch-operated door: the switch removes both closed doors and swaps the sparks; opening
// shows the exit; closing shows the task list and the note. Its sounds come from the player's
// own audio source.
#include "engine/audio/AudioSource.h"
#include "level/LevelBehaviour.h"

namespace nr {

class QestDoor : public LevelBehaviour {
    NR_TYPE(QestDoor)
public:
    ObjectRef RubOBJ;       // the switch, with its clip player
    ObjectRef Rub;
    ObjectRef DoorClose;
    ObjectRef DoorClose2;
    ObjectRef DoorOpen;
    ClipRef RubOpen;
    SoundRef RubOpenSound;
    SoundRef DoorCloseSound;
    SoundRef DoorOpenSound;
    Ref<AudioSource> Player;  // the player's own audio source
    ObjectRef LevelWin;
    ObjectRef Zadaniya;
    ObjectRef ZapiskaRU;
    ObjectRef ZapiskaENG;
    ObjectRef Sparks09;
    ObjectRef Sparks01;

    void Pic();
    void Open();
    void Close();
    void Close2();
};

}  // namespace nr
