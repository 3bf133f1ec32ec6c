#pragma once
// Mannequins that move: one (MMAnim) or three (MMAnimL7) play the same clip as the rig starts.
#include "level/LevelBehaviour.h"

namespace nr {

class MMAnim : public LevelBehaviour {
    NR_TYPE(MMAnim)
public:
    ObjectRef Maniken;
    ClipRef ManikenAnim;

    void onStart() override;
};

}  // namespace nr
