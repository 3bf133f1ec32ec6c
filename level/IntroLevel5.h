#pragma once
// The opening of Level5: a short film with Alice that ends at the level exit. It never switches
// the player's cameras back on; the next scene does.
#include "engine/render/RenderComponents.h"
#include "level/LevelBehaviour.h"

namespace nr {

class IntroLevel5 : public LevelBehaviour {
    NR_TYPE(IntroLevel5)
public:
    Ref<Camera> Camera1;
    Ref<Camera> Camera2;
    ObjectRef CameraON;
    ObjectRef Elis;
    ObjectRef Friz;
    ObjectRef NextLevel;  // a level-exit object

    void onStart() override;
    void Up();
    Sequence Horror();
};

}  // namespace nr
