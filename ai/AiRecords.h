/*
 * Declares AI settings as plain structs and makes them readable through the registry without
 * hand-written accessors. Each struct's macro builds a tuple of rows, one per listed field, and
 * that tuple feeds two routes: record() describes the fields of a member inside a behaviour, while
 * registerRecord() makes the struct a type of its own. Both use describe() for the field's kind
 * and a per-field accessor for its address. A field left out of its struct's row list still
 * compiles but can't be reached by either route. The edit-time clamps refer to the same fields by
 * dotted name.
 */
#pragma once
// The AI settings groups: the nested records an AI character holds its clips, sounds, volumes,
// layers, distances and attack values in. Each of the five AI kinds has its own near-copy of each
// record (its own class name, fields and defaults); all of them are rows of one mechanism:
//
//   struct navmov { float AiAcceleration = 8; ...
//       NR_AI_RECORD(navmov, NR_ROW(AiAcceleration), ...) };
//
// An AI behaviour registers a record member with ai::record<&Self::navigationRanges>("navigationRanges"),
// which adds its fields as "navigationRanges.AiAcceleration" and so on. Scene data writes them
// either flat or nested ({"navigationRanges": {"AiAcceleration": 6}}); scenario scripts read them
// as `expect field X AdvancedAiEnemy.navigationRanges.AiAcceleration 6`; `nightreel --types navmov`
// lists the record itself.
//
// Index
//   [MECHANISM]   rows, record registration, edit-time clamping
//   [ENEMY]       animgroup animpara soundgroup soundpara layergroup navmov meleeA rangedA general
//   [AGGRESSIVE]  animogroup animparamo songroup soundvol laye navigmovi meleee rang genpara
//   [DEFENDER]    animigroup animpar soundigroup soundparoma lay naviig meattack raattack geni
//   [PASSIVE]     animingroupiii animparami soundingroup soundvolo navigati generaling
//   [COMPANION]   animsgroup animparam soundsgroup soundvalo navigM gener
#include <string>
#include <tuple>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Prefab.h"

namespace nr {

using ClipRef = AssetRef<AnimClip>;
using ClipList = std::vector<AssetRef<AnimClip>>;
using SoundRef = AssetRef<AudioClip>;
using SoundList = std::vector<AssetRef<AudioClip>>;
using TemplateRef = AssetRef<Prefab>;
using TextureRef = AssetRef<Texture>;

// ============================================================================================
// [MECHANISM]
namespace ai {

// The member pointer is part of the type, so decltype(row)::member remains a compile-time constant
// even when the row itself is passed as an ordinary argument. That is what allows it to be used as
// a template argument for the accessors.
template <auto M> struct Row {
    static constexpr auto member = M;
    const char* name;
};

// The registry's kind tables for a record's member (the same as for a behaviour's).
template <auto Outer, auto Inner> void* nestedAccess(Component* c) {
    using C = typename reg::MemberOf<decltype(Outer)>::Class;
    // Goes from the component to its record and from there to the field. The cast isn't checked,
    // so `c` must really be a C. The address points into the live component: a write through it
    // changes that component, and it is good only as long as the component exists.
    return &((static_cast<C*>(c)->*Outer).*Inner);
}
// A record on its own, so the registry can show its defaults (`--types navmov`).
template <class R> struct RecordHolder : Component {
    // Holds nothing but the struct's default member initialisers until something writes to it,
    // which is why a fresh holder shows the defaults.
    R record;
};
// The counterpart of nestedAccess for a record that stands alone. `c` must be a RecordHolder of
// the same R, as made by the create function that registerRecord installs.
template <class R, auto Inner> void* holderAccess(Component* c) {
    return &(static_cast<RecordHolder<R>*>(c)->record.*Inner);
}

// Fills in the type-dependent part of a field's description; the name and the accessor are left to
// the caller. Mt is the field's own type, and the registry's FieldTraits must know it.
template <class Mt> void describe(FieldInfo& f) {
    f.kind = reg::FieldTraits<Mt>::kind;
    // This has to be `if constexpr`: a float or a string field has no list element type to name,
    // so the branch must not be compiled for it.
    if constexpr (reg::FieldTraits<Mt>::kind == FieldKind::List) {
        using E = typename Mt::value_type;
        // For a list, `kind` says only that it is one; the element's kind and reference type are
        // what tell a reader how to treat each entry.
        f.elem = reg::FieldTraits<E>::kind;
        f.refType = reg::refTypeOf<E>();
        // These three take the list's address as void*, and the code around them knows the real
        // type only through Mt. The pointer passed in must be the one the field's accessor
        // returned.
        f.listSize = [](void* v) { return static_cast<Mt*>(v)->size(); };
        f.listResize = [](void* v, size_t n) { static_cast<Mt*>(v)->resize(n); };
        // The index must be below listSize. Growing the list with listResize can move its
        // elements, so an address taken earlier must be fetched again.
        f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<Mt*>(v))[i]; };
    } else {
        f.refType = reg::refTypeOf<Mt>();
    }
}

// The fields of the record held in member Outer, named "prefix.field".
template <auto Outer> std::vector<reg::Entry> record(const char* prefix) {
    using R = typename reg::MemberOf<decltype(Outer)>::Type;
    // One entry is added per row, in the order the struct lists them, because a fold over the
    // comma operator runs from left to right. Each step is a lambda called on the spot, which
    // gives every row its own constants and its own FieldInfo.
    std::vector<reg::Entry> out;
    std::apply([&](auto... row) {
        (
            [&] {
                constexpr auto inner = decltype(row)::member;
                FieldInfo f;
                // With prefix "navigationRanges" and row "jumpSpeed" the name becomes
                // "navigationRanges.jumpSpeed". The prefix is free text, so it has to match the
                // member's name for scene keys and clamp names to agree with it.
                f.name = std::string(prefix) + "." + row.name;
                // `inner` is constexpr and its type therefore const; the const is removed so that
                // MemberOf is given the plain member pointer type.
                describe<typename reg::MemberOf<std::remove_const_t<decltype(inner)>>::Type>(f);
                // Each pair of record member and field gets its own instantiation, so the entry
                // needs no offset or captured state to find its field.
                f.access = &nestedAccess<Outer, inner>;
                out.emplace_back(std::move(f));
            }(),
            ...);
    }, R::rows());
    return out;
}

