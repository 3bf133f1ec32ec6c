// The hunters' way through a level's doors: a tap door shuts its doorway as it starts to close and
// opens it once it stands open; a door shown shut (hidden as it opens) is shut while it is shown;
// gates that rise (VorotaOpen) open theirs as they start up.
#include <cmath>

#include "engine/nav/NavMeshCache.h"
#include "engine/nav/Navigation.h"
#include "level/ToggleDoors.h"
#include "tests/level/LevelFixture.h"

namespace nr::test {

namespace {

// Two rooms (x 0..10 and 10..20, z 0..16) split by a wall at x 10 with two 2 m doorways: the tap
// door's at z 3..5, the gate's at z 11..13. A walker stands in the west room.
const char* kRooms = R"(
    {"name": "Floor", "position": [10, -0.1, 8], "components": [{"type": "NavMeshSource", "size": [20, 0.2, 16]}]},
    {"name": "WallS", "position": [10, 1.5, 1.5], "components": [{"type": "NavMeshSource", "size": [0.2, 3, 3], "walkable": false}]},
    {"name": "WallM", "position": [10, 1.5, 8], "components": [{"type": "NavMeshSource", "size": [0.2, 3, 6], "walkable": false}]},
    {"name": "WallN", "position": [10, 1.5, 14.5], "components": [{"type": "NavMeshSource", "size": [0.2, 3, 3], "walkable": false}]},
    {"name": "Door", "position": [10, 1, 4], "components": [{"type": "Animation", "playAutomatically": false},
        {"type": "AudioSource", "playOnAwake": false}, {"type": "BoxCollider", "size": [0.05, 2, 2]},
        {"type": "NavMeshDoorway"},
        {"type": "DoorOpen_1", "Door": "Door", "DoorO": "Door", "DoorOpen": "level_DoorOpen",
         "DoorClose": "level_DoorClose", "openSound": "door_creak", "closeSound": "door_slam"}]},
    {"name": "GateShut", "position": [10, 1, 12], "components": [{"type": "NavMeshDoorway", "size": [0.05, 2, 2], "center": [0, 0, 0]}]},
    {"name": "Walker", "position": [3, 0, 8], "components": [{"type": "NavMeshAgent", "speed": 4}]})";

// The same rooms with the tap door's gap walled up and bars in the gate's, raised by a lever.
const char* kGateRooms = R"(
    {"name": "Floor", "position": [10, -0.1, 8], "components": [{"type": "NavMeshSource", "size": [20, 0.2, 16]}]},
    {"name": "WallS", "position": [10, 1.5, 5.5], "components": [{"type": "NavMeshSource", "size": [0.2, 3, 11], "walkable": false}]},
    {"name": "WallN", "position": [10, 1.5, 14.5], "components": [{"type": "NavMeshSource", "size": [0.2, 3, 3], "walkable": false}]},
    {"name": "Bars", "position": [10, 0, 12], "rotation": [0, 90, 0], "components": [
        {"type": "BoxCollider", "size": [2, 2.4, 0.2], "center": [0, 1.2, 0]}, {"type": "NavMeshDoorway"},
        {"type": "Animation", "playAutomatically": false}, {"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Lever", "position": [2, 1.2, 2], "components": [{"type": "VorotaOpen", "TouchOBJ": "Lever", "Vorota": "Bars",
        "VorAnim": "level_GateOpen", "Sound": "Bars", "SaundOpen": "door_creak"}]},
    {"name": "Walker", "position": [3, 0, 8], "components": [{"type": "NavMeshAgent", "speed": 4}]})";

const Vec3 kWest{3, 0, 8}, kEast{17, 0, 8};

}  // namespace

class DoorwayNav : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Navigation::setCacheDirectory("");  // built every time: nothing written to the user's cache
    }
    void TearDown() override {
        LevelTest::TearDown();
        Navigation::setCacheDirectory(nav::defaultCacheDir());
    }
    NavPathStatus across() { return Navigation::calculatePath(kWest, kEast, -1); }
};

