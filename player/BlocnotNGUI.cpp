/*
 * Switches between four exclusive pages and applies the quality buttons. Each page button goes
 * through showPage, which takes a member pointer so that one routine serves all four, and then
 * plays its click. The quality buttons go through setQuality, which changes the engine level and
 * records the choice in the preferences.
 */
#include "player/BlocnotNGUI.h"

#include "game/SaveKeys.h"

#include "engine/Engine.h"

namespace nr {

NR_REGISTER(BlocnotNGUI, "GameBehaviour",
    NR_FIELD(Menu), NR_FIELD(Zametki), NR_FIELD(Rasledovanie), NR_FIELD(Options), NR_FIELD(touchSound),
    NR_FIELD(touchSound1), NR_FIELD(touchSound2), NR_FIELD(Sound), NR_FIELD(MainMenu), NR_FIELD(Risunki),
    NR_OP(BackMenu), NR_OP(GetZametki), NR_OP(GetRasledovanie), NR_OP(GetOptions), NR_OP(SetLow),
    NR_OP(SetMedium), NR_OP(SetHigh), NR_OP(SetUltra), NR_OP(SetMainMenu))

namespace {
// showPage hides only what is listed here, so a new page must be added. MainMenu and Risunki are
// not pages: a page change leaves the MainMenu panel as it is.
ObjectRef BlocnotNGUI::* const kPages[] = {&BlocnotNGUI::Menu, &BlocnotNGUI::Zametki, &BlocnotNGUI::Rasledovanie,
                                           &BlocnotNGUI::Options};
}

void BlocnotNGUI::onStart() { showPage(&BlocnotNGUI::Menu); }

// One page shown, the other three hidden, in page order.
void BlocnotNGUI::showPage(ObjectRef BlocnotNGUI::*page) {
    // An empty reference is skipped, so asking for a page that is not set still hides the others.
    if (Object* o = (this->*page).get()) o->setActive(true);
    for (auto p : kPages)
        if (p != page)
            if (Object* o = (this->*p).get()) o->setActive(false);
}

void BlocnotNGUI::BackMenu() {
    showPage(&BlocnotNGUI::Menu);
    playOneShot(Sound, touchSound1, 1);
}

void BlocnotNGUI::GetZametki() {
    showPage(&BlocnotNGUI::Zametki);
    playOneShot(Sound, touchSound, 1);
}

void BlocnotNGUI::GetRasledovanie() {
    // The board always opens on its tabs, never on a drawing left open last time.
    if (Risunki) Risunki->setActive(false);
    showPage(&BlocnotNGUI::Rasledovanie);
    playOneShot(Sound, touchSound, 1);
}

void BlocnotNGUI::GetOptions() {
    showPage(&BlocnotNGUI::Options);
    playOneShot(Sound, touchSound, 1);
}

void BlocnotNGUI::SetMainMenu() {
    // Hides no page: the panel is shown in addition to the current one.
    if (MainMenu) MainMenu->setActive(true);
    playOneShot(Sound, touchSound, 1);
}

// "seting" runs from best (1) to worst (4); the engine's levels the other way (5 best .. 0).
void BlocnotNGUI::setQuality(int engineLevel, int seting) {
    engine().setQuality(engineLevel);
    // The stored number is on the notebook's own scale: SetHigh sets engine level 4 but stores 2.
    // CineCamera reads it back to decide about bloom, so the two scales must not be mixed.
    prefs().setInt(save::Quality, seting);
    playOneShot(Sound, touchSound2, 1);
}

void BlocnotNGUI::SetLow() { setQuality(0, 4); }
void BlocnotNGUI::SetMedium() { setQuality(3, 3); }
void BlocnotNGUI::SetHigh() { setQuality(4, 2); }
void BlocnotNGUI::SetUltra() { setQuality(5, 1); }

}  // namespace nr