// Registers a record class under its own name (base "AiRecord") so that `--types` lists it.
template <class R> bool registerRecord() {
    // Works as record() does, with two differences: names carry no prefix, and the accessors go
    // through RecordHolder because no behaviour surrounds the record.
    std::vector<reg::Entry> entries;
    std::apply([&](auto... row) {
        (
            [&] {
                constexpr auto inner = decltype(row)::member;
                FieldInfo f;
                f.name = row.name;
                describe<typename reg::MemberOf<std::remove_const_t<decltype(inner)>>::Type>(f);
                f.access = &holderAccess<R, inner>;
                entries.emplace_back(std::move(f));
            }(),
            ...);
    }, R::rows());
    TypeInfo t;
    t.name = R::kTypeName;
    t.baseName = "AiRecord";
    // Returns a newly allocated holder as a raw pointer, so whoever calls create is responsible
    // for it.
    t.create = []() -> Component* { return new RecordHolder<R>(); };
    reg::addType(std::move(t), std::move(entries));
    // The constant result lets calls be chained in the initialiser of a static, which is how
    // AiRecords.cpp runs them.
    return true;
}

// Joins entry lists for one registration.
inline std::vector<reg::Entry> join(std::initializer_list<std::vector<reg::Entry>> parts) {
    // Keeps the order of the parts and of the entries within them, and doesn't look for duplicate
    // names. The entries are copied because the elements of an initializer_list are const and
    // can't be moved from.
    std::vector<reg::Entry> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Fields kept in [0, 1] while a scene is edited, per AI kind (flat names). Nothing clamps them
// while the game runs; `nightreel --check` reports a value outside and `--check --fix` writes the
// clamped value back into the scene or prefab file.
struct EditClamp {
    // The component's type name exactly as scene data writes it; the lookup is case-sensitive.
    const char* type;
    // Written as "group.field", where the group is the behaviour's member name and not the
    // record's type name.
    std::vector<std::string> fields;
};
// Kinds without an entry aren't range-checked. The table names the enemy, the aggressive NPC and
// the defender.
const std::vector<EditClamp>& editClamps();
// The clamped fields of `type` ("AdvancedAiEnemy"), or null.
const std::vector<std::string>* editClampFields(std::string_view type);

}  // namespace ai

// Works only inside a struct that uses NR_AI_RECORD, which supplies Self. The row's name is the
// member's spelling, so renaming a field also changes the key that scene files, scripts and the
// clamp table must use.
#define NR_ROW(m) ::nr::ai::Row<&Self::m>{#m}
// Adds the type name and the row list without adding any data to the struct. `rows` is a function
// because member pointers can be formed in its body, where the class counts as complete. A new
// field needs both its declaration and a row here.
#define NR_AI_RECORD(R, ...)                                                  \
    using Self = R;                                                           \
    static constexpr const char* kTypeName = #R;                              \
    static constexpr auto rows() { return std::make_tuple(__VA_ARGS__); }

// ============================================================================================
// [ENEMY]

struct animgroup {
    // A ClipList offers several clips for one state, and pick() draws one at random; a ClipRef is
    // a single fixed clip. An empty list is allowed, and pick() then returns null.
    ClipList chasingAnim, deathAnim, gotHitAnim, idleAnim;
    ClipRef jumpAnim;
    // The index of the clip drawn also selects the blow's damage and sound. Clip 2 goes with
    // meleeAttackDamage[2] and meleeAttackSfx[2], so the three lists must be reordered together.
    ClipList meleeAttackAnim;
    ClipRef rangedAttackAnim, reloadAnim, retreatAnim;
    ClipList wanderingAnim;
    ClipRef woundedIdle;
    NR_AI_RECORD(animgroup, NR_ROW(chasingAnim), NR_ROW(deathAnim), NR_ROW(gotHitAnim), NR_ROW(idleAnim),
                 NR_ROW(jumpAnim), NR_ROW(meleeAttackAnim), NR_ROW(rangedAttackAnim), NR_ROW(reloadAnim),
                 NR_ROW(retreatAnim), NR_ROW(wanderingAnim), NR_ROW(woundedIdle))
};

struct animpara {
    // Most states have a speed and a cross-fade time. The jump has only a blend time, because
    // jumpStep works out the playback speed from the length of the link being crossed.
    float chaseBlendingTime = 0.3f, chasingAnimSpeed = 1, deathAnimSpeed = 1, deathBlendingTime = 0.3f,
          gotHitAnimSpeed = 1, hitBlendingTime = 0.3f, idleAnimSpeed = 1, idleBlendingTime = 0.3f,
          jumpBlendTime = 0.3f, meleeAnimSpeed = 1, meleeBlendingTime = 0.3f, rangedAnimSpeed = 1,
          rangedBlendingTime = 0.3f, reloadAnimSpeed = 1, reloadBlendingTime = 0.3f, retreatAnimSpeed = 1,
          retreatBlendingTime = 0.3f, wanderAnimSpeed = 1, wanderBlendingTime = 0.3f, woundedAnimSpeed = 1,
          woundedBlendingTime = 0.3f;
    NR_AI_RECORD(animpara, NR_ROW(chaseBlendingTime), NR_ROW(chasingAnimSpeed), NR_ROW(deathAnimSpeed),
                 NR_ROW(deathBlendingTime), NR_ROW(gotHitAnimSpeed), NR_ROW(hitBlendingTime), NR_ROW(idleAnimSpeed),
                 NR_ROW(idleBlendingTime), NR_ROW(jumpBlendTime), NR_ROW(meleeAnimSpeed), NR_ROW(meleeBlendingTime),
                 NR_ROW(rangedAnimSpeed), NR_ROW(rangedBlendingTime), NR_ROW(reloadAnimSpeed),
                 NR_ROW(reloadBlendingTime), NR_ROW(retreatAnimSpeed), NR_ROW(retreatBlendingTime),
                 NR_ROW(wanderAnimSpeed), NR_ROW(wanderBlendingTime), NR_ROW(woundedAnimSpeed),
                 NR_ROW(woundedBlendingTime))
};

