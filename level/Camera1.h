#pragma once
// A short film on a cutscene camera with a text card: Camera1 holds it 5 s, Camera1L3 6 s; the
// director removes itself 2 s after its last darkening begins. It never hides the text card.
#include "engine/render/RenderComponents.h"
#include "level/LevelBehaviour.h"

namespace nr {

class Camera1 : public LevelBehaviour {
    NR_TYPE(Camera1)
public:
    ObjectRef TextNGUI;
    ObjectRef CameraAnim;
    Ref<Camera> PlayerCamera1;
    ObjectRef Friz;
    ObjectRef AntiFriz;

    void onStart() override;
    Sequence Film();
    Sequence Anim1();
    Sequence Anim2();

protected:
    virtual float hold() const { return 5; }
};

class Camera1L3 : public Camera1 {
    NR_TYPE(Camera1L3)
protected:
    float hold() const override { return 6; }
};

}  // namespace nr
