#pragma once
// The doll scare of Level3: the doll walks under its animator, is swapped for the second doll at
// 9.55 s, the screen darkens at 10.85 s and the player's view is back at 11.85 s.
#include "engine/render/RenderComponents.h"
#include "level/LevelBehaviour.h"

namespace nr {

class AnimatorL3 : public LevelBehaviour {
    NR_TYPE(AnimatorL3)
public:
    Ref<Camera> CAM1;
    Ref<Camera> CAM2;
    ObjectRef CameraAnim;
    ObjectRef Kukla;
    ObjectRef Kukla2;
    ObjectRef SaundLevel;
    ObjectRef AntiFriz;
    ObjectRef Pause;
    ObjectRef Kukla3;

    void onStart() override;
    void starthorror();
    Sequence horror1();
    void horror2();
};

}  // namespace nr