struct soundgroup {
    // Any of these may stay unset. Where the shared steps find no sound for a death, a shot or a
    // reload, they silence the source instead of letting the previous sound run on.
    SoundRef alertSfx, chasingSfx, detectionSfx, dieSfx, gotHitSfx, idleSfx, jumpSfx;
    // Paired by index with meleeAttackAnim. It may be left empty for silent blows, but a list that
    // is started must cover every clip.
    SoundList meleeAttackSfx;
    // projectileImpactSfx differs from its neighbours: launch() hands it over with the projectile
    // and doesn't play it on the AI's own source.
    SoundRef projectileImpactSfx, rangedAttackSfx, reloadSfx, retreatSfx, wanderingSfx, woundedIdle;
    NR_AI_RECORD(soundgroup, NR_ROW(alertSfx), NR_ROW(chasingSfx), NR_ROW(detectionSfx), NR_ROW(dieSfx),
                 NR_ROW(gotHitSfx), NR_ROW(idleSfx), NR_ROW(jumpSfx), NR_ROW(meleeAttackSfx),
                 NR_ROW(projectileImpactSfx), NR_ROW(rangedAttackSfx), NR_ROW(reloadSfx), NR_ROW(retreatSfx),
                 NR_ROW(wanderingSfx), NR_ROW(woundedIdle))
};

struct soundpara {
    // _maxDistance is a distance, not a volume, and has no 0..1 limit. Of the volumes, alertVolume
    // and jumpVolume are the two the clamp table leaves out.
    float _maxDistance = 10, alertVolume = 1, chaseVolume = 1, detectionVolume = 1, dieVolume = 1,
          gotHitVolume = 1, idleVolume = 1, jumpVolume = 1, meleeAttackVolume = 1, rangedAttackVolume = 1,
          reloadVolume = 1, retreatVolume = 1, wanderingVolume = 1, woundedVolume = 1;
    NR_AI_RECORD(soundpara, NR_ROW(_maxDistance), NR_ROW(alertVolume), NR_ROW(chaseVolume), NR_ROW(detectionVolume),
                 NR_ROW(dieVolume), NR_ROW(gotHitVolume), NR_ROW(idleVolume), NR_ROW(jumpVolume),
                 NR_ROW(meleeAttackVolume), NR_ROW(rangedAttackVolume), NR_ROW(reloadVolume), NR_ROW(retreatVolume),
                 NR_ROW(wanderingVolume), NR_ROW(woundedVolume))
};

struct layergroup {
    // The masks start at zero and so select no layer until the scene's settings fill them in.
    LayerMask CompanionUniqueLayer{0}, targetUniqueLayer{0}, viewObstructionLayer{0};
    NR_AI_RECORD(layergroup, NR_ROW(CompanionUniqueLayer), NR_ROW(targetUniqueLayer), NR_ROW(viewObstructionLayer))
};

struct navmov {
    // driveAs() reads AiAcceleration, arrivalDistance and rotationSpeed by these exact names from
    // whichever record it is given, so they must be spelled alike in all the navigation records.
    // The travel speed is passed to it separately, since one agent has several.
    float AiAcceleration = 8, alertDistance = 12, arrivalDistance = 1.5f, chasingSpeed = 5, goIdleRadius = 20,
          hearingDistance = 12, jumpSpeed = 2, lookAtSpeed = 6, patrolSpeed = 2.5f, retreatDistance = 10,
          rotationSpeed = 120;
    // With the radius of 5 below, the default sphere reaches along z from 5 - 5 = 0 to 5 + 5 = 10.
    // Changing either value alone moves the near edge as well as the far one.
    Vec3 viewSphereCenter{0, 0, 5};
    float viewSphereRadius = 5, wanderingIdleInterval = 2, wanderingRadius = 10;
    NR_AI_RECORD(navmov, NR_ROW(AiAcceleration), NR_ROW(alertDistance), NR_ROW(arrivalDistance), NR_ROW(chasingSpeed),
                 NR_ROW(goIdleRadius), NR_ROW(hearingDistance), NR_ROW(jumpSpeed), NR_ROW(lookAtSpeed),
                 NR_ROW(patrolSpeed), NR_ROW(retreatDistance), NR_ROW(rotationSpeed), NR_ROW(viewSphereCenter),
                 NR_ROW(viewSphereRadius), NR_ROW(wanderingIdleInterval), NR_ROW(wanderingRadius))
};

struct meleeA {
    // The method is named by text, so the compiler can't tell whether it exists; renaming the
    // receiving method means updating this default and any scene that sets it.
    std::string damageMethodName = "SubtractHealth";
    // A fraction, not a number of seconds; the edit-time check keeps it within 0..1.
    float damageTimeNormalized = 1;
    bool forceMeleeConclude = false;
    // Empty by default, so an enemy given even one melee clip is reported by the lint until its
    // damage is filled in.
    std::vector<float> meleeAttackDamage;
    float meleeAttacksInterval = 1;
    NR_AI_RECORD(meleeA, NR_ROW(damageMethodName), NR_ROW(damageTimeNormalized), NR_ROW(forceMeleeConclude),
                 NR_ROW(meleeAttackDamage), NR_ROW(meleeAttacksInterval))
};

