/*
 * Plays named clips, blends them by weight and layer into one list of pose targets, and collects
 * the events a step passes. Commands such as play() and crossFade() only set state fields;
 * advance() then moves fades and play heads, fills fired_ and starts queued clips, and sample()
 * turns the result into a pose. A step is followed by sample(), or by skipSample() when no pose is
 * wanted, so that a Once clip can give its last pose before it is reset. states_ and trackTarget_
 * run in parallel, and queue_ refers to states by index, so changes to the clip set must keep the
 * three in agreement.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

namespace nr {

// [SECTION] states

AnimationState* AnimationPlayer::find(std::string_view name) {
    // The pointer goes into states_, so it is good only until a clip is added or removed.
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* AnimationPlayer::find(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// Takes one of three ways: replace the state of that name, move in a prepared one, or build a new
// one. A null clip is ignored.
void AnimationPlayer::addClip(const AnimationClipPtr& clip, std::string name) {
    if (!clip) return;
    const std::string_view wanted = name.empty() ? std::string_view(clip->name) : std::string_view(name);
    if (AnimationState* old = find(wanted)) {
        // The replacement starts from default fields, so the state stops playing and loses its
        // speed and layer. It keeps its place in states_, so queued indices still point at it.
        AnimationState fresh;
        fresh.name = std::move(old->name);
        fresh.clip = clip;
        fresh.wrapMode = clip->wrapMode;
        *old = std::move(fresh);
        // The clip now has a state, so its prepared entries go before rebuildTargets() would
        // resolve their tracks again.
        std::erase_if(prepared_, [&](const Prepared& p) { return p.state.clip == clip; });
        rebuildTargets();  // the old clip's tracks may have been the only ones to move a target
        return;
    }
    bool added = false;
    auto ready = std::find_if(prepared_.begin(), prepared_.end(),
                              [&](const Prepared& p) { return p.state.clip == clip && p.state.name == wanted; });
    if (ready != prepared_.end()) {
        // The tracks were resolved by prepareClip(), so the targets exist already and the version
        // need not change. States and track lists are pushed together to stay parallel.
        states_.push_back(std::move(ready->state));
        trackTarget_.push_back(std::move(ready->tracks));
        prepared_.erase(ready);
    } else {
        AnimationState fresh;
        // wanted may be a view of name, which is moved from here, so it must not be read after
        // this line.
        fresh.name = name.empty() ? clip->name : std::move(name);
        fresh.clip = clip;
        fresh.wrapMode = clip->wrapMode;
        std::vector<int> tracks;
        added = resolveTracks(*clip, tracks);
        states_.push_back(std::move(fresh));
        trackTarget_.push_back(std::move(tracks));
    }
    makeRoom();
    // Raised only when new targets appeared, since it tells users of the list that what they bound
    // to it is out of date.
    if (added) ++targetsVersion_;
}

// Does the costly part of addClip() ahead of time under the clip's own name. The entry stays
// outside states_, so find() does not see it until addClip() moves it over. A second call for the
// same clip does nothing.
void AnimationPlayer::prepareClip(const AnimationClipPtr& clip) {
    if (!clip || isPrepared(clip.get())) return;
    for (const AnimationState& s : states_)
        if (s.clip == clip && s.name == clip->name) return;
    Prepared p;
    p.state.name = clip->name;
    p.state.clip = clip;
    p.state.wrapMode = clip->wrapMode;
    // The clip's targets join the list now, though it is not playing; sample() leaves them marked
    // as not animated.
    const bool added = resolveTracks(*clip, p.tracks);
    prepared_.push_back(std::move(p));
    makeRoom();
    if (added) ++targetsVersion_;
}

bool AnimationPlayer::isPrepared(const AnimationClip* clip) const {
    return std::any_of(prepared_.begin(), prepared_.end(), [&](const Prepared& p) { return p.state.clip.get() == clip; });
}

// An unknown name changes nothing. Targets are rebuilt afterwards because the removed clip may
// have been their sole user.
void AnimationPlayer::removeClip(std::string_view name) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == name; });
    if (it == states_.end()) return;
    const int gone = int(it - states_.begin());
    states_.erase(it);
    trackTarget_.erase(trackTarget_.begin() + gone);
    // Queue entries hold indices into states_, which has just closed up. After removing state 2,
    // entries for 2 are dropped and an entry for 4 becomes 3.
    std::erase_if(queue_, [&](const Queued& q) { return q.state == gone; });
    for (Queued& q : queue_)
        if (q.state > gone) --q.state;
    rebuildTargets();
}

// Sets out[k] to the index of the target that tracks[k] moves. Tracks of different clips with the
// same path and property share one target, which is what lets them blend. Returns whether targets_
// grew.
bool AnimationPlayer::resolveTracks(const AnimationClip& clip, std::vector<int>& out) {
    bool added = false;
    out.clear();
    out.reserve(clip.tracks.size());
    for (const TransformTrack& t : clip.tracks) {
        // The current size is offered as the index: with three targets a new key gets 3, the slot
        // the push_back below fills. A known key keeps its old index.
        auto [it, fresh] = targetIndex_.try_emplace(TargetKey{t.path, t.property}, int(targets_.size()));
        if (fresh) {
            targets_.push_back({t.path, t.property, {}, {}, false});
            added = true;
        }
        out.push_back(it->second);
    }
    return added;
}

// Every state's and every prepared clip's tracks matched again from scratch: after a state was
// replaced or removed, whose tracks may have been the only ones to move a target.
void AnimationPlayer::rebuildTargets() {
    // Every index handed out so far is void from here, so both the states' and the prepared clips'
    // lists are filled again below.
    targets_.clear();
    targetIndex_.clear();
    trackTarget_.resize(states_.size());
    for (std::size_t i = 0; i < states_.size(); ++i) resolveTracks(*states_[i].clip, trackTarget_[i]);
    for (Prepared& p : prepared_) resolveTracks(*p.state.clip, p.tracks);
    accum_.assign(targets_.size(), {});
    makeRoom();
    // Raised without comparing, since a list of the same length may still name other targets or
    // have them in another order.
    ++targetsVersion_;
}

// What a step fills gets its room with the clip set, so that neither playing a prepared clip nor
// any later step allocates.
void AnimationPlayer::makeRoom() {
    // Counts prepared clips as well, because each may later become a state and needs its place in
    // both parallel lists.
    const size_t all = states_.size() + prepared_.size();
    states_.reserve(all);
    trackTarget_.reserve(all);
    if (accum_.size() < targets_.size()) accum_.resize(targets_.size());
    layerOrder_.reserve(all);  // sample() lists the layers in play every frame
    size_t events = 0;  // and a step's fired events, at most every event of every clip once
    size_t longest = 0;  // a prepared clip played by asset becomes the default clip
    for (const AnimationState& st : states_) events += st.clip->events.size();
    for (const Prepared& p : prepared_) {
        events += p.state.clip->events.size();
        longest = std::max(longest, p.state.name.size());
    }
    fired_.reserve(std::min<size_t>(events, kMaxEventsPerStep));
    defaultClip_.reserve(longest);
    queue_.reserve(kMaxQueued);
}

// The state's mode comes first, then the player's, then Once, so callers do not have to handle
// Default.
WrapMode AnimationPlayer::effectiveWrap(const AnimationState& s) const {
    WrapMode m = s.wrapMode == WrapMode::Default ? wrapMode_ : s.wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

// Maps the play head, which runs on past the end in repeating clips, to a time within the clip. A
// clip without length sits at 0, which also keeps fmod from dividing by zero.
float AnimationPlayer::localTime(const AnimationState& s) const {
    const float len = s.length();
    if (len <= 0) return 0;
    switch (effectiveWrap(s)) {
        // With length 2 a head at 5 gives 1. Played backwards to -0.5, fmod keeps the sign and
        // adding the length gives 1.5.
        case WrapMode::Loop: {
            float t = std::fmod(s.time, len);
            return t < 0 ? t + len : t;
        }
        // One period goes there and back: with length 2 a head at 3 is on the way back, at 4 - 3 =
        // 1.
        case WrapMode::PingPong: {
            float t = std::fmod(s.time, 2 * len);
            if (t < 0) t += 2 * len;
            return t <= len ? t : 2 * len - t;
        }
        default: return std::clamp(s.time, 0.0f, len);
    }
}

// [SECTION] commands

void AnimationPlayer::stopState(AnimationState& s) {
    // Clears the play head, the fade and the "ended this step" mark, which is a negative
    // fadeTarget. The pose already written stays as it is.
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.fadeRate = 0;
    s.fadeTarget = 0;
    s.stopWhenFaded = false;
    s.eventsFromStart = false;
}

// Makes way for keep: stops the others at once without a fade length, or sends them towards weight
// 0. With StopSameLayer, states on other layers carry on.
void AnimationPlayer::fadeOthers(const AnimationState& keep, float fadeLength, PlayMode mode) {
    for (AnimationState& s : states_) {
        if (&s == &keep || !s.enabled) continue;
        if (mode == PlayMode::StopSameLayer && s.layer != keep.layer) continue;
        if (fadeLength <= 0) {
            stopState(s);
        } else {
            s.fadeTarget = 0;
            // Weight per second for a full fade: 0.5 s gives 2 per second, so a state at weight
            // 0.4 is gone after 0.2 s.
            s.fadeRate = 1.0f / fadeLength;
            s.stopWhenFaded = true;
        }
    }
}

bool AnimationPlayer::play() {
    return !defaultClip_.empty() && play(defaultClip_);
}

// Starts from the beginning even if the clip already plays. An unknown name returns false and
// leaves the others playing. The queue is kept, so queued clips follow once nothing plays.
bool AnimationPlayer::play(std::string_view name, PlayMode mode) {
    AnimationState* s = find(name);
    if (!s) return false;
    fadeOthers(*s, 0, mode);
    s->enabled = true;
    s->time = 0;
    s->weight = 1;
    s->fadeTarget = 1;
    s->fadeRate = 0;
    s->stopWhenFaded = false;
    // Lets an event at exactly time 0 fire, which the half-open range in collectEvents() would
    // otherwise miss.
    s->eventsFromStart = true;
    return true;
}

bool AnimationPlayer::crossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = find(name);
    if (!s) return false;
    // Written as a negation so that NaN also takes the instant path and does not end up in the
    // fade rate.
    if (!(fadeLength > 0)) {
        // An instant cross-fade keeps the play head of a clip that already plays.
        bool was = s->enabled;
        fadeOthers(*s, 0, mode);
        s->enabled = true;
        s->weight = 1;
        s->fadeTarget = 1;
        s->fadeRate = 0;
        s->stopWhenFaded = false;
        if (!was) s->eventsFromStart = true;
        return true;
    }
    fadeOthers(*s, fadeLength, mode);
    if (!s->enabled) {
        // A new start enters at weight 0. A state still enabled, perhaps on its way out, keeps its
        // time and weight and climbs from there.
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
        s->eventsFromStart = true;
    }
    s->fadeTarget = 1;
    // The rate is that of a full fade, so a state caught at weight 0.6 by a 0.5 s fade reaches 1
    // after 0.2 s.
    s->fadeRate = 1.0f / fadeLength;
    s->stopWhenFaded = false;
    return true;
}

// Only notes the request; advance() starts it once no state is enabled. A looping clip therefore
// holds the queue back until it is stopped.
bool AnimationPlayer::crossFadeQueued(std::string_view name, float fadeLength, PlayMode mode) {
    const AnimationState* s = find(name);
    if (!s) return false;
    if (queue_.size() >= kMaxQueued) queue_.erase(queue_.begin());  // a runaway caller cannot grow it forever
    // Stored as an index because a pointer would dangle when states_ grows.
    queue_.push_back({int(s - states_.data()), fadeLength, mode});
    return true;
}

bool AnimationPlayer::playQueued(std::string_view name, PlayMode mode) { return crossFadeQueued(name, 0, mode); }

// The queue goes too, otherwise the next advance() would find nothing playing and start the first
// queued clip.
void AnimationPlayer::stop() {
    for (AnimationState& s : states_) stopState(s);
    queue_.clear();
}

// Drops the queue entries for this clip alone; others stay and may start in the next step.
void AnimationPlayer::stop(std::string_view name) {
    AnimationState* s = find(name);
    if (!s) return;
    stopState(*s);
    const int index = int(s - states_.data());
    std::erase_if(queue_, [&](const Queued& q) { return q.state == index; });
}

void AnimationPlayer::rewind(std::string_view name) {
    if (AnimationState* s = find(name)) {
        s->time = 0;
        // Events at time 0 fire again if the clip is playing. A stopped clip stays stopped.
        s->eventsFromStart = s->enabled;
    }
}

// A Once clip counts as over from the step that ends it, although its last pose is still to be
// sampled. ClampForever counts as playing until it is stopped or faded out.
bool AnimationPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
    const AnimationState* s = find(name);
    return s && s->enabled;
}

float AnimationPlayer::length(std::string_view name) const {
    const AnimationState* s = find(name);
    return s ? s->length() : 0.0f;
}

// Non-finite speeds are refused because they would spoil the play head for good. A negative speed
// plays backwards and fires no events.
bool AnimationPlayer::setSpeed(std::string_view name, float speed) {
    AnimationState* s = find(name);
    if (!s || !std::isfinite(speed)) return false;
    s->speed = speed;
    return true;
}

bool AnimationPlayer::setLayer(std::string_view name, int layer) {
    AnimationState* s = find(name);
    if (!s) return false;
    s->layer = layer;
    return true;
}

// Changes this player's state and not the shared clip. Default hands the choice back to the
// player's own mode.
bool AnimationPlayer::setClipWrapMode(std::string_view name, WrapMode mode) {
    AnimationState* s = find(name);
    if (!s) return false;
    s->wrapMode = mode;
    return true;
}

// Events between the old and the new time are skipped, since the next step collects from the new
// time on. t may lie outside the clip; localTime() brings it in range.
bool AnimationPlayer::setTime(std::string_view name, float t) {
    AnimationState* s = find(name);
    if (!s || !std::isfinite(t)) return false;
    s->time = t;
    return true;
}

// [SECTION] time

void AnimationPlayer::collectEvents(AnimationState& s, float from, float to) {
    // Fires events after from and up to to, so one on the border of two steps fires once: with
    // steps 0 to 0.1 and 0.1 to 0.2, an event at 0.1 belongs to the first.
    const auto& events = s.clip->events;
    if (events.empty() || to < from) return;
    const bool inclusiveStart = s.eventsFromStart;
    const float len = s.length();
    const WrapMode wrap = effectiveWrap(s);
    auto fire = [&](const ClipEvent& e) {
        if (fired_.size() < kMaxEventsPerStep) fired_.push_back({s.clip, &e});
    };
    auto inRange = [&](float t) { return (t > from || (inclusiveStart && t == from)) && t <= to; };
    // Here the head is compared directly with event times. Under ClampForever it runs on past the
    // length, so an event placed after the end still fires.
    if (len <= 0 || (wrap != WrapMode::Loop && wrap != WrapMode::PingPong)) {
        for (const ClipEvent& e : events)
            if (inRange(e.time)) fire(e);
        return;
    }
    // Repeating clips: an event at time e recurs at e + k·period (and, ping-ponging, on the way back).
    const float period = wrap == WrapMode::Loop ? len : 2 * len;
    // Starts at the cycle that holds from. Looping a 2 s clip from 1.9 to 2.6 checks cycles 0 and
    // 1, and an event at 0.5 fires as 2 + 0.5. A long step may cover several cycles.
    const float firstCycle = std::floor(std::max(from, 0.0f) / period);
    for (float cycle = firstCycle; cycle * period <= to && fired_.size() < kMaxEventsPerStep; cycle += 1) {
        const float base = cycle * period;
        for (const ClipEvent& e : events) {
            // A repeating clip turns at len, so later events are out of its reach.
            if (e.time > len) continue;
            if (inRange(base + e.time)) fire(e);
            // With length 2 an event at 0.5 recurs at 3.5 on the way back. Events at either end
            // are left out, as the head touches each end once per period.
            if (wrap == WrapMode::PingPong && e.time < len && e.time > 0 && inRange(base + 2 * len - e.time)) fire(e);
        }
    }
}

// The order matters: fades run before time moves, events are collected over the stretch just
// covered, and the queue is looked at after states have ended. Fired events last until the next
// call.
void AnimationPlayer::advance(float dt) {
    fired_.clear();
    // A negative or non-finite step counts as 0, which still settles ended states and lets the
    // queue start.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    for (AnimationState& s : states_)
        if (s.fadeTarget < 0) stopState(s);  // ended last step and nobody sampled it
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        // Fades.
        if (s.fadeRate > 0) {
            float step = s.fadeRate * dt;
            if (s.weight < s.fadeTarget) s.weight = std::min(s.fadeTarget, s.weight + step);
            else s.weight = std::max(s.fadeTarget, s.weight - step);
            // Exact comparison works because min and max return the target itself on arrival.
            if (s.weight == s.fadeTarget) {
                s.fadeRate = 0;
                if (s.stopWhenFaded && s.weight <= 0) {
                    // A state that has faded out leaves before its time moves, so it fires no
                    // events in this step.
                    stopState(s);
                    continue;
                }
            }
        }
        const float from = s.time;
        s.time += dt * s.speed;
        const float len = s.length();
        const WrapMode wrap = effectiveWrap(s);
        // A Once clip is cut off at its length: an event exactly at the end fires, one placed
        // beyond it does not.
        if (s.speed >= 0) collectEvents(s, from, wrap == WrapMode::Once ? std::min(s.time, len) : s.time);
        // The start counts for one step, even one of dt 0, so an event at 0 does not fire twice.
        s.eventsFromStart = false;
        if (wrap == WrapMode::Once && (s.time >= len || s.time < 0)) {
            // Ends now; the caller samples this frame with the final pose before it goes.
            s.time = s.time < 0 ? 0 : len;
            // Disabling it here lets the queue check below start the next clip in the same step.
            // Its weight is kept for the last sample.
            s.enabled = false;
            s.fadeRate = 0;
            s.stopWhenFaded = false;
            s.eventsFromStart = false;
            s.fadeTarget = -1;  // marks "ended this step": sampled once more at its end
        }
    }
    if (!queue_.empty() && !isPlaying()) {
        // Copied out before the erase destroys the entry.
        Queued next = queue_.front();
        queue_.erase(queue_.begin());
        AnimationState& s = states_[size_t(next.state)];
        // Resets the head first, so a queued clip starts from 0 even when it is the one that has
        // just ended. It first moves in the next step.
        stopState(s);
        crossFade(s.name, next.fade, next.mode);
    }
}

// [SECTION] pose

const std::vector<PoseTarget>& AnimationPlayer::sample() {
    // Accumulates weighted values per target, layer by layer, then scales the sums into a pose.
    // Targets that no playing clip moves stay marked as not animated and keep their old values.
    for (PoseTarget& p : targets_) p.animated = false;
    for (Accum& a : accum_) a = Accum{};
    // Higher layers take weight first; what they leave falls to the layers below.
    layerOrder_.clear();
    for (const AnimationState& s : states_)
        if ((s.enabled || s.fadeTarget < 0) && std::find(layerOrder_.begin(), layerOrder_.end(), s.layer) == layerOrder_.end())
            layerOrder_.push_back(s.layer);
    std::sort(layerOrder_.begin(), layerOrder_.end(), std::greater<int>());
    for (int layer : layerOrder_) {
        // A first pass sums the layer's weight for each target, because the shares below need the
        // whole sum. It is kept per target since clips need not move the same ones.
        for (std::size_t i = 0; i < states_.size(); ++i) {
            const AnimationState& s = states_[i];
            if (s.layer != layer || !(s.enabled || s.fadeTarget < 0)) continue;
            // An ended clip gets a small floor, so it still gives its last pose if it ended with
            // weight 0.
            const float w = s.fadeTarget < 0 ? std::max(s.weight, 1e-3f) : s.weight;
            for (int ti : trackTarget_[i]) accum_[ti].layerSum += w;
        }
        for (std::size_t i = 0; i < states_.size(); ++i) {
            AnimationState& s = states_[i];
            if (s.layer != layer || !(s.enabled || s.fadeTarget < 0)) continue;
            const float w = s.fadeTarget < 0 ? std::max(s.weight, 1e-3f) : s.weight;
            if (w <= 0) continue;
            const float t = localTime(s);
            const auto& tracks = s.clip->tracks;
            for (std::size_t k = 0; k < tracks.size(); ++k) {
                Accum& a = accum_[trackTarget_[i][k]];
                // Higher layers have used up this target's weight, so this layer has no effect on
                // it.
                if (a.remaining <= 0 || a.layerSum <= 0) continue;
                // Two clips at weight 1 get 0.5 each. Weights 0.3 and 0.2 are used as they are and
                // leave 0.5 to lower layers, where a lone clip at 1 gets 0.5.
                const float share = w * (a.layerSum > a.remaining ? a.remaining / a.layerSum : 1.0f);
                if (tracks[k].property == TrackProperty::Rotation) {
                    Quat q = tracks[k].sampleRot(t);
                    // Keep every rotation in one hemisphere so the weighted sum does not cancel.
                    if (a.rot.x * q.x + a.rot.y * q.y + a.rot.z * q.z + a.rot.w * q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
                    a.rot = {a.rot.x + q.x * share, a.rot.y + q.y * share, a.rot.z + q.z * share, a.rot.w + q.w * share};
                } else {
                    a.vec += tracks[k].sampleVec(t) * share;
                }
                targets_[trackTarget_[i][k]].animated = true;
            }
        }
        // Taken off after the whole layer is done; doing it per clip would make the result depend
        // on the order of the states.
        for (Accum& a : accum_) {
            a.remaining -= std::min(a.layerSum, a.remaining);
            a.layerSum = 0;
        }
    }
    for (std::size_t ti = 0; ti < targets_.size(); ++ti) {
        PoseTarget& p = targets_[ti];
        if (!p.animated) continue;
        const Accum& a = accum_[ti];
        // Weights that do not reach 1 (a lone clip fading in) are scaled up rather than blended with
        // an unknown rest pose.
        const float total = 1.0f - a.remaining;
        if (total <= 0) { p.animated = false; continue; }
        // A lone clip at weight 0.25 with value 8 has summed to 2, and 2 / 0.25 restores 8. For
        // rotations normalising does the same job.
        if (p.property == TrackProperty::Rotation) p.rot = a.rot.normalized();
        else p.vec = a.vec / total;
    }
    // Must come after the pose is built, since it resets the time and weight of ended states.
    skipSample();
    return targets_;
}

// Stands in for sample() when the pose is not wanted, and is also its last step. Playing states
// are left alone.
void AnimationPlayer::skipSample() {
    // A Once clip that ended this step has now given its final pose.
    for (AnimationState& s : states_)
        if (s.fadeTarget < 0) stopState(s);
}

}  // namespace nr
