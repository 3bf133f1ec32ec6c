#pragma once
// An object template: a stored object tree (a prefab file under data/prefabs/) that can be
// copied into the scene at a position and rotation.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"

namespace nr {

class Prefab : public Asset {
public:
    static constexpr const char* kKind = "prefab";
    std::shared_ptr<const nlohmann::json> doc;  // the root object's description
};

}  // namespace nr