struct rangedA {
    std::string damageMethodName = "SubtractHealth";
    // launch() copies these into the shot as the lifetimes of the impact decal and the impact
    // effect. They are separate from the projectile's own lifetime below.
    float decalsDestructionTime = 10, projImpactFxDestTime = 2;
    TextureRef projectileDecal;
    // Together with the velocity this bounds the flight: at a steady 20 for 2.5 seconds a
    // projectile covers 50, ten times the default shootDistance of 5.
    float projectileDestructionTime = 2.5f;
    // projectileFxPrefab is the muzzle effect, created at the shot's origin; projectileImpactFx
    // travels with the shot.
    TemplateRef projectileFxPrefab, projectileImpactFx;
    float projectileLaunchTime = 0.5f;
    // When this is unset launch() still plays the shot sound but then returns, so neither a
    // projectile nor a muzzle effect appears.
    TemplateRef projectilePrefab;
    float projectileVelocity = 20, rangedAttackInterval = 1, rangedProjectileDamage = 10;
    // The number of shots between reloads. With 10, nextShot() fires on ten calls while `fired`
    // goes from 0 to 10, and the eleventh starts the reload. At 0 or below every accepted call
    // reloads and no shot is fired.
    int reloadTimes = 10;
    float shootDistance = 5;
    NR_AI_RECORD(rangedA, NR_ROW(damageMethodName), NR_ROW(decalsDestructionTime), NR_ROW(projImpactFxDestTime),
                 NR_ROW(projectileDecal), NR_ROW(projectileDestructionTime), NR_ROW(projectileFxPrefab),
                 NR_ROW(projectileImpactFx), NR_ROW(projectileLaunchTime), NR_ROW(projectilePrefab),
                 NR_ROW(projectileVelocity), NR_ROW(rangedAttackInterval), NR_ROW(rangedProjectileDamage),
                 NR_ROW(reloadTimes), NR_ROW(shootDistance))
};

struct general {
    // Both are empty by default. Of the five general records this is the only one that has them.
    std::string MessageAiOnDeath, MessageTargetOnDeath;
    TemplateRef bloodDecalDead;
    // As the health that hitLands() reduces, 100 reaches exactly zero after ten hits of 10. Hits
    // of 30 go 70, 40, 10, -20 and step over zero, so hitLands() itself doesn't call `die` for
    // them.
    float botHealth = 100;
    bool canAlert = true, canHear = false, canRetreat = false;
    // Has an effect only together with disappearOnDeath, and removeWhenDone() starts it after the
    // death clip and sound are over. A 3 second clip with the default delay keeps the body for
    // about 5 seconds.
    float disappearDelay = 2;
    bool disappearOnDeath = false;
    TemplateRef hitParticleFx;
    // die() adds this to the body's position without turning it, so it is measured along the
    // world's axes. A body at (2, 0, 3) leaves its object at (2.5, 0.5, 3.5) whichever way it
    // faces.
    Vec3 leaveGoOffset{0.5f, 0.5f, 0.5f};
    TemplateRef leaveGoOnDeath;
    // Matters only when ragdollifyOnDeath is set, because die() looks at the clip choice only on
    // its ragdoll branch.
    bool ragdollPlayDieAnim = false;
    TemplateRef ragdollPrefab;
    bool ragdollifyOnDeath = false;
    float retreatHealth = 10;
    // May be left unset: targetOrPlayer() fills an empty reference with the object tagged
    // "Player".
    ObjectRef target;
    NR_AI_RECORD(general, NR_ROW(MessageAiOnDeath), NR_ROW(MessageTargetOnDeath), NR_ROW(bloodDecalDead),
                 NR_ROW(botHealth), NR_ROW(canAlert), NR_ROW(canHear), NR_ROW(canRetreat), NR_ROW(disappearDelay),
                 NR_ROW(disappearOnDeath), NR_ROW(hitParticleFx), NR_ROW(leaveGoOffset), NR_ROW(leaveGoOnDeath),
                 NR_ROW(ragdollPlayDieAnim), NR_ROW(ragdollPrefab), NR_ROW(ragdollifyOnDeath), NR_ROW(retreatHealth),
                 NR_ROW(target))
};

// ============================================================================================
// [AGGRESSIVE]

struct animogroup {
    // Has the same fields as animgroup but is a separate type, so a clip added to one kind doesn't
    // reach the other until both structs and both row lists are changed.
    ClipList chasingAnim, deathAnim, gotHitAnim, idleAnim;
    ClipRef jumpAnim;
    ClipList meleeAttackAnim;
    ClipRef rangedAttackAnim, reloadAnim, retreatAnim;
    ClipList wanderingAnim;
    ClipRef woundedIdle;
    NR_AI_RECORD(animogroup, NR_ROW(chasingAnim), NR_ROW(deathAnim), NR_ROW(gotHitAnim), NR_ROW(idleAnim),
                 NR_ROW(jumpAnim), NR_ROW(meleeAttackAnim), NR_ROW(rangedAttackAnim), NR_ROW(reloadAnim),
                 NR_ROW(retreatAnim), NR_ROW(wanderingAnim), NR_ROW(woundedIdle))
};

struct animparamo {
    // The defaults equal animpara's, yet one key is spelled differently: wanderingAnimSpeed here,
    // wanderAnimSpeed there. Settings copied from an enemy need that key renamed.
    float chaseBlendingTime = 0.3f, chasingAnimSpeed = 1, deathAnimSpeed = 1, deathBlendingTime = 0.3f,
          gotHitAnimSpeed = 1, hitBlendingTime = 0.3f, idleAnimSpeed = 1, idleBlendingTime = 0.3f,
          jumpBlendTime = 0.3f, meleeAnimSpeed = 1, meleeBlendingTime = 0.3f, rangedAnimSpeed = 1,
          rangedBlendingTime = 0.3f, reloadAnimSpeed = 1, reloadBlendingTime = 0.3f, retreatAnimSpeed = 1,
          retreatBlendingTime = 0.3f, wanderBlendingTime = 0.3f, wanderingAnimSpeed = 1, woundedAnimSpeed = 1,
          woundedBlendingTime = 0.3f;
    NR_AI_RECORD(animparamo, NR_ROW(chaseBlendingTime), NR_ROW(chasingAnimSpeed), NR_ROW(deathAnimSpeed),
                 NR_ROW(deathBlendingTime), NR_ROW(gotHitAnimSpeed), NR_ROW(hitBlendingTime), NR_ROW(idleAnimSpeed),
                 NR_ROW(idleBlendingTime), NR_ROW(jumpBlendTime), NR_ROW(meleeAnimSpeed), NR_ROW(meleeBlendingTime),
                 NR_ROW(rangedAnimSpeed), NR_ROW(rangedBlendingTime), NR_ROW(reloadAnimSpeed),
                 NR_ROW(reloadBlendingTime), NR_ROW(retreatAnimSpeed), NR_ROW(retreatBlendingTime),
                 NR_ROW(wanderBlendingTime), NR_ROW(wanderingAnimSpeed), NR_ROW(woundedAnimSpeed),
                 NR_ROW(woundedBlendingTime))
};

