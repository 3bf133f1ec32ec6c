/*
 * Sets off the whole scare in one call to starts(), run at start and also registered as an
 * operation.
 */
#include "monsters/ScrimerAnim.h"

#include "monsters/SelfDestroyTimer.h"

namespace nr {

NR_REGISTER(ScrimerAnim, "LevelBehaviour",
    NR_REQUIRED(AudioS), NR_REQUIRED(RUT), NR_REQUIRED(Monstr), NR_REQUIRED(RUTAnim), NR_REQUIRED(MonstrAnim),
    NR_OP(starts))

void ScrimerAnim::onStart() { starts(); }

void ScrimerAnim::starts() {
    show(AudioS);
    playClip(RUT, RUTAnim);
    playClip(Monstr, MonstrAnim);
    // The timers are switched on last, so their lifetimes count from the scare itself.
    switchComponents<SelfDestroyTimer>(RUT, true);
    switchComponents<SelfDestroyTimer>(AudioS, true);
}

}  // namespace nr
