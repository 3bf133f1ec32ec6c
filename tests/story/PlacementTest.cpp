// Nothing built is left unplaced: every behaviour a scene can name is placed by at least one story or
// menu scene (directly, or inside a prefab such a scene uses or names as a template). The test scenes
// ("Test*") do not count. A few behaviours are placed nowhere on purpose; they are listed with why.
// Behaviours still waiting for their level are listed too. The test fails on a behaviour that no such
// scene places and that is on neither list, and on a waiting one that is placed now (strike it), so both
// lists stay true; the waiting ones are printed at every run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Registry.h"

namespace nr {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Placed nowhere by design.
const std::map<std::string, std::string> kByDesign = {
    {"CestCamera", "a film director that does nothing, before its first frame or in any frame"},
    {"ExampleGUI", "a demo overlay of the NPC AI (the health of its dummies), shown in the AI test arena"},
    {"ExampleShoot", "a demo of shooting at the NPC AI from the player, for the AI test arena"},
    {"FPSInteraction", "a demo of the player's interaction with the NPC AI, for the AI test arena"},
    {"StepsHandlerExample", "a demo of footstep sounds tied to the motor's speed, for the AI test arena"},
    {"FPS", "a demo frame-rate readout; the game's own is the engine's statistics, switched in the pause menu"},
    {"Detectors", "a pickup of two anomaly detectors worked by the keys E, 1 and 2 with a Russian-only hint about "
                  "artefacts, anomalies and zombies: nothing in this story's levels is detected, and a phone has no such keys"},
    {"Projectile", "added at run time to each shot by the AI that fires it (the ai_projectile template carries none); "
                   "the shooters are placed, e.g. Level4's keeper"},
    {"CameraOFF", "a designer's one-shot fade to black; every moment of this story that goes dark (level ends, death "
                  "exits, finales, films, scares) darkens through its own sequence, so a CameraOFF beside one would fade twice"},
    {"LoadLevelLite", "ends a lite edition's story early (it darkens, then its load opens the \"Lite\" notice that the "
                      "whole story is in the full game); this build is the whole game, so no scene of it ends there"},
};

// Built and still waiting for a story or menu scene that places them. This list is meant to shrink to nothing.
const std::set<std::string> kNotYetPlaced = {
};

json readJson(const fs::path& p) {
    std::ifstream f(p);
    EXPECT_TRUE(f.good()) << p;
    return json::parse(f, nullptr, false);
}

// Every "type" a piece of scene data names, following the prefabs it places or names as a value.
void collect(const json& j, const std::map<std::string, json>& prefabs, std::set<std::string>& types,
             std::set<std::string>& seen) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type" && it->is_string()) types.insert(it->get<std::string>());
            collect(*it, prefabs, types, seen);
        }
    } else if (j.is_array()) {
        for (const json& v : j) collect(v, prefabs, types, seen);
    } else if (j.is_string()) {
        auto p = prefabs.find(j.get<std::string>());
        if (p != prefabs.end() && seen.insert(p->first).second) collect(p->second, prefabs, types, seen);
    }
}

std::set<std::string> placedTypes() {
    const fs::path data = fs::path(NR_SOURCE_DIR) / "data";
    std::map<std::string, json> prefabs;
    for (const auto& e : fs::directory_iterator(data / "prefabs"))
        if (e.path().extension() == ".json") prefabs[e.path().stem().string()] = readJson(e.path());
    std::set<std::string> types, seen;
    for (const auto& e : fs::directory_iterator(data / "scenes")) {
        const std::string name = e.path().stem().string();
        if (e.path().extension() != ".json" || name.rfind("Test", 0) == 0) continue;
        collect(readJson(e.path()), prefabs, types, seen);
    }
    return types;
}

// The game's own sources (not the test programs, which register probes of their own), as one text:
// a game behaviour is registered there by NR_REGISTER(Name, or named there as a family's row "Name".
std::string gameSources() {
    std::string all;
    for (const char* dir : {"engine", "game", "flow", "level", "player", "ai", "monsters", "play", "app"}) {
        const fs::path root = fs::path(NR_SOURCE_DIR) / dir;
        if (!fs::is_directory(root)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
            std::ifstream f(e.path());
            all.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    }
    return all;
}

bool isGameType(const std::string& src, const std::string& name) {
    return src.find("NR_REGISTER(" + name + ",") != std::string::npos || src.find("\"" + name + "\"") != std::string::npos;
}

TEST(Placement, EveryBehaviourIsPlacedByAStoryOrMenuSceneOrListed) {
    const std::set<std::string> placed = placedTypes();
    const std::string src = gameSources();
    ASSERT_GT(placed.size(), 50u) << "the shipped scenes were not read";
    std::string unplaced, nowPlaced, waiting;
    int registered = 0;
    for (const TypeInfo* t : Registry::get().all()) {
        if (!t->isBehaviour || !t->create || !isGameType(src, t->name)) continue;  // engine parts, bases, test probes
        ++registered;
        const bool isPlaced = placed.count(t->name) > 0;
        if (kByDesign.count(t->name)) {
            EXPECT_FALSE(isPlaced) << t->name << " is listed as placed nowhere by design, but a scene places it";
            continue;
        }
        if (kNotYetPlaced.count(t->name)) {
            (isPlaced ? nowPlaced : waiting) += " " + t->name;
            continue;
        }
        if (!isPlaced) unplaced += " " + t->name;
    }
    EXPECT_GT(registered, 100);
    EXPECT_TRUE(unplaced.empty()) << "placed by no story or menu scene and on neither list: place each where the "
                                     "game uses it, or list it with its reason:" << unplaced;
    EXPECT_TRUE(nowPlaced.empty()) << "placed now, strike from kNotYetPlaced:" << nowPlaced;
    if (!waiting.empty()) std::cout << "[ waiting for their level ]" << waiting << "\n";
}

TEST(Placement, TheListsNameRegisteredBehaviours) {
    for (const auto& [name, why] : kByDesign) {
        const TypeInfo* t = Registry::get().find(name);
        EXPECT_TRUE(t && t->isBehaviour) << name << " (by design: " << why << ") is no registered behaviour";
    }
    for (const std::string& name : kNotYetPlaced) {
        const TypeInfo* t = Registry::get().find(name);
        EXPECT_TRUE(t && t->isBehaviour) << name << " is no registered behaviour";
    }
}

}  // namespace
}  // namespace nr
