#pragma once
// The jump scare: the sound object appears, the monster runs along its route, and both the route
// and the sound remove themselves when their timers run out.
#include "level/LevelBehaviour.h"

namespace nr {

class ScrimerAnim : public LevelBehaviour {
    NR_TYPE(ScrimerAnim)
public:
    ObjectRef AudioS;
    ObjectRef RUT;
    ObjectRef Monstr;
    ClipRef RUTAnim;
    ClipRef MonstrAnim;

    void onStart() override;
    void starts();
};

}  // namespace nr
