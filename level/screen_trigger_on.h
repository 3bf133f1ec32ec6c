#pragma once
// A screen that flickers on while anything is inside its volume, with its sound.
#include <string>
#include <vector>

#include "level/LevelBehaviour.h"

namespace nr {

class screen_trigger_on : public LevelBehaviour {
    NR_TYPE(screen_trigger_on)
public:
    std::vector<AssetRef<Texture>> screen;   // off, on; made 2 long

    void awake() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    std::string picture() const;  // the main texture the screen shows now

private:
    void showPicture(int index);
};

}  // namespace nr
