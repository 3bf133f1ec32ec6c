/*
 * Relabels objects once at start; deeper descendants are left alone, and the object itself keeps
 * its tag.
 */
#include "player/BreadCrumbsHelper.h"

namespace nr {

NR_REGISTER(BreadCrumbsHelper, "GameBehaviour")

void BreadCrumbsHelper::onStart() {
    object().setLayer(kLayer);
    for (Object* c : object().children()) {
        c->setLayer(kLayer);
        c->setTag("Player");
    }
}

}  // namespace nr
