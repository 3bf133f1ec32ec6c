#pragma once
// Shows, hides or flips one object from a button or tap bound in scene data: the notebook's open
// and close controls, the exit panel's "no", the exit panel's "yes" showing the level's exit.
#include "game/GameBehaviour.h"

namespace nr {

class ShowHide : public GameBehaviour {
    NR_TYPE(ShowHide)
public:
    ObjectRef target;

    void Show();
    void Hide();
    void Toggle();
};

}  // namespace nr
