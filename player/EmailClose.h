#pragma once
// The close control of an e-mail window.
#include "game/GameBehaviour.h"

namespace nr {

class EmailClose : public GameBehaviour {
    NR_TYPE(EmailClose)
public:
    ObjectRef Sound;  // carries the audio source
    SoundRef SaundClose;
    ObjectRef Mail;   // the e-mail window

    virtual void close();
};

}  // namespace nr
