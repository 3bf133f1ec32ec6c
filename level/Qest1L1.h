#pragma once
// Two seconds into Level1 the first task and its note appear, then this object goes.
#include "level/LevelBehaviour.h"

namespace nr {

class Qest1L1 : public LevelBehaviour {
    NR_TYPE(Qest1L1)
public:
    ObjectRef Qest1;
    ObjectRef ZapiskaRUS;
    ObjectRef ZapiskaENG;

    void onStart() override;
    Sequence Task();
};

}  // namespace nr
