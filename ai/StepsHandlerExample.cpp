/*
 * Swaps the motor's three speed limits between a normal and a slowed set, every frame, by the
 * state of one key. Both sets are fixed at start, so a limit that other code changes later is
 * overwritten at the next update.
 */
#include "ai/StepsHandlerExample.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(StepsHandlerExample, "GameBehaviour",
    NR_FIELD(charMot), NR_FIELD(displacement), NR_FIELD(iniBackSpeed), NR_FIELD(iniForSpeed), NR_FIELD(iniSideSpeed),
    NR_FIELD(lastPos), NR_FIELD(slowBackSpeed), NR_FIELD(slowForSpeed), NR_FIELD(slowSideSpeed))

static constexpr int kLeftShift = 304;

void StepsHandlerExample::onStart() {
    lastPos = object().position();
    charMot = object().get<CharacterMotor>();
    if (CharacterMotor* m = charMot.get()) {
        iniBackSpeed = m->maxBackwardsSpeed;
        iniForSpeed = m->maxForwardSpeed;
        iniSideSpeed = m->maxSidewaysSpeed;
    }
    // A motor limit of 6 becomes 3 while the key is held. Without a motor these values go unused,
    // as update returns at once.
    slowBackSpeed = iniBackSpeed - 3;
    slowForSpeed = iniForSpeed - 3;
    slowSideSpeed = iniSideSpeed - 3;
}

void StepsHandlerExample::update() {
    CharacterMotor* m = charMot.get();
    if (!m) return;
    if (input().key(kLeftShift)) {
        m->maxBackwardsSpeed = slowBackSpeed;
        m->maxForwardSpeed = slowForSpeed;
        m->maxSidewaysSpeed = slowSideSpeed;
        // Leaving here skips the footstep code below, which is what keeps the slow walk silent.
        return;
    }
    m->maxBackwardsSpeed = iniBackSpeed;
    m->maxForwardSpeed = iniForSpeed;
    m->maxSidewaysSpeed = iniSideSpeed;
    Vec3 p = object().position();
    displacement = p - lastPos;
    lastPos = p;
    AudioSource* a = object().get<AudioSource>();
    if (a && !m->jumping() && displacement.length() > 0.01f && !a->isPlaying()) a->play();
}

void StepsHandlerExample::onGUI() {
    int w = gui().screenWidth(), h = gui().screenHeight();
    gui().label({float(w / 12), float(h - h / 4), float(w / 1.1), float(h / 5)},
                "Hold Left Shift to walk slowly without noise! see the difference if you run behind the enemy!");
}

}  // namespace nr
