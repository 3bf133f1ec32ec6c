#include "engine/scene/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace nr {

NR_REGISTER_BASE(Behaviour, "Component")

SequenceId Behaviour::start(Sequence s) { return start("", std::move(s)); }

SequenceId Behaviour::start(std::string_view name, Sequence s) {
    if (!object().activeInHierarchy() || isDestroyed()) {
        // Matches what a hidden object can do: nothing runs on it.
        log().warn("{} on \"{}\": sequence \"{}\" not started, the object is inactive", type().name,
                   object().path(), name);
        return {};
    }
    return Scheduler::current().start(this, name, std::move(s));
}

void Behaviour::stop(std::string_view name) { Scheduler::current().stop(this, name); }
void Behaviour::stop(SequenceId id) { Scheduler::current().stop(id); }
void Behaviour::stopAll() { Scheduler::current().stopAll(this); }

void Behaviour::attachToEngine() {
    if (started_) object().scene().enlist(this);
    else object().scene().queueStart(this);
}

void Behaviour::detachFromEngine() {
    object().scene().delist(this);
    stopAll();
}

Engine& Behaviour::engine() { return Engine::current(); }
Prefs& Behaviour::prefs() { return Engine::current().prefs(); }
Input& Behaviour::input() { return Engine::current().input(); }
Gui& Behaviour::gui() { return Engine::current().gui(); }
const Time& Behaviour::frameTime() { return Engine::current().time(); }
float Behaviour::deltaTime() { return Engine::current().time().deltaTime; }

Object* Behaviour::findWithTag(std::string_view tag) {
    Scene* s = Engine::current().scene();
    return s ? s->findWithTag(tag) : nullptr;
}

void Behaviour::destroy(Object* o, float delay) {
    if (o) o->scene().destroy(o, delay);
}

void Behaviour::loadScene(std::string_view name) { Engine::current().loadScene(name); }

Object* Behaviour::instantiate(const AssetRef<Prefab>& templ, Vec3 position, Quat rotation) {
    if (!templ) {
        missingField("object template");
        return nullptr;
    }
    return object().scene().instantiate(*templ.get(), position, rotation);
}

void Behaviour::missingField(const char* field) const {
    log().error("{}: {} on \"{}\": field \"{}\" is not set; step skipped", object().scene().name(), type().name,
                object().path(), field);
}

bool Behaviour::required(const ObjectRef& r, const char* field) const {
    if (r) return true;
    missingField(field);
    return false;
}

bool Behaviour::required(const RefBase& r, const char* field) const {
    if (r.component()) return true;
    missingField(field);
    return false;
}

bool Behaviour::required(const AssetRefBase& r, const char* field) const {
    if (r.isAssigned()) return true;
    missingField(field);
    return false;
}

}  // namespace nr
