#include "flow/TheEndL11.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "flow/FadeInOut.h"
#include "flow/FlowSteps.h"

namespace nr {

NR_REGISTER(TheEndL11, "Behaviour", NR_FIELD(Player), NR_FIELD(NGUI), NR_REQUIRED(Camera1), NR_REQUIRED(SHUM),
            NR_REQUIRED(GlobalSaund), NR_REQUIRED(ENDSaund), NR_REQUIRED(Pause), NR_OP(Up), NR_OP(Load))

void TheEndL11::onStart() {
    showObject(Pause, false);
    showObject(GlobalSaund, false);
    showObject(ENDSaund, true);
    start("Up", Up());
}

Sequence TheEndL11::Up() {
    co_await wait(1);
    if (required(Camera1, "Camera1") && !switchEffect<TapeDistortion>(Camera1, true))
        log().error("{}: TheEndL11 on \"{}\": the camera \"Camera1\" carries no TapeDistortion; step skipped",
                    object().scene().name(), object().path());
    showObject(SHUM, true);
    start("Load", Load());
}

Sequence TheEndL11::Load() {
    FadeInOut::darken(0.1f);
    co_await wait(5);
    co_await loadSceneAsync("END");
}

}  // namespace nr
