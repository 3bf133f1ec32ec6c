/*
 * Lets the player pick up two detectors by looking at them and pressing E, then bring them out
 * with keys 1 and 2. update() first turns the view ray and the keys into flags, and only at its
 * end shows or hides the detector objects to match. onGUI() draws the hint once `text` is set.
 */
#include "level/Detectors.h"

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(Detectors, "LevelBehaviour",
    NR_REQUIRED(detect2MainCam), NR_REQUIRED(detect3MainCam), NR_PROP("d2", picked2), NR_PROP("d3", picked3),
    NR_PROP("text", hint), NR_PROP("activdetect2", in2), NR_PROP("activdetect3", in3))

void Detectors::update() {
    // Stays null without a main camera or a hit; keys 1 and 2 work all the same.
    Object* looked = nullptr;
    if (Camera* cam = Camera::main()) {
        const RenderSettings& rs = engine().render();
        Vec2 centre{float(rs.displayWidth / 2), float(rs.displayHeight / 2)};
        RaycastHit hit;
        // The 3 limits the ray's length, so a detector farther away cannot be picked up.
        if (Physics::raycast(cam->screenPointToRay(centre), &hit, 3)) looked = hit.gameObject();
    }
    bool on2 = looked && looked->compareTag("detector2");
    bool on3 = looked && looked->compareTag("detector3");
    // The hint is only ever switched on.
    if (on2 || on3) text = true;
    bool e = input().keyDown("e");
    if (on2 && e) {
        activdetect2 = true;
        activdetect3 = false;
        d2 = 1;
        destroy(looked);
    }
    if (on3 && e) {
        activdetect2 = false;
        activdetect3 = true;
        d3 = 1;
        destroy(looked);
    }
    // Key 1 counts only after the pickup has set `d2`. The other flag is cleared first, so
    // pressing 1 with the second detector out swaps them, and pressing 1 again puts both away.
    if (input().keyDown("1") && d2 == 1) {
        activdetect3 = false;
        activdetect2 = !activdetect2;
    }
    // When both keys go down in one frame with both detectors picked up, this block runs last and
    // the second detector comes out.
    if (input().keyDown("2") && d3 == 1) {
        activdetect2 = false;
        activdetect3 = !activdetect3;
    }
    // Asked every frame; need() reports a missing detector once.
    bool have2 = need(detect2MainCam);
    // `have2` is read beforehand so that a missing detect3MainCam does not keep the other from
    // being checked.
    if (!need(detect3MainCam) || !have2) return;
    if (activdetect2) {
        activdetect3 = false;
        show(detect2MainCam);
        hide(detect3MainCam);
    } else {
        hide(detect2MainCam);
    }
    if (activdetect3) {
        activdetect2 = false;
        show(detect3MainCam);
        hide(detect2MainCam);
    } else {
        hide(detect3MainCam);
    }
}

void Detectors::onGUI() {
    if (!text) return;
    // On a display 1280 wide, x is 640 - 300 = 340 and the box ends at 840.
    float x = float(engine().render().displayWidth) / 2 - 300;
    gui().box(Rect{x, 100, 500, 100}, "<b>Е - ДЕЙСТВИЕ</b>\n");
    gui().label(Rect{x, 150, 500, 100},
                "<b>                 Инвентарь - клавиши 1 и 2.</b>\n"
                "<b>     Радиус обнаружения артефактов,аномалий и зомби - 3 метра</b>\n"
                "<b>           Взять детектор и подойти к аномалии.</b>\n");
}

}  // namespace nr
