#pragma once
// One piece of bilingual content: shows the variant of the stored language as the scene starts.
#include "game/GameBehaviour.h"

namespace nr {

class RUSENG : public GameBehaviour {
    NR_TYPE(RUSENG)
public:
    ObjectRef thisObjectENG;
    ObjectRef thisObjectRU;
    void onEnable() override;
    void onStart() override;

private:
    void apply();
};

}  // namespace nr
