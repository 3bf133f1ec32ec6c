/*
 * Plays the film as three chained sequences, each showing its part, waiting and starting the next.
 * From start to removal it takes 6 + 4 + 1 = 11 seconds.
 */
#include "level/DATAPC.h"

namespace nr {

NR_REGISTER(DATAPC, "LevelBehaviour",
    NR_REQUIRED(Dialog1Disk), NR_REQUIRED(VideoOfPc), NR_REQUIRED(VideoData), NR_REQUIRED(VideoData1),
    NR_REQUIRED(VideoLoad), NR_REQUIRED(Door1), NR_REQUIRED(Door2), NR_REQUIRED(Door3),
    NR_OP(LoadData), NR_OP(LoadData1), NR_OP(WinPC))

void DATAPC::onStart() { start("LoadData", LoadData()); }

Sequence DATAPC::LoadData() {
    hide(VideoOfPc);
    show(VideoData);
    co_await wait(6);
    start("LoadData1", LoadData1());
}

Sequence DATAPC::LoadData1() {
    hide(VideoData1);
    show(VideoLoad);
    co_await wait(4);
    start("WinPC", WinPC());
}

Sequence DATAPC::WinPC() {
    hide(Door1);
    hide(Door2);
    show(Door3);
    show(Dialog1Disk);
    // The doors and the dialog have already changed at 10 s; the film's object goes a second
    // later.
    co_await wait(1);
    destroySelf();
}

}  // namespace nr
