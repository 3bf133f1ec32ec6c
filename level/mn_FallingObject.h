#pragma once
// A prop that tumbles with sounds: hard knocks spin it and play one of its bounce sounds; soft
// ones may let it drop through what it rests on (never at the default persistence of 1).
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "level/LevelBehaviour.h"

namespace nr {

class mn_FallingObject : public LevelBehaviour {
    NR_TYPE(mn_FallingObject)
public:
    float m_Persistence = 1;
    std::vector<SoundRef> m_BounceSounds;

    void awake() override;
    void onEnable() override;
    void onCollisionEnter(const Collision& collision) override;

    // One knock, with the speed and the random draw it was judged by (tests drive this directly).
    void knock(float speed, float r);
    int bounces() const { return bounces_; }

private:
    Ref<Rigidbody> m_Rigidbody;
    Ref<AudioSource> m_Audio;
    int bounces_ = 0;
};

}  // namespace nr
