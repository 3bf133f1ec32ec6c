#pragma once
// The doors that open and close on a tap: DoorOpen_1, DoorOpLevel, DoorOpenM_1. Each motion lasts
// as long as its clip; the tap collider is off while the door moves, and the closed flag flips
// only when the motion ends. They differ only in what happens to the tap collider afterwards.
#include "level/LevelBehaviour.h"

namespace nr {

struct ToggleDoorRules {
    bool colliderBackAfterOpen;   // the door can be tapped again once open
    bool closeTouchesCollider;    // closing switches the collider off and on again
};

class ToggleDoor : public LevelBehaviour {
    NR_TYPE(ToggleDoor)
public:
    ObjectRef Door;       // the moving door: clip player and audio source
    ObjectRef DoorO;      // carries the collider the player taps
    ClipRef DoorOpen;
    ClipRef DoorClose;
    SoundRef openSound;
    SoundRef closeSound;

    void opendoor();
    virtual Sequence Open();
    virtual Sequence Close();

    bool isClosed() const { return dclosed; }

protected:
    virtual const ToggleDoorRules& rules() const = 0;
    bool dclosed = true;
};

// Opens and closes again and again.
class DoorOpen_1 : public ToggleDoor {
    NR_TYPE(DoorOpen_1)
protected:
    const ToggleDoorRules& rules() const override;
};

// Once open, it no longer answers taps.
class DoorOpLevel : public ToggleDoor {
    NR_TYPE(DoorOpLevel)
protected:
    const ToggleDoorRules& rules() const override;
};

// As DoorOpLevel, plus a second opening and a closing that re-arms the door 20 s after it ends.
class DoorOpenM_1 : public ToggleDoor {
    NR_TYPE(DoorOpenM_1)
public:
    ClipRef DoorOpenM;
    SoundRef openSoundM;

    Sequence OpenM();
    Sequence CloseM();
    Sequence Pause();

protected:
    const ToggleDoorRules& rules() const override;
};

}  // namespace nr
