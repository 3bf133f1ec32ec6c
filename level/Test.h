#pragma once
// Three cutscene cameras in turn (5 s, 3 s, then the third stays).
#include "level/LevelBehaviour.h"

namespace nr {

class Test : public LevelBehaviour {
    NR_TYPE(Test)
public:
    ObjectRef Camera1;
    ObjectRef Camera2;
    ObjectRef Camera3;

    void onStart() override;
    Sequence cam1();
};

}  // namespace nr
