#include "engine/ui/Widgets.h"

#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER_BASE(UIWidget, "Component",
    NR_FIELD(anchor), NR_FIELD(offset), NR_FIELD(size), NR_FIELD(stretch), NR_FIELD(depth), NR_FIELD(color))
NR_REGISTER(UILabel, "UIWidget", NR_FIELD(text), NR_FIELD(fontSize), NR_FIELD(bold), NR_FIELD(align), NR_FIELD(decorative), NR_FIELD(backing))
NR_REGISTER(UISprite, "UIWidget", NR_FIELD(texture), NR_FIELD(fillAmount))
NR_REGISTER(UIButton, "UIWidget", NR_FIELD(onClick), NR_OP(click))
NR_REGISTER(UIMessage, "Component", NR_FIELD(channel))

Rect UIWidget::screenRect(int sw, int sh) const {
    Rect parent{0, 0, float(sw), float(sh)};
    for (Object* p = object().parent(); p; p = p->parent())
        if (auto* w = p->get<UIWidget>()) {
            parent = w->screenRect(sw, sh);
            break;
        }
    if (stretch) return parent;
    float s = float(sh) / kReferenceHeight;
    float cx = parent.x + parent.w * anchor.x + offset.x * s;
    float cy = parent.y + parent.h * anchor.y + offset.y * s;
    return {cx - size.x * s * 0.5f, cy - size.y * s * 0.5f, size.x * s, size.y * s};
}

void UIButton::click() {
    Object* self = &object();
    // Copy: an operation may destroy or change this button.
    std::vector<Binding> bindings = onClick;
    for (auto& b : bindings) invokeBinding(b, self);
}

void UIMessage::onEnable() {
    // Collected first: hiding runs other objects' hooks, which must not meet a half-walked tree.
    // The list keeps its room from one message to the next (taken while in use, so a message
    // shown by those hooks has a list of its own).
    static std::vector<Object*> kept;
    std::vector<Object*> older = std::move(kept);
    older.clear();
    object().scene().forEachObject([&](Object& o) {
        if (&o == &object() || !o.activeInHierarchy()) return;
        bool same = false;
        o.forEach<UIMessage>([&](UIMessage& m) { same = same || (m.isActiveAndEnabled() && m.channel == channel); });
        if (same) older.push_back(&o);
    });
    for (Object* o : older) o->setActive(false);
    kept = std::move(older);
}

static void collect(Object* o, std::vector<UIButton*>& out) {
    if (!o->activeInHierarchy()) return;
    for (auto* b : o->getAll<UIButton>())
        if (b->isActiveAndEnabled()) out.push_back(b);
    for (Object* c : o->children()) collect(c, out);
}

UIButton* pickButton(Object* root, Vec2 p, int sw, int sh) {
    std::vector<UIButton*> all;
    collect(root, all);
    UIButton* best = nullptr;
    for (auto* b : all)
        if (b->screenRect(sw, sh).contains(p) && (!best || b->depth >= best->depth)) best = b;
    return best;
}

}  // namespace nr
