/*
 * Reads the health of the demo's AIs and of the player in update() and draws it in onGUI() as a
 * column of labels, with instructions and death notices. onStart() finds the AIs by fixed object
 * names and the player by tag, so a scene with other names simply has fewer rows. AI health is
 * looked up by type name and field name, which keeps this code free of the AI classes' headers.
 */
#include "ai/ExampleGUI.h"

#include <cstdio>

#include "ai/AiSteps.h"
#include "ai/PlayerHealth.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Gui.h"

namespace nr {

NR_REGISTER(ExampleGUI, "GameBehaviour",
    NR_FIELD(bot), NR_FIELD(bot2), NR_FIELD(bot2Health), NR_FIELD(botHealth), NR_FIELD(companion),
    NR_FIELD(companionHealth), NR_FIELD(defender), NR_FIELD(player), NR_FIELD(playerHealth))

namespace {
// The health of whichever AI behaviour the object carries.
float aiHealth(Object* o, float fallback) {
    // The first of these types found on the object supplies the number. The strings must match the
    // registered type names, since behaviourOf() answers null for one it does not know.
    static constexpr const char* kAi[] = {"AdvancedAiEnemy", "AdvancedAiNpcAggressive", "AdvancedAiDefender",
                                          "AdvancedAiNpcPassive", "AdvancedAiCompanion"};
    for (const char* t : kAi)
        if (Component* c = ai::behaviourOf(o, t)) return ai::floatField(c, "generalParameters.botHealth", fallback);
    return fallback;
}
}  // namespace

void ExampleGUI::onStart() {
    Scene& s = object().scene();
    bot = s.findByName("DummyAI");
    bot2 = s.findByName("Dummy2AI");
    companion = s.findByName("DummyCompanionAI");
    defender = s.findByName("DummyDefenderAI");
    player = findWithTag("Player");
}

void ExampleGUI::update() {
    // A removed AI reads 0: it is dead.
    botHealth = aiHealth(bot.get(), 0);
    bot2Health = aiHealth(bot2.get(), 0);
    companionHealth = aiHealth(companion.get(), 0);
    defenderHealth_ = aiHealth(defender.get(), 0);
    // Without a player or its PlayerHealth the last value stays, whereas an AI that is gone falls
    // to 0.
    if (Object* p = player.get())
        if (auto* h = p->get<PlayerHealth>()) playerHealth = h->health;
}

void ExampleGUI::onGUI() {
    Gui& g = gui();
    float y = 10;
    // Draws one row and moves y down by 26, so rows start at 10, 36, 62 and a skipped line leaves
    // no gap.
    auto line = [&](std::string_view text) {
        g.label({10, y, 700, 24}, text);
        y += 26;
    };
    // Written into a buffer on the stack: the GUI runs every frame and must not allocate.
    char text[64];
    auto health = [&](const char* who, float v) {
        // snprintf cuts the text to 63 characters and a terminator; %g drops trailing zeros, so
        // 75.0 prints as 75.
        std::snprintf(text, sizeof text, "%s Health: %g", who, double(v));
        line(text);
    };
    if (bot.isAssigned()) health("Bot", botHealth);
    if (bot2.isAssigned()) health("Bot 2", bot2Health);
    health("Your", playerHealth);
    if (defender.isAssigned()) health("Defender", defenderHealth_);
    if (companion.isAssigned()) health("Companion", companionHealth);
    line("Press left mouse button to shoot!");
    if (bot2.isAssigned()) {
        line("This NPC acts friendly to you, but when you attack it, it will become your enemy!");
        line("This NPC is friendly, and when you attack it, it will try to flee away from you!");
    }
    if (defender.isAssigned()) line("Press F to command your defender to follow you, G to stay in place!");
    if (companion.isAssigned())
        line("Press F to command your companion to follow you, G to Stop, protect your companion from enemies!");
    if (playerHealth <= 0) line("You are dead!");
    if (defender.isAssigned() && defenderHealth_ <= 0) line("Your Defender is dead!");
    if (companion.isAssigned() && companionHealth <= 0) line("Your companion is dead!");
}

}  // namespace nr
