#pragma once
// A spider that crawls over floors, walls and ceilings. Four short probe rays from points on its
// template steer it: a wall ahead tips it up the wall, an edge with nothing below the front tips it
// over, and the lower probes push it on. Its rigid body falls when no probe touches anything and
// is pressed against whatever it walks on otherwise. Now and then it turns at random, changes pace,
// or, hanging from a ceiling, lets itself down on a silk thread.
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/GameBehaviour.h"

namespace nr {

class SpiderMove : public GameBehaviour {
    NR_TYPE(SpiderMove)
public:
    ObjectRef SpiderModel;
    ObjectRef CheckFront;
    ObjectRef CheckBackBelow;
    ObjectRef CheckBelow;
    ObjectRef CheckFrontBelow;
    float MaxSpeed = 3;
    float MinSpeed = 0.1f;
    float MaxSize = 4;
    float MinSize = 0.5f;
    bool CanProduceSilk = false;
    AssetRef<Prefab> SilkStringModel;  // 2 units long along its vertical axis at scale 1
    int SpiderChoice = 100;

    void awake() override;
    void onStart() override;
    void update() override;
    void fixedUpdate() override;

    bool touching() const { return _touchsomething; }
    bool descending() const { return _silkCreated; }
    float speed() const { return _speed; }
    float size() const { return _size; }
    Object* silk() const { return _slikString.get(); }
    int timeOut() const { return _timeOut; }

private:
    void CheckMovement(float dt);
    void Brain();
    void CreateSilk();
    void endDescent();
    bool probe(const ObjectRef& point, float length);
    void moveForward(float v, float dt);
    void tune(const char* clip);
    Animation* model() const;

    bool _touchsomething = false;
    float _speed = 0;
    float _size = 1;
    RaycastHit _hit;
    Physics::RayNeighbourhood near_;  // what the four probes of this frame can reach, looked up once
    bool _silkCreated = false;
    Vec3 _silkStringStartPosition;
    ObjectRef _slikString;
    float _oldPositionY = 0;
    int _timeOut = 0;
    Quat _lastRotation;
    Ref<Rigidbody> body_;
    Ref<Animation> model_;
};

}  // namespace nr
