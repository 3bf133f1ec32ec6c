#pragma once
// Windows lighting up one after another: Okna's three 0.5 s apart; StekloB's twelve at 0, 0.5,
// 1, 1.5, 2, 2.5, 3.5, 4, 4.5, 5, 6 and 6.5 s. Each removes itself after the last window.
#include "level/LevelBehaviour.h"

namespace nr {

class Okna : public LevelBehaviour {
    NR_TYPE(Okna)
public:
    ObjectRef Okno1, Okno2, Okno3;

    void onStart() override;
    Sequence bah();
};

class StekloB : public LevelBehaviour {
    NR_TYPE(StekloB)
public:
    ObjectRef Okno1, Okno2, Okno3, Okno4, Okno5, Okno6, Okno7, Okno8, Okno9, Okno10, Okno11, Okno12;

    void onStart() override;
    Sequence bah();
};

}  // namespace nr
