#pragma once
// The book pickup: taking the book sends the message, swaps the story objects and puts the book's
// note on the investigation page.
#include "engine/scene/Behaviour.h"
#include "player/Devices.h"

namespace nr {

class PicapKniga : public Behaviour {
    NR_TYPE(PicapKniga)
public:
    ObjectRef Kniga;  // the book
    ObjectRef Cat, Elis, ZapRU, ZapENG, RasRU, RasENG;
    Ref<AudioSource> Player;
    SoundClip KnigaPicap;
    ObjectRef SMS, ObezyanaON, ObezyanaOFF;

    virtual void Picap();
};

}  // namespace nr
