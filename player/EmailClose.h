#pragma once
// The close control of an e-mail window.
#include "engine/scene/Behaviour.h"
#include "player/Devices.h"

namespace nr {

class EmailClose : public Behaviour {
    NR_TYPE(EmailClose)
public:
    ObjectRef Sound;  // carries the audio source
    SoundClip SaundClose;
    ObjectRef Mail;   // the e-mail window

    virtual void close();
};

}  // namespace nr
