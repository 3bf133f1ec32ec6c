#pragma once
// The apparition at the end of Level4. It keeps facing the player; while the player is farther
// than 5 units the film noise is on; the first frame the player is nearer than 5 units it catches
// them, once: the capture camera, the noise, its sound, a black-out, and 7 s later "Load5".
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"
#include "level/LevelBehaviour.h"

namespace nr {

class SL : public LevelBehaviour {
    NR_TYPE(SL)
public:
    ObjectRef player;
    ObjectRef playerTarget;
    SoundRef deadSound;
    Ref<AudioSource> audioEnter;
    ObjectRef target;
    Ref<Camera> PlayerCamera;    // shows the capture's noise
    Ref<Camera> PlayerCamera2;   // shows noise while the player is far away
    Ref<Camera> Camera1;         // the player's camera, off at the capture
    ObjectRef HorrorCamera;
    ObjectRef Freez;
    ObjectRef UnFreez;
    ObjectRef ElisRender;
    ObjectRef ElisRender1;
    ObjectRef Player;
    ObjectRef NGUI;
    ObjectRef Save;

    void awake() override;
    void update() override;
    Sequence Teleport();
    Sequence Out();

    bool waiting() const { return dclosed; }

private:
    void noiseOn(const Ref<Camera>& cam, bool on);
    ObjectRef myTransform;
    bool dclosed = true;
};

}  // namespace nr
