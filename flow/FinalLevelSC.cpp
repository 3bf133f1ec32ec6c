#include "flow/FinalLevelSC.h"

#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(FinalLevelSC, "Behaviour", NR_REQUIRED(PlayerCamera1), NR_REQUIRED(PlayerCamera2), NR_REQUIRED(Pause),
            NR_REQUIRED(CameraNG), NR_REQUIRED(ElisStolb), NR_REQUIRED(AIPachka), NR_REQUIRED(CameraKlip),
            NR_REQUIRED(touchSound), NR_REQUIRED(Sound), NR_REQUIRED(Friz), NR_REQUIRED(AntiFriz), NR_REQUIRED(AI),
            NR_OP(Begin), NR_OP(cam), NR_OP(staranim))

void FinalLevelSC::onStart() { start("Begin", Begin()); }

Sequence FinalLevelSC::Begin() {
    showObject(Friz, true);
    co_await wait(0.5f);
    cam();
}

void FinalLevelSC::cam() {
    switchCamera(PlayerCamera1, false);
    switchCamera(PlayerCamera2, false);
    showObject(Pause, false);
    showObject(CameraNG, false);
    showObject(CameraKlip, true);
    start("staranim", staranim());
}

Sequence FinalLevelSC::staranim() {
    if (required(Sound, "Sound") && required(touchSound, "touchSound")) {
        Sound->setClip(touchSound);
        Sound->play();
    }
    co_await wait(13);
    FadeInOut::darken(0.4f);
    co_await wait(1);
    showObject(ElisStolb, false);
    showObject(Pause, true);
    showObject(CameraNG, true);
    switchCamera(PlayerCamera1, true);
    switchCamera(PlayerCamera2, true);
    showObject(CameraKlip, false);
    co_await wait(1);
    FadeInOut::clear(0.5f);
    showObject(AIPachka, true);
    showObject(AntiFriz, true);
    showObject(AI, true);
}

}  // namespace nr
