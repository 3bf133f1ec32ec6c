#pragma once
// The telephone: answering it shows the call's panel (whose TelefonQest runs the call) and the
// telephone goes away.
#include "level/LevelBehaviour.h"

namespace nr {

class Telefon_1 : public LevelBehaviour {
    NR_TYPE(Telefon_1)
public:
    ObjectRef Telefon;
    ObjectRef ScenDialog;

    void picap();
};

}  // namespace nr