TEST_F(DoorwayNav, DoorsOpenAndShutTheWayBetweenTheRooms) {
    open(kRooms);
    frames(1);
    ASSERT_TRUE(Navigation::stats().hasMesh);
    EXPECT_EQ(logLines("NavMeshDoorway stands on no walkable floor"), 0);
    EXPECT_EQ(across(), NavPathStatus::Partial) << "both doors stand shut";

    // A hunter sent across stays in its room.
    comp<NavMeshAgent>("Walker").setDestination(kEast);
    seconds(5);
    EXPECT_LT(obj("Walker").position().x, 9.5f);

    sendMessage(&obj("Door"), "opendoor");
    frames(2);
    EXPECT_EQ(across(), NavPathStatus::Partial) << "not yet: the leaf is still swinging";
    seconds(1.5f);
    ASSERT_FALSE(comp<DoorOpen_1>("Door").isClosed());
    EXPECT_EQ(across(), NavPathStatus::Complete);
    // The walker still wants the east room: it plans again and goes through.
    seconds(5);
    EXPECT_GT(obj("Walker").position().x, 15.0f);

    sendMessage(&obj("Door"), "opendoor");  // closes: shut from the first moment
    EXPECT_EQ(across(), NavPathStatus::Partial);

    obj("GateShut").setActive(false);  // the gate's shut copy hidden: the gate stands open
    frames(1);
    EXPECT_EQ(across(), NavPathStatus::Complete);
    obj("GateShut").setActive(true);
    frames(1);
    EXPECT_EQ(across(), NavPathStatus::Partial);
}

TEST_F(DoorwayNav, RaisedBarsLetTheHunterThrough) {
    open(kGateRooms);
    frames(1);
    EXPECT_EQ(logLines("NavMeshDoorway stands on no walkable floor"), 0);
    EXPECT_EQ(across(), NavPathStatus::Partial) << "the bars stand down";
    comp<NavMeshAgent>("Walker").setDestination(kEast);
    seconds(3);
    EXPECT_LT(obj("Walker").position().x, 9.5f);

    sendMessage(&obj("Lever"), "TouchPl");  // hides the lever, which carries the behaviour
    frames(1);
    EXPECT_EQ(across(), NavPathStatus::Complete);
    seconds(6);
    EXPECT_GT(obj("Walker").position().x, 15.0f) << "the walker plans again and goes through the gate";
}

// The shipped levels' gates and grates: shut while they stand, open once raised or hidden, shut
// again when the bars crash down behind the player.
TEST_F(DoorwayNav, LevelGatesOpenAndShutTheHuntersWay) {
    openNamed("Level3");
    frames(1);
    EXPECT_EQ(logLines("NavMeshDoorway stands on no walkable floor"), 0);
    const Vec3 junction{0, 0, 23}, passage{0, 0, 33};
    EXPECT_EQ(Navigation::calculatePath(junction, passage, -1), NavPathStatus::Partial) << "Level3's gate is down";
    sendMessage(&obj("Story/Lever"), "TouchPl");
    seconds(3);
    EXPECT_EQ(Navigation::calculatePath(junction, passage, -1), NavPathStatus::Complete) << "the lever raised it";
    sendMessage(&obj("Story/PassageExit"), "Door1");
    frames(1);
    EXPECT_EQ(Navigation::calculatePath(junction, passage, -1), NavPathStatus::Partial) << "the bars came down behind";

    openNamed("Level4");
    frames(1);
    EXPECT_EQ(logLines("NavMeshDoorway stands on no walkable floor"), 0);
    const Vec3 ossuary{6, 0, 14}, vault{6, 0, 22}, corridor{0, 0, 27}, inner{0, 0, 36};
    EXPECT_EQ(Navigation::calculatePath(ossuary, vault, -1), NavPathStatus::Partial) << "Level4's vault grate is down";
    obj("Doors/VaultGrate").setActive(false);  // the wheel raises it (QestDoor hides it)
    frames(1);
    EXPECT_EQ(Navigation::calculatePath(ossuary, vault, -1), NavPathStatus::Complete);
    EXPECT_EQ(Navigation::calculatePath(corridor, inner, -1), NavPathStatus::Partial) << "the iron door is locked";
    obj("Doors/IronDoorLocked").setActive(false);  // the key found: the iron door stands free
    obj("Doors/IronDoor").setActive(true);
    sendMessage(&obj("Doors/IronDoor/Leaf/Panel"), "opendoor");
    seconds(2);
    EXPECT_EQ(Navigation::calculatePath(corridor, inner, -1), NavPathStatus::Complete);
    sendMessage(&obj("Story/IronSlam"), "DoorCloseS");  // the slam behind the player
    frames(1);
    EXPECT_EQ(Navigation::calculatePath(corridor, inner, -1), NavPathStatus::Partial);
}

}  // namespace nr::test
