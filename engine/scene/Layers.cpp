#include "engine/scene/Layers.h"

namespace nr::layers {

namespace {
// Layer numbers are part of the scene data; keep existing ones where they are.
constexpr std::string_view kNames[32] = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Player", "DeadPlayer", "Enemy", "NPC", "Interactable", "Trigger", "Projectile", "Ragdoll",
    "Walls", "Props", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "",
};
}  // namespace

int nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view layerName(int layer) { return layer >= 0 && layer < 32 ? kNames[layer] : std::string_view{}; }

}  // namespace nr::layers
