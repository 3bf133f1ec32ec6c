#include "engine/ui/Gui.h"

namespace nr {

void Gui::begin(int w, int h) {
    w_ = w;
    h_ = h;
    used_ = 0;
    cmds_.clear();
    color = Color::white();
    depth = 0;
}

void Gui::push(GuiCommand::Kind k, Rect r, const AssetRef<Texture>* tex, const std::string* text) {
    GuiCommand& c = cmds_.emplace_back();
    c.kind = k;
    c.rect = r;
    c.color = color;
    c.depth = depth;
    if (tex) c.texture = *tex;
    if (text) c.text = *text;
    c.order = int(cmds_.size());
}

void Gui::drawTexture(Rect r, const AssetRef<Texture>& tex) { push(GuiCommand::Kind::Texture, r, &tex, nullptr); }
void Gui::box(Rect r, const std::string& text) { push(GuiCommand::Kind::Box, r, nullptr, &text); }
void Gui::label(Rect r, const std::string& text) { push(GuiCommand::Kind::Label, r, nullptr, &text); }

}  // namespace nr
