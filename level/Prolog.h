#pragma once
// The film of the epilogue scene "END": two title cards, the monster at the glass, then back to the
// main menu about 52.25 s after the scene opened.
#include "level/LevelBehaviour.h"

namespace nr {

class Prolog : public LevelBehaviour {
    NR_TYPE(Prolog)
public:
    ObjectRef L1;
    ObjectRef L2;
    ObjectRef Mon;
    ObjectRef Steklo;

    void onStart() override;
    Sequence Film();
    Sequence Load();
    Sequence Load1();
};

}  // namespace nr
