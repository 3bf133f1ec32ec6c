#pragma once
// The immediate-mode GUI: behaviours draw in their onGUI hook with the current tint and depth;
// the commands of the frame are kept for the renderer (and for tests). Rectangles are in screen
// pixels, origin top-left. A lower depth draws on top of a higher one.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"

namespace nr {

struct GuiCommand {
    enum class Kind : uint8_t { Texture, Box, Label } kind = Kind::Texture;
    Rect rect;
    Color color;
    int depth = 0;
    AssetRef<Texture> texture;
    std::string text;  // labels and boxes; "<b>..</b>" marks bold
    int order = 0;     // submission order, to keep equal depths stable
};

class Gui {
public:
    Color color = Color::white();
    int depth = 0;

    void drawTexture(Rect r, const AssetRef<Texture>& tex);
    // Texts are copied into storage kept from frame to frame: a literal or a buffer costs no allocation.
    void box(Rect r, std::string_view text);
    void label(Rect r, std::string_view text);

    int screenWidth() const { return w_; }
    int screenHeight() const { return h_; }

    // Engine side: one pass a frame.
    void begin(int screenW, int screenH);
    // This frame's commands. Their storage (texts included) is kept from frame to frame, so that a
    // steady GUI allocates nothing.
    std::span<const GuiCommand> commands() const { return {cmds_.data(), used_}; }

private:
    void push(GuiCommand::Kind k, Rect r, const AssetRef<Texture>* tex, std::string_view text);
    std::vector<GuiCommand> cmds_;
    size_t used_ = 0;
    int w_ = 1280, h_ = 720;
};

}  // namespace nr
