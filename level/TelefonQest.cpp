/*
 * Plays a call as a fixed run of texts, each hidden as the next is shown, then starts zp1() for
 * the closing steps. onStart() hides the pause button first, and zp() gives it back when the last
 * text goes.
 */
#include "level/TelefonQest.h"

namespace nr {

NR_REGISTER(TelefonQest, "LevelBehaviour",
    NR_REQUIRED(Text1), NR_REQUIRED(Text2), NR_REQUIRED(Text3), NR_REQUIRED(Text4), NR_REQUIRED(Text5),
    NR_REQUIRED(BG), NR_REQUIRED(BookZapR), NR_REQUIRED(BookZapE), NR_REQUIRED(Qest), NR_REQUIRED(Pause),
    NR_REQUIRED(CameraQest), NR_REQUIRED(BlocSwicher),
    NR_OP(zp), NR_OP(zp1))

void TelefonQest::onStart() {
    hide(Pause);
    start("zp", zp());
}

Sequence TelefonQest::zp() {
    show(Text1);
    co_await wait(5);
    hide(Text1);
    show(Text2);
    co_await wait(9);
    hide(Text2);
    show(Text3);
    co_await wait(5);
    hide(Text3);
    show(Text4);
    co_await wait(13);
    hide(Text4);
    show(Text5);
    co_await wait(3);
    hide(Text5);
    hide(BG);
    hide(BlocSwicher);
    show(CameraQest);
    show(BookZapR);
    show(BookZapE);
    show(Pause);
    start("zp1", zp1());
}

Sequence TelefonQest::zp1() {
    co_await wait(1);
    show(Qest);
    // Qest shows at 36 s, and this object goes at 38 s.
    co_await wait(2);
    destroySelf();
}

}  // namespace nr
