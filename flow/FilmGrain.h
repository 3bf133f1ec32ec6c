#pragma once
// Makes a grain or scratch overlay of the menus crawl like a worn tape: every frame its sprite
// jumps by a few pixels and its opacity flickers a little.
#include "engine/core/Random.h"
#include "game/GameBehaviour.h"

namespace nr {

class FilmGrain : public GameBehaviour {
    NR_TYPE(FilmGrain)
public:
    float jump = 24;      // largest jump, reference pixels
    float flicker = 0.3f; // share of the opacity that flickers
    void awake() override;
    void update() override;
private:
    float baseAlpha_ = 1;
    Random rng_{7};  // its own: the menus' flicker leaves the game's random source alone
};

}  // namespace nr