struct songroup {
    // Matches soundgroup field for field, including the melee sounds that go by clip index.
    SoundRef alertSfx, chasingSfx, detectionSfx, dieSfx, gotHitSfx, idleSfx, jumpSfx;
    SoundList meleeAttackSfx;
    SoundRef projectileImpactSfx, rangedAttackSfx, reloadSfx, retreatSfx, wanderingSfx, woundedIdle;
    NR_AI_RECORD(songroup, NR_ROW(alertSfx), NR_ROW(chasingSfx), NR_ROW(detectionSfx), NR_ROW(dieSfx),
                 NR_ROW(gotHitSfx), NR_ROW(idleSfx), NR_ROW(jumpSfx), NR_ROW(meleeAttackSfx),
                 NR_ROW(projectileImpactSfx), NR_ROW(rangedAttackSfx), NR_ROW(reloadSfx), NR_ROW(retreatSfx),
                 NR_ROW(wanderingSfx), NR_ROW(woundedIdle))
};

struct soundvol {
    // AlertVolume begins with a capital here and with a small letter in soundpara. Names are
    // matched exactly, so the two aren't interchangeable in scene data.
    float AlertVolume = 1, _maxDistance = 10, chaseVolume = 1, detectionVolume = 1, dieVolume = 1,
          gotHitVolume = 1, idleVolume = 1, jumpVolume = 1, meleeAttackVolume = 1, rangedAttackVolume = 1,
          reloadVolume = 1, retreatVolume = 1, wanderingVolume = 1, woundedVolume = 1;
    NR_AI_RECORD(soundvol, NR_ROW(AlertVolume), NR_ROW(_maxDistance), NR_ROW(chaseVolume), NR_ROW(detectionVolume),
                 NR_ROW(dieVolume), NR_ROW(gotHitVolume), NR_ROW(idleVolume), NR_ROW(jumpVolume),
                 NR_ROW(meleeAttackVolume), NR_ROW(rangedAttackVolume), NR_ROW(reloadVolume), NR_ROW(retreatVolume),
                 NR_ROW(wanderingVolume), NR_ROW(woundedVolume))
};

struct laye {
    // Two masks where the enemy has three: there is no CompanionUniqueLayer.
    LayerMask targetUniqueLayer{0}, viewObstructionLayer{0};
    NR_AI_RECORD(laye, NR_ROW(targetUniqueLayer), NR_ROW(viewObstructionLayer))
};

struct navigmovi {
    // Apart from arrivalDistance, which is 1 here and 1.5 for the enemy, the defaults are
    // navmov's. driveAs() uses that value as the stopping distance, so this kind halts closer to
    // its goal.
    float AiAcceleration = 8, alertDistance = 12, arrivalDistance = 1, chasingSpeed = 5, goIdleRadius = 20,
          hearingDistance = 12, jumpSpeed = 2, lookAtSpeed = 6, patrolSpeed = 2.5f, retreatDistance = 10,
          rotationSpeed = 120;
    Vec3 viewSphereCenter{0, 0, 5};
    float viewSphereRadius = 5, wanderingIdleInterval = 2, wanderingRadius = 10;
    NR_AI_RECORD(navigmovi, NR_ROW(AiAcceleration), NR_ROW(alertDistance), NR_ROW(arrivalDistance),
                 NR_ROW(chasingSpeed), NR_ROW(goIdleRadius), NR_ROW(hearingDistance), NR_ROW(jumpSpeed),
                 NR_ROW(lookAtSpeed), NR_ROW(patrolSpeed), NR_ROW(retreatDistance), NR_ROW(rotationSpeed),
                 NR_ROW(viewSphereCenter), NR_ROW(viewSphereRadius), NR_ROW(wanderingIdleInterval),
                 NR_ROW(wanderingRadius))
};

struct meleee {
    std::string damageMethodName = "SubtractHealth";
    float damageTimeNormalized = 1;
    bool forceMeleeConclude = false;
    // Goes by clip index like the enemy's list, but checkMeleeLists looks at AdvancedAiEnemy
    // components and no others, so here the lengths have to be matched by hand.
    std::vector<float> meleeAttackDamage;
    float meleeAttacksInterval = 1;
    NR_AI_RECORD(meleee, NR_ROW(damageMethodName), NR_ROW(damageTimeNormalized), NR_ROW(forceMeleeConclude),
                 NR_ROW(meleeAttackDamage), NR_ROW(meleeAttacksInterval))
};

struct rang {
    std::string damageMethodName = "SubtractHealth";
    float decalsDestructionTime = 10, projImpactFxDestTime = 2;
    TextureRef projectileDecal;
    // Half a second shorter than the enemy's: at the default velocity the flight covers 20 x 2 =
    // 40 instead of 50.
    float projectileDestructionTime = 2;
    TemplateRef projectileFxPrefab, projectileImpactFx;
    float projectileLaunchTime = 0.5f;
    TemplateRef projectilePrefab;
    float projectileVelocity = 20, rangedAttackInterval = 1, rangedProjectileDamage = 10;
    int reloadTimes = 10;
    float shootDistance = 5;
    NR_AI_RECORD(rang, NR_ROW(damageMethodName), NR_ROW(decalsDestructionTime), NR_ROW(projImpactFxDestTime),
                 NR_ROW(projectileDecal), NR_ROW(projectileDestructionTime), NR_ROW(projectileFxPrefab),
                 NR_ROW(projectileImpactFx), NR_ROW(projectileLaunchTime), NR_ROW(projectilePrefab),
                 NR_ROW(projectileVelocity), NR_ROW(rangedAttackInterval), NR_ROW(rangedProjectileDamage),
                 NR_ROW(reloadTimes), NR_ROW(shootDistance))
};

