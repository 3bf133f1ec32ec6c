/*
 * Chains three sequences, each starting the next as its last step: Up closes the coffin, END
 * brings the text and the fade, LOAD opens the menu. The pace comes from fixed waits and the
 * clip's length.
 */
#include "flow/Dead.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "flow/FadeInOut.h"

namespace nr {

NR_REGISTER(Dead, "GameBehaviour", NR_REQUIRED(Grob), NR_REQUIRED(Leng), NR_REQUIRED(GrobClose), NR_OP(Up), NR_OP(END),
            NR_OP(LOAD))

void Dead::onStart() { start("Up", Up()); }

Sequence Dead::Up() {
    co_await wait(3);
    float length = 0;
    // Without a clip the length stays 0, so the chain still goes on to the menu.
    if (need(GrobClose)) {
        length = GrobClose->length();
        // The coffin plays it where it has a player; the wait keeps the clip's time regardless.
        if (Animation* anim = Grob ? Grob->get<Animation>() : nullptr) anim->play(GrobClose);
        else log().error("{}: Dead on \"{}\": \"Grob\" is unset or has no Animation; the coffin stays open",
                         object().scene().name(), object().path());
    }
    co_await wait(length);
    start("END", END());
}

Sequence Dead::END() {
    co_await wait(1.45f);
    setShown(Leng, true);
    co_await wait(3);
    darkenScreen(0.1f);
    // At speed 0.1, five seconds take a clear screen about half way to dark.
    co_await wait(5);
    start("LOAD", LOAD());
}

Sequence Dead::LOAD() {
    co_await wait(1);
    co_await loadSceneAsync("MainMenu");
}

}  // namespace nr
