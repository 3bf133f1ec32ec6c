/*
 * Steps a material's main texture through the four slots of screen, with id_screen holding the
 * position between taps. Pointer entry and exit only flip condition, which decides whether onGUI
 * draws.
 */
#include "level/screen_on_off.h"

#include "engine/audio/AudioSource.h"
#include "engine/Engine.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(screen_on_off, "LevelBehaviour",
    NR_FIELD(screen), NR_PROP("picture", picture), NR_FIELD(myCursor), NR_PROP("id_screen", channel), NR_FIELD(cursorSizeX), NR_FIELD(cursorSizeY),
    NR_PROP("condition", pointerAway))

void screen_on_off::awake() { screen.resize(4); }

void screen_on_off::onStart() { id_screen = 0; }

void screen_on_off::onPointerEnter() { condition = false; }
void screen_on_off::onPointerExit() { condition = true; }

void screen_on_off::onGUI() {
    if (condition) return;
    Vec2 p = input().pointer();
    // The pointer's y is subtracted from the screen height to count from the opposite edge: at a
    // height of 600, a y of 100 draws at 500.
    gui().drawTexture(Rect{p.x, float(gui().screenHeight()) - p.y, float(cursorSizeX), float(cursorSizeY)}, myCursor);
}

std::string screen_on_off::picture() const {
    auto* mr = object().get<MeshRenderer>();
    return mr ? mr->material().mainTexture() : std::string();
}

void screen_on_off::showPicture(int index) {
    if (auto* mr = object().get<MeshRenderer>())
        mr->material().setMainTexture(screen[size_t(index)] ? screen[size_t(index)].name() : std::string());
}

void screen_on_off::onTap() {
    ++id_screen;
    auto* sound = object().get<AudioSource>();
    if (sound) sound->play();
    // Taps bring id_screen to 1, 2, 3 and then 4, which goes back to 0 at once, so the index stays
    // within the four slots.
    if (id_screen >= 1 && id_screen <= 3) {
        showPicture(id_screen);
    } else if (id_screen == 4) {
        showPicture(0);
        id_screen = 0;
        if (sound) sound->stop();
    }
}

}  // namespace nr