struct genpara {
    // The enemy's general settings without the two death messages; the remaining defaults are
    // equal.
    TemplateRef bloodDecalDead;
    float botHealth = 100;
    bool canAlert = true, canHear = false, canRetreat = false;
    float disappearDelay = 2;
    bool disappearOnDeath = false;
    TemplateRef hitParticleFx;
    Vec3 leaveGoOffset{0.5f, 0.5f, 0.5f};
    TemplateRef leaveGoOnDeath;
    bool ragdollPlayDieAnim = false;
    TemplateRef ragdollPrefab;
    bool ragdollifyOnDeath = false;
    float retreatHealth = 10;
    ObjectRef target;
    NR_AI_RECORD(genpara, NR_ROW(bloodDecalDead), NR_ROW(botHealth), NR_ROW(canAlert), NR_ROW(canHear),
                 NR_ROW(canRetreat), NR_ROW(disappearDelay), NR_ROW(disappearOnDeath), NR_ROW(hitParticleFx),
                 NR_ROW(leaveGoOffset), NR_ROW(leaveGoOnDeath), NR_ROW(ragdollPlayDieAnim), NR_ROW(ragdollPrefab),
                 NR_ROW(ragdollifyOnDeath), NR_ROW(retreatHealth), NR_ROW(target))
};

// ============================================================================================
// [DEFENDER]

struct animigroup {
    // Adds followAnim and has no retreat, wandering or wounded clips. The melee clips are still a
    // list whose index selects damage and sound.
    ClipList chasingAnim, deathAnim, followAnim, gotHitAnim, idleAnim;
    ClipRef jumpAnim;
    ClipList meleeAttackAnim;
    ClipRef rangedAttackAnim, reloadAnim;
    NR_AI_RECORD(animigroup, NR_ROW(chasingAnim), NR_ROW(deathAnim), NR_ROW(followAnim), NR_ROW(gotHitAnim),
                 NR_ROW(idleAnim), NR_ROW(jumpAnim), NR_ROW(meleeAttackAnim), NR_ROW(rangedAttackAnim),
                 NR_ROW(reloadAnim))
};

struct animpar {
    // The jump's blend key is jumpBlendingTime here but jumpBlendTime in the enemy, aggressive and
    // companion records.
    float chaseBlendingTime = 0.3f, chasingAnimSpeed = 1, deathAnimSpeed = 1, deathBlendingTime = 0.3f,
          followAnimSpeed = 1, followBlendingTime = 0.3f, gotHitAnimSpeed = 1, hitBlendingTime = 0.3f,
          idleAnimSpeed = 1, idleBlendingTime = 0.3f, jumpBlendingTime = 0.3f, meleeAnimSpeed = 1,
          meleeBlendingTime = 0.3f, rangedAnimSpeed = 1, rangedBlendingTime = 0.3f, reloadAnimSpeed = 1,
          reloadBlendingTime = 0.3f;
    NR_AI_RECORD(animpar, NR_ROW(chaseBlendingTime), NR_ROW(chasingAnimSpeed), NR_ROW(deathAnimSpeed),
                 NR_ROW(deathBlendingTime), NR_ROW(followAnimSpeed), NR_ROW(followBlendingTime),
                 NR_ROW(gotHitAnimSpeed), NR_ROW(hitBlendingTime), NR_ROW(idleAnimSpeed), NR_ROW(idleBlendingTime),
                 NR_ROW(jumpBlendingTime), NR_ROW(meleeAnimSpeed), NR_ROW(meleeBlendingTime), NR_ROW(rangedAnimSpeed),
                 NR_ROW(rangedBlendingTime), NR_ROW(reloadAnimSpeed), NR_ROW(reloadBlendingTime))
};

struct soundigroup {
    SoundRef chasingSfx, dieSfx, followSfx, gotHitSfx, idleSfx, jumpSfx;
    SoundList meleeAttackSfx;
    SoundRef projectileImpactSfx, rangedAttackSfx, reloadSfx;
    NR_AI_RECORD(soundigroup, NR_ROW(chasingSfx), NR_ROW(dieSfx), NR_ROW(followSfx), NR_ROW(gotHitSfx),
                 NR_ROW(idleSfx), NR_ROW(jumpSfx), NR_ROW(meleeAttackSfx), NR_ROW(projectileImpactSfx),
                 NR_ROW(rangedAttackSfx), NR_ROW(reloadSfx))
};

struct soundparoma {
    // jumpVolume is the one volume of this record that the defender's clamp list omits.
    float _maxDistance = 10, chaseVolume = 1, detectionVolume = 1, dieVolume = 1, followVolume = 1,
          gotHitVolume = 1, idleVolume = 1, jumpVolume = 1, meleeAttackVolume = 1, rangedAttackVolume = 1,
          reloadVolume = 1;
    NR_AI_RECORD(soundparoma, NR_ROW(_maxDistance), NR_ROW(chaseVolume), NR_ROW(detectionVolume), NR_ROW(dieVolume),
                 NR_ROW(followVolume), NR_ROW(gotHitVolume), NR_ROW(idleVolume), NR_ROW(jumpVolume),
                 NR_ROW(meleeAttackVolume), NR_ROW(rangedAttackVolume), NR_ROW(reloadVolume))
};

struct lay {
    // Has enemyUniqueLayer besides the target mask, so opponents and the target can be told apart
    // by layer.
    LayerMask enemyUniqueLayer{0}, targetUniqueLayer{0}, viewObstructionLayer{0};
    NR_AI_RECORD(lay, NR_ROW(enemyUniqueLayer), NR_ROW(targetUniqueLayer), NR_ROW(viewObstructionLayer))
};

