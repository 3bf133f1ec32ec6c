// While paused, the pause panel lies over every overlay a level adds: a click on the camera's
// record button (or anything else) lands on the panel, never on what is under it.
#include "engine/ui/Widgets.h"
#include "tests/kit/KitFixture.h"

namespace nr::test {

TEST_F(KitTest, ThePausePanelCoversTheCameraOverlay) {
    Scene& s = open(player() + R"(, {"prefab": "camera_overlay", "name": "Cam"})");
    frames(2);
    UIButton& record = comp<UIButton>("Cam/Overlay/Record");
    auto& r = engine->render();
    Rect rr = record.screenRect(r.displayWidth, r.displayHeight);
    Vec2 centre{rr.x + rr.w / 2, rr.y + rr.h / 2};
    auto topButton = [&]() {
        UIButton* best = nullptr;
        for (Object* root : s.roots())
            if (UIButton* b = pickButton(root, centre, r.displayWidth, r.displayHeight))
                if (!best || b->depth >= best->depth) best = b;
        return best;
    };
    EXPECT_EQ(topButton(), &record);
    sendMessage(&obj("Player/NGUI"), "Pause");
    frames(1);
    ASSERT_TRUE(obj("Player/NGUI/PausePanel").activeInHierarchy());
    UIButton* top = topButton();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(&top->object(), &obj("Player/NGUI/PausePanel"));
}

}  // namespace nr::test
