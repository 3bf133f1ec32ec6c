/*
 * Gathers the touch widgets, keys and platform axes once a frame and turns them into a move wish,
 * a run and a look for components on the same object. Those components are looked up when needed,
 * and update() copes with the absence of each. Widgets are sampled before control is tested;
 * without control the frame ends there, with an empty wish and the run stopped. Otherwise the run
 * is settled before its speed multiplier is read, so a run granted this frame already counts.
 */
#include "engine/kit/FirstPersonController.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/kit/CharacterMotor.h"
#include "engine/kit/EventHub.h"
#include "engine/kit/TouchControls.h"
#include "engine/kit/TouchLook.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER(FirstPersonController, "Behaviour",
    NR_FIELD(moveStick), NR_FIELD(runButton), NR_FIELD(camera), NR_FIELD(interactRange),
    NR_FIELD(runOnlyWhenMoving), NR_FIELD(frozen),
    NR_PROP("hasControl", hasControl), NR_PROP("wishX", wishX), NR_PROP("wishY", wishY),
    NR_OP(Freeze), NR_OP(Unfreeze), NR_OP(TapCentre))

namespace {
struct KeyDir { int code; Vec2 dir; };
// Directions of held keys are summed, so opposite keys cancel; W with D gives (1, 1), which
// update() cuts to about (0.71, 0.71).
constexpr KeyDir kMoveKeys[] = {
    {'w', {0, 1}}, {'s', {0, -1}}, {'a', {-1, 0}}, {'d', {1, 0}},
    {key::Up, {0, 1}}, {key::Down, {0, -1}}, {key::Left, {-1, 0}}, {key::Right, {1, 0}},
};
constexpr int kRunKeys[] = {key::LeftShift};
constexpr int kTapKeys[] = {'e'};
constexpr int kJumpKeys[] = {key::Space};
}  // namespace


CharacterMotor* FirstPersonController::motor() const { return object().get<CharacterMotor>(); }
TouchLook* FirstPersonController::looker() const { return object().get<TouchLook>(); }
RunActivity* FirstPersonController::runActivity() const { return object().get<RunActivity>(); }

FirstPersonController* FirstPersonController::ofPlayer() {
    if (!Engine::exists() || !Engine::current().scene()) return nullptr;
    Object* p = Engine::current().scene()->findWithTag("Player");
    return p ? p->get<FirstPersonController>() : nullptr;
}

// A missing motor does not take control away; one with canControl off does.
bool FirstPersonController::hasControl() const {
    if (frozen || !isActiveAndEnabled()) return false;
    if (CharacterMotor* m = motor(); m && !m->canControl) return false;
    return Engine::current().time().timeScale > 0;
}

void FirstPersonController::Freeze() { frozen = true; }
void FirstPersonController::Unfreeze() { frozen = false; }

void FirstPersonController::TapCentre() {
    Object* from = camera.get() ? camera.get() : &object();
    RaycastHit hit;
    if (Physics::raycast(from->position(), from->forward(), &hit, interactRange))
        if (Object* o = hit.gameObject()) engine().queueTap(o);
}

// update() no longer clears these once the component is disabled, so the wish last handed to the
// motor is emptied here.
void FirstPersonController::onDisable() {
    if (RunActivity* r = runActivity()) r->stop();
    if (CharacterMotor* m = motor()) m->setMoveWish({});
    wish_ = {};
}

void FirstPersonController::update() {
    const Input& in = input();
    int w = engine().render().displayWidth, h = engine().render().displayHeight;

    // The controls follow their fingers whether or not the player may act, so that a finger
    // held through a cutscene is not taken for a new one when control comes back.
    TouchStick* stick = moveStick.get();
    TouchButton* runBtn = runButton.get();
    TouchLook* look = looker();
    TouchArea* area = look ? look->lookArea.get() : nullptr;
    // Order is priority: the button is shown the stick's claim and the area both, so where
    // rectangles overlap a new finger goes to the control sampled first.
    const FingerClaim* claims[3] = {};
    int n = 0;
    if (stick) { stick->sample(in, w, h, claims, n); claims[n++] = &stick->claim(); }
    if (runBtn) { runBtn->sample(in, w, h, claims, n); claims[n++] = &runBtn->claim(); }
    if (area) area->sample(in, w, h, claims, n);

    CharacterMotor* m = motor();
    RunActivity* run = runActivity();
    if (!hasControl()) {
        wish_ = {};
        // stop() rather than tryStop(): neither a listener nor minDuration may keep a run going
        // without control.
        if (run) run->stop();
        if (m) m->setMoveWish({});
        return;
    }

    Vec2 wish = in.moveAxis();
    for (const KeyDir& k : kMoveKeys)
        if (in.key(k.code)) wish = wish + k.dir;
    if (stick) wish = wish + stick->value();
    float len = wish.length();
    // Shorter wishes keep their length, so a half-pushed stick still asks for half.
    if (len > 1) wish = wish * (1 / len);
    wish_ = wish;

    bool wantRun = runBtn && runBtn->held();
    for (int k : kRunKeys) wantRun = wantRun || in.key(k);
    // Sideways or backward movement does not count: D alone gives y = 0 and no run, W with D about
    // 0.71.
    if (runOnlyWhenMoving && wish.y <= 0.1f) wantRun = false;
    if (run) {
        // Every frame the control is held counts as an attempt: a refused run may start later.
        if (wantRun && !run->active()) run->tryStart();
        else if (!wantRun && run->active()) run->tryStop();
    }
    // Read from active(), not wantRun: a refused start leaves 1, and a refused stop keeps the
    // multiplier.
    float scale = run && run->active() ? run->speedMultiplier : 1.0f;
    if (m) {
        m->setMoveWish(wish, scale);
        for (int k : kJumpKeys)
            if (in.keyDown(k)) m->requestJump();
    }

    if (look) {
        // The platform's look movement is in screen pixels; the look works in reference pixels.
        Vec2 d = in.lookDelta() * (UIWidget::kReferenceHeight / float(std::max(h, 1)));
        // drag() is already in reference pixels and must not be scaled again.
        if (area) d = d + area->drag();
        // look() rewrites the body's and camera's angles even for a zero movement, so skipping it
        // leaves a pose set by a film alone.
        if (d.x != 0 || d.y != 0) look->look(d);
    }

    for (int k : kTapKeys)
        if (in.keyDown(k)) {
            TapCentre();
            break;
        }
}

}  // namespace nr
