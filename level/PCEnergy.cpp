/*
 * Runs the computer's side of a three-stage quest whose stage lives in scene-local state. PC01()
 * picks what to show from the stage, then starts sequences that turn the computer's colliders back
 * on, move the stage on or hide a line. The step from 0 to 1 is made here, the one from 1 to 2 by
 * PicapDisk.
 */
#include "level/PCEnergy.h"

#include "engine/physics/Physics.h"

#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(PCEnergy, "LevelBehaviour",
    NR_PROP("mainDialog", stage),
    NR_REQUIRED(DiskLogo), NR_REQUIRED(DiskLogoEND), NR_REQUIRED(PCColider), NR_REQUIRED(DiskColider),
    NR_REQUIRED(Dialog1START), NR_REQUIRED(Dialog1STOP), NR_REQUIRED(Dialog1Disk), NR_REQUIRED(ZametkaRU),
    NR_REQUIRED(ZametkaENG), NR_REQUIRED(ZametkaRU1), NR_REQUIRED(ZametkaENG1), NR_REQUIRED(RasRU),
    NR_REQUIRED(RasENG),
    NR_OP(PC01), NR_OP(PC02), NR_OP(PC03), NR_OP(SMS))

int& PCEnergy::stageOf(Scene& scene) { return scene.local<ComputerQuestStage>().mainDialog; }

int PCEnergy::stage() const { return stageOf(object().scene()); }

void PCEnergy::onStart() { stageOf(object().scene()) = 0; }

// One call may handle several stages in a row, reading the stage again after each; in practice
// the stage moves on only after a wait, so one tap handles one stage.
void PCEnergy::PC01() {
    int& mainDialog = stageOf(object().scene());
    if (mainDialog == 0) {
        switchComponents<Collider>(PCColider, false);
        switchComponents<Collider>(DiskColider, true);
        show(Dialog1START);
        show(ZametkaRU);
        show(ZametkaENG);
        show(DiskLogo);
        start("PC02", PC02());
        start("PC03", PC03());
    }
    if (mainDialog == 1) {
        // Stage 1 does not move on by itself: once PC02() has the colliders back on, another call
        // repeats this reminder until the disk raises the stage.
        switchComponents<Collider>(PCColider, false);
        show(Dialog1STOP);
        start("PC02", PC02());
        start("SMS", SMS());
    }
    if (mainDialog == 2) {
        // PC02() is not started here, so the colliders stay off after the last stage.
        switchComponents<Collider>(PCColider, false);
        show(RasRU);
        show(RasENG);
        show(ZametkaRU1);
        show(ZametkaENG1);
        hide(DiskLogoEND);
        show(Dialog1Disk);
    }
}

Sequence PCEnergy::PC02() {
    co_await wait(6);
    switchComponents<Collider>(PCColider, true);
}

Sequence PCEnergy::PC03() {
    co_await wait(1);
    // Adding keeps the count right in either order: a disk taken within this second gives 0 + 1 +
    // 1 = 2.
    stageOf(object().scene()) += 1;
}

Sequence PCEnergy::SMS() {
    co_await wait(4);
    // The line goes at 4 s, 2 s before PC02() turns the colliders on again.
    hide(Dialog1STOP);
}

}  // namespace nr
