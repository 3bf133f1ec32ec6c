#include "monsters/ScrimerAnim.h"

namespace nr {

NR_REGISTER(ScrimerAnim, "LevelBehaviour",
    NR_REQUIRED(AudioS), NR_REQUIRED(RUT), NR_REQUIRED(Monstr), NR_REQUIRED(RUTAnim), NR_REQUIRED(MonstrAnim),
    NR_OP(starts))

void ScrimerAnim::onStart() { starts(); }

void ScrimerAnim::starts() {
    show(LV(AudioS));
    playClip(LV(RUT), LV(RUTAnim));
    playClip(LV(Monstr), LV(MonstrAnim));
    componentOn(LV(RUT), "SelfDestroyTimer", true);
    componentOn(LV(AudioS), "SelfDestroyTimer", true);
}

}  // namespace nr
