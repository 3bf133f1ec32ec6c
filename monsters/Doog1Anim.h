#pragma once
// Two dogs walk along their routes and sit down; the second sets off 1 s after the first.
#include "level/LevelBehaviour.h"

namespace nr {

class Doog1Anim : public LevelBehaviour {
    NR_TYPE(Doog1Anim)
public:
    ObjectRef DOG1;
    ObjectRef DOG2;
    ClipRef DOGWalk;
    ClipRef DOGSit;
    ClipRef DOGSit2;
    ObjectRef DOGRUT1;
    ObjectRef DOGRUT2;
    ClipRef DOGRUTA;
    ClipRef DOGRUTA2;

    void onStart() override;
    Sequence anim1();
    Sequence anim1a();
    Sequence anim2();
    Sequence anim3();
};

}  // namespace nr
