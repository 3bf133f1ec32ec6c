/*
 * Swaps the disk's two logos, raises the stage that PCEnergy reads, and hides the pickup, all in
 * one call.
 */
#include "level/PicapDisk.h"

#include "level/PCEnergy.h"

namespace nr {

NR_REGISTER(PicapDisk, "LevelBehaviour",
    NR_REQUIRED(DiskLogoON), NR_REQUIRED(DiskLogoOFF), NR_REQUIRED(DiskPicap),
    NR_OP(Picap))

void PicapDisk::Picap() {
    show(DiskLogoON);
    hide(DiskLogoOFF);
    // stageOf() returns a reference, so this changes the scene's own counter; 1 becomes 2, which
    // selects PCEnergy's last branch.
    PCEnergy::stageOf(object().scene()) += 1;
    hide(DiskPicap);
}

}  // namespace nr