struct naviig {
    // followSpeed and commandRange take the place of the hunters' patrol, hearing, alert and
    // retreat values. The three fields driveAs() needs keep their common names.
    float AiAcceleration = 8, arrivalDistance = 1.5f, chasingSpeed = 5, commandRange = 3, followSpeed = 2.5f,
          jumpSpeed = 2, lookAtSpeed = 6, rotationSpeed = 120;
    Vec3 viewSphereCenter{0, 0, 5};
    float viewSphereRadius = 5;
    NR_AI_RECORD(naviig, NR_ROW(AiAcceleration), NR_ROW(arrivalDistance), NR_ROW(chasingSpeed), NR_ROW(commandRange),
                 NR_ROW(followSpeed), NR_ROW(jumpSpeed), NR_ROW(lookAtSpeed), NR_ROW(rotationSpeed),
                 NR_ROW(viewSphereCenter), NR_ROW(viewSphereRadius))
};

struct meattack {
    // The defender's clamp list doesn't contain this fraction, so the lint accepts whatever number
    // a scene gives it.
    float damageTimeNormalized = 1;
    std::vector<float> meleeAttackDamage;
    float meleeAttacksInterval = 1;
    NR_AI_RECORD(meattack, NR_ROW(damageTimeNormalized), NR_ROW(meleeAttackDamage), NR_ROW(meleeAttacksInterval))
};

struct raattack {
    // launch() is a template over the ranged record, so the projectile fields must have the same
    // names here as in rangedA and rang. It needs neither a damage method nor a shootDistance, and
    // this record has neither.
    float decalsDestructionTime = 10, projImpactFxDestTime = 2;
    TextureRef projectileDecal;
    float projectileDestructionTime = 2.5f;
    TemplateRef projectileFxPrefab, projectileImpactFx;
    float projectileLaunchTime = 0.5f;
    TemplateRef projectilePrefab;
    float projectileVelocity = 20, rangedAttackInterval = 1, rangedProjectileDamage = 10;
    int reloadTimes = 10;
    NR_AI_RECORD(raattack, NR_ROW(decalsDestructionTime), NR_ROW(projImpactFxDestTime), NR_ROW(projectileDecal),
                 NR_ROW(projectileDestructionTime), NR_ROW(projectileFxPrefab), NR_ROW(projectileImpactFx),
                 NR_ROW(projectileLaunchTime), NR_ROW(projectilePrefab), NR_ROW(projectileVelocity),
                 NR_ROW(rangedAttackInterval), NR_ROW(rangedProjectileDamage), NR_ROW(reloadTimes))
};

struct geni {
    TemplateRef bloodDecalDead;
    float botHealth = 100, disappearDelay = 2;
    bool disappearOnDeath = false;
    // Stored as a plain integer, as is stopCommandKey, so scene data must give a number. The
    // companion's record has the same two defaults: a scene that wants separate keys for the two
    // kinds must set them.
    int followCommandKey = 102;
    TemplateRef hitParticleFx;
    bool ragdollPlayDieAnim = false;
    TemplateRef ragdollPrefab;
    bool ragdollifyOnDeath = false;
    int stopCommandKey = 103;
    ObjectRef target;
    NR_AI_RECORD(geni, NR_ROW(bloodDecalDead), NR_ROW(botHealth), NR_ROW(disappearDelay), NR_ROW(disappearOnDeath),
                 NR_ROW(followCommandKey), NR_ROW(hitParticleFx), NR_ROW(ragdollPlayDieAnim), NR_ROW(ragdollPrefab),
                 NR_ROW(ragdollifyOnDeath), NR_ROW(stopCommandKey), NR_ROW(target))
};

// ============================================================================================
// [PASSIVE]

struct animingroupiii {
    // Every entry is a list, so any of these states can vary its clip. There are no attack, reload
    // or jump clips.
    ClipList deathAnim, fleeAnim, gotHitAnim, idleAnim, wanderingAnim;
    NR_AI_RECORD(animingroupiii, NR_ROW(deathAnim), NR_ROW(fleeAnim), NR_ROW(gotHitAnim), NR_ROW(idleAnim),
                 NR_ROW(wanderingAnim))
};

struct animparami {
    // The hit's blend key is gotHitBlendTime here and hitBlendingTime in the other four kinds, so
    // it can't be copied across unchanged.
    float deathAnimSpeed = 1, deathBlendingTime = 0.3f, fleeAnimSpeed = 1, fleeBlendingTime = 0.3f,
          gotHitAnimSpeed = 1, gotHitBlendTime = 0.3f, idleAnimSpeed = 1, idleBlendingTime = 0.3f,
          wanderBlendingTime = 0.3f, wanderingAnimSpeed = 1;
    NR_AI_RECORD(animparami, NR_ROW(deathAnimSpeed), NR_ROW(deathBlendingTime), NR_ROW(fleeAnimSpeed),
                 NR_ROW(fleeBlendingTime), NR_ROW(gotHitAnimSpeed), NR_ROW(gotHitBlendTime), NR_ROW(idleAnimSpeed),
                 NR_ROW(idleBlendingTime), NR_ROW(wanderBlendingTime), NR_ROW(wanderingAnimSpeed))
};

struct soundingroup {
    // One sound per state although the clips are lists: whichever clip is drawn, the sound is the
    // same.
    SoundRef dieSfx, fleeSfx, gotHitSfx, idleSfx, wanderingSfx;
    NR_AI_RECORD(soundingroup, NR_ROW(dieSfx), NR_ROW(fleeSfx), NR_ROW(gotHitSfx), NR_ROW(idleSfx),
                 NR_ROW(wanderingSfx))
};

struct soundvolo {
    // The clamp table has no entry for the passive kind, so the lint doesn't test these volumes
    // and they are used as typed.
    float _maxDistance = 10, dieVolume = 1, fleeVolume = 1, gotHitVolume = 1, idleVolume = 1, wanderingVolume = 1;
    NR_AI_RECORD(soundvolo, NR_ROW(_maxDistance), NR_ROW(dieVolume), NR_ROW(fleeVolume), NR_ROW(gotHitVolume),
                 NR_ROW(idleVolume), NR_ROW(wanderingVolume))
};

