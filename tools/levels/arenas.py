#!/usr/bin/env python3
"""Writes the two AI arenas, data/scenes/TestAI.json and data/scenes/TestAllies.json.

Neither is part of the story: they are where the AI kinds are watched and walked by the scenario
scripts (tests/scenarios/ai_*.nrs). TestAI holds the enemies in each of their modes and, through
its east doorway, a yard of aggressive NPCs; TestAllies holds the player's allies (defenders and a
companion), a room of enemies to lead them into, and a yard of passive NPCs to scare.

Run it after changing a layout: python3 tools/levels/arenas.py
"""
from levelkit import write_scene

FLOOR = [0.3, 0.29, 0.27]
WALL = [0.36, 0.33, 0.3]


def slab(name, pos, scale, color=WALL, walkable=False, layer="Walls"):
    """A greybox block: walls block sight (layer "Walls") and the navigation mesh; floors carry it."""
    o = {"name": name}
    if layer:
        o["layer"] = layer
    o["position"] = list(pos)
    o["scale"] = list(scale)
    o["components"] = [{"type": "MeshRenderer", "mesh": "Cube", "color": list(color)},
                       {"type": "BoxCollider"},
                       {"type": "NavMeshSource", "walkable": walkable}]
    return o


def floor(name, pos, scale, color=FLOOR):
    return slab(name, pos, scale, color, walkable=True, layer=None)


def lamp(name, pos, intensity, rng, color):
    return {"name": name, "position": list(pos),
            "components": [{"type": "Light", "intensity": intensity, "range": rng, "color": list(color)}]}


SUN = {"name": "Sun", "rotation": [50, 30, 0],
       "components": [{"type": "Light", "kind": "Directional", "intensity": 0.5, "color": [0.75, 0.78, 0.9]}]}


def ai(prefab, name, comment, pos, yaw, fields=None):
    """An AI kind from its prefab; `fields` override the kind's behaviour (its type is the prefab's)."""
    o = {"prefab": prefab, "name": name, "_comment": comment, "position": list(pos), "rotation": [0, yaw, 0]}
    if fields:
        o["overrides"] = {".": fields}
    return o


def enemy(name, comment, pos, yaw, prefab="ai_enemy", **fields):
    return ai(prefab, name, comment, pos, yaw, {"AdvancedAiEnemy": fields})


def aggressive(name, comment, pos, yaw, **fields):
    return ai("ai_npc_aggressive", name, comment, pos, yaw, {"AdvancedAiNpcAggressive": fields})


def passive(name, comment, pos, yaw, **fields):
    return ai("ai_npc_passive", name, comment, pos, yaw, {"AdvancedAiNpcPassive": fields})


