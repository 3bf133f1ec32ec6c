/*
 * Gathers the level's defenders and companions at start, shows the two command buttons while at
 * least one of them would obey, and passes a tap on to all of them. update() asks available() each
 * frame but touches the buttons only when the answer differs from the cached shown_. The lists are
 * filled in onStart() alone, so an ally added later is not commanded from here.
 */
#include "ai/AllyCommands.h"

#include "ai/AdvancedAiCompanion.h"
#include "ai/AdvancedAiDefender.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(AllyCommands, "GameBehaviour", NR_FIELD(followButton), NR_FIELD(stayButton), NR_OP(Follow), NR_OP(Stay),
            NR_PROP("shown", shown))

// The allies a level places are there from its start.
void AllyCommands::onStart() {
    defenders_.clear();
    companions_.clear();
    object().scene().forEachObject([&](Object& o) {
        if (o.isDestroyed()) return;
        if (auto* d = o.get<AdvancedAiDefender>()) defenders_.emplace_back(d);
        if (auto* c = o.get<AdvancedAiCompanion>()) companions_.emplace_back(c);
    });
    if (defenders_.empty() && companions_.empty()) {
        // Nobody to command: the buttons never show and the behaviour rests.
        hide(followButton);
        hide(stayButton);
        shown_ = 0;
        setEnabled(false);
    }
}

bool AllyCommands::available() const {
    // The references are tested before use because an ally may have been removed since onStart()
    // gathered it.
    for (const auto& d : defenders_)
        if (d && d->commandable()) return true;
    for (const auto& c : companions_)
        if (c && c->commandable()) return true;
    return false;
}

void AllyCommands::update() {
    bool on = available();
    if (int(on) == shown_) return;
    shown_ = int(on);
    setShown(followButton, on);
    setShown(stayButton, on);
}

void AllyCommands::Follow() {
    for (const auto& d : defenders_)
        if (d) d->Follow();
    for (const auto& c : companions_)
        if (c) c->Follow();
}

void AllyCommands::Stay() {
    for (const auto& d : defenders_)
        if (d) d->Stay();
    for (const auto& c : companions_)
        if (c) c->Stay();
}

}  // namespace nr
