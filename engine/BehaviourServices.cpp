// The short-hands a behaviour has for the engine's services. Behaviour lives in the scene layer,
// which cannot see the engine; the engine, one layer up, gives these their bodies.
#include "engine/Engine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace nr {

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

void Behaviour::loadScene(std::string_view name) { Engine::current().loadScene(name); }

}  // namespace nr
