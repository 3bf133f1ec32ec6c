#pragma once
// A hand light switched on and off with the F key.
#include "game/GameBehaviour.h"
#include "engine/render/RenderComponents.h"

namespace nr {

class flashLight : public GameBehaviour {
    NR_TYPE(flashLight)
public:
    Ref<Light> fL;

    void onStart() override;
    void update() override;
};

}  // namespace nr
