/*
 * Each widget owns a claim that ties it to one finger, and its sample() turns that finger's place
 * or movement into a value for the controller. A claim starts on a press inside the rectangle and
 * then ignores the rectangle until release. Disabling a widget drops its claim, and the finger
 * must be put down again to be taken.
 */
#include "engine/kit/TouchControls.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace nr {

NR_REGISTER(TouchStick, "UIButton",
    NR_FIELD(radius), NR_FIELD(deadZone), NR_FIELD(knob),
    NR_PROP("held", held), NR_PROP("x", valueX), NR_PROP("y", valueY))
NR_REGISTER(TouchButton, "UIButton", NR_PROP("held", held))
NR_REGISTER(TouchArea, "UIWidget", NR_PROP("held", held))

static constexpr float kReferenceHeight = UIWidget::kReferenceHeight;

// A released claim keeps its old id, so `held` has to be tested as well.
static bool takenByOthers(int id, const FingerClaim* const* others, int n) {
    for (int i = 0; i < n; ++i)
        if (others[i] && others[i]->held && others[i]->id == id) return true;
    return false;
}

Vec2 FingerClaim::sample(const Input& in, int screenH, const Rect& area, const FingerClaim* const* others, int n) {
    // Touches and the pointer have their origin at the bottom left; widgets at the top left.
    auto gui = [&](Vec2 p) { return Vec2{p.x, float(screenH) - p.y}; };
    const auto& touches = in.touches();
    if (held) {
        Vec2 p;
        if (id == kMouse) {
            // A touch appearing ends the mouse's claim, so the two never drive one control
            // together.
            if (!touches.empty() || !in.button(0)) { held = false; return {}; }
            p = gui(in.pointer());
        } else {
            const Touch* mine = nullptr;
            for (const Touch& t : touches)
                if (t.id == id) mine = &t;
            // A finger missing from the list counts as lifted, even if its Ended phase was not
            // seen.
            if (!mine || mine->phase == Touch::Phase::Ended || mine->phase == Touch::Phase::Canceled) {
                held = false;
                return {};
            }
            p = gui(mine->position);
        }
        Vec2 d = p - last;
        last = p;
        return d;
    }
    for (const Touch& t : touches) {
        // A finger that went down elsewhere and slides in is not taken.
        if (t.phase != Touch::Phase::Began) continue;
        Vec2 p = gui(t.position);
        if (area.contains(p) && !takenByOthers(t.id, others, n)) {
            *this = {t.id, true, p, p};
            return {};
        }
    }
    if (touches.empty() && in.buttonDown(0)) {
        Vec2 p = gui(in.pointer());
        if (area.contains(p) && !takenByOthers(kMouse, others, n)) *this = {kMouse, true, p, p};
    }
    return {};
}

void TouchStick::sample(const Input& in, int w, int h, const FingerClaim* const* others, int n) {
    // Cleared first, so a released or disabled stick reads zero and its knob goes home below.
    value_ = {};
    if (!isActiveAndEnabled()) {
        claim_.held = false;
    } else {
        Rect r = screenRect(w, h);
        claim_.sample(in, h, r, others, n);
        if (claim_.held) {
            float scale = float(h) / kReferenceHeight;
            Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            // On a 1440-pixel-high screen the scale is 2, so a radius of 90 means 180 pixels of
            // travel.
            Vec2 off = (claim_.last - centre) * (1.0f / std::max(radius * scale, 1.0f));
            float len = off.length();
            if (len > 1) { off = off * (1 / len); len = 1; }
            // Capping the dead zone below 1 keeps the divisor (1 - dz) above zero.
            float dz = clamp(deadZone, 0.0f, 0.95f);
            // The rest is stretched to start from zero: with a dead zone of 0.1, a length of 0.55
            // becomes 0.45 / 0.9 = 0.5. A length of zero ends here, before the division by it.
            if (len <= dz) off = {};
            else off = off * ((len - dz) / (1 - dz) / len);
            value_ = {off.x, -off.y};  // up the screen is forward
        }
    }
    if (Object* k = knob.get())
        if (auto* kw = k->get<UIWidget>()) {
            // Remembered once, before the first move; read later, it would include the deflection
            // and the knob would drift.
            if (!knobHomeKnown_) { knobHome_ = kw->offset; knobHomeKnown_ = true; }
            kw->offset = knobHome_ + Vec2{value_.x, -value_.y} * radius;
        }
}

void TouchButton::sample(const Input& in, int w, int h, const FingerClaim* const* others, int n) {
    if (!isActiveAndEnabled()) { claim_.held = false; return; }
    claim_.sample(in, h, screenRect(w, h), others, n);
}

void TouchArea::sample(const Input& in, int w, int h, const FingerClaim* const* others, int n) {
    drag_ = {};
    if (!isActiveAndEnabled()) { claim_.held = false; return; }
    Vec2 d = claim_.sample(in, h, screenRect(w, h), others, n);
    // At a height of 1440 the factor is 0.5: a finger moving 20 pixels up gives d.y = -20 and a
    // drag of +10.
    float s = kReferenceHeight / float(std::max(h, 1));
    drag_ = {d.x * s, -d.y * s};  // up the screen looks up
}

}  // namespace nr
