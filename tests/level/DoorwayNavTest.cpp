// The hunters' way through a level's doors: a tap door shuts its doorway as it starts to close and
// opens it once it stands open; a door shown shut (hidden as it opens) is shut while it is shown;
// gates that rise (VorotaOpen) open theirs as they start up.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "ai/AdvancedAiEnemy.h"
#include "ai/AdvancedAiNpcAggressive.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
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

// [SECTION] the shipped levels

// The hunters' mesh on the shipped levels: walls keep them out, they go through the openings, and
// a door lets them by only while it stands open. A row opens its level (when it is not the row
// before's), does its step, lets `wait` seconds pass and asks for a path. A row with `via` wants
// the path to pass within 1 m of that point: the opening, not some way through the wall.
namespace {

enum class Step { None, Send, Hide, Show, Destroy };
struct WayRow {
    const char* level;
    Step step;
    const char* target;
    const char* op;  // the message for Send
    float wait;
    Vec3 from, to;
    NavPathStatus expect;
    std::optional<Vec3> via;
    const char* why;
};

const WayRow kLevelWays[] = {
    // "Level3": the tunnel's bars, raised by the lever, and the bars that crash down behind
    {"Level3", Step::None, nullptr, nullptr, 0, {0, 0, 23}, {0, 0, 33}, NavPathStatus::Partial, {}, "the gate is down"},
    {"Level3", Step::Send, "Story/Lever", "TouchPl", 3, {0, 0, 23}, {0, 0, 33}, NavPathStatus::Complete, {}, "the lever raised it"},
    {"Level3", Step::Send, "Story/PassageExit", "Door1", 0, {0, 0, 23}, {0, 0, 33}, NavPathStatus::Partial, {}, "the bars came down behind"},
    // "Level4": the vault's grate goes with the wheel; the iron door opens with its key and slams
    {"Level4", Step::None, nullptr, nullptr, 0, {6, 0, 14}, {6, 0, 22}, NavPathStatus::Partial, {}, "the vault grate is down"},
    {"Level4", Step::Hide, "Doors/VaultGrate", nullptr, 0, {6, 0, 14}, {6, 0, 22}, NavPathStatus::Complete, {}, "the wheel raised it (QestDoor hides it)"},
    {"Level4", Step::None, nullptr, nullptr, 0, {0, 0, 27}, {0, 0, 36}, NavPathStatus::Partial, {}, "the iron door is locked"},
    {"Level4", Step::Show, "Doors/IronDoor", nullptr, 0, {0, 0, 27}, {0, 0, 36}, NavPathStatus::Partial, {}, "the key found: the door, still shut"},
    {"Level4", Step::Hide, "Doors/IronDoorLocked", nullptr, 0, {0, 0, 27}, {0, 0, 36}, NavPathStatus::Partial, {}, "its leaf stands shut"},
    {"Level4", Step::Send, "Doors/IronDoor/Leaf/Panel", "opendoor", 2, {0, 0, 27}, {0, 0, 36}, NavPathStatus::Complete, {}, "opened"},
    {"Level4", Step::Send, "Story/IronSlam", "DoorCloseS", 0, {0, 0, 27}, {0, 0, 36}, NavPathStatus::Partial, {}, "the slam behind the player"},
    // "Level5": the sexton walks the nave; the tower's doorway stands open, the side chapel's grating
    // goes with the saint, the sacristy opens with its key and slams behind Max
    {"Level5", Step::None, nullptr, nullptr, 0, {0, 0, 16}, {-8, 0, 8.5f}, NavPathStatus::Complete, Vec3{-5, 0, 7}, "into the tower by its doorway"},
    {"Level5", Step::None, nullptr, nullptr, 0, {0, 0, 9}, {-8, 0, 14}, NavPathStatus::Partial, {}, "the side chapel's grating is shut"},
    {"Level5", Step::None, nullptr, nullptr, 0, {0, 0, 9}, {8, 0, 12}, NavPathStatus::Partial, {}, "the sacristy is locked"},
    {"Level5", Step::Send, "Story/Saint", "Picap", 0.5f, {0, 0, 9}, {-8, 0, 14}, NavPathStatus::Complete, Vec3{-5, 0, 15}, "the saint turned: the grating is gone"},
    {"Level5", Step::None, nullptr, nullptr, 0, {0, 0, 9}, {-8, 0, 22}, NavPathStatus::Complete, Vec3{-8, 0, 18}, "and on into the ossuary by its door"},
    {"Level5", Step::Send, "Story/Key", "Picap", 0, {0, 0, 9}, {8, 0, 12}, NavPathStatus::Partial, {}, "the key: the sacristy's door, still shut"},
    {"Level5", Step::Send, "Doors/SacristyDoor/Leaf/Panel", "opendoor", 2, {0, 0, 9}, {8, 0, 12}, NavPathStatus::Complete, Vec3{5, 0, 13}, "opened"},
    {"Level5", Step::Send, "Story/AliceCamera", "Picap", 0, {0, 0, 9}, {8, 0, 12}, NavPathStatus::Partial, {}, "the camera taken: the door slams"},
    // "Level6": the hound, the gravedigger and the dead thing from the grave in the churchyard: the
    // hut, the Orlovs' vault and the gate open with their keys; the west fence's gap stands open
    {"Level6", Step::None, nullptr, nullptr, 0, {0, 0, 20}, {11, 0, 19}, NavPathStatus::Partial, {}, "the hut is locked"},
    {"Level6", Step::None, nullptr, nullptr, 0, {0, 0, 20}, {-11, 0, 26}, NavPathStatus::Partial, {}, "the vault is locked"},
    {"Level6", Step::None, nullptr, nullptr, 0, {0, 0, 20}, {0, 0, 44}, NavPathStatus::Partial, {}, "the gate is chained"},
    {"Level6", Step::None, nullptr, nullptr, 0, {0, 0, 20}, {-18, 0, 9}, NavPathStatus::Complete, Vec3{-15, 0, 9}, "out by the broken fence's gap"},
    {"Level6", Step::Send, "Story/Watchman", "Picap", 0, {2, 0, 12}, {12.5f, 0, 21}, NavPathStatus::Partial, {}, "the watchman's keys: the hut's door still shut"},
    {"Level6", Step::Send, "Doors/Unlocked/HutDoor/Leaf/Panel", "opendoor", 2, {2, 0, 12}, {12.5f, 0, 21}, NavPathStatus::Complete, Vec3{8, 0, 19}, "into the hut by its door"},
    {"Level6", Step::Send, "Doors/Unlocked/VaultDoor/Leaf/Panel", "opendoor", 2, {-3, 0, 16}, {-12, 0, 27.5f}, NavPathStatus::Complete, Vec3{-9, 0, 26}, "into the vault by its door"},
    {"Level6", Step::Send, "Story/Key", "Picap", 0, {-8, 0, 30}, {6, 0, 44}, NavPathStatus::Partial, {}, "the gate's key: the gate still shut"},
    {"Level6", Step::Send, "Doors/Gate/Leaf/Panel", "opendoor", 2, {-8, 0, 30}, {6, 0, 44}, NavPathStatus::Complete, Vec3{0, 0, 34}, "out onto the road by the gate"},
    // "Level7": Orlov and the apprentice in the tailor's shop: the workroom's door, her door that she
    // slams, the storeroom's open doorway, the grille its lever raises
    {"Level7", Step::None, nullptr, nullptr, 0, {4, 0, 6}, {-7, 0, 20}, NavPathStatus::Partial, {}, "the workroom's door is shut"},
    {"Level7", Step::Send, "Doors/WorkroomDoor/Leaf/Panel", "opendoor", 2, {4, 0, 6}, {-7, 0, 20}, NavPathStatus::Complete, Vec3{-4, 0, 14}, "into the workroom by its door"},
    {"Level7", Step::None, nullptr, nullptr, 0, {-6, 0, 17}, {-12, 0, 16}, NavPathStatus::Partial, {}, "her door is shut"},
    {"Level7", Step::Send, "Doors/ElisDoor", "opendoor", 2, {-6, 0, 17}, {-12, 0, 16}, NavPathStatus::Complete, Vec3{-8, 0, 20}, "into the office once it stands open"},
    {"Level7", Step::Send, "Doors/ElisDoor", "Elis", 0, {-6, 0, 17}, {-12, 0, 16}, NavPathStatus::Partial, {}, "she slams it"},
    {"Level7", Step::None, nullptr, nullptr, 0, {-6, 0, 17}, {-4, 0, 28}, NavPathStatus::Complete, Vec3{-6, 0, 24}, "into the storeroom by its doorway"},
    {"Level7", Step::None, nullptr, nullptr, 0, {-2, 0, 8}, {6, 0, 20}, NavPathStatus::Partial, {}, "the grille is down"},
    {"Level7", Step::Show, "Story/Lever", nullptr, 0, {-2, 0, 8}, {6, 0, 20}, NavPathStatus::Partial, {}, "the handle on the lever"},
    {"Level7", Step::Send, "Story/Lever", "TouchPl", 0.5f, {-2, 0, 8}, {6, 0, 20}, NavPathStatus::Complete, Vec3{4, 0, 14}, "the lever raised the grille"},
    // "Level8": the librarian in the reading room: the children's room's door, the rare books room
    // opened by its key, the bookcase across the archive's doorway
    {"Level8", Step::None, nullptr, nullptr, 0, {0, 0, 9}, {13, 0, 6}, NavPathStatus::Partial, {}, "the children's room's door is shut"},
    {"Level8", Step::Send, "Doors/KidsDoor/Leaf/Panel", "opendoor", 2, {0, 0, 9}, {13, 0, 6}, NavPathStatus::Complete, Vec3{9, 0, 2}, "into the children's room by its door"},
    {"Level8", Step::None, nullptr, nullptr, 0, {0, 0, 9}, {13, 0, 13}, NavPathStatus::Partial, {}, "the rare books room is locked"},
    {"Level8", Step::Show, "Doors/RareDoor", nullptr, 0, {0, 0, 9}, {13, 0, 13}, NavPathStatus::Partial, {}, "the key found: the door, still shut"},
    {"Level8", Step::Hide, "Doors/RareLocked", nullptr, 0, {0, 0, 9}, {13, 0, 13}, NavPathStatus::Partial, {}, "its leaf stands shut"},
    {"Level8", Step::Send, "Doors/RareDoor/Leaf/Panel", "opendoor", 2, {0, 0, 9}, {13, 0, 13}, NavPathStatus::Complete, Vec3{9, 0, 16}, "into the rare books room by its door"},
    {"Level8", Step::None, nullptr, nullptr, 0, {-6, 0, 12}, {2, 0, 24}, NavPathStatus::Partial, {}, "a bookcase across the archive's doorway"},
    {"Level8", Step::Hide, "Doors/DoorBloc", nullptr, 0, {-6, 0, 12}, {2, 0, 24}, NavPathStatus::Complete, Vec3{0, 0, 18}, "the book's pickup took it away (BookSCRL8)"},
    // "Level9": the hound and the boy by the pond: the bathhouse's door that slams and opens by itself,
    // the wet sheet across the steam room's doorway, the boathouse's doors, the sluice hut's key
    {"Level9", Step::None, nullptr, nullptr, 0, {-5, 0, 0}, {-15, 0, 9.5f}, NavPathStatus::Complete, Vec3{-13, 0, 6}, "into the bathhouse: its door stands open"},
    {"Level9", Step::Send, "Doors/BathDoor", "Close", 0, {-5, 0, 0}, {-15, 0, 9.5f}, NavPathStatus::Partial, {}, "it slams on Max"},
    {"Level9", Step::Send, "Doors/BathDoor", "Open", 0, {-5, 0, 0}, {-15, 0, 9.5f}, NavPathStatus::Complete, Vec3{-13, 0, 6}, "it opens by itself for the hound"},
    {"Level9", Step::None, nullptr, nullptr, 0, {-14, 0, 9.5f}, {-20, 0, 9}, NavPathStatus::Partial, {}, "the wet sheet hangs across the steam room's doorway"},
    {"Level9", Step::Send, "Story/Sheet", "SS", 5, {-14, 0, 9.5f}, {-20, 0, 9}, NavPathStatus::Complete, Vec3{-17, 0, 6}, "it burnt away"},
    {"Level9", Step::None, nullptr, nullptr, 0, {0, 0, 4}, {11, 0, 12}, NavPathStatus::Partial, {}, "the boathouse's door is shut"},
    {"Level9", Step::Send, "Doors/BoatDoor/Leaf/Panel", "opendoor", 2, {0, 0, 4}, {11, 0, 12}, NavPathStatus::Complete, Vec3{11, 0, 8}, "into the boat room by its door"},
    {"Level9", Step::None, nullptr, nullptr, 0, {9, 0, 9}, {16, 0, 9}, NavPathStatus::Partial, {}, "the workshop's door is shut"},
    {"Level9", Step::Send, "Doors/WorkshopDoor/Leaf/Panel", "opendoor", 2, {9, 0, 9}, {16, 0, 9}, NavPathStatus::Complete, Vec3{14, 0, 12}, "into the workshop by its door"},
    {"Level9", Step::None, nullptr, nullptr, 0, {0, 0, 4}, {10.5f, 0, 33}, NavPathStatus::Partial, {}, "the sluice hut is locked"},
    {"Level9", Step::Show, "Doors/SluiceDoor", nullptr, 0, {0, 0, 4}, {10.5f, 0, 33}, NavPathStatus::Partial, {}, "the key found: the door, still shut"},
    {"Level9", Step::Hide, "Doors/SluiceLocked", nullptr, 0, {0, 0, 4}, {10.5f, 0, 33}, NavPathStatus::Partial, {}, "its leaf stands shut"},
    {"Level9", Step::Send, "Doors/SluiceDoor/Leaf/Panel", "opendoor", 2, {0, 0, 4}, {10.5f, 0, 33}, NavPathStatus::Complete, Vec3{11, 0, 30}, "into the sluice hut by its door"},
    // "Level10": the groom and Pavel in the mill: each room's door, the store's opened by its key
    {"Level10", Step::None, nullptr, nullptr, 0, {6, 0, 4}, {0, 0, 16}, NavPathStatus::Partial, {}, "the mill's door is shut"},
    {"Level10", Step::Send, "Doors/MillDoor/Leaf/Panel", "opendoor", 2, {6, 0, 4}, {0, 0, 16}, NavPathStatus::Complete, Vec3{-4, 0, 10}, "into the mill by its door"},
    {"Level10", Step::None, nullptr, nullptr, 0, {0, 0, 20}, {4, 0, 20}, NavPathStatus::Partial, {}, "the wheel room's door is shut"},
    {"Level10", Step::Send, "Doors/WheelDoor/Leaf/Panel", "opendoor", 2, {0, 0, 20}, {4, 0, 20}, NavPathStatus::Complete, Vec3{2, 0, 16}, "into the wheel room by its door"},
    {"Level10", Step::None, nullptr, nullptr, 0, {0, 0, 17}, {-3, 0, 26}, NavPathStatus::Partial, {}, "the miller's door is shut"},
    {"Level10", Step::Send, "Doors/MillerDoor/Leaf/Panel", "opendoor", 2, {0, 0, 17}, {-3, 0, 26}, NavPathStatus::Complete, Vec3{-6, 0, 21}, "into the miller's room by its door"},
    {"Level10", Step::None, nullptr, nullptr, 0, {-2, 0, 24}, {-2, 0, 34}, NavPathStatus::Partial, {}, "the drying room's door is shut"},
    {"Level10", Step::Send, "Doors/DryingDoor/Leaf/Panel", "opendoor", 2, {-2, 0, 24}, {-2, 0, 34}, NavPathStatus::Complete, Vec3{-5, 0, 30}, "into the drying room by its door"},
    {"Level10", Step::None, nullptr, nullptr, 0, {0, 0, 18}, {6, 0, 27}, NavPathStatus::Partial, {}, "the store is locked"},
    {"Level10", Step::Show, "Doors/StoreDoor", nullptr, 0, {0, 0, 18}, {6, 0, 27}, NavPathStatus::Partial, {}, "the key off the wheel: the door, still shut"},
    {"Level10", Step::Hide, "Doors/StoreLocked", nullptr, 0, {0, 0, 18}, {6, 0, 27}, NavPathStatus::Partial, {}, "its leaf stands shut"},
    {"Level10", Step::Send, "Doors/StoreDoor/Leaf/Panel", "opendoor", 2, {0, 0, 18}, {6, 0, 27}, NavPathStatus::Complete, Vec3{4.5f, 0, 21}, "into the store by its door"},
    {"Level10", Step::None, nullptr, nullptr, 0, {5, 0, 0}, {18, 0, 0}, NavPathStatus::Complete, Vec3{12.5f, 0, -4}, "over the race by the footbridge"},
    // "Level11": the servant, the governess and the boy in the house behind the mirror: the nursery's
    // and Grandfather's doors, the study's mirror, the round room's door and the glass before Alice
    {"Level11", Step::None, nullptr, nullptr, 0, {0, 0, 8}, {-6, 0, 14}, NavPathStatus::Partial, {}, "the nursery's door is shut"},
    {"Level11", Step::Send, "Doors/NurseryDoor/Leaf/Panel", "opendoor", 2, {0, 0, 8}, {-6, 0, 14}, NavPathStatus::Complete, Vec3{-2, 0, 13}, "into the nursery by its door"},
    {"Level11", Step::None, nullptr, nullptr, 0, {0, 0, 26}, {6, 0, 19}, NavPathStatus::Partial, {}, "Grandfather's door is shut"},
    {"Level11", Step::Send, "Doors/GrandDoor/Leaf/Panel", "opendoor", 2, {0, 0, 26}, {6, 0, 19}, NavPathStatus::Complete, Vec3{2, 0, 21}, "into his room by its door"},
    {"Level11", Step::None, nullptr, nullptr, 0, {0, 0, 18}, {-6, 0, 25}, NavPathStatus::Partial, {}, "a mirror stands where the study's door should be"},
    {"Level11", Step::Destroy, "Story/StudyMirror", nullptr, 0.1f, {0, 0, 18}, {-6, 0, 25}, NavPathStatus::Complete, Vec3{-2, 0, 23}, "it burnt away (DVTest destroys it)"},
    {"Level11", Step::None, nullptr, nullptr, 0, {0, 0, 20}, {0, 0, 33}, NavPathStatus::Partial, {}, "the round room is locked"},
    {"Level11", Step::Show, "Doors/ChamberDoor", nullptr, 0, {0, 0, 20}, {0, 0, 33}, NavPathStatus::Partial, {}, "the key found: the door, still shut"},
    {"Level11", Step::Hide, "Doors/ChamberLocked", nullptr, 0, {0, 0, 20}, {0, 0, 33}, NavPathStatus::Partial, {}, "its leaf stands shut"},
    {"Level11", Step::Send, "Doors/ChamberDoor/Leaf/Panel", "opendoor", 2, {-1, 0, 20}, {4, 0, 33}, NavPathStatus::Complete, Vec3{0, 0, 29}, "into the round room by its door"},
    {"Level11", Step::None, nullptr, nullptr, 0, {0, 0, 33}, {0, 0, 39}, NavPathStatus::Partial, {}, "the glass stands before Alice"},
    {"Level11", Step::Hide, "Story/GlassWall", nullptr, 0, {-4, 0, 33}, {0, 0, 39}, NavPathStatus::Complete, {}, "the clock's striking took it away"},
};

}  // namespace

