#include "player/InvestigationBoard.h"

#include "engine/core/Prefs.h"
#include "player/Zapiska.h"

namespace nr {

//                                          tabs  hidden at start  notes+drawings
static constexpr BoardLayout kLevel1Ras{1, 0b00000001, false};
static constexpr BoardLayout kLevel1Za{3, 0b00000111, false};
static constexpr BoardLayout kLevel2Za{4, 0b00001111, false};
// The large boards leave their third tab as the scene gives it: it is the notes tab.
static constexpr BoardLayout kRasleD{3, 0b00000011, true};
static constexpr BoardLayout kRasledovDD{8, 0b11111011, true};

const BoardLayout& NGUILevel1Ras::layout() const { return kLevel1Ras; }
const BoardLayout& NGULevel1Za::layout() const { return kLevel1Za; }
const BoardLayout& NGUILevel2Za::layout() const { return kLevel2Za; }
const BoardLayout& NGUIRasleD::layout() const { return kRasleD; }
const BoardLayout& NGUIRasledovDD::layout() const { return kRasledovDD; }

#define NR_TABS_1 NR_FIELD(ZamOK1)
#define NR_TABS_3 NR_TABS_1, NR_FIELD(ZamOK2), NR_FIELD(ZamOK3)
#define NR_TABS_4 NR_TABS_3, NR_FIELD(ZamOK4)
#define NR_TABS_8 NR_TABS_4, NR_FIELD(ZamOK5), NR_FIELD(ZamOK6), NR_FIELD(ZamOK7), NR_FIELD(ZamOK8)
#define NR_TAB_OPS_1 NR_OP(Z1)
#define NR_TAB_OPS_3 NR_TAB_OPS_1, NR_OP(Z2), NR_OP(Z3)
#define NR_TAB_OPS_4 NR_TAB_OPS_3, NR_OP(Z4)
#define NR_TAB_OPS_8 NR_TAB_OPS_4, NR_OP(Z5), NR_OP(Z6), NR_OP(Z7), NR_OP(Z8)
#define NR_BOARD_NOTES                                                                                    \
    NR_FIELD(Zapiska1), NR_FIELD(Zapiska2), NR_FIELD(Zapiska3), NR_FIELD(Zapiska4), NR_FIELD(Zapiska5),    \
        NR_FIELD(Zapiska6), NR_FIELD(touchSound), NR_FIELD(touchSound1), NR_FIELD(Sound),                  \
        NR_FIELD(Rasledovanie), NR_FIELD(RisunokMenu), NR_FIELD(Risunok1), NR_FIELD(Risunok2),             \
        NR_FIELD(Risunok3), NR_FIELD(Risunok4), NR_FIELD(Risunok5), NR_FIELD(Risunok6)
#define NR_DRAWING_OPS NR_OP(RIS1), NR_OP(RIS2), NR_OP(RIS3), NR_OP(RIS4), NR_OP(RIS5), NR_OP(RIS6)

NR_REGISTER(InvestigationBoard, "GameBehaviour")
NR_REGISTER(NGUILevel1Ras, "InvestigationBoard", NR_TABS_1, NR_FIELD(touchSound), NR_FIELD(Sound), NR_TAB_OPS_1)
NR_REGISTER(NGULevel1Za, "InvestigationBoard", NR_TABS_3, NR_FIELD(touchSound), NR_FIELD(Sound), NR_TAB_OPS_3)
NR_REGISTER(NGUILevel2Za, "InvestigationBoard", NR_TABS_4, NR_FIELD(touchSound), NR_FIELD(Sound), NR_TAB_OPS_4)
NR_REGISTER(NGUIRasleD, "InvestigationBoard", NR_TABS_3, NR_BOARD_NOTES, NR_TAB_OPS_3, NR_DRAWING_OPS)
NR_REGISTER(NGUIRasledovDD, "InvestigationBoard", NR_TABS_8, NR_BOARD_NOTES, NR_TAB_OPS_8, NR_DRAWING_OPS)

ObjectRef& InvestigationBoard::tabPanel(int n) {
    ObjectRef* t[] = {&ZamOK1, &ZamOK2, &ZamOK3, &ZamOK4, &ZamOK5, &ZamOK6, &ZamOK7, &ZamOK8};
    return *t[n - 1];
}

ObjectRef& InvestigationBoard::noteEntry(int n) {
    ObjectRef* t[] = {&Zapiska1, &Zapiska2, &Zapiska3, &Zapiska4, &Zapiska5, &Zapiska6};
    return *t[n - 1];
}

ObjectRef& InvestigationBoard::drawingPanel(int n) {
    ObjectRef* t[] = {&Risunok1, &Risunok2, &Risunok3, &Risunok4, &Risunok5, &Risunok6};
    return *t[n - 1];
}

// A board kind holds fewer tabs, notes and drawings than the class has slots for; the slots it
// does not have stay unset and are passed over without a report.
static void showIfPlaced(const ObjectRef& o, bool on) {
    if (o) o->setActive(on);
}

void InvestigationBoard::onStart() {
    const BoardLayout& l = layout();
    if (l.notesAndDrawings)
        for (int n = kNotes; n >= 1; --n) showIfPlaced(noteEntry(n), false);
    for (int n = 1; n <= l.tabs; ++n)
        if (l.tabsHiddenAtStart & (1u << (n - 1))) showIfPlaced(tabPanel(n), false);
}

void InvestigationBoard::tab(int n) {
    const BoardLayout& l = layout();
    if (n < 1 || n > l.tabs) return;
    playOneShot(Sound, touchSound, 1);
    showIfPlaced(tabPanel(n), true);
    for (int k = 1; k <= l.tabs; ++k)
        if (k != n) showIfPlaced(tabPanel(k), false);
    if (n == 3 && l.notesAndDrawings) revealNotes();
}

// Entries only ever appear here; a note found later in this scene shows at the next opening.
void InvestigationBoard::revealNotes() {
    for (int n = 1; n <= kNotes; ++n)
        if (prefs().getInt(Zapiska::keyOf(n)) == 1) showIfPlaced(noteEntry(n), true);
}

void InvestigationBoard::drawing(int n) {
    if (!layout().notesAndDrawings || n < 1 || n > kDrawings) return;
    playOneShot(Sound, touchSound1, 1);
    showIfPlaced(drawingPanel(n), true);
    for (int k = 1; k <= kDrawings; ++k)
        if (k != n) showIfPlaced(drawingPanel(k), false);
    setShown(RisunokMenu, true);
    setShown(Rasledovanie, false);
}

}  // namespace nr
