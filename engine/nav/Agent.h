#pragma once
// Walking agents on a NavMesh. Each agent keeps a path corridor (a chain of mesh polygons from
// where it stands to its goal, trimmed and extended as it walks) and steers itself along the
// corridor's next corners, bending its heading away from the agents of its set it is about to
// meet (local avoidance, looking 0.6 s ahead). It still moves through its corridor, so it never
// leaves the mesh, and stopping or resuming keeps its path; a replay gives the same trace.
//
// Walking: the agent speeds up and slows down at `acceleration`, heads straight for the next
// corner, and turns its facing (yaw) towards where it walks at `angularSpeed`. With autoBraking it
// slows so as to come to rest a few centimetres inside `stoppingDistance` of the end of its path,
// so that "remaining distance below stopping distance" holds once it has arrived.
//
// Paths are planned at once when a destination is set: pathPending() is true only while the agent
// has no mesh under it yet (the mesh is still building, or the agent stands off it); the request is
// planned as soon as it is placed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace nr::nav {

struct AgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;            // m/s
    float angularSpeed = 120.0f;   // degrees/s
    float acceleration = 8.0f;     // m/s²
    float stoppingDistance = 0.0f; // m
    bool autoBraking = true;
    bool autoTraverseOffMeshLink = true;
    uint32_t areaMask = kAllAreas;
};

struct OffMeshLinkData {
    bool valid = false;
    Vec3 start, end;     // in the direction the agent takes it
    uint32_t userId = 0;
    int area = 0;
};

struct AgentId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: none
    explicit operator bool() const { return generation != 0; }
    bool operator==(const AgentId&) const = default;
};

class AgentSet;

class Agent {
public:
    ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    AgentParams params;  // read on every step; change freely

    // Plans a path to `p` (snapped to the mesh). False when `p` is not near the mesh over the
    // agent's areas, or the agent is disabled; the old path is then kept. A request made before the
    // agent stands on a mesh is kept and planned when it does (pathPending).
    bool setDestination(Vec3 p);
    Vec3 destination() const;
    void resetPath();
    // Halts at once and keeps the path; resuming walks on along it.
    void setStopped(bool stopped);
    bool isStopped() const;

    bool hasPath() const;
    bool pathPending() const;
    PathStatus pathStatus() const;   // Invalid while there is no path
    // Along the path to its (reachable) end: 0 without a path, infinity while pending.
    float remainingDistance() const;
    std::vector<Vec3> pathCorners() const;  // from the agent to the end of its path

    Vec3 position() const;
    Vec3 velocity() const;           // of the last step, m/s
    float yaw() const;               // facing, degrees about +Y, 0 looking along +Z
    void setYaw(float degrees);
    bool isOnNavMesh() const;

    // Moves to `p` (snapped to the mesh) and replans a destination it had. False when `p` is off the mesh.
    bool warp(Vec3 p);
    // Moves by `offset` along the mesh surface, sliding along its edges (something else pushed it).
    void move(Vec3 offset);

    // A disabled agent neither moves nor keeps its path; enabling places it again where it stands.
    void setEnabled(bool enabled);
    bool enabled() const;

    bool isOnOffMeshLink() const;
    OffMeshLinkData currentOffMeshLink() const;
    // Finishes the link at once (for links the game animates itself: autoTraverseOffMeshLink off).
    void completeOffMeshLink();

    // One step of walking. AgentSet::update calls this for every agent.
    void update(float dt);

private:
    friend class AgentSet;
    struct Impl;
    explicit Agent(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class AgentSet {
public:
    AgentSet();
    ~AgentSet();
    AgentSet(const AgentSet&) = delete;
    AgentSet& operator=(const AgentSet&) = delete;

    // The mesh all agents walk on (may be null); agents are placed on the new one at once where
    // they stand (or at their next step, once they stand on it).
    void setNavMesh(NavMesh* mesh);
    NavMesh* navMesh() const;

    AgentId add(Vec3 position, const AgentParams& params = {});
    void remove(AgentId id);
    Agent* get(AgentId id) const;  // null once removed
    size_t size() const;

    void update(float dt);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace nr::nav
