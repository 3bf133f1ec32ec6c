/*
 * Turns collisions into spin, sound or loss of support. The body and the audio source are looked
 * up once in awake, and either may be missing. Each collision passes its relative speed and one
 * random draw to knock, which chooses between the hard and the soft outcome.
 */
#include "level/mn_FallingObject.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Random.h"

namespace nr {

NR_REGISTER(mn_FallingObject, "LevelBehaviour",
    NR_FIELD(m_Persistence), NR_FIELD(m_BounceSounds), NR_PROP("bounces", bounces))

void mn_FallingObject::awake() {
    m_Rigidbody = object().get<Rigidbody>();
    m_Audio = object().get<AudioSource>();
    if (m_Audio) {
        m_Audio->playOnAwake = false;
        m_Audio->dopplerLevel = 0;
        m_Audio->stop();
    }
}

// Enabling the object again stops its motion, lifts its constraints and brings back the colliders
// a soft knock switched off.
void mn_FallingObject::onEnable() {
    if (m_Rigidbody) {
        m_Rigidbody->maxAngularVelocity = 100;
        m_Rigidbody->setVelocity(Vec3::zero());
        m_Rigidbody->setAngularVelocity(Vec3::zero());
        m_Rigidbody->constraints = 0;
    }
    for (auto* c : object().getAll<Collider>()) c->setEnabled(true);
}

void mn_FallingObject::onCollisionEnter(const Collision& collision) {
    float r = nr::random().value();
    knock(collision.relativeVelocity.length(), r);
}

// A rotation drawn uniformly (Shoemake), read back as Euler degrees in [0, 360).
static Vec3 randomRotationEuler() {
    float u1 = nr::random().value(), u2 = nr::random().value(), u3 = nr::random().value();
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    Quat q{a * std::sin(2 * kPi * u2), a * std::cos(2 * kPi * u2), b * std::sin(2 * kPi * u3), b * std::cos(2 * kPi * u3)};
    return q.toEuler();
}

// A speed of exactly 2 counts as soft. The draw r serves both branches, as the sign of the spin or
// as the test against m_Persistence: at 0.75, an r of 0.8 switches the colliders off.
void mn_FallingObject::knock(float speed, float r) {
    if (speed > 2) {
        ++bounces_;
        if (m_Rigidbody) m_Rigidbody->addRelativeTorque(randomRotationEuler() * (r > 0.5f ? -0.15f : 0.15f));
        if (m_Audio && !m_BounceSounds.empty()) {
            m_Audio->pitch = engine().time().timeScale;
            const SoundRef& s = m_BounceSounds[size_t(nr::random().range(0, int(m_BounceSounds.size())))];
            if (s) m_Audio->playOneShot(s);
        }
    } else if (r > m_Persistence) {
        for (auto* c : object().getAll<Collider>()) c->setEnabled(false);
    }
}

}  // namespace nr
