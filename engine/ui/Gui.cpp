/*
 * Records each GUI call as a command stamped with the current color and depth; begin() rewinds the
 * count so old slots are refilled.
 */
#include "engine/ui/Gui.h"

namespace nr {

void Gui::begin(int w, int h) {
    w_ = w;
    h_ = h;
    used_ = 0;
    color = Color::white();
    depth = 0;
}

void Gui::push(GuiCommand::Kind k, Rect r, const AssetRef<Texture>* tex, std::string_view text) {
    GuiCommand& c = used_ < cmds_.size() ? cmds_[used_] : cmds_.emplace_back();
    ++used_;
    c.kind = k;
    c.rect = r;
    c.color = color;
    c.depth = depth;
    // A reused slot still holds its earlier texture, so boxes and labels must clear it.
    if (tex) c.texture = *tex;
    else c.texture = {};
    c.text.assign(text);
    // Already incremented, so a frame's first command gets 1.
    c.order = int(used_);
}

void Gui::drawTexture(Rect r, const AssetRef<Texture>& tex) { push(GuiCommand::Kind::Texture, r, &tex, {}); }
void Gui::box(Rect r, std::string_view text) { push(GuiCommand::Kind::Box, r, nullptr, text); }
void Gui::label(Rect r, std::string_view text) { push(GuiCommand::Kind::Label, r, nullptr, text); }

}  // namespace nr
