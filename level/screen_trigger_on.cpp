/*
 * Sets the main texture of this object's material to slot 1 on entry and slot 0 on exit, and plays
 * or stops its audio source to match.
 */
#include "level/screen_trigger_on.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/RenderComponents.h"

namespace nr {

NR_REGISTER(screen_trigger_on, "LevelBehaviour", NR_FIELD(screen), NR_PROP("picture", picture))

void screen_trigger_on::awake() { screen.resize(2); }

std::string screen_trigger_on::picture() const {
    auto* mr = object().get<MeshRenderer>();
    return mr ? mr->material().mainTexture() : std::string();
}

// The resize in awake makes both slots exist however many the scene data lists, so 0 and 1 are
// valid here; an empty slot sets an empty texture name.
void screen_trigger_on::showPicture(int index) {
    if (auto* mr = object().get<MeshRenderer>())
        mr->material().setMainTexture(screen[size_t(index)] ? screen[size_t(index)].name() : std::string());
}

// Colliders of every tag count.
void screen_trigger_on::onTriggerEnter(Collider&) {
    showPicture(1);
    if (auto* sound = object().get<AudioSource>()) sound->play();
}

void screen_trigger_on::onTriggerExit(Collider&) {
    showPicture(0);
    if (auto* sound = object().get<AudioSource>()) sound->stop();
}

}  // namespace nr
