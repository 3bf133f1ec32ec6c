#pragma once
// A television the player flips through its channels: each tap shows the next of three pictures
// with the set's sound restarting, the fourth tap turns it off. While the pointer is over it, a
// cursor picture follows the pointer.
#include <string>
#include <vector>

#include "level/LevelBehaviour.h"

namespace nr {

class screen_on_off : public LevelBehaviour {
    NR_TYPE(screen_on_off)
public:
    std::vector<AssetRef<Texture>> screen;   // off, then the three channels; made 4 long
    AssetRef<Texture> myCursor;
    int cursorSizeX = 48;
    int cursorSizeY = 48;

    void awake() override;
    void onStart() override;
    void onPointerEnter() override;
    void onPointerExit() override;
    void onTap() override;
    void onGUI() override;

    int channel() const { return id_screen; }
    bool pointerAway() const { return condition; }

    std::string picture() const;  // the main texture the screen shows now

private:
    void showPicture(int index);
    int id_screen = 0;
    bool condition = true;
};

}  // namespace nr
