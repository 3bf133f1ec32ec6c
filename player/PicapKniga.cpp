#include "player/PicapKniga.h"

namespace nr {

NR_REGISTER(PicapKniga, "Behaviour",
    NR_REQUIRED(Kniga), NR_REQUIRED(Cat), NR_REQUIRED(Elis), NR_REQUIRED(ZapRU), NR_REQUIRED(ZapENG),
    NR_REQUIRED(RasRU), NR_REQUIRED(RasENG), NR_FIELD(Player), NR_FIELD(KnigaPicap), NR_REQUIRED(SMS),
    NR_REQUIRED(ObezyanaON), NR_REQUIRED(ObezyanaOFF), NR_OP(Picap))

static void show(const ObjectRef& o, bool on) {
    if (o) o->setActive(on);
}

void PicapKniga::Picap() {
    show(SMS, true);
    devices::playOneShot(Player.get(), KnigaPicap, 1);
    show(Kniga, false);
    show(Cat, false);
    for (const ObjectRef* o : {&ZapRU, &ZapENG, &RasRU, &RasENG, &Elis}) show(*o, true);
    show(ObezyanaON, true);
    show(ObezyanaOFF, false);
}

}  // namespace nr
