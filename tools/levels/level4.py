#!/usr/bin/env python3
"""Writes data/scenes/Level4.json: the crypt under the chapel (story and map: docs/story.md, "Level4").

Run it after changing the layout: python3 tools/levels/level4.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 3.2
W = Walls("C", wall_tex="intro_plaster", wall_color=(0.44, 0.43, 0.41, 1))
METAL = (0.22, 0.23, 0.25, 1)


def room(name, x0, x1, z0, z1):
    W.floor(name, x0, x1, z0, z1, tex="intro_tiles", color=(0.36, 0.35, 0.34, 1), height=H)


room("Entry", -3, 3, 0, 6)
room("Corridor", -2, 2, 6, 30)
room("SideChapel", -10, -2, 14, 22)
room("Ossuary", 2, 10, 10, 18)
room("Inner", -6, 6, 30, 44)
room("Vault", 2, 10, 18, 26)
W.wall_z(0, -3, 3, height=H)
W.wall_x(-3, 0, 6, height=H)
W.wall_x(3, 0, 6, height=H)
W.wall_z(6, -3, -2, height=H)
W.wall_z(6, 2, 3, height=H)
W.wall_x(-2, 6, 30, gaps=[(17.4, 18.6)], height=H)
W.wall_x(2, 6, 30, gaps=[(13.4, 14.6)], height=H)
W.wall_z(14, -10, -2, height=H)
W.wall_z(22, -10, -2, height=H)
W.wall_x(-10, 14, 22, height=H)
W.wall_z(10, 2, 10, height=H)
W.wall_z(18, 2, 10, gaps=[(6.4, 7.6)], height=H)
W.wall_x(10, 10, 18, height=H)
W.wall_z(26, 2, 10, height=H)
W.wall_x(10, 18, 26, height=H)
W.wall_z(30, -6, 6, gaps=[(-0.55, 0.55)], height=H)
W.wall_z(44, -6, 6, height=H)
W.wall_x(-6, 30, 44, height=H)
W.wall_x(6, 30, 44, height=H)

# ---------------------------------------------------------------------------------------------
furniture = [
    {"name": "Stairs", "position": [0, 0, 0.9], "_comment": "The stairs Max came down; the way up is gone in rubble.",
     "children": [box("Step%d" % i, (0, 0.15 + 0.3 * i, 0.8 - 0.3 * i), (5.6, 0.3, 0.3), (0.4, 0.39, 0.37, 1), "intro_plaster", (2, 0.3))
                  for i in range(6)] + [box("Rubble", (0, 1.6, -0.6), (5.6, 1.6, 1.0), (0.3, 0.29, 0.27, 1))]},
] + [box("Niche%d" % i, (x, 0.3, z), (0.8, 0.6, 2.0), (0.33, 0.3, 0.27, 1), "intro_plaster", (1, 1))
     for i, (x, z) in enumerate([(-1.55, 8.5), (1.55, 9.5), (-1.55, 11.5), (1.55, 17.5), (-1.55, 22.5), (1.55, 21), (-1.55, 26), (1.55, 26.5)])] + [
    prop("Coffin%d" % i, "coffin", (x, 0.6, z), scale=0.85)
     for i, (x, z) in enumerate([(-1.55, 8.5), (1.55, 9.5), (-1.55, 11.5), (1.55, 17.5), (-1.55, 22.5), (1.55, 21), (-1.55, 26), (1.55, 26.5)])] + [
    box("Altar", (-9.2, 0.5, 18), (1.0, 1.0, 2.4), (0.42, 0.4, 0.38, 1), "intro_plaster", (1, 2)),
    box("Icon", (-9.88, 1.8, 18), (0.04, 1.0, 0.8), (0.6, 0.5, 0.25, 1), collider=False, emission=(0.15, 0.1, 0.03, 1)),
    box("Bench", (-5.5, 0.25, 18), (0.5, 0.5, 3.0), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 2)),
    box("BoneShelf1", (9.6, 1.2, 14), (0.6, 2.4, 6.0), (0.35, 0.33, 0.3, 1)),
    box("BoneShelf2", (6, 1.2, 10.4), (6.0, 2.4, 0.6), (0.35, 0.33, 0.3, 1)),
] + [box("Skull%d" % i, (9.25, 0.6 + 0.6 * (i % 3), 12 + 0.8 * (i // 3)), (0.22, 0.24, 0.26), (0.85, 0.82, 0.72, 1),
         collider=False, mesh_name="Sphere") for i in range(12)] + [
    box("Sarcophagus", (-4, 0.5, 40), (1.2, 1.0, 2.4), (0.38, 0.37, 0.36, 1), "intro_plaster", (1, 2)),
    box("Sarcophagus2", (4, 0.5, 40), (1.2, 1.0, 2.4), (0.38, 0.37, 0.36, 1), "intro_plaster", (1, 2)),
    box("VaultCoffin", (7, 0.45, 23.5), (1.0, 0.9, 2.2), (0.3, 0.29, 0.28, 1), "intro_plaster", (1, 2),
        comment="a stone coffin in the sealed vault, its lid pushed aside"),
    box("VaultLid", (5.9, 0.3, 23.9), (1.0, 0.12, 2.2), (0.34, 0.33, 0.31, 1), rotation=(0, 25, 12)),
    box("VaultShelf", (9.6, 1.2, 22), (0.6, 2.4, 6.0), (0.35, 0.33, 0.3, 1)),
] + [box("VaultSkull%d" % i, (9.25, 0.6 + 0.6 * (i % 3), 20 + 0.8 * (i // 3)), (0.22, 0.24, 0.26), (0.85, 0.82, 0.72, 1),
         collider=False, mesh_name="Sphere") for i in range(9)] + [
    box("Mirror", (0, 1.5, 43.88), (1.6, 2.2, 0.04), (0.5, 0.55, 0.6, 1), collider=False, emission=(0.05, 0.06, 0.08, 1),
        comment="A tall cracked mirror at the far wall: where she waits."),
]

lights = [
    light("EntryLamp", (0, 2.8, 3), 1.8, color=(1.0, 0.7, 0.45, 1), rng=7),
    light("CorridorCandles1", (0, 1.6, 10), 1.6, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("CorridorCandles2", (0, 1.6, 20), 1.6, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("CorridorCandles3", (0, 1.6, 27.5), 1.5, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("SideChapelLamp", (-8.5, 1.6, 18), 1.6, color=(1.0, 0.65, 0.35, 1), rng=7, bulb=False),
    light("OssuaryGlow", (6, 2.4, 14), 0.8, color=(0.6, 0.8, 0.7, 1), rng=7, bulb=False),
    light("InnerCold", (0, 2.8, 38), 1.2, color=(0.6, 0.7, 1.0, 1), rng=10, bulb=False),
    light("VaultCandles", (6, 1.4, 21), 1.4, color=(1.0, 0.55, 0.25, 1), rng=7, bulb=False, active=False,
          comment="candles in the sealed vault, alight as its grate rises (QestDoor's Sparks09): somebody keeps them"),
]

doors = [
    locked_door("IronDoorLocked", (-0.53, 0, 30), 0, "HUD/Messages/IronLocked", color=METAL,
                comment="The iron door to the inner crypt while its key lies on the side chapel's altar."),
    door("IronDoor", (-0.53, 0, 30), 0, color=METAL, active=False, comment="The iron door once the key is found."),
    {"name": "IronDoorShut", "active": False, "position": [0, 1.05, 30], "scale": [1.06, 2.08, 0.08], "layer": "Walls",
     "_comment": "The iron door slammed behind the player (DoorOpenClose's DoorCloseD): no way back.",
     "components": [mesh("Cube", METAL, "intro_wood", (1, 2)), {"type": "BoxCollider"},
                    {"type": "NavMeshDoorway"}]},  # shut for the hunters from the slam on
    {"name": "VaultGrate", "position": [7, 0, 18], "rotation": [0, 90, 0], "layer": "Walls",
     "_comment": "The ossuary's grate to the sealed vault; the side chapel's wheel raises it (QestDoor's DoorClose). A tap says so.",
     "components": [{"type": "BoxCollider", "size": [0.2, 2.4, 1.3], "center": [0, 1.2, 0]},
                    {"type": "NavMeshDoorway"},  # the hunters' way into the vault, open once the grate is raised (hidden)
                    {"type": "ShowHide", "target": "HUD/Messages/GrateLocked"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}]}],
     "children": [box("Bar%d" % i, (0, 1.2, z), (0.06, 2.4, 0.06), METAL, collider=False, layer=None)
                  for i, z in enumerate([-0.5, -0.25, 0, 0.25, 0.5])] +
                 [box("Rail", (0, 2.1, 0), (0.08, 0.08, 1.2), METAL, collider=False, layer=None)]},
    box("VaultChain", (7.75, 1.1, 17.85), (0.5, 0.4, 0.1), (0.35, 0.3, 0.25, 1), collider=False,
        comment="the chain that holds the grate down (QestDoor's DoorClose2)"),
]

# ---------------------------------------------------------------------------------------------
def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (0.6, 2.5, 0.4), (0, 1.2, 8)), (6, (0, 2.1, 9), (0, 1.3, 20)), (12, (0, 1.8, 22), (0, 1.5, 30)),
         (18, (0, 1.7, 29), (0, 1.6, 42))]
write_clip("level4_WheelTurn", 2.4, [{"property": "rotation", "keys": [
    {"t": 0, "v": [0, 0, 0]}, {"t": 1.2, "v": [0, 0, 180]}, {"t": 2.4, "v": [0, 0, 359]}]}])
write_clip("level4_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"name": "Film",
        "_comment": "The intro film (StarLevel): 18 s on the film camera, Max at the foot of the stairs; then Max and the "
                    "camera go and the player and its interface appear.",
        "components": [{"type": "StarLevel", "CamIntro": "Film/CamIntro", "Player": "Player", "NGUI": "HUD", "Max": "Film/Max"}],
        "children": [{"name": "CamIntro", "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                                         {"type": "Animation", "clip": "level4_IntroFlight"},
                                                         {"type": "NoiseAndScratches", "grainIntensityMin": 0.04, "grainIntensityMax": 0.1}]},
                     figure("Max", (0, 0, 1.6), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1),
                            comment="Max at the foot of the stairs, in the film."),
                     pair("Caption", "Film/Caption", "October 15th, 2:15 am. Under the chapel.",
                          "15 октября, 2:15. Под часовней.", font=30, offset=(0, -230), bold=True,
                          extra=[{"type": "Sparks05", "Vrema": 9, "OBJFalse": "Film/Caption", "Vrema1": 0, "OBJTrue": "Film/Caption"}])]}
film["children"][2]["layer"] = "UI"

NOTE5 = ("Note 5 (Grandfather, 1994): \"I let her take me instead of the boy. Now she wants Alice.\"",
         "Записка 5 (дед, 1994): «Я дал ей взять меня вместо мальчика. Теперь ей нужна Алиса».")

story = [
    collectable("Note5", 5, (-9.2, 1.01, 17.3), "Story/Note5", "HUD/Messages/Note5Read",
                comment="Note 5, Grandfather's last page, on the side chapel's altar."),
    {"name": "Key", "position": [7, 0.95, 23.5], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06], "layer": "Interactable",
     "_comment": "The iron key in the sealed vault's coffin: a tap swaps the locked iron door for the real one, says so, and sets off the scare.",
     "components": [mesh("Cylinder", (0.35, 0.35, 0.38, 1), emission=(0.08, 0.08, 0.1, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/IronDoorLocked", "DoorOpen": "Doors/IronDoor",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False, "_comment": "A woman's sigh far off; the side chapel's lamp dies; a shadow walks the corridor.",
     "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.6},
                    {"type": "Sparks05", "Vrema": 0.4, "OBJFalse": "Lights/SideChapelLamp", "Vrema1": 0.4, "OBJTrue": "AI"}]},
    {"name": "Wheel", "position": [-6, 1.3, 14.15],
     "_comment": "QestDoor: the winch wheel on the side chapel's wall that raises the ossuary's grate. Without its handle a "
                 "tap only says so; with it (Socket), the wheel turns, the grate and its chain go and the vault's candles burn.",
     "components": [{"type": "Animation", "playAutomatically": False},
                    {"type": "QestDoor", "RubOBJ": "Story/Wheel", "Rub": "Story/Wheel/Socket", "DoorClose": "Doors/VaultGrate",
                     "DoorClose2": "Doors/VaultChain", "DoorOpen": "Story/Wheel/Socket", "RubOpen": "level4_WheelTurn",
                     "RubOpenSound": "door_creak", "DoorCloseSound": "door_slam", "DoorOpenSound": "door_creak",
                     "Player": "Player", "LevelWin": "LevelEnd", "Zadaniya": "HUD/Task", "ZapiskaRU": "HUD/Task",
                     "ZapiskaENG": "HUD/Task", "Sparks09": "Lights/VaultCandles", "Sparks01": "Story/Wheel/Stuck"}],
     "children": [box("Rim", (0, 0, 0.02), (0.9, 0.04, 0.9), (0.45, 0.33, 0.24, 1), collider=False, layer=None,
                      mesh_name="Cylinder", rotation=(90, 0, 0)),
                  box("Hub", (0, 0, 0.06), (0.16, 0.1, 0.16), (0.3, 0.25, 0.2, 1), collider=False, layer=None,
                      mesh_name="Cylinder", rotation=(90, 0, 0)),
                  box("Spoke1", (0, 0, 0.08), (0.85, 0.06, 0.06), (0.55, 0.42, 0.3, 1), collider=False, layer=None),
                  box("Spoke2", (0, 0, 0.08), (0.06, 0.85, 0.06), (0.55, 0.42, 0.3, 1), collider=False, layer=None),
                  {"name": "Stuck", "layer": "Interactable",
                   "components": [{"type": "BoxCollider", "size": [1.2, 1.2, 0.6]},
                                  {"type": "ShowHide", "target": "HUD/Messages/NoHandle"},
                                  {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
                  {"name": "Socket", "active": False, "layer": "Interactable",
                   "components": [{"type": "BoxCollider", "size": [1.2, 1.2, 0.6]},
                                  {"type": "ShowHide", "target": "HUD/Messages/GrateUp"},
                                  {"type": "TapBinding", "onTapped": [{"target": "Story/Wheel", "op": "Pic"}, {"op": "Show"}]}],
                   "children": [box("Handle", (0.38, 0, 0.2), (0.06, 0.06, 0.25), (0.55, 0.42, 0.3, 1), collider=False, layer=None)]}]},
    {"name": "Handle", "position": [9.3, 1.25, 16.2], "rotation": [0, 30, 90], "scale": [0.06, 0.25, 0.06], "layer": "Interactable",
     "_comment": "The wheel's iron handle, among the skulls of the ossuary's shelf: a tap takes it, fits the wheel and says so.",
     "components": [mesh("Cylinder", (0.35, 0.3, 0.25, 1), emission=(0.05, 0.04, 0.03, 1)), {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Handle/Fit", "op": "Show"},
                                                        {"target": "Story/Handle/Unstick", "op": "Hide"},
                                                        {"target": "Story/Handle/Say", "op": "Show"},
                                                        {"target": "Story/Handle/Taken", "op": "Hide"}]}],
     "children": [{"name": "Fit", "components": [{"type": "ShowHide", "target": "Story/Wheel/Socket"}]},
                  {"name": "Unstick", "components": [{"type": "ShowHide", "target": "Story/Wheel/Stuck"}]},
                  {"name": "Say", "components": [{"type": "ShowHide", "target": "HUD/Messages/HandleFound"}]},
                  {"name": "Taken", "components": [{"type": "ShowHide", "target": "Story/Handle"}]}]},
    {"name": "CaseBox", "position": [-5.5, 0.58, 19.2], "scale": [0.5, 0.16, 0.34], "layer": "Interactable",
     "_comment": "Grandfather's tin box on the side chapel's bench: a tap opens his case file on screen, on the notes.",
     "components": [mesh("Cube", (0.45, 0.4, 0.3, 1), emission=(0.06, 0.05, 0.03, 1)), {"type": "BoxCollider", "size": [4, 6, 5]},
                    {"type": "ShowHide", "target": "HUD/Case/Panel"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"target": "HUD/Case", "op": "Z3"}]}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [-5.5, 0.61, 17],
     "_comment": "A battery on the side chapel's bench.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "level_flung_prop", "name": "FlungSkull", "position": [6, 0, 14], "rotation": [0, -90, 0],
     "_comment": "In the ossuary a skull flies off its shelf at the player (ForceOBJ)."},
    {"prefab": "level_apparition", "name": "Apparition", "position": [0, 0, 16],
     "_comment": "A pale shape in the corridor that hums until the player walks into it, then burns away (DSTrigger)."},
    {"prefab": "level_heartbeat_trigger", "name": "Dread", "position": [0, 0, 37], "layer": "Ignore Raycast",
     "_comment": "The inner crypt: the heartbeat and a blurred view.",
     "overrides": {".": {"TriggerEffect": {"PlayerCamera": "/Player/Camera"}, "BoxCollider": {"size": [11, 3, 13]}}}},
    trigger("InnerTrigger", (0, 1, 31.4), (4, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["LevelEnd", "Story/Watcher"], "active": True, "selfDestroy": True},
             {"type": "TriggerBinding", "once": True, "onEnter": [{"target": "Story/IronSlam", "op": "DoorCloseS"}]}],
            comment="Into the inner crypt: the apparition wakes (SL), the pale woman in the corner begins to watch, and the "
                    "iron door slams behind (Story/IronSlam)."),
    {"name": "IronSlam",
     "_comment": "DoorOpenClose: the iron door slams behind the player (DoorCloseS): the open door swapped for the shut one, the "
                 "keeper gone for good (TeleporLevel), and 4 s later the message and the new task.",
     "components": [{"type": "DoorOpenClose", "Sound": "Story/IronSlam", "SaundOpen": "door_creak", "SaundClose": "door_slam",
                     "SaundClose2": "door_slam", "DoorClose": "Doors/IronDoor", "DoorCloseD": "Doors/IronDoorShut",
                     "LevelWin": "LevelEnd", "Soobshenie": "HUD/Messages/IronShut", "BlocnotRUS": "HUD/Task2",
                     "BlocnotENG": "HUD/Task2", "TeleporLevel": "AI"},
                    {"type": "AudioSource", "spatial": False, "playOnAwake": False}]},
    {"prefab": "monsters_watching_woman", "name": "Watcher", "position": [-4.6, 0, 43.2], "rotation": [0, 150, 0], "active": False,
     "_comment": "A pale woman by the far sarcophagus who, 10 s after the inner crypt is entered, turns to watch the player."},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: Alice, standing at the mirror, where only the tape sees her.",
     "children": [figure("AliceOnTape", (0, 0, 42.4), yaw=180, color=(0.6, 1.0, 0.6, 1), eyes=(0.05, 0.1, 0.05, 1), height=1.65)]},
    {"name": "Capture", "_comment": "SL's props: its camera, where it moves to, the freeze and unfreeze objects.",
     "children": [{"name": "HorrorCamera", "active": False, "position": [0, 1.5, 38.9], "rotation": [4, 0, 0],
                   "components": [{"type": "Camera", "depth": 10, "fieldOfView": 50},
                                  {"type": "NoiseAndScratches", "enabled": False}],
                   "children": [light("HorrorLight", (0, 0.2, 0.3), 1.0, color=(0.75, 0.8, 1.0, 1), rng=5, bulb=False)]},
                  {"name": "Target", "position": [0, 0, 40.2]},
                  {"name": "Freeze", "active": False, "components": [{"type": "Freeze"}]},
                  {"name": "Unfreeze", "active": False, "components": [{"type": "Unfreeze"}]}]},
]

ai = {"name": "AI", "active": False,
      "_comment": "The level's threat once the iron key is taken (KeyScare shows it): a gaunt sexton on rounds of the "
                  "corridor between the arches and the iron door; the iron door slams on him as the player enters the inner crypt.",
      "children": hunter("Keeper", (0.6, 0, 23), 0, "KeeperWay", [(0.6, 0, 23), (-0.6, 0, 28.5)], prefab="ai_enemy_mixed",
                         comment="walks the corridor's far end; sees along it, hears steps, throws at whoever he sees "
                                 "(ai_enemy_mixed: its shots are Projectile copies) and beats him close by")}


# Grandfather's case file (NGUIRasledovDD): eight tabs, the notes found so far on the third (each shown when its
# "ZapR" key holds 1), six drawings on the second that open in a viewer.
CP = "HUD/Case/Panel"
CASE_TABS = [
    ("1961", "1961", "Vereskovaya Street, October 1961: Nina Sokol, 9, gone from her bed.\nBare footprints in the frost, from the garden to the chapel. The chapel was locked.",
     "Вересковая улица, октябрь 1961: пропала Нина Сокол, 9 лет, из своей кровати.\nБосые следы на инее, из сада к часовне. Часовня была заперта."),
    ("Sketches", "Рисунки", "", ""),
    ("Notes", "Записки", "", ""),
    ("1970", "1970", "October 1970: the sexton's son, 14. He said a woman in white called him from the mirror in the crypt.\nThe crypt was walled up that winter.",
     "Октябрь 1970: сын пономаря, 14 лет. Говорил, что женщина в белом звала его из зеркала в склепе.\nЗимой склеп замуровали."),
    ("1979", "1979", "October 1979: two girls from the sanatorium. The doctor on duty saw them walk into the cellar.\nThe cellar has no other way out.",
     "Октябрь 1979: две девочки из санатория. Дежурный врач видел, как они спустились в подвал.\nДругого выхода из подвала нет."),
    ("1994", "1994", "October 1994: Pavel's boy, from Ward 6. I went down after him and found her at the mirror.\nShe let the boy go when I gave her my word. I am keeping it.",
     "Октябрь 1994: мальчик Павла из шестой палаты. Я спустился за ним и нашёл её у зеркала.\nОна отпустила мальчика, когда я дал ей слово. Я его держу."),
    ("She", "Она", "She is not a ghost; the camera sees her as she is. Without it she looks like whoever you miss.\nShe keeps what she takes until someone comes down for it.",
     "Она не призрак; камера видит её такой, какая она есть. Без камеры она похожа на того, по кому скучаешь.\nОна держит то, что взяла, пока кто-нибудь не спустится за этим."),
    ("Alice", "Алиса", "If you are reading this, Alice, do not come down here.\nIf you are reading this, Max: she will want you in my place. Do not look at her without the camera.",
     "Если ты это читаешь, Алиса, не спускайся сюда.\nЕсли читаешь ты, Макс: она захочет тебя вместо меня. Не смотри на неё без камеры."),
]
NOTE_LINES = [("Note 1: Alice's diary: the footprints are Grandfather's.", "Записка 1: дневник Алисы: следы — дедушкины."),
              ("Note 2: Pavel: the chapel must stay shut.", "Записка 2: Павел: часовню открывать нельзя."),
              ("Note 3: Dr. Orlov's journal, 1994: Pavel's night walks.", "Записка 3: журнал доктора Орлова, 1994: ночные прогулки Павла."),
              ("Note 4: a patient's drawing: the stairs under the ward, and eyes.", "Записка 4: рисунок пациента: лестница под палатой и глаза."),
              ("Note 5: Grandfather, 1994: I let her take me instead of the boy.", "Записка 5: дед, 1994: я дал ей взять меня вместо мальчика."),
              ("Note 6: Alice, October 6th: her tape is in the sacristy.", "Записка 6: Алиса, 6 октября: плёнка в ризнице.")]
SKETCHES = [("The chapel at night", "Часовня ночью"), ("The mirror in the crypt", "Зеркало в склепе"),
            ("Footprints in the frost", "Следы на инее"), ("A woman in white", "Женщина в белом"),
            ("Pavel's boy", "Мальчик Павла"), ("Alice, aged six", "Алиса в шесть лет")]
INK = (0.12, 0.1, 0.09, 1)


def case_file():
    n = len(CASE_TABS)
    width = 900
    step = (width - 160) / n  # the tabs keep clear of the close button at the top right
    children = [pair("Title", CP + "/Page/Title", "Grandfather's case file", "Дело деда", size=(600, 50), font=30, offset=(-40, -225),
                     depth=42, bold=True, color=INK)]
    for i, (te, tr, xe, xr) in enumerate(CASE_TABS):
        k = i + 1
        x = -width / 2 + 30 + step * (i + 0.5)
        tp = CP + "/Page/Tab%d" % k
        children.append({"name": "Tab%d" % k,
                         "components": [{"type": "UIButton", "offset": [round(x), -150], "size": [round(step - 8), 84],
                                         "color": [0.3, 0.22, 0.15, 0.9], "depth": 41, "onClick": [{"target": "HUD/Case", "op": "Z%d" % k}]},
                                        {"type": "RUSENG", "thisObjectENG": tp + "/ENG", "thisObjectRU": tp + "/RU"}],
                         "children": [{"name": "ENG", "components": [label(te, size=(step - 8, 84), font=17, offset=(0, 0), depth=42)]},
                                      {"name": "RU", "active": False, "components": [label(tr, size=(step - 8, 84), font=17, offset=(0, 0), depth=42)]}]})
    for i, (te, tr, xe, xr) in enumerate(CASE_TABS):
        k = i + 1
        zp = CP + "/Page/ZamOK%d" % k
        z = {"name": "ZamOK%d" % k, "children": []}
        if k == 2:
            z["children"] = [{"name": "Thumb%d" % (j + 1),
                              "components": [{"type": "UIButton", "size": [200, 110],
                                              "offset": [-110 + 220 * (j % 3), -40 + 130 * (j // 3)],
                                              "color": [0.25, 0.22, 0.2, 0.7], "depth": 42,
                                              "onClick": [{"target": "HUD/Case", "op": "RIS%d" % (j + 1)}]}],
                              "children": [{"name": "Label", "components": [label(str(j + 1), size=(200, 110), font=40, offset=(0, 0),
                                                                                  depth=43, bold=True)]}]} for j in range(6)]
        elif k == 3:
            z["children"] = [pair("Zapiska%d" % (j + 1), zp + "/Zapiska%d" % (j + 1), e, r, size=(780, 40), font=22,
                                  offset=(0, -80 + 30 * j), depth=42, color=INK, align=0) for j, (e, r) in enumerate(NOTE_LINES)]
        else:
            z["children"] = [pair("Text", zp + "/Text", xe, xr, size=(780, 180), font=23, offset=(0, 0), depth=42, color=INK, align=0)]
        children.append(z)
    viewer = {"name": "Viewer", "active": False,
              "children": [{"name": "Risunok%d" % (j + 1), "active": False,
                            "components": [{"type": "UISprite", "size": [700, 400], "offset": [0, -10], "color": [0.18, 0.16, 0.15, 1], "depth": 44}],
                            "children": [pair("Caption", CP + "/Viewer/Risunok%d/Caption" % (j + 1), e, r, size=(700, 48), font=28,
                                              offset=(0, -175), depth=45, bold=True, color=(0.85, 0.82, 0.75, 1)),
                                         {"name": "Sketch", "components": [{"type": "UISprite", "size": [600, 300], "offset": [0, -30],
                                                                            "texture": "menu_scratches", "color": [0.9, 0.88, 0.8, 0.5], "depth": 45}]}]}
                           for j, (e, r) in enumerate(SKETCHES)] +
                          [{"name": "Back", "components": [{"type": "UIButton", "offset": [300, 205], "size": [160, 84],
                                                            "color": [0.3, 0.22, 0.15, 0.95], "depth": 46,
                                                            "onClick": [{"target": CP + "/Viewer/Back", "op": "TouchP"}]},
                                                           {"type": "CloseRis", "Rasledovanie": CP + "/Page", "RisunokMenu": CP + "/Viewer",
                                                            "touchSound": "page_turn", "Sound": "HUD/Case"},
                                                           {"type": "RUSENG", "thisObjectENG": CP + "/Viewer/Back/ENG", "thisObjectRU": CP + "/Viewer/Back/RU"}],
                            "children": [{"name": "ENG", "components": [label("Back", size=(160, 84), font=24, offset=(0, 0), depth=47)]},
                                         {"name": "RU", "active": False, "components": [label("Назад", size=(160, 84), font=24, offset=(0, 0), depth=47)]}]}]}
    close = {"name": "Close",
             "components": [{"type": "UIButton", "offset": [398, -208], "size": [84, 84], "color": [0.3, 0.22, 0.15, 0.9], "depth": 41,
                             "onClick": [{"target": CP + "/Close", "op": "Hide"}]},
                            {"type": "ShowHide", "target": CP}],
             "children": [{"name": "X", "components": [label("X", size=(84, 84), font=32, offset=(0, 0), depth=42, bold=True)]}]}
    comp = {"type": "NGUIRasledovDD", "touchSound": "page_turn", "touchSound1": "button_click", "Sound": "HUD/Case",
            "Rasledovanie": CP + "/Page", "RisunokMenu": CP + "/Viewer"}
    for k in range(1, n + 1):
        comp["ZamOK%d" % k] = CP + "/Page/ZamOK%d" % k
    for j in range(1, 7):
        comp["Zapiska%d" % j] = CP + "/Page/ZamOK3/Zapiska%d" % j
        comp["Risunok%d" % j] = CP + "/Viewer/Risunok%d" % j
    return {"name": "Case", "_comment": "Grandfather's case file on screen (NGUIRasledovDD), opened from the tin box in the side chapel.",
            "components": [comp, {"type": "AudioSource", "spatial": False, "playOnAwake": False}],
            "children": [{"name": "Panel", "active": False,
                          "children": [dim(), sheet(width, 510), {"name": "Page", "children": children}, viewer, close]}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("IronLocked", M + "IronLocked", "An iron door. Its key must be somewhere in the crypt.",
            "Железная дверь. Ключ должен быть где-то в склепе."),
    message("Key", M + "Key", "The key to the iron door.", "Ключ от железной двери.", seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("NoHandle", M + "NoHandle", "A winch wheel. Its handle has been taken off.", "Колесо лебёдки. Рукоять с него снята.",
            seconds=4),
    message("HandleFound", M + "HandleFound", "An iron handle among the skulls. It would fit the wheel by the altar.",
            "Железная рукоять среди черепов. Подойдёт к колесу у алтаря.", seconds=5),
    message("GrateUp", M + "GrateUp", "The wheel turns. In the ossuary, iron grinds upward.", "Колесо поворачивается. В оссуарии со скрежетом поднимается железо.",
            seconds=5),
    message("GrateLocked", M + "GrateLocked", "A grate, chained down. The chain runs up into the wall.",
            "Решётка на цепи. Цепь уходит в стену.", seconds=4),
    message("IronShut", M + "IronShut", "The iron door slammed behind me. Whatever walked the corridor stays out there.",
            "Железная дверь захлопнулась за мной. То, что ходило по коридору, осталось там.", seconds=6),
    message("Note5Read", M + "Note5Read",
            "Grandfather, October 1994: \"She took Pavel's boy from the ward. I offered myself instead, and she agreed.\nNow she wants Alice. Whoever reads this: do not look at her without the camera.\"",
            "Дед, октябрь 1994: «Она забрала мальчика Павла из палаты. Я предложил ей себя, и она согласилась.\nТеперь ей нужна Алиса. Кто бы это ни читал: не смотри на неё без камеры».",
            seconds=11),
]}

captions = {"name": "Captions",
            "_comment": "The captions once the player appears, one at a time for 4.5, 7, 6 and 6 s (they start with HUD).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("The passage ended in the crypt under the chapel.", "Проход закончился склепом под часовней."),
                ("The way back has fallen in behind me.", "Путь назад обрушился за моей спиной."),
                ("Grandfather's name is on one of the niches.", "На одной из ниш — имя дедушки."),
                ("I can hear her breathing. Somewhere ahead.", "Я слышу её дыхание. Где-то впереди.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False,
       "_comment": "The player's interface of this level, hidden during the film (StarLevel shows it with the player).",
       "children": [
           captions, messages, case_file(),
           pair("Task", "HUD/Task", "Task: find Alice in the crypt", "Задача: найти Алису в склепе",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           pair("Task2", "HUD/Task2", "Task: film her. Do not look at her without the camera", "Задача: снимать её. Не смотреть на неё без камеры",
                active=False, size=(560, 34), font=20, offset=(320, 122), anchor=(0, 0), align=0, depth=22),
           notebook("The passage under the ward ended in the crypt under the chapel.\n"
                    "Grandfather's last page is here somewhere.\n"
                    "The iron door at the end of the corridor leads further in.",
                    "Проход под палатой закончился склепом под часовней.\n"
                    "Где-то здесь последняя страница деда.\n"
                    "Железная дверь в конце коридора ведёт дальше.", {5: NOTE5})]}

apparition = {"name": "LevelEnd", "active": False, "position": [0, 0, 42.4],
              "_comment": "SL: the apparition at the mirror, woken by the inner crypt. It faces the player; while he is further "
                          "than 5 m his picture is noisy; nearer, it catches him: the capture camera, its noise, the sting, "
                          "darkness, the camera saved, and Load5 7 s later.",
              "components": [{"type": "SL", "player": "Player", "playerTarget": "Player", "deadSound": "scare_sting",
                              "audioEnter": "LevelEnd", "target": "Story/Capture/Target",
                              "PlayerCamera": "Story/Capture/HorrorCamera", "PlayerCamera2": "Player/Camera",
                              "Camera1": "Player/Camera", "HorrorCamera": "Story/Capture/HorrorCamera",
                              "Freez": "Story/Capture/Freeze", "UnFreez": "Story/Capture/Unfreeze",
                              "ElisRender": "LevelEnd/Body", "ElisRender1": "LevelEnd/Veil", "Player": "Player", "NGUI": "HUD",
                              "Save": "SaveCamera"},
                             {"type": "AudioSource", "playOnAwake": False, "spatial": False, "volume": 1.0}],
              "children": [dict(figure("Body", (0, 0, 0), color=(0.78, 0.74, 0.7, 1), eyes=(0.02, 0.02, 0.02, 1), height=1.65),
                                _comment="Alice as the capture shows her (hidden until then)"),
                           {"name": "Veil", "position": [0, 1.1, 0], "scale": [0.9, 1.2, 0.5],
                            "components": [mesh("Sphere", (0.8, 0.85, 1.0, 0.35), shader="Transparent/Diffuse",
                                                emission=(0.2, 0.22, 0.3, 1))]}]}

setup = player_setup()
player = player_block((0, 0, 1.6), 0, on_tape="/Story/OnTape")
player["active"] = False
player["components"] = [{"type": "PlayerHealth", "health": 100}]
player.setdefault("children", []).append(setup)
for c in setup["components"]:
    for k, v in list(c.items()):
        if v == "PlayerSetup":
            c[k] = "Player/PlayerSetup"
setup["_comment"] += " A child of the player here, since the player appears only after the film."

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 5 before the first frame.", "components": [{"type": "PrefLevel5"}]},
    {"name": "Environment", "_comment": "The crypt: cold stone, candlelight, still air.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.17, 0.17, 0.18, 1], "fog": True,
                     "fogColor": [0.02, 0.02, 0.025, 1], "fogDensity": 0.05},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.25, "spatial": False,
                                         "pitch": 0.7}],
     "children": [{"name": "Inner", "position": [0, 1.5, 40],
                   "components": [{"type": "AudioSource", "clip": "tape_noise", "loop": True, "volume": 0.5,
                                   "minDistance": 2, "maxDistance": 12, "rolloff": "linear"}]}]},
    player,
    {"name": "Level", "_comment": "The greybox: the entry, the corridor of niches, the side chapel, the ossuary and the inner crypt.",
     "children": W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    ai, film, hud, apparition,
    {"name": "SaveCamera", "active": False, "_comment": "Shown by SL as it lets go: keeps the camera's batteries and time for Level5.",
     "components": [{"type": "SaveData"}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): note 5 forgotten, the main menu.",
     "components": [{"type": "ExLevel4", "Play": "Player", "NGUI": "HUD"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: note 5 forgotten, 2.5 s, the game-over scene.",
     "components": [{"type": "ExitLevel4"}]},
]

block_nav(objects)
write_scene("Level4", "The crypt under the chapel (docs/story.md). Written by tools/levels/level4.py.", objects)
