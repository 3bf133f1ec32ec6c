/*
 * Gives the object's sprite a new random offset and opacity each frame; without a sprite it does
 * nothing.
 */
#include "flow/FilmGrain.h"

#include "engine/ui/Widgets.h"

namespace nr {

NR_REGISTER(FilmGrain, "GameBehaviour", NR_FIELD(jump), NR_FIELD(flicker))

void FilmGrain::awake() {
    if (auto* s = object().get<UISprite>()) baseAlpha_ = s->color.a;
}

void FilmGrain::update() {
    auto* s = object().get<UISprite>();
    if (!s) return;
    s->offset = {rng_.range(-jump, jump), rng_.range(-jump, jump)};
    // Scales the alpha kept by awake, not the current one, so the flicker does not build up: base
    // 1, flicker 0.3 and a random 0.5 give 0.85.
    s->color.a = baseAlpha_ * (1 - flicker * rng_.value());
}

}  // namespace nr
