#pragma once
// The retained-mode widget kit: labels, sprites with a fill amount and buttons whose clicks run
// operations bound in scene data. A widget's rectangle is placed inside its nearest widget
// ancestor (or the screen): `anchor` is a point of the parent rectangle (0,0 top-left .. 1,1
// bottom-right), `offset` moves the widget's centre from there and `size` is its extent, both in
// reference pixels of a 1280x720 screen, scaled with the screen height. `stretch` fills the parent.
#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/scene/Object.h"

namespace nr {

class UIWidget : public Component {
    NR_TYPE(UIWidget)
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset;
    Vec2 size{100, 40};
    bool stretch = false;
    int depth = 0;  // higher draws on top among widgets
    Color color = Color::white();

    static constexpr float kReferenceHeight = 720;
    Rect screenRect(int screenW, int screenH) const;
};

class UILabel : public UIWidget {
    NR_TYPE(UILabel)
public:
    std::string text;
    float fontSize = 24;  // reference pixels
    bool bold = false;
    int align = 1;        // 0 left, 1 centre, 2 right
    bool decorative = false;  // a logo or an ornament, not text a player must read (the layout check passes it over)
    Color backing{0, 0, 0, 0};  // a plate behind the box, for text over the moving world (none when clear)
};

class UISprite : public UIWidget {
    NR_TYPE(UISprite)
public:
    AssetRef<Texture> texture;  // none: a flat rectangle in `color`
    float fillAmount = 1;       // 0..1, filled from the left
};

class UIButton : public UIWidget {
    NR_TYPE(UIButton)
public:
    std::vector<Binding> onClick;
    void click();
};

// An on-screen message (a locked door, a pickup, a caption): its object is shown and hidden by
// whatever tells it. Messages of one `channel` share a place on the screen, so the newest one
// replaces what shows there instead of being drawn over it; the hidden one's own timers stop
// with it. Put it on the object that is shown (the parent of a language pair).
class UIMessage : public Component {
    NR_TYPE(UIMessage)
public:
    std::string channel = "message";
    void onEnable() override;
};

// Topmost enabled button under a screen point (pixels, origin top-left), or null.
UIButton* pickButton(Object* root, Vec2 point, int screenW, int screenH);

}  // namespace nr
