#pragma once
// Three mannequins that move together as the rig starts.
#include "level/LevelBehaviour.h"

namespace nr {

class MMAnimL7 : public LevelBehaviour {
    NR_TYPE(MMAnimL7)
public:
    ObjectRef Maniken;
    ObjectRef Maniken1;
    ObjectRef Maniken2;
    ClipRef ManikenAnim;

    void onStart() override;
};

}  // namespace nr