struct navigati {
    // The smallest arrivalDistance of the five kinds, and a view radius without a centre field. By
    // default fleeDistance (15) is larger than hearingDistance (12); keep an eye on that relation
    // when changing either.
    float AiAcceleration = 8, arrivalDistance = 0.5f, fleeDistance = 15, fleeSpeed = 5, goIdleRadius = 20,
          hearingDistance = 12, lookAtSpeed = 6, rotationSpeed = 120, viewSphereRadius = 5,
          wanderingIdleInterval = 2, wanderingRadius = 10, wanderingSpeed = 2.5f;
    NR_AI_RECORD(navigati, NR_ROW(AiAcceleration), NR_ROW(arrivalDistance), NR_ROW(fleeDistance), NR_ROW(fleeSpeed),
                 NR_ROW(goIdleRadius), NR_ROW(hearingDistance), NR_ROW(lookAtSpeed), NR_ROW(rotationSpeed),
                 NR_ROW(viewSphereRadius), NR_ROW(wanderingIdleInterval), NR_ROW(wanderingRadius),
                 NR_ROW(wanderingSpeed))
};

struct generaling {
    TemplateRef bloodDecalDead;
    float botHealth = 100;
    // Off by default. The alert and retreat switches of the attacking kinds have no counterpart
    // here.
    bool canHear = false;
    float disappearDelay = 2;
    bool disappearOnDeath = false;
    TemplateRef hitParticleFx;
    Vec3 leaveGoOffset{0.5f, 0.5f, 0.5f};
    TemplateRef leaveGoOnDeath;
    bool ragdollPlayDieAnim = false;
    TemplateRef ragdollPrefab;
    bool ragdollifyOnDeath = false;
    ObjectRef target;
    NR_AI_RECORD(generaling, NR_ROW(bloodDecalDead), NR_ROW(botHealth), NR_ROW(canHear), NR_ROW(disappearDelay),
                 NR_ROW(disappearOnDeath), NR_ROW(hitParticleFx), NR_ROW(leaveGoOffset), NR_ROW(leaveGoOnDeath),
                 NR_ROW(ragdollPlayDieAnim), NR_ROW(ragdollPrefab), NR_ROW(ragdollifyOnDeath), NR_ROW(target))
};

// ============================================================================================
// [COMPANION]

struct animsgroup {
    // All are single clips, so there is no random choice and no index to keep in step with another
    // list.
    ClipRef deathAnim, followAnim, gotHitAnim, idleAnim, jumpAnim;
    NR_AI_RECORD(animsgroup, NR_ROW(deathAnim), NR_ROW(followAnim), NR_ROW(gotHitAnim), NR_ROW(idleAnim),
                 NR_ROW(jumpAnim))
};

struct animparam {
    // The key is jumpBlendTime, as for the enemy. Again there is no jump speed, since jumpStep
    // derives it from the link.
    float deathAnimSpeed = 1, deathBlendingTime = 0.3f, followAnimSpeed = 1, followBlendingTime = 0.3f,
          gotHitAnimSpeed = 1, hitBlendingTime = 0.3f, idleAnimSpeed = 1, idleBlendingTime = 0.3f,
          jumpBlendTime = 0.3f;
    NR_AI_RECORD(animparam, NR_ROW(deathAnimSpeed), NR_ROW(deathBlendingTime), NR_ROW(followAnimSpeed),
                 NR_ROW(followBlendingTime), NR_ROW(gotHitAnimSpeed), NR_ROW(hitBlendingTime), NR_ROW(idleAnimSpeed),
                 NR_ROW(idleBlendingTime), NR_ROW(jumpBlendTime))
};

struct soundsgroup {
    SoundRef dieSfx, followSfx, gotHitSfx, idleSfx, jumpSfx;
    NR_AI_RECORD(soundsgroup, NR_ROW(dieSfx), NR_ROW(followSfx), NR_ROW(gotHitSfx), NR_ROW(idleSfx), NR_ROW(jumpSfx))
};

struct soundvalo {
    // The companion has no clamp entry either, so values outside 0..1 aren't reported.
    float _maxDistance = 10, dieVolume = 1, followVolume = 1, gotHitVolume = 1, idleVolume = 1, jumpVolume = 1;
    NR_AI_RECORD(soundvalo, NR_ROW(_maxDistance), NR_ROW(dieVolume), NR_ROW(followVolume), NR_ROW(gotHitVolume),
                 NR_ROW(idleVolume), NR_ROW(jumpVolume))
};

struct navigM {
    // Its arrivalDistance of 2 is the largest of the five, so by default it stops farthest from
    // its goal. commandRange is 10 against the defender's 3.
    float AiAcceleration = 8, arrivalDistance = 2, commandRange = 10, followSpeed = 2.5f, jumpSpeed = 2,
          rotationSpeed = 120;
    NR_AI_RECORD(navigM, NR_ROW(AiAcceleration), NR_ROW(arrivalDistance), NR_ROW(commandRange), NR_ROW(followSpeed),
                 NR_ROW(jumpSpeed), NR_ROW(rotationSpeed))
};

struct gener {
    TemplateRef bloodDecalDead;
    // Fields and defaults are the same as in geni, but as a separate type it needs its own edit
    // whenever a setting should apply to both.
    float botHealth = 100, disappearDelay = 2;
    bool disappearOnDeath = false;
    int followCommandKey = 102;
    TemplateRef hitParticleFx;
    bool ragdollPlayDieAnim = false;
    TemplateRef ragdollPrefab;
    bool ragdollifyOnDeath = false;
    int stopCommandKey = 103;
    ObjectRef target;
    NR_AI_RECORD(gener, NR_ROW(bloodDecalDead), NR_ROW(botHealth), NR_ROW(disappearDelay), NR_ROW(disappearOnDeath),
                 NR_ROW(followCommandKey), NR_ROW(hitParticleFx), NR_ROW(ragdollPlayDieAnim), NR_ROW(ragdollPrefab),
                 NR_ROW(ragdollifyOnDeath), NR_ROW(stopCommandKey), NR_ROW(target))
};

}  // namespace nr
