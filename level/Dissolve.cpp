/*
 * Burns an object away by lowering one shader value frame by frame, with a table row per
 * registered name choosing how that starts and ends. The start-of-scene step, a trigger entry, a
 * pointer release or SS() only raises starts; update() turns that flag into beginDissolve(), which
 * prepares the material and raises dissolve. While dissolve holds, update() lowers the power,
 * counts the lifetime where the row has one, and removes the object where the row says so.
 */
#include "level/Dissolve.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

using T = DissolveRules::Trigger;
using Entries = std::vector<reg::Entry>;

static Entries join(std::initializer_list<Entries> parts) {
    Entries out;
    for (const Entries& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// What every member shows to scene data and scripts.
static Entries look() {
    using Self = Dissolve;
    return {NR_FIELD(dissolveShader), NR_REQUIRED(dissolvePattern), NR_FIELD(dissolveEmissionColor),
            NR_FIELD(dissolveSpeed)};
}
static Entries state() {
    using Self = Dissolve;
    return {NR_FIELD(LifeTime), NR_PROP("RespawnTime", respawnTime), NR_PROP("sliceAmount", slice),
            NR_PROP("dissolve", dissolving), NR_PROP("power", power)};
}

// The seven values of a row fill DissolveRules by position, so a field added or moved there must
// be matched in every row. The lists beside them decide which members a name exposes:
// startPending, for example, appears as "start" in DSAvto and DSAvto1 but as "starts" in DS.
NR_REGISTER_BASE(Dissolve, "LevelBehaviour")
NR_FAMILY(Dissolve, DissolveRules,
    //                   trigger            life   destroy hideZ  showZ  jingle askOffZvuk1
    {"DS",              {T::Operation,      true,  true,  false, false, false, false},
        join({look(), state(), {NR_PROP("starts", startPending), NR_OP(SS), NR_OP(SSS)}})},
    {"DS1",             {T::Operation,      true,  true,  true,  false, false, true},
        join({look(), state(), {NR_PROP("starts", startPending), NR_REQUIRED(zvuk), NR_REQUIRED(zvuk1), NR_OP(SS),
                                NR_OP(SSS)}})},
    {"DSAvto",          {T::Automatic,      true,  true,  false, true,  false, false},
        join({look(), state(), {NR_PROP("start", startPending), NR_REQUIRED(zvuk)}})},
    {"DSAvto1",         {T::Automatic,      true,  false, false, true,  false, false},
        join({look(), state(), {NR_PROP("start", startPending), NR_REQUIRED(zvuk)}})},
    {"DSTrigger",       {T::PlayerEntry,    true,  true,  true,  false, true,  false},
        join({{NR_REQUIRED(flashLightClip), NR_REQUIRED(flashLightClipp), NR_REQUIRED(source), NR_REQUIRED(sourcee)},
              look(), state(),
              {NR_PROP("starts", startPending), NR_PROP("triggerEnter", entered), NR_REQUIRED(zvuk)}})},
    {"DVTest",          {T::PointerRelease, true,  true,  true,  false, false, false},
        join({look(), state(), {NR_REQUIRED(zvuk), NR_PROP("mouseOver", pointerOver)}})},
    // No lifetime: it stays at its last power.
    {"DVTriggerNOT",    {T::PlayerEntry,    false, false, false, false, false, false},
        join({{NR_REQUIRED(flashLightClip), NR_REQUIRED(source)}, look(),
              {NR_PROP("sliceAmount", slice), NR_PROP("dissolve", dissolving), NR_PROP("power", power),
               NR_PROP("starts", startPending), NR_PROP("triggerEnter", entered)}})},
    {"DVTriggerProsto", {T::PlayerEntry,    true,  true,  true,  false, false, false},
        join({{NR_REQUIRED(flashLightClip), NR_REQUIRED(source)}, look(), state(),
              {NR_PROP("starts", startPending), NR_PROP("triggerEnter", entered), NR_REQUIRED(zvuk)}})})

// Only the members that start by themselves or play a jingle need the start-of-scene step; the
// others have nothing to do there.
void Dissolve::onStart() {
    const DissolveRules& r = rules();
    if (r.trigger == T::Automatic) starts = true;
    if (r.jingleUntilEntry && need(sourcee) && need(flashLightClipp)) {
        sourcee->setClip(flashLightClipp);
        sourcee->play();
    }
}

void Dissolve::beginDissolve() {
    starts = false;
    const DissolveRules& r = rules();
    if (r.showZvukAtStart) show(zvuk);
    // Each object burns with its own random part of the pattern.
    float u = nr::random().range(1.0f, 10.0f);
    float v = nr::random().range(1.0f, 10.0f);
    if (auto* mr = object().get<MeshRenderer>()) {
        Material& m = mr->material();
        m.shader = dissolveShader;
        m.setColor("_DissolveEmissionColor", dissolveEmissionColor);
        m.setFloat("_DissolveEmissionThickness", -0.05f);
        m.setTexture("_DissolveTex", dissolvePattern ? dissolvePattern.name() : std::string());
        m.setTextureOffset("_DissolveTex", {u, v});
    } else if (!reportedRenderer_) {
        reportedRenderer_ = true;
        log().error("{}: {} on \"{}\": the object has no mesh renderer to dissolve; it only counts down",
                    object().scene().name(), type().name, object().path());
    }
    // Set even without a renderer, so the countdown and removal still happen. sliceAmount and
    // RespawnTime are not reset, so a repeated start gets a new pattern offset while power and
    // lifetime carry on from where they were.
    dissolve = true;
}

void Dissolve::update() {
    const DissolveRules& r = rules();
    // The press may have begun elsewhere; only the pointer's place at the release counts.
    if (r.trigger == T::PointerRelease && mouseOver && input().buttonUp(0)) starts = true;
    // The starting frame falls through and takes its first step at once.
    if (starts) beginDissolve();
    else if (!dissolve) return;

    float dt = deltaTime();
    sliceAmount -= dt * dissolveSpeed;
    // sliceAmount runs below zero: at speed 0.1, one second gives -0.1 and a power of about 0.572.
    // The 0.2 limit is reached at a slice near -0.574, after about 5.74 s, which is later than the
    // default lifetime.
    power_ = sliceAmount * 0.7833269f + 0.65f;
    if (auto* mr = object().get<MeshRenderer>()) mr->material().setFloat("_DissolvePower", power_);
    if (power_ < 0.2f) dissolve = false;

    if (!r.lifetime) return;
    // Counts only in frames where the dissolve runs, not from the start of the scene.
    RespawnTime += dt;
    if (LifeTime < RespawnTime && r.destroyAtEnd) {
        if (r.hideZvukAtEnd) hide(zvuk);
        destroySelf();
    }
}

void Dissolve::onTriggerEnter(Collider& other) {
    if (rules().trigger != T::PlayerEntry) return;
    // triggerEnter latches the first entry, so coming back neither replays the sound nor starts
    // the dissolve again.
    if (triggerEnter || !other.object().compareTag("Player")) return;
    if (rules().jingleUntilEntry && sourcee) sourcee->stop();
    if (need(source) && need(flashLightClip)) source->setClip(flashLightClip);
    starts = true;
    triggerEnter = true;
    if (source) source->play();
}

void Dissolve::onPointerEnter() { mouseOver = true; }
void Dissolve::onPointerExit() { mouseOver = false; }

void Dissolve::SS() {
    // SSS() does not switch this collider back on; it cancels only a start that update() has not
    // yet taken up.
    if (rules().askOffZvuk1) switchComponents<Collider>(zvuk1, false);
    starts = true;
}
void Dissolve::SSS() { starts = false; }

}  // namespace nr
