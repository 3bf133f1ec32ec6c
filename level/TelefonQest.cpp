#include "level/TelefonQest.h"

namespace nr {

NR_REGISTER(TelefonQest, "LevelBehaviour",
    NR_REQUIRED(Text1), NR_REQUIRED(Text2), NR_REQUIRED(Text3), NR_REQUIRED(Text4), NR_REQUIRED(Text5),
    NR_REQUIRED(BG), NR_REQUIRED(BookZapR), NR_REQUIRED(BookZapE), NR_REQUIRED(Qest), NR_REQUIRED(Pause),
    NR_REQUIRED(CameraQest), NR_REQUIRED(BlocSwicher),
    NR_OP(zp), NR_OP(zp1))

void TelefonQest::onStart() {
    hide(LV(Pause));
    start("zp", zp());
}

Sequence TelefonQest::zp() {
    show(LV(Text1));
    co_await wait(5);
    hide(LV(Text1));
    show(LV(Text2));
    co_await wait(9);
    hide(LV(Text2));
    show(LV(Text3));
    co_await wait(5);
    hide(LV(Text3));
    show(LV(Text4));
    co_await wait(13);
    hide(LV(Text4));
    show(LV(Text5));
    co_await wait(3);
    hide(LV(Text5));
    hide(LV(BG));
    hide(LV(BlocSwicher));
    show(LV(CameraQest));
    show(LV(BookZapR));
    show(LV(BookZapE));
    show(LV(Pause));
    start("zp1", zp1());
}

Sequence TelefonQest::zp1() {
    co_await wait(1);
    show(LV(Qest));
    co_await wait(2);
    destroySelf();
}

}  // namespace nr
