#include "level/PCQest.h"

namespace nr {

NR_REGISTER(PCQest, "LevelBehaviour",
    NR_REQUIRED(Picap), NR_REQUIRED(PCVideo), NR_REQUIRED(EmailText), NR_REQUIRED(Sound), NR_REQUIRED(SaundClose),
    NR_REQUIRED(MailRU), NR_REQUIRED(MailENG), NR_REQUIRED(CameraQest), NR_REQUIRED(Pause), NR_REQUIRED(ZapisCam),
    NR_REQUIRED(ZapisRU), NR_REQUIRED(ZapisENG), NR_REQUIRED(BlocSwicher), NR_REQUIRED(BatON), NR_REQUIRED(BatOff),
    NR_OP(Click), NR_OP(close), NR_OP(Next))

Sequence PCQest::Click() {
    hide(LV(Pause));
    hide(LV(Picap));
    show(LV(PCVideo));
    co_await wait(1);
    show(LV(EmailText));
    show(LV(BatON));
    hide(LV(BatOff));
}

void PCQest::close() {
    playSound(LV(Sound), LV(SaundClose), 1.0f);
    hide(LV(MailRU));
    hide(LV(MailENG));
    hide(LV(PCVideo));
    start("Next", Next());
}

Sequence PCQest::Next() {
    hide(LV(MailRU));
    hide(LV(MailENG));
    show(LV(CameraQest));
    co_await wait(1);
    show(LV(Pause));
    show(LV(ZapisCam));
    show(LV(ZapisRU));
    show(LV(ZapisENG));
    hide(LV(BlocSwicher));
    co_await wait(0.5f);
    destroySelf();
}

}  // namespace nr