def head():
    return [
        {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
        {"name": "Environment",
         "components": [{"type": "RenderEnvironment", "ambientColor": [0.16, 0.16, 0.19, 1], "fogDensity": 0.02}]},
        {"name": "NavSettings", "components": [{"type": "NavMeshSettings", "agentRadius": 0.4, "agentHeight": 1.8}]},
    ]


def tail():
    """The player with a gun (a click shoots), its settings, stamina, the death exit and the frame readout."""
    return [
        {"prefab": "player", "position": [0, 0, -16], "rotation": [0, 0, 0],
         "overrides": {".": {"DamageHandler": {"deathExit": "/DeathExit"}}},
         "components": [{"type": "PlayerHealth"}, {"type": "StepsHandlerExample"}, {"type": "FPSInteraction"}],
         "children": [{"name": "Gun", "position": [0, 1.45, 0.4],
                       "components": [{"type": "ExampleShoot", "bulletPrefab": "ai_projectile", "bulletSpeed": 25,
                                       "damageAmount": 20}]}]},
        {"name": "PlayerSetup",
         "components": [{"type": "GlobalSettingsG", "PlayerCamera": "Player/Camera"},
                        {"type": "MouseLookPref", "Player": "Player"}]},
        {"name": "Stamina", "components": [{"type": "StaminaRun", "PlayerCamera": "/Player/Camera", "Zvuk": "breath_exhausted"}]},
        {"name": "DeathExit", "active": False, "components": [{"type": "ExitLevel3"}]},
        {"name": "Overlay", "components": [{"type": "ExampleGUI"}]},
    ]


# ================================================================================================
# TestAI: the enemies, and the villagers' yard of aggressive NPCs

def test_ai():
    arena = {"name": "Arena",
             "_comment": "40 x 40 floor; a partition at z 0 with a doorway at x -1.5..1.5; a solid wall at z 12 for "
                         "x -14..-4; a 1 m platform in the north-east with a jump down; east of the arena through a "
                         "doorway at z -10..-6 the villagers' yard (x 20..40, z -20..0)",
             "children": [
                 floor("Floor", [0, -0.1, 0], [40, 0.2, 40]),
                 slab("PartitionWest", [-10.75, 1.5, 0], [18.5, 3, 0.4]),
                 slab("PartitionEast", [10.75, 1.5, 0], [18.5, 3, 0.4]),
                 slab("Wall", [-9, 1.5, 12], [10, 3, 0.4]),
                 floor("Platform", [15, 0.5, 15], [8, 1, 8], color=[0.34, 0.3, 0.26]),
                 slab("NorthWall", [0, 1.5, 20.2], [40, 3, 0.4]),
                 slab("SouthWall", [0, 1.5, -20.2], [40, 3, 0.4]),
                 slab("EastWallNorth", [20.2, 1.5, 7.2], [0.4, 3, 26.4]),
                 slab("EastWallSouth", [20.2, 1.5, -15.2], [0.4, 3, 10.4]),
                 floor("YardFloor", [30.2, -0.1, -10], [20, 0.2, 20], color=[0.33, 0.3, 0.25]),
                 slab("YardNorth", [30.2, 1.5, 0.2], [20, 3, 0.4]),
                 slab("YardEast", [40.4, 1.5, -10], [0.4, 3, 20.8]),
                 slab("YardSouth", [30.2, 1.5, -20.2], [20, 3, 0.4]),
                 slab("WestWall", [-20.2, 1.5, 0], [0.4, 3, 40]),
             ]}
    jump = {"name": "Jump", "_comment": "the platform's west edge down to the floor",
            "components": [{"type": "OffMeshLink", "startPoint": [11.7, 1, 15], "endPoint": [9.7, 0, 15],
                            "bidirectional": True, "radius": 0.6}]}
    lights = {"name": "Lights", "children": [
        SUN,
        lamp("LampSouth", [0, 2.8, -10], 1.3, 16, [1, 0.86, 0.7]),
        lamp("LampNorth", [0, 2.8, 8], 1.3, 16, [1, 0.86, 0.7]),
        lamp("LampPlatform", [14, 3.5, 14], 1.2, 12, [0.9, 0.8, 1]),
        lamp("LampYard", [30, 2.8, -10], 1.2, 16, [1, 0.82, 0.62]),
    ]}
    waypoints = {"name": "WP_Group1", "_comment": "the patroller's circuit, walked in child order",
                 "children": [{"name": "WP0", "position": [-16, 0, 4]}, {"name": "WP1", "position": [-16, 0, 10]},
                              {"name": "WP2", "position": [-3, 0, 8]}]}
    enemies = [
        enemy("DoorGuard", "in place, facing the doorway: sees the player through it, never through the partition",
              [0, 0, 6], 180, patrolMode=0, generalParameters={"canHear": True}),
        enemy("Wanderer", "wanders; dies as a ragdoll", [8, 0, 8], 0, patrolMode=1,
              navigationRanges={"wanderingRadius": 6},
              generalParameters={"canHear": True, "ragdollifyOnDeath": True, "ragdollPrefab": "ai_ragdoll",
                                 "ragdollPlayDieAnim": True}),
        enemy("Patroller", "walks WP0, WP1, WP2 behind the solid wall; dies by its death clip; leaves a lantern behind",
              [-14, 0, 6], 0, patrolMode=2, generalParameters={"canHear": True, "leaveGoOnDeath": "ai_left_behind"}),
        enemy("Shooter", "melee close, shoots within 9 units, reloads after 5 shots", [12, 0, -12], 270,
              patrolMode=0, attackMode=2,
              rangedAttack={"projectilePrefab": "ai_projectile", "shootDistance": 9, "reloadTimes": 5,
                            "projectileFxPrefab": "ai_muzzle_flash"},
              sounds={"rangedAttackSfx": "switch_click", "reloadSfx": "switch_click"}),
        enemy("Coward", "retreats when its health falls to 60, then stands wounded", [-12, 0, -12], 90, patrolMode=1,
              navigationRanges={"wanderingRadius": 4}, generalParameters={"canRetreat": True, "retreatHealth": 60}),
        enemy("Jumper", "on the platform: jumps down to chase", [15, 1, 15], 270, patrolMode=0,
              generalParameters={"canHear": True}),
    ]
    yard = [
        aggressive("Baker", "stands at the yard's door facing it; hit, it alerts Smith and the Lurker (within 12), "
                            "not the Hermit", [26, 0, -6], 270, patrolMode=0),
        aggressive("Smith", "wanders about the anvil within 3 units", [29, 0, -9], 180, patrolMode=1,
                   navigationMovement={"wanderingRadius": 3}),
        aggressive("Hermit", "in the far corner, 17 units from the Baker: out of every alert", [38, 0, -19], 315,
                   patrolMode=0),
        enemy("Lurker", "an enemy hiding in the yard facing the wall; an aggressive NPC's alert sends it after the "
                        "player", [34, 0, -14], 90, patrolMode=0),
    ]
    write_scene("TestAI",
                "The AI arena, not part of the story: enemies in each patrol mode, a doorway and a wall, a jump down "
                "from a platform, one that retreats, a death by clip and one by ragdoll; through the east doorway a "
                "yard of aggressive NPCs who ignore the player until one is hit, then it and its neighbours and the "
                "enemy among them hunt the player. Click to shoot; hold Left Shift to walk without being heard.",
                head() + [arena, jump, lights, waypoints] + enemies + yard + tail())


# ================================================================================================
# TestAllies: the player's allies, a room of enemies, a yard of passive NPCs

def test_allies():
    arena = {"name": "Arena",
             "_comment": "40 x 40 floor; a partition at z 2 with a doorway at x -2..2: the enemies' room north of it; "
                         "the passive NPCs' yard in the south-west",
             "children": [
                 floor("Floor", [0, -0.1, 0], [40, 0.2, 40]),
                 slab("PartitionWest", [-11, 1.5, 2], [18, 3, 0.4]),
                 slab("PartitionEast", [11, 1.5, 2], [18, 3, 0.4]),
                 slab("YardWall", [-10, 1.5, -6], [0.4, 3, 8]),
                 slab("NorthWall", [0, 1.5, 20.2], [40, 3, 0.4]),
                 slab("SouthWall", [0, 1.5, -20.2], [40, 3, 0.4]),
                 slab("EastWall", [20.2, 1.5, 0], [0.4, 3, 40]),
                 slab("WestWall", [-20.2, 1.5, 0], [0.4, 3, 40]),
             ]}
    lights = {"name": "Lights", "children": [
        SUN,
        lamp("LampHall", [0, 2.8, -8], 1.3, 16, [1, 0.86, 0.7]),
        lamp("LampRoom", [0, 2.8, 9], 1.4, 16, [1, 0.8, 0.65]),
        lamp("LampYard", [-15, 2.8, -12], 1.1, 12, [0.85, 0.9, 1]),
    ]}
    allies = [
        # The overlay (ExampleGUI) shows the health of the allies by these two names.
        ai("ai_defender", "DummyDefenderAI", "the defender: fights in melee; F within 3 units makes it follow", [2, 0, -12], 0),
        ai("ai_defender", "Gunner", "the ranged defender", [4, 0, -13], 0, {"AdvancedAiDefender": {"attackMode": 1}}),
        ai("ai_companion", "DummyCompanionAI", "the companion: stays until F; never fights", [-2, 0, -12], 0),
    ]
    room = [
        enemy("Brute", "stands guard in the room", [-3, 0, 9], 180, patrolMode=0),
        enemy("Grunt", "stands guard in the room", [0, 0, 11], 180, patrolMode=0),
        enemy("Sniper", "shoots from the room", [3, 0, 9], 180, prefab="ai_enemy_ranged", patrolMode=0),
    ]
    # Two aggressive villagers in the hall east of the doorway: peaceful beside the player and the
    # allies (no defender takes them for enemies, no enemy for allies); struck, one alerts the other
    # and the sniper in the room, who come for the player.
    villagers = [
        aggressive("Drifter", "loiters east of the doorway; struck, it alerts the Porter and the Sniper (within 12), "
                              "not the Brute or the Grunt", [8, 0, -1], 270, patrolMode=0),
        aggressive("Porter", "rests by the east wall, 8 units from the Drifter", [14, 0, -6], 300, patrolMode=0),
    ]
    yard = [
        passive("Villager", "flees on sight", [-15, 0, -12], 90, fleeMode=0, patrolMode=0),
        passive("Shy", "flees on sight and when shot", [-16, 0, -6], 90, fleeMode=2, patrolMode=1),
        passive("Stoic", "flees only when shot", [-14, 0, -16], 0, fleeMode=1, patrolMode=0),
    ]
    write_scene("TestAllies",
                "The allies' arena, not part of the story: a defender and a companion beside the player (F: follow, "
                "G: stay, within 3 and 10 units), a room of three enemies through the doorway to the north, two "
                "aggressive villagers east of the doorway who hunt the player once one is struck, and three passive "
                "NPCs in the yard to the south-west that run from the player on sight or when shot. Click to shoot.",
                head() + [arena, lights] + allies + room + villagers + yard + tail())


if __name__ == "__main__":
    test_ai()
    test_allies()
