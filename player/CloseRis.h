#pragma once
// The drawing viewer's close button: back to the investigation page.
#include "engine/scene/Behaviour.h"
#include "player/Devices.h"

namespace nr {

class CloseRis : public Behaviour {
    NR_TYPE(CloseRis)
public:
    ObjectRef Rasledovanie, RisunokMenu;
    SoundClip touchSound;
    Ref<AudioSource> Sound;

    virtual void TouchP();
};

}  // namespace nr
