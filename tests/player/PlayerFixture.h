/*
 * Gives the player tests a base class that looks up scene objects by path, reads their state and
 * builds a camera scene as JSON text. A scene must be loaded first, because at() searches the
 * engine's current one. shown() and text() both go through at(), so a wrong path fails the test
 * with the path named.
 */
#pragma once
// Scenes for the player's equipment: the camera with its overlay, built from JSON text.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "tests/core/CoreFixture.h"

namespace nr::test {

class PlayerTest : public CoreTest {
protected:
    // EXPECT records the failure and carries on, so the result can be null. The helpers below
    // check for that; a test that uses the pointer directly would crash on a wrong path.
    Object* at(const std::string& path) {
        Object* o = engine->scene()->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool shown(const std::string& path) {
        Object* o = at(path);
        // Reads the object's own switch and ignores its parents: an active child of a hidden
        // parent counts as shown.
        return o && o->activeSelf();
    }
    std::string text(const std::string& path) {
        Object* o = at(path);
        UILabel* l = o ? o->get<UILabel>() : nullptr;
        EXPECT_NE(l, nullptr) << path;
        return l ? l->text : "<no label>";
    }
    // A camera with its overlay and its shown/hidden objects, plus `batteries` starters.
    static std::string cameraScene(int batteries, const std::string& extraObjects = "",
                                   const std::string& extraCameraFields = "") {
        // Both extra texts are spliced in after an existing entry, so a non-empty one must begin
        // with a comma.
        std::string s = R"({"objects": [
          {"name": "Camera", "components": [{"type": "CineCamera",
              "gui.batteryIcon": "UI/Icon", "gui.batteryCounter": "UI/Counter", "gui.timerText": "UI/Timer",
              "gui.recordText": "UI/Record/Caption", "gui.recordButton": "UI/Record",
              "OBJCamera1": "Rig/A", "OBJCamera2": "Rig/B", "OBJCamera3": "Rig/C",
              "CameraON": "Rig/On", "CameraOFF": "Rig/Off", "PointL": "Rig/Point" )" + extraCameraFields + R"(}]},
          {"name": "UI", "children": [
              {"name": "Icon", "components": [{"type": "UISprite", "fillAmount": 0.5}]},
              {"name": "Counter", "components": [{"type": "UILabel"}]},
              {"name": "Timer", "components": [{"type": "UILabel", "text": "as placed"}]},
              {"name": "Record", "components": [{"type": "UIButton", "size": [200, 80]}], "children": [
                  {"name": "Caption", "components": [{"type": "UILabel"}]}]}]},
          {"name": "Rig", "children": [{"name": "A", "active": false}, {"name": "B", "active": false},
              {"name": "C", "active": false}, {"name": "On", "active": false}, {"name": "Off"},
              {"name": "Point", "active": false}]})";
        for (int i = 0; i < batteries; ++i)
            s += R"(, {"name": "Battery)" + std::to_string(i) + R"(", "components": [{"type": "BatteryStart"}]})";
        s += extraObjects + "]}";
        return s;
    }
};

}  // namespace nr::test
