#pragma once
// The drawing viewer's close button: back to the investigation page.
#include "game/GameBehaviour.h"

namespace nr {

class CloseRis : public GameBehaviour {
    NR_TYPE(CloseRis)
public:
    ObjectRef Rasledovanie, RisunokMenu;
    SoundRef touchSound;
    Ref<AudioSource> Sound;

    virtual void TouchP();
};

}  // namespace nr
