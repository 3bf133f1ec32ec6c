/*
 * Does the concrete work behind the steps AI behaviours share, from finding a target to clearing
 * away a body. Whatever must last between frames (whether the jump sound has played, which hit
 * effect is already scheduled, how many shots were fired) belongs to the caller and comes in by
 * reference, so the functions keep no state of their own and can be called repeatedly. The die
 * template in the header calls deathSound and stripCorpse; removeWhenDone later takes away a body
 * that was told to disappear.
 */
#include "ai/AiBody.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"

namespace nr::ai {

// ============================================================================================
// [SECTION] start

void targetOrPlayer(const Object& self, ObjectRef& target) {
    if (target) return;
    if (Object* p = self.scene().findWithTag("Player")) target = p;
    else log().warn("You forgot to assign a target transform to your AI: " + self.name());
}

AudioSource* ownAudio(Object& self) {
    if (AudioSource* a = self.get<AudioSource>()) return a;
    AudioSource* a = self.add<AudioSource>();
    a->playOnAwake = false;
    return a;
}

void listenTo(Object* target, Ref<AudioSource>& own, std::vector<Ref<AudioSource>>& below) {
    if (!target) return;
    if (auto* s = target->get<AudioSource>()) own = s;
    std::vector<AudioSource*> all;
    target->getAllInChildren(all, true);
    // Rebuilding from empty keeps a second call from listing a source twice. A null target
    // returned earlier, so both outputs then keep what they held.
    below.clear();
    for (AudioSource* s : all) below.emplace_back(s);
}

void modelAndOrigin(const Object& self, ObjectRef& model, ObjectRef& origin) {
    const auto& kids = self.children();
    if (kids.size() > 0) model = kids[0];
    if (kids.size() > 1) origin = kids[1];
    // With children [_ProjectileOrigin, Body] the two lines above took them the wrong way round,
    // so this swaps them. When _ProjectileOrigin is the only child, the model ends up null.
    if (kids.size() > 0 && kids[0]->name() == "_ProjectileOrigin") {
        model = kids.size() > 1 ? kids[1] : nullptr;
        origin = kids[0];
    }
}

void soundRange(AudioSource& a, float maxDistance) {
    a.maxDistance = maxDistance;
    a.setLinearRolloff();
}

bool jumpStep(NavMeshAgent* n, Animation* a, AudioSource* src, const Jump& j, bool& playedJump) {
    if (!n) return false;
    if (!n->isOnOffMeshLink()) {
        playedJump = false;
        return false;
    }
    n->speed = j.speed;
    if (j.clip && a) {
        auto link = n->currentOffMeshLinkData();
        float d = distance(link.start, link.end);
        // A link 4 long at speed 2 takes 2 seconds, so a 1 second clip plays at 1 / 2 = 0.5. The
        // guards keep a zero length or zero speed out of the divisions.
        if (d > 1e-4f && n->speed > 0) a->setSpeed(j.clip->clipName(), j.clip->length() / (d / n->speed));
        if (!playing(a, j.clip)) crossFade(a, j.clip, j.blend);
    }
    if (!playedJump && j.sfx) {
        playedJump = true;
        stopSound(src);
        oneShot(src, j.sfx, j.volume);
    }
    return true;
}

void hitFxCleanup(Object& self, const TemplateRef& fx, const ObjectRef& hitfx, ObjectRef& scheduled) {
    if (!fx) return;
    Object* h = hitfx.get();
    // Remembering the scheduled effect stops repeated calls from queueing it again; a newer effect
    // compares different and gets its own second.
    if (h && !fadeParticles(*h) && !(scheduled == h)) {
        scheduled = h;
        self.scene().destroy(h, 1.0f);
    }
}

void removeWhenDone(Object& self, bool isDead, bool disappearOnDeath, bool deathClipPlaying, const AudioSource* src,
                    float delay, bool& scheduled) {
    if (!isDead || !disappearOnDeath || scheduled || deathClipPlaying) return;
    if (src && src->isPlaying()) return;
    scheduled = true;
    self.scene().destroy(&self, delay);
}

void stripCorpse(Object& self, Component& behaviour, Collider* perception, AudioSource* src, bool disappearOnDeath) {
    Scene& sc = self.scene();
    // If the first collider is the perception trigger it is left for the line below, so it isn't
    // destroyed twice.
    if (Collider* first = self.get<Collider>(); first && first != perception) sc.destroy(first);
    if (NavMeshAgent* n = self.get<NavMeshAgent>()) sc.destroy(n);
    if (Rigidbody* rb = self.get<Rigidbody>()) sc.destroy(rb);
    if (perception) sc.destroy(perception);
    if (!disappearOnDeath) {
        if (src) sc.destroy(src);
        sc.destroy(&behaviour);
    }
}

void deathSound(Object& self, AudioSource* src, const SoundRef& dieSfx, float volume) {
    if (dieSfx) playClipAtPoint(dieSfx, self.position(), volume);
    else stopSound(src);
}

void ragdollOf(Object& self, Animation* a, const ClipRef& c, const TemplateRef& ragdoll, float blend) {
    AnimationClipPtr clip;
    // The player's own clip of that name is preferred; the asset's clip is the fallback.
    if (c && a) clip = a->clipNamed(c->clipName());
    if (!clip && c) clip = c->clip;
    spawnRagdoll(self, ragdoll, clip, blend);
    self.scene().destroy(&self);
}

Sequence reload(Animation* a, AudioSource* src, Reloading r, int& fired, bool& ready) {
    crossFade(a, r.clip, r.blend);
    if (r.sfx) setAndPlay(src, r.sfx, false, r.volume);
    else stopSound(src);
    co_await wait(clipLength(r.clip));
    fired = 0;
    ready = true;
}

const ClipRef* pick(const ClipList& list, int* chosen) {
    if (list.empty()) return nullptr;
    // An empty list has already returned, leaving *chosen untouched. The result points into
    // `list`, so it holds only while the list is unchanged.
    int i = random().range(0, int(list.size()));
    if (chosen) *chosen = i;
    return &list[size_t(i)];
}

}  // namespace nr::ai
