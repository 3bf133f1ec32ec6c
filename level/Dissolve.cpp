#include "level/Dissolve.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"

namespace nr {

using T = DissolveRules::Trigger;
//                                      trigger            life   destroy hideZ  showZ  jingle
static constexpr DissolveRules kDS{T::Operation,           true,  true,  false, false, false};
static constexpr DissolveRules kDS1{T::Operation,          true,  true,  true,  false, false};
static constexpr DissolveRules kDSAvto{T::Automatic,       true,  true,  false, true,  false};
static constexpr DissolveRules kDSAvto1{T::Automatic,      true,  false, false, true,  false};
static constexpr DissolveRules kDSTrigger{T::PlayerEntry,  true,  true,  true,  false, true};
static constexpr DissolveRules kDVTest{T::PointerRelease,  true,  true,  true,  false, false};
static constexpr DissolveRules kDVTriggerNOT{T::PlayerEntry, false, false, false, false, false};
static constexpr DissolveRules kDVTriggerProsto{T::PlayerEntry, true, true, true, false, false};

#define NR_DISSOLVE_RULES(Name, Table) \
    const DissolveRules& Name::rules() const { return Table; }
NR_DISSOLVE_RULES(DS, kDS) NR_DISSOLVE_RULES(DS1, kDS1) NR_DISSOLVE_RULES(DSAvto, kDSAvto)
NR_DISSOLVE_RULES(DSAvto1, kDSAvto1) NR_DISSOLVE_RULES(DSTrigger, kDSTrigger) NR_DISSOLVE_RULES(DVTest, kDVTest)
NR_DISSOLVE_RULES(DVTriggerNOT, kDVTriggerNOT) NR_DISSOLVE_RULES(DVTriggerProsto, kDVTriggerProsto)
#undef NR_DISSOLVE_RULES

// The state every member shows to scripts.
#define NR_DISSOLVE_STATE                                                                          \
    NR_PROP("RespawnTime", respawnTime), NR_PROP("sliceAmount", slice), NR_PROP("dissolve", dissolving), \
        NR_PROP("power", power)
#define NR_DISSOLVE_LOOK                                                                           \
    NR_FIELD(dissolveShader), NR_REQUIRED(dissolvePattern), NR_FIELD(dissolveEmissionColor), NR_FIELD(dissolveSpeed)

NR_REGISTER(Dissolve, "LevelBehaviour")
NR_REGISTER(DS, "Dissolve", NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_PROP("starts", startPending),
    NR_OP(SS), NR_OP(SSS))
NR_REGISTER(DS1, "Dissolve", NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_PROP("starts", startPending),
    NR_REQUIRED(zvuk), NR_REQUIRED(zvuk1), NR_OP(SS), NR_OP(SSS))
NR_REGISTER(DSAvto, "Dissolve", NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_PROP("start", startPending),
    NR_REQUIRED(zvuk))
NR_REGISTER(DSAvto1, "Dissolve", NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_PROP("start", startPending),
    NR_REQUIRED(zvuk))
NR_REGISTER(DSTrigger, "Dissolve",
    NR_REQUIRED(flashLightClip), NR_REQUIRED(flashLightClipp), NR_REQUIRED(source), NR_REQUIRED(sourcee),
    NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_PROP("starts", startPending),
    NR_PROP("triggerEnter", entered), NR_REQUIRED(zvuk))
NR_REGISTER(DVTest, "Dissolve", NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_REQUIRED(zvuk),
    NR_PROP("mouseOver", pointerOver))
NR_REGISTER(DVTriggerNOT, "Dissolve",
    NR_REQUIRED(flashLightClip), NR_REQUIRED(source),
    NR_DISSOLVE_LOOK, NR_PROP("sliceAmount", slice), NR_PROP("dissolve", dissolving), NR_PROP("power", power),
    NR_PROP("starts", startPending), NR_PROP("triggerEnter", entered))
NR_REGISTER(DVTriggerProsto, "Dissolve",
    NR_REQUIRED(flashLightClip), NR_REQUIRED(source),
    NR_DISSOLVE_LOOK, NR_FIELD(LifeTime), NR_DISSOLVE_STATE, NR_PROP("starts", startPending),
    NR_PROP("triggerEnter", entered), NR_REQUIRED(zvuk))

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
    dissolve = true;
}

void Dissolve::update() {
    const DissolveRules& r = rules();
    if (r.trigger == T::PointerRelease && mouseOver && input().buttonUp(0)) starts = true;
    if (starts) beginDissolve();
    else if (!dissolve) return;

    float dt = deltaTime();
    sliceAmount -= dt * dissolveSpeed;
    power_ = sliceAmount * 0.7833269f + 0.65f;
    if (auto* mr = object().get<MeshRenderer>()) mr->material().setFloat("_DissolvePower", power_);
    if (power_ < 0.2f) dissolve = false;

    if (!r.lifetime) return;
    RespawnTime += dt;
    if (LifeTime < RespawnTime && r.destroyAtEnd) {
        if (r.hideZvukAtEnd) hide(zvuk);
        destroySelf();
    }
}

void Dissolve::onTriggerEnter(Collider& other) {
    if (rules().trigger != T::PlayerEntry) return;
    if (triggerEnter || !other.object().compareTag("Player")) return;
    if (rules().jingleUntilEntry && sourcee) sourcee->stop();
    if (need(source) && need(flashLightClip)) source->setClip(flashLightClip);
    starts = true;
    triggerEnter = true;
    if (source) source->play();
}

void Dissolve::onPointerEnter() { mouseOver = true; }
void Dissolve::onPointerExit() { mouseOver = false; }

void DS::SS() { starts = true; }
void DS::SSS() { starts = false; }
void DS1::SS() {
    switchComponents<Collider>(zvuk1, false);
    starts = true;
}
void DS1::SSS() { starts = false; }

}  // namespace nr
