/*
 * One operation plays the pickup sound and switches a fixed set of scene objects, showing some and
 * hiding others.
 */
#include "player/PicapKniga.h"

namespace nr {

NR_REGISTER(PicapKniga, "GameBehaviour",
    NR_REQUIRED(Kniga), NR_REQUIRED(Cat), NR_REQUIRED(Elis), NR_REQUIRED(ZapRU), NR_REQUIRED(ZapENG),
    NR_REQUIRED(RasRU), NR_REQUIRED(RasENG), NR_FIELD(Player), NR_FIELD(KnigaPicap), NR_REQUIRED(SMS),
    NR_REQUIRED(ObezyanaON), NR_REQUIRED(ObezyanaOFF), NR_OP(Picap))

void PicapKniga::Picap() {
    // Nothing records the pickup, so a second call sets the same states and replays the sound.
    setShown(SMS, true);
    playOneShot(Player, KnigaPicap, 1);
    setShown(Kniga, false);
    setShown(Cat, false);
    for (const ObjectRef* o : {&ZapRU, &ZapENG, &RasRU, &RasENG, &Elis}) setShown(*o, true);
    setShown(ObezyanaON, true);
    setShown(ObezyanaOFF, false);
}

}  // namespace nr
