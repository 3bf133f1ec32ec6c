#pragma once
// The end of the story in "Level11": the picture turns into a noisy tape and the epilogue opens.
#include "engine/render/RenderComponents.h"
#include "game/GameBehaviour.h"

namespace nr {

class TheEndL11 : public GameBehaviour {
    NR_TYPE(TheEndL11)
public:
    ObjectRef Player, NGUI;  // kept for the scene data; the steps do not use them
    Ref<Camera> Camera1;     // the player's camera; carries the tape effect, off at first
    ObjectRef SHUM;          // picture noise
    ObjectRef GlobalSaund;   // the level's sound
    ObjectRef ENDSaund;      // the ending sound
    ObjectRef Pause;         // the pause button
    void onStart() override;
    Sequence Up();
    Sequence Load();
};

}  // namespace nr
