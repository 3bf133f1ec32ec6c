/*
 * Steps through an e-mail scene in three operations. Click() opens the screen and, 1 s later, the
 * mail text; close() takes the mail away and starts Next(), which brings in the camera quest and
 * removes this object 1.5 s later.
 */
#include "level/PCQest.h"

namespace nr {

NR_REGISTER(PCQest, "LevelBehaviour",
    NR_REQUIRED(Picap), NR_REQUIRED(PCVideo), NR_REQUIRED(EmailText), NR_REQUIRED(Sound), NR_REQUIRED(SaundClose),
    NR_REQUIRED(MailRU), NR_REQUIRED(MailENG), NR_REQUIRED(CameraQest), NR_REQUIRED(Pause), NR_REQUIRED(ZapisCam),
    NR_REQUIRED(ZapisRU), NR_REQUIRED(ZapisENG), NR_REQUIRED(BlocSwicher), NR_REQUIRED(BatON), NR_REQUIRED(BatOff),
    NR_OP(Click), NR_OP(close), NR_OP(Next))

Sequence PCQest::Click() {
    hide(Pause);
    hide(Picap);
    show(PCVideo);
    co_await wait(1);
    show(EmailText);
    show(BatON);
    hide(BatOff);
}

void PCQest::close() {
    playSound(Sound, SaundClose, 1.0f);
    hide(MailRU);
    hide(MailENG);
    hide(PCVideo);
    start("Next", Next());
}

Sequence PCQest::Next() {
    // close() has already hidden both mails, but Next() is also an operation of its own and so
    // hides them itself.
    hide(MailRU);
    hide(MailENG);
    show(CameraQest);
    co_await wait(1);
    show(Pause);
    show(ZapisCam);
    show(ZapisRU);
    show(ZapisENG);
    hide(BlocSwicher);
    co_await wait(0.5f);
    destroySelf();
}

}  // namespace nr
