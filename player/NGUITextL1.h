#pragma once
// The captions at the start of a level, shown one after the other (23.5 s in all).
#include "game/GameBehaviour.h"

namespace nr {

class NGUITextL1 : public GameBehaviour {
    NR_TYPE(NGUITextL1)
public:
    ObjectRef Text0, Text1, Text2, Text3;

    void onStart() override;
    virtual Sequence captions();
};

}  // namespace nr
