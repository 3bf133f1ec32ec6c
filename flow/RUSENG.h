#pragma once
// One piece of bilingual content: shows the variant of the stored language as the scene starts.
#include "engine/scene/Behaviour.h"

namespace nr {

class RUSENG : public Behaviour {
    NR_TYPE(RUSENG)
public:
    ObjectRef thisObjectENG;
    ObjectRef thisObjectRU;
    void onStart() override;
};

}  // namespace nr
