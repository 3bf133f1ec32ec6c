#pragma once
// The computer that shows an e-mail; closing the e-mail hands over to the camera quest and the
// computer's quest object removes itself.
#include "level/LevelBehaviour.h"

namespace nr {

class PCQest : public LevelBehaviour {
    NR_TYPE(PCQest)
public:
    ObjectRef Picap;
    ObjectRef PCVideo;
    ObjectRef EmailText;
    ObjectRef Sound;
    SoundRef SaundClose;
    ObjectRef MailRU;
    ObjectRef MailENG;
    ObjectRef CameraQest;
    ObjectRef Pause;
    ObjectRef ZapisCam;
    ObjectRef ZapisRU;
    ObjectRef ZapisENG;
    ObjectRef BlocSwicher;
    ObjectRef BatON;
    ObjectRef BatOff;

    Sequence Click();
    void close();
    Sequence Next();
};

}  // namespace nr
