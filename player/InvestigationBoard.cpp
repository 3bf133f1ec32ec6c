#include "player/InvestigationBoard.h"

#include "engine/core/Prefs.h"
#include "game/SaveKeys.h"

namespace nr {

// What a board shows to scene data: its tab panels and their operations, and on the large boards
// the note entries, the drawings and their operations.
static std::vector<reg::Entry> boardEntries(int tabs, bool notesAndDrawings) {
    using Self = InvestigationBoard;
    std::vector<reg::Entry> panels = {NR_FIELD(ZamOK1), NR_FIELD(ZamOK2), NR_FIELD(ZamOK3), NR_FIELD(ZamOK4),
                                      NR_FIELD(ZamOK5), NR_FIELD(ZamOK6), NR_FIELD(ZamOK7), NR_FIELD(ZamOK8)};
    std::vector<reg::Entry> ops = {NR_OP(Z1), NR_OP(Z2), NR_OP(Z3), NR_OP(Z4), NR_OP(Z5), NR_OP(Z6), NR_OP(Z7), NR_OP(Z8)};
    std::vector<reg::Entry> out(panels.begin(), panels.begin() + tabs);
    if (notesAndDrawings) {
        out.insert(out.end(), {NR_FIELD(Zapiska1), NR_FIELD(Zapiska2), NR_FIELD(Zapiska3), NR_FIELD(Zapiska4),
                               NR_FIELD(Zapiska5), NR_FIELD(Zapiska6), NR_FIELD(touchSound), NR_FIELD(touchSound1),
                               NR_FIELD(Sound), NR_FIELD(Rasledovanie), NR_FIELD(RisunokMenu), NR_FIELD(Risunok1),
                               NR_FIELD(Risunok2), NR_FIELD(Risunok3), NR_FIELD(Risunok4), NR_FIELD(Risunok5),
                               NR_FIELD(Risunok6)});
    } else {
        out.insert(out.end(), {NR_FIELD(touchSound), NR_FIELD(Sound)});
    }
    out.insert(out.end(), ops.begin(), ops.begin() + tabs);
    if (notesAndDrawings)
        out.insert(out.end(), {NR_OP(RIS1), NR_OP(RIS2), NR_OP(RIS3), NR_OP(RIS4), NR_OP(RIS5), NR_OP(RIS6)});
    return out;
}

NR_REGISTER_BASE(InvestigationBoard, "GameBehaviour")
// The large boards leave their third tab as the scene gives it: it is the notes tab.
NR_FAMILY(InvestigationBoard, BoardLayout,
    //                  tabs  hidden at start  notes+drawings
    {"NGUILevel1Ras",  {1, 0b00000001, false}, boardEntries(1, false)},
    {"NGULevel1Za",    {3, 0b00000111, false}, boardEntries(3, false)},
    {"NGUILevel2Za",   {4, 0b00001111, false}, boardEntries(4, false)},
    {"NGUIRasleD",     {3, 0b00000011, true}, boardEntries(3, true)},
    {"NGUIRasledovDD", {8, 0b11111011, true}, boardEntries(8, true)})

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
        if (prefs().getInt(*noteKey(n)) == 1) showIfPlaced(noteEntry(n), true);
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
