#pragma once
// Timed effects on sparks: Sparks03 stops its own particle emission after `Vrema` s, Sparks04
// shows an object after `Vrema` s, Sparks05 shows one after `Vrema1` s and hides another after
// `Vrema` s, the two independently.
#include "level/LevelBehaviour.h"

namespace nr {

class Sparks03 : public LevelBehaviour {
    NR_TYPE(Sparks03)
public:
    float Vrema = 0;

    void onStart() override;
    Sequence pickup();
};

class Sparks04 : public LevelBehaviour {
    NR_TYPE(Sparks04)
public:
    float Vrema = 0;
    ObjectRef OBJ;

    void onStart() override;
    Sequence pickup();
};

class Sparks05 : public LevelBehaviour {
    NR_TYPE(Sparks05)
public:
    float Vrema = 0;
    float Vrema1 = 0;
    ObjectRef OBJTrue;
    ObjectRef OBJFalse;

    void onStart() override;
    Sequence pickup();
    Sequence pickup1();
};

}  // namespace nr
