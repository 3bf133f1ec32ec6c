#pragma once
// The 32 physics/render layers and their names.
#include <string_view>

namespace nr::layers {

// -1 when no layer bears the name.
int nameToLayer(std::string_view name);
std::string_view layerName(int layer);  // "" for an unnamed layer

}  // namespace nr::layers
