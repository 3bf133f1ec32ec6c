#pragma once
// The game-over scene: the coffin closes, the game-over text appears in the player's language,
// the screen darkens slowly and the main menu opens. The store is left alone, so continue
// reopens the level that was lost.
#include "engine/anim/AnimationClip.h"
#include "game/GameBehaviour.h"

namespace nr {

class Dead : public GameBehaviour {
    NR_TYPE(Dead)
public:
    ObjectRef Grob;               // the coffin; carries the clip animation player
    ObjectRef Leng;               // the game-over text (a language pair)
    AssetRef<AnimClip> GrobClose; // the coffin closing
    void onStart() override;
    Sequence Up();
    Sequence END();
    Sequence LOAD();
};

}  // namespace nr
