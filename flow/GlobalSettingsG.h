#pragma once
// Quality-dependent content of a level: the Ultra-only and High-and-up objects and the bloom effect
// of the player's camera, set from the stored choice as the object is created.
#include "engine/render/RenderComponents.h"
#include "game/GameBehaviour.h"

namespace nr {

class GlobalSettingsG : public GameBehaviour {
    NR_TYPE(GlobalSettingsG)
public:
    Ref<Camera> PlayerCamera;  // the player's camera; carries the bloom effect
    ObjectRef Ultra;         // shown only at Ultra
    ObjectRef High;          // shown at High and Ultra
    void awake() override;
    void LowGet();
    void MediumGet();
    void HighGet();
    void UltrahGet();
private:
    void apply(int seting);
};

}  // namespace nr
