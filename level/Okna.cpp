/*
 * Runs two timed reveals from tables. Each behaviour starts bah() in onStart(), and bah() walks
 * its table in order, shows a window, waits, and at the end removes its own object. Order and
 * pauses live in the tables, so timing is changed there and not in the loops.
 */
#include "level/Okna.h"

namespace nr {

NR_REGISTER(Okna, "LevelBehaviour", NR_REQUIRED(Okno1), NR_REQUIRED(Okno2), NR_REQUIRED(Okno3), NR_OP(bah))
NR_REGISTER(StekloB, "LevelBehaviour",
    NR_REQUIRED(Okno1), NR_REQUIRED(Okno2), NR_REQUIRED(Okno3), NR_REQUIRED(Okno4), NR_REQUIRED(Okno5),
    NR_REQUIRED(Okno6), NR_REQUIRED(Okno7), NR_REQUIRED(Okno8), NR_REQUIRED(Okno9), NR_REQUIRED(Okno10),
    NR_REQUIRED(Okno11), NR_REQUIRED(Okno12),
    NR_OP(bah))

// Each window, and the wait after it (0 after the last).
template <class T> struct Pane {
    // A pointer to member lets the tables be constexpr and name no instance; this->*p.window then
    // picks the field of the running object.
    ObjectRef T::*window;
    float after;
};

static constexpr Pane<Okna> kOkna[] = {
    {&Okna::Okno1, 0.5f}, {&Okna::Okno2, 0.5f}, {&Okna::Okno3, 0},
};

static constexpr Pane<StekloB> kSteklo[] = {
    {&StekloB::Okno1, 0.5f},   {&StekloB::Okno2, 0.5f},   {&StekloB::Okno3, 0.5f},
    {&StekloB::Okno4, 0.5f},   {&StekloB::Okno5, 0.5f},   {&StekloB::Okno6, 1.0f},
    {&StekloB::Okno7, 0.5f},   {&StekloB::Okno8, 0.5f},   {&StekloB::Okno9, 0.5f},
    {&StekloB::Okno10, 1.0f}, {&StekloB::Okno11, 0.5f}, {&StekloB::Okno12, 0},
};

void Okna::onStart() { start("bah", bah()); }

Sequence Okna::bah() {
    for (const auto& p : kOkna) {
        show(this->*p.window);
        // A zero pause skips the wait, so destroySelf() follows the last window at once.
        if (p.after > 0) co_await wait(p.after);
    }
    destroySelf();
}

void StekloB::onStart() { start("bah", bah()); }

Sequence StekloB::bah() {
    for (const auto& p : kSteklo) {
        show(this->*p.window);
        if (p.after > 0) co_await wait(p.after);
    }
    destroySelf();
}

}  // namespace nr
