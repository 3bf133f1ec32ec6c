#pragma once
// The player's commands to defenders and companions on a screen without keys: two buttons of the
// HUD, "Follow" and "Stay", shown only while some ally would obey a command (the player stands
// within its command range and it is not fighting). A tap gives every such ally the same command
// as the F or G key, so keys and buttons are one way to command.
//
// Scene data, on the HUD's object: {"type": "AllyCommands", "followButton": "NGUI/Follow",
// "stayButton": "NGUI/Stay"}; each button's onClick calls this behaviour's Follow or Stay.
#include <vector>

#include "game/GameBehaviour.h"

namespace nr {

class AdvancedAiDefender;
class AdvancedAiCompanion;

class AllyCommands : public GameBehaviour {
    NR_TYPE(AllyCommands)
public:
    ObjectRef followButton;
    ObjectRef stayButton;

    void onStart() override;
    void update() override;

    void Follow();
    void Stay();
    // Whether some ally would obey a command now (the buttons are shown).
    bool available() const;
    bool shown() const { return shown_ == 1; }

private:
    std::vector<Ref<AdvancedAiDefender>> defenders_;
    std::vector<Ref<AdvancedAiCompanion>> companions_;
    int shown_ = -1;  // not yet set: the first frame sets the buttons either way
};

}  // namespace nr