class LevelWays : public DoorwayNav, public ::testing::WithParamInterface<const char*> {};

// Whether the path runs within `r` of `p` (on the floor's plane).
static bool passesBy(const NavMeshPath& path, Vec3 p, float r) {
    for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
        Vec3 a = path.corners[i], b = path.corners[i + 1];
        Vec3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
        float len2 = ab.x * ab.x + ab.z * ab.z;
        float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.0f, 1.0f) : 0.0f;
        float dx = ap.x - ab.x * t, dz = ap.z - ab.z * t;
        if (dx * dx + dz * dz <= r * r) return true;
    }
    return false;
}

TEST_P(LevelWays, WallsKeepTheHuntersToTheOpenings) {
    const std::string level = GetParam();
    int n = 0;
    for (const WayRow& row : kLevelWays) {
        if (level != row.level) continue;
        SCOPED_TRACE(testing::Message() << row.level << " row " << n++ << ": " << row.why);
        if (n == 1) {
            openNamed(row.level);
            frames(1);
            ASSERT_TRUE(Navigation::stats().hasMesh);
            EXPECT_EQ(logLines("NavMeshDoorway stands on no walkable floor"), 0);
            // Its hunters see through a shut door no more than they walk through it.
            const uint32_t doors = 1u << Physics::nameToLayer("Interactable");
            engine->scene()->forEachObject([&](Object& o) {
                for (auto* e : o.getAll<AdvancedAiEnemy>())
                    EXPECT_NE(e->layers.viewObstructionLayer.bits & doors, 0u) << o.path() << " sees through doors";
                for (auto* e : o.getAll<AdvancedAiNpcAggressive>())
                    EXPECT_NE(e->layers.viewObstructionLayer.bits & doors, 0u) << o.path() << " sees through doors";
            });
        }
        switch (row.step) {
        case Step::None: break;
        case Step::Send: sendMessage(&obj(row.target), row.op); break;
        case Step::Hide: obj(row.target).setActive(false); break;
        case Step::Show: obj(row.target).setActive(true); break;
        case Step::Destroy: engine->scene()->destroy(&obj(row.target)); break;
        }
        frames(1);
        if (row.wait > 0) seconds(row.wait);
        NavMeshPath path;
        EXPECT_EQ(Navigation::calculatePath(row.from, row.to, -1, &path), row.expect);
        if (row.via && row.expect == NavPathStatus::Complete)
            EXPECT_TRUE(passesBy(path, *row.via, 1.0f)) << "the path does not go through the opening";
    }
    EXPECT_GT(n, 0) << "no rows for " << level;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelWays, ::testing::Values("Level3", "Level4", "Level5", "Level6", "Level7", "Level8",
                                                           "Level9", "Level10", "Level11"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace nr::test
