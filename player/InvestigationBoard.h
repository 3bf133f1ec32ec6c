#pragma once
// The investigation page of the notebook: tab panels (ZamOK1, ZamOK2, ...), and on the larger
// boards the note entries that the notes found reveal and a viewer for six drawings. The five
// boards of the levels are one family: a row each (how many tabs, which start hidden, whether they
// carry notes and drawings), each row a class name the scene data uses, with the fields it shows.
#include <cstdint>

#include "game/GameBehaviour.h"

namespace nr {

struct BoardLayout {
    int tabs;                  // ZamOK1 .. ZamOK<tabs>
    uint32_t tabsHiddenAtStart;  // bit n-1: ZamOK<n> is hidden by the set-up
    bool notesAndDrawings;     // note entries Zapiska1..6 and drawings Risunok1..6
};

class InvestigationBoard : public GameBehaviour {
    NR_TYPE(InvestigationBoard)
public:
    static constexpr int kMaxTabs = 8, kNotes = 6, kDrawings = 6;

    ObjectRef ZamOK1, ZamOK2, ZamOK3, ZamOK4, ZamOK5, ZamOK6, ZamOK7, ZamOK8;
    ObjectRef Zapiska1, Zapiska2, Zapiska3, Zapiska4, Zapiska5, Zapiska6;  // note entries
    SoundRef touchSound;   // a tab
    SoundRef touchSound1;  // a drawing
    Ref<AudioSource> Sound;
    ObjectRef Rasledovanie; // the investigation page
    ObjectRef RisunokMenu;  // the drawing viewer
    ObjectRef Risunok1, Risunok2, Risunok3, Risunok4, Risunok5, Risunok6;

    void onStart() override;
    void Z1() { tab(1); }
    void Z2() { tab(2); }
    void Z3() { tab(3); }
    void Z4() { tab(4); }
    void Z5() { tab(5); }
    void Z6() { tab(6); }
    void Z7() { tab(7); }
    void Z8() { tab(8); }
    void RIS1() { drawing(1); }
    void RIS2() { drawing(2); }
    void RIS3() { drawing(3); }
    void RIS4() { drawing(4); }
    void RIS5() { drawing(5); }
    void RIS6() { drawing(6); }

    const BoardLayout& layout() const { return familyRow<BoardLayout>(); }

protected:
    void tab(int n);
    void drawing(int n);
    void revealNotes();
    ObjectRef& tabPanel(int n);   // 1-based
    ObjectRef& noteEntry(int n);
    ObjectRef& drawingPanel(int n);
};

}  // namespace nr
