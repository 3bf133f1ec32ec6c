#pragma once
// The book pickup: taking the book sends the message, swaps the story objects and puts the book's
// note on the investigation page.
#include "game/GameBehaviour.h"

namespace nr {

class PicapKniga : public GameBehaviour {
    NR_TYPE(PicapKniga)
public:
    ObjectRef Kniga;  // the book
    ObjectRef Cat, Elis, ZapRU, ZapENG, RasRU, RasENG;
    Ref<AudioSource> Player;
    SoundRef KnigaPicap;
    ObjectRef SMS, ObezyanaON, ObezyanaOFF;

    virtual void Picap();
};

}  // namespace nr
