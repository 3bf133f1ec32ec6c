#pragma once
// Navigation for game code and scene data: the walking agent, hand-placed off-mesh links, the
// marker that makes static geometry part of the navigation mesh, per-scene build settings, and
// the static path query. The mesh is built (or loaded from the disk cache) when a scene opens,
// from every NavMeshSource active at that moment; agents advance at frame step 7 and write their
// position and facing into their object's transform. docs/scene-format.md, "Navigation".
#include <string>
#include <vector>

#include "engine/scene/Registry.h"
#include "engine/nav/Agent.h"
#include "engine/nav/NavMesh.h"

namespace nr {

using NavPathStatus = nav::PathStatus;  // Complete 0, Partial 1, Invalid 2
using NavMeshPath = nav::Path;

// Walks its object over the scene's navigation mesh. Disabling the component drops its path;
// enabling it places it again where its object stands.
class NavMeshAgent : public Component {
    NR_TYPE(NavMeshAgent)
public:
    float speed = 3.5f;            // m/s, also across off-mesh links
    float angularSpeed = 120.0f;   // degrees/s
    float acceleration = 8.0f;     // m/s²
    float stoppingDistance = 0.0f; // comes to rest within this of the end of its path
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;       // the object's origin stands this high above the mesh
    int areaMask = -1;             // bit n: may walk area n; -1 all
    bool autoTraverseOffMeshLink = true;
    bool updatePosition = true;    // writes its position into the transform
    bool updateRotation = true;    // turns the transform to face where it walks

    // Operations (also by name from scene data and scripts).
    bool setDestination(Vec3 target);  // false: no floor near `target`, or the agent is off
    void stop();                       // halts at once, keeps its path
    void resume();
    void setStopped(bool stopped);
    void resetPath();
    bool warp(Vec3 position);
    void move(Vec3 offset);            // pushed along the mesh surface
    void completeOffMeshLink();

    // State.
    bool isStopped() const;
    bool hasPath() const;
    bool pathPending() const;
    NavPathStatus pathStatus() const;
    int pathStatusCode() const { return static_cast<int>(pathStatus()); }
    float remainingDistance() const;
    Vec3 velocity() const;
    Vec3 destination() const;
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    nav::OffMeshLinkData currentOffMeshLinkData() const;
    std::vector<Vec3> pathCorners() const;
    // A path from where the agent stands over its own areas, without walking it.
    NavPathStatus calculatePath(Vec3 target, NavMeshPath* path = nullptr) const;

    void onEnable() override;
    void onDisable() override;

    // Engine side: the navigation system's bookkeeping.
    nav::Agent* agent() const;
    nav::AgentId agentId;
    Vec3 writtenPosition;
    float writtenYaw = 0;
};

// A hand-placed link between two points the mesh does not join: a jump down, a gap, a ladder.
// Its ends are the `start` / `end` objects' positions, or, when unset, `startPoint` / `endPoint`
// in this object's own space. Every OffMeshLink in the scene when it opens is built into the
// mesh; it can be walked while `activated` is set and the component is active and enabled.
class OffMeshLink : public Component {
    NR_TYPE(OffMeshLink)
public:
    ObjectRef start;
    ObjectRef end;
    Vec3 startPoint;
    Vec3 endPoint{0, 0, 1};
    bool bidirectional = true;
    int area = 0;
    float radius = 0.5f;   // how far across an end may lie from the floor it joins
    bool activated = true;

    Vec3 startPosition() const;
    Vec3 endPosition() const;
    uint32_t linkId = 0;  // engine side: its id in the scene's mesh (0: not in it)
};

// Marks static geometry for the navigation mesh. Its shape is the object's first enabled solid
// collider (box and mesh colliders as they are, spheres and capsules as their boxes) when
// `fromCollider` is set and there is one; otherwise a box of `size` (local units, scaled by the
// object) centred at `center` in the object's space. Walkable: its top is floor of `area` where
// flat enough; not walkable: it only blocks (a table, a wall's top). Read when the scene opens.
class NavMeshSource : public Component {
    NR_TYPE(NavMeshSource)
public:
    Vec3 size{1, 1, 1};
    Vec3 center;
    bool walkable = true;
    int area = 0;
    bool fromCollider = true;
};

// The floor a door closes: placed on a door's leaf (or any object standing in a doorway). Its box
// is the object's first enabled solid box collider, else `size` at `center` in the object's space,
// as the object stands when the scene opens (place it on the closed leaf; hidden ones count too).
// The doorway is shut while the component is active and enabled and `open` is off: no agent plans
// through it, and agents walking towards it plan again round it. So a closed door that is hidden
// as it opens (and a closed copy shown as one slams) needs nothing more; animated leaves are
// switched by their behaviours with Navigation::setDoorwayOpen.
class NavMeshDoorway : public Component {
    NR_TYPE(NavMeshDoorway)
public:
    Vec3 size{1, 2, 0.1f};
    Vec3 center{0, 1, 0};
    bool fromCollider = true;
    bool open = false;
    uint32_t doorwayId = 0;  // engine side: its id in the scene's mesh (0: not in it)
};

// Optional, once a scene: the character the scene's mesh is built for. Without it, the defaults.
class NavMeshSettings : public Component {
    NR_TYPE(NavMeshSettings)
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    float cellSize = 0.0f;    // 0: agentRadius / 3
    float cellHeight = 0.0f;  // 0: cellSize / 2
    bool useCache = true;     // keep the built mesh on disk for the next load
};

struct NavigationStats {
    bool hasMesh = false;
    bool fromCache = false;
    int polygons = 0;
    int links = 0;
    int agents = 0;
    float buildMilliseconds = 0;
    std::string cacheFile;
};

// The scene's mesh, for game code.
struct Navigation {
    // Does a path exist from `from` to `to` over the areas of `areaMask`? Invalid with no mesh.
    static NavPathStatus calculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath* path = nullptr);
    // The nearest mesh point within `maxDistance` (each way) of `p`.
    static bool samplePosition(Vec3 p, Vec3* hit, float maxDistance, int areaMask = -1);
    static void setAreaCost(int area, float cost);
    // Opens or shuts every NavMeshDoorway on `door` and its children (a door without one: nothing).
    static void setDoorwayOpen(Object* door, bool open);
    // Where built meshes are kept: defaults to the user's cache folder; "" keeps none.
    static void setCacheDirectory(std::string dir);
    static std::string cacheDirectory();
    static NavigationStats stats();
};

}  // namespace nr
