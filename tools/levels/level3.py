#!/usr/bin/env python3
"""Writes data/scenes/Level3.json: under the ward (story and map: docs/story.md, "Level3").

Run it after changing the layout: python3 tools/levels/level3.py
"""
from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 2.6
W = Walls("U", wall_tex="intro_plaster", wall_color=(0.5, 0.5, 0.46, 1))
STONE = (0.42, 0.42, 0.4, 1)
METAL = (0.3, 0.31, 0.33, 1)


def room(name, x0, x1, z0, z1, tex="intro_tiles", color=(0.45, 0.45, 0.43, 1)):
    W.floor(name, x0, x1, z0, z1, tex=tex, color=color, height=H)


room("StairFoot", -2, 2, 0, 4)
room("Tunnel", -1.5, 1.5, 4, 20)
room("Boiler", 1.5, 9, 6, 14)
room("Junction", -8, 8, 20, 26)
room("Playroom", -16, -8, 18, 28, tex="intro_planks", color=(0.6, 0.55, 0.5, 1))
room("Generator", 8, 16, 18, 28)
room("Passage", -1.5, 1.5, 26, 40)
room("Office", -9, -1.5, 6, 14, tex="intro_planks", color=(0.5, 0.46, 0.42, 1))
room("Infirmary", -17, -9, 4, 16)

W.wall_z(0, -2, 2, height=H)
W.wall_x(-2, 0, 4, height=H)
W.wall_x(2, 0, 4, height=H)
W.wall_z(4, -2, -1.5, height=H)
W.wall_z(4, 1.5, 2, height=H)
W.wall_x(-1.5, 4, 20, gaps=[(9.0, 10.06)], height=H)
W.wall_z(6, -9, -1.5, height=H)
W.wall_z(14, -9, -1.5, height=H)
W.wall_x(-9, 4, 16, gaps=[(9.5, 10.56)], height=H)
W.wall_z(4, -17, -9, height=H)
W.wall_z(16, -17, -9, height=H)
W.wall_x(-17, 4, 16, height=H)
W.wall_x(1.5, 4, 20, gaps=[(9.0, 10.06)], height=H)
W.wall_z(6, 1.5, 9, height=H)
W.wall_z(14, 1.5, 9, height=H)
W.wall_x(9, 6, 14, height=H)
W.wall_z(20, -8, -1.5, height=H)
W.wall_z(20, 1.5, 8, height=H)
W.wall_z(26, -8, -1.5, height=H)
W.wall_z(26, 1.5, 8, height=H)
W.wall_x(-8, 18, 28, gaps=[(22.5, 23.56)], height=H)
W.wall_x(8, 18, 28, gaps=[(22.5, 23.56)], height=H)
W.wall_z(18, -16, -8, height=H)
W.wall_z(28, -16, -8, height=H)
W.wall_x(-16, 18, 28, height=H)
W.wall_z(18, 8, 16, height=H)
W.wall_z(28, 8, 16, height=H)
W.wall_x(16, 18, 28, height=H)
W.wall_x(-1.5, 26, 40, height=H)
W.wall_x(1.5, 26, 40, height=H)
W.wall_z(40, -1.5, 1.5, height=H)

# ---------------------------------------------------------------------------------------------
furniture = [
    {"name": "Stairs", "position": [0, 0, 0.9], "_comment": "The stairs up to the ward; the door at the top has shut.",
     "children": [box("Step%d" % i, (0, 0.15 + 0.3 * i, 0.8 - 0.3 * i), (3.6, 0.3, 0.3), STONE, "intro_plaster", (2, 0.3))
                  for i in range(6)]},
    box("Boiler", (6.5, 1.2, 10), (2.4, 2.4, 2.4), (0.25, 0.22, 0.2, 1), mesh_name="Cylinder"),
    box("BoilerPipe", (6.5, 2.45, 8), (0.3, 0.3, 4), METAL, collider=False),
    box("Pipe1", (-1.3, 2.3, 12), (0.15, 0.15, 16), METAL, collider=False),
    box("Pipe2", (1.3, 2.1, 12), (0.12, 0.12, 16), (0.35, 0.25, 0.2, 1), collider=False),
    box("Terminal", (3.2, 0.8, 13.6), (1.2, 1.6, 0.5), (0.35, 0.37, 0.35, 1), comment="The boiler room's old control desk."),
    box("CoalHeap", (3.5, 0.3, 7.2), (2.2, 0.6, 1.4), (0.08, 0.08, 0.08, 1)),
    # the playroom
    box("ToyChest", (-14.5, 0.35, 19), (1.4, 0.7, 0.8), (0.5, 0.3, 0.2, 1), "intro_wood", (1, 1)),
    box("LittleTable", (-12, 0.3, 23), (1.2, 0.6, 1.2), (0.7, 0.6, 0.4, 1)),
    box("LittleChair1", (-12, 0.2, 21.9), (0.4, 0.4, 0.4), (0.7, 0.3, 0.3, 1)),
    box("LittleChair2", (-10.9, 0.2, 23), (0.4, 0.4, 0.4), (0.3, 0.5, 0.7, 1)),
    box("Blocks", (-9.5, 0.15, 19.5), (0.3, 0.3, 0.3), (0.8, 0.7, 0.2, 1), collider=False),
    box("Rocker", (-14.8, 0.45, 26.8), (0.6, 0.9, 1.2), (0.4, 0.3, 0.2, 1)),
    box("Drawings", (-15.88, 1.5, 23), (0.04, 0.8, 2.4), (0.85, 0.8, 0.7, 1), collider=False, emission=(0.1, 0.1, 0.08, 1)),
    # the generator room
    box("Generator", (13.5, 0.7, 23), (2.0, 1.4, 3.0), (0.25, 0.3, 0.22, 1)),
    box("Cables", (11, 0.05, 23), (3.0, 0.1, 0.4), (0.05, 0.05, 0.05, 1), collider=False),
    box("Crates", (10, 0.5, 27), (1.5, 1.0, 1.0), (0.4, 0.32, 0.22, 1), "intro_wood", (1, 1)),
    # Orlov's night office
    box("OfficeDesk", (-5.5, 0.4, 13.2), (1.8, 0.8, 0.9), (0.35, 0.24, 0.16, 1), "intro_wood", (1, 1), hidden=True),
    prop("OfficeDeskModel", "table", (-5.5, 0, 13.2), scale=(1.29, 1.07, 1.12)),
    prop("OfficeChair", "chair", (-5.5, 0, 12.2), yaw=180),
    {"name": "Monitor", "position": [-5.5, 1.05, 13.35], "rotation": [0, 180, 0],
     "_comment": "Orlov's computer: still on the boiler's current. Tap starts PCQest (Story/Mail); its faces change with the quest.",
     "children": [
         box("Case", (0, 0, 0), (0.62, 0.46, 0.3), (0.78, 0.76, 0.68, 1), collider=False, layer=None),
         box("Desktop", (0, 0.01, 0.152), (0.5, 0.36, 0.01), (0.05, 0.1, 0.25, 1), collider=False, layer=None,
             emission=(0.04, 0.08, 0.3, 1), comment="the standby picture (VideoOfPc)"),
         box("Mail", (0, 0.01, 0.156), (0.5, 0.36, 0.01), (0.8, 0.85, 0.9, 1), collider=False, layer=None,
             emission=(0.6, 0.65, 0.75, 1), extra=None),
         box("Copying", (0, 0.01, 0.156), (0.5, 0.36, 0.01), (0.1, 0.5, 0.2, 1), collider=False, layer=None,
             emission=(0.05, 0.45, 0.12, 1)),
         box("Done", (0, 0.01, 0.156), (0.5, 0.36, 0.01), (0.2, 0.2, 0.2, 1), collider=False, layer=None,
             emission=(0.3, 0.3, 0.3, 1)),
         box("LedOff", (0.27, -0.2, 0.155), (0.03, 0.03, 0.01), (0.8, 0.1, 0.05, 1), collider=False, layer=None,
             emission=(0.8, 0.1, 0.05, 1)),
         box("LedOn", (0.27, -0.2, 0.155), (0.03, 0.03, 0.01), (0.1, 0.8, 0.1, 1), collider=False, layer=None,
             emission=(0.1, 0.8, 0.1, 1)),
         {"name": "Tap", "layer": "Interactable", "components": [{"type": "BoxCollider", "size": [1.2, 1.0, 1.0]},
                                                              {"type": "TapBinding", "onTapped": [{"target": "Story/Mail", "op": "Click"}]}]}]},
    box("FilingCabinet1", (-8.55, 0.7, 7.0), (0.6, 1.4, 0.8), (0.4, 0.42, 0.4, 1)),
    box("FilingCabinet2", (-8.55, 0.7, 7.9), (0.6, 1.4, 0.8), (0.38, 0.4, 0.38, 1)),
    box("Papers", (-4.5, 0.02, 8.5), (1.4, 0.02, 1.0), (0.85, 0.82, 0.75, 1), collider=False, rotation=(0, 20, 0),
        comment="files tipped onto the floor"),
    box("OfficeShelf", (-2.1, 1.1, 12.5), (0.4, 2.2, 2.4), (0.3, 0.21, 0.14, 1), "intro_wood", (1, 2), hidden=True),
    prop("OfficeShelfModel", "bookshelf", (-2.1, 0, 12.5), yaw=-90),
    # the infirmary of the children's ward
] + [x for i, z in enumerate([5.5, 8.0, 12.0, 14.5]) for x in (
    box("Cot%d" % i, (-15.8, 0.3, z), (2.0, 0.6, 1.0), (0.6, 0.6, 0.58, 1), hidden=True),
    prop("CotModel%d" % i, "bed", (-15.8, 0, z), yaw=90, scale=0.8))] + [
    box("Screen", (-14.2, 0.9, 10.2), (0.05, 1.7, 1.6), (0.62, 0.66, 0.6, 1), rotation=(0, 15, 0),
        comment="a ward screen between the cots"),
    box("ChargerTable", (-10, 0.4, 14.9), (1.4, 0.8, 0.7), (0.4, 0.42, 0.4, 1)),
    box("Charger", (-10.2, 0.9, 14.9), (0.4, 0.2, 0.3), (0.2, 0.2, 0.22, 1), collider=False,
        comment="the nurses' charger, still warm"),
    box("TvCart", (-12, 0.5, 5.0), (1.2, 1.0, 0.6), (0.3, 0.3, 0.32, 1)),
]

lights = [
    flicker("StairLamp", (0, 2.3, 2), 1.3, rng=6),
    light("TunnelLamp1", (0, 2.3, 7), 1.1, rng=6),
    light("TunnelLamp2", (0, 2.3, 15), 0.9, rng=6),
    light("BoilerGlow", (6.5, 0.6, 8.6), 1.6, color=(1.0, 0.45, 0.2, 1), rng=6, bulb=False),
    light("JunctionLamp", (0, 2.3, 23), 1.2, rng=8),
    light("PlayroomLamp", (-12, 2.3, 23), 1.2, color=(1.0, 0.85, 0.7, 1), rng=7),
    light("GeneratorLamp", (12, 2.3, 23), 1.0, color=(0.8, 0.9, 1.0, 1), rng=7),
    light("PassageLamp", (0, 2.3, 34), 0.8, color=(0.7, 0.8, 1.0, 1), rng=8),
    light("OfficeLamp", (-5.5, 2.3, 11), 0.9, color=(0.85, 0.9, 1.0, 1), rng=7),
    light("MonitorGlow", (-5.5, 1.2, 12.7), 0.5, color=(0.5, 0.6, 1.0, 1), rng=3, bulb=False),
    flicker("InfirmaryLamp", (-13, 2.3, 7), 1.4, rng=8, color=(0.85, 0.95, 0.9, 1)),
    light("InfirmaryLamp2", (-13, 2.3, 13), 0.9, color=(0.85, 0.95, 0.9, 1), rng=6),
]

doors = [
    door("BoilerDoor", (1.5, 0, 10.06), 90, comment="Tunnel to the boiler room; opens into it."),
    door("PlayroomDoor", (-8, 0, 22.5), -90, comment="Junction to the playroom; opens into it."),
    locked_door("GeneratorLocked", (8, 0, 23.56), 90, "HUD/Messages/GenLocked",
                comment="The generator room while the doll's key is missing."),
    door("GeneratorDoor", (8, 0, 23.56), 90, active=False, comment="The generator room once the key is found."),
    toggle_door("OfficeDoor", (-1.5, 0, 9.0), -90, kind="DoorOpLevel",
                comment="Tunnel to Orlov's office: swollen with damp, it stays open once forced (DoorOpLevel)."),
    locked_door("InfirmaryLocked", (-9, 0, 9.5), -90, "HUD/Messages/InfLocked", color=(0.3, 0.31, 0.33, 1),
                comment="The infirmary's steel door under its electric lock, until the night's records are copied (DATAPC's Door1)."),
    box("InfirmaryRed", (-8.85, 2.3, 10.03), (0.06, 0.12, 0.12), (0.9, 0.1, 0.05, 1), collider=False,
        emission=(0.9, 0.1, 0.05, 1), comment="the lock's red lamp over the door (Door2)"),
    {"name": "InfirmaryOpen", "active": False, "_comment": "Shown by the copy's end (DATAPC's Door3): the steel door, free, and the lock's green lamp.",
     "children": [door("InfirmaryDoor", (-9, 0, 9.5), -90, color=(0.3, 0.31, 0.33, 1), comment="The steel door once the copy is done."),
                  box("InfirmaryGreen", (-8.85, 2.3, 10.03), (0.06, 0.12, 0.12), (0.1, 0.9, 0.2, 1), collider=False,
                      emission=(0.1, 0.9, 0.2, 1), comment="green once the lock lets go")]},
    {"name": "CryptDoor", "position": [0, 1.05, 39.85], "scale": [1.06, 2.08, 0.08], "layer": "Interactable",
     "_comment": "The old door at the passage's end: a tap on it ends the level (ExiteDoor.Door3).",
     "components": [mesh("Cube", (0.3, 0.22, 0.16, 1), "intro_wood", (1, 2)), {"type": "BoxCollider"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/PassageExit", "op": "Door3"}]}]},
]


# The tunnel gate: the bars at the junction's north side, their lever in the generator room (VorotaOpen).
gate = {"name": "Gate", "position": [0, 0, 26], "_comment": "The tunnel gate; its lever is in the generator room.",
        "children": [{"name": "Bars", "layer": "Walls",
                      "components": [{"type": "BoxCollider", "size": [3, 2.4, 0.2], "center": [0, 1.2, 0]},
                                     {"type": "NavMeshDoorway"},  # opened for the hunters once the bars are up (VorotaOpen)
                                     {"type": "Animation", "playAutomatically": False},
                                     {"type": "AudioSource", "playOnAwake": False, "minDistance": 3, "maxDistance": 40}],
                      "children": [box("Bar%d" % i, (x, 1.2, 0), (0.06, 2.4, 0.06), METAL, collider=False, layer=None)
                                   for i, x in enumerate([-1.3, -0.9, -0.5, -0.1, 0.3, 0.7, 1.1])] +
                                  [box("Rail", (0, 2.2, 0), (3, 0.08, 0.08), METAL, collider=False, layer=None)]},
                     {"name": "BarsDown", "active": False, "layer": "Walls",
                      "_comment": "The bars again, come down behind the player (ExiteDoor.Door1): no way back.",
                      "components": [{"type": "BoxCollider", "size": [3, 2.4, 0.2], "center": [0, 1.2, 0]},
                                     {"type": "NavMeshDoorway"},  # shut again from the moment they are down
                                     {"type": "AudioSource", "clip": "door_slam", "spatial": False, "volume": 0.9}],
                      "children": [box("Bar%d" % i, (x, 1.2, 0), (0.06, 2.4, 0.06), METAL, collider=False, layer=None)
                                   for i, x in enumerate([-1.3, -0.9, -0.5, -0.1, 0.3, 0.7, 1.1])]}]}

# ---------------------------------------------------------------------------------------------
write_clip("level3_IntroFlight", 7, [
    {"property": "position", "keys": [{"t": 0, "v": [0, 2.2, 0.8]}, {"t": 3.5, "v": [0, 1.8, 9]}, {"t": 7, "v": [0.4, 1.5, 18.5]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [25, 0, 0]}, {"t": 3.5, "v": [8, 20, 0]}, {"t": 7, "v": [2, -10, 0]}]}])
write_clip("level3_DollWalk", 9.6, [
    {"property": "position", "keys": [{"t": 0, "v": [-15, 0, 23]}, {"t": 2, "v": [-15, 0, 23]}, {"t": 9.6, "v": [-9.6, 0, 23]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [0, 90, 0]}, {"t": 9.6, "v": [0, 90, 0]}]}])

import json, os  # noqa: E402
with open(os.path.join(DATA, "animators", "level3_Doll.json"), "w") as f:
    f.write(json.dumps({"name": "level3_Doll", "states": [{"name": "Walk", "clip": "level3_DollWalk"}],
                        "defaultState": "Walk"}, indent=1) + "\n")


def doll(name, pos, yaw=90, scale=1.0, comps=None, active=True, comment=None, children=None):
    s = scale
    o = {"name": name, "position": list(pos), "rotation": [0, yaw, 0],
         "children": [
             {"name": "Dress", "position": [0, 0.3 * s, 0], "scale": [0.36 * s, 0.3 * s, 0.3 * s],
              "components": [mesh("Capsule", (0.55, 0.2, 0.22, 1))]},
             {"name": "Head", "position": [0, 0.72 * s, 0], "scale": [0.26 * s, 0.26 * s, 0.26 * s],
              "components": [mesh("Sphere", (0.92, 0.86, 0.8, 1), emission=(0.12, 0.1, 0.1, 1))]},
             {"name": "EyeL", "position": [-0.05 * s, 0.75 * s, 0.12 * s], "scale": 0.035 * s,
              "components": [mesh("Sphere", (0.02, 0.02, 0.02, 1))]},
             {"name": "EyeR", "position": [0.05 * s, 0.75 * s, 0.12 * s], "scale": 0.035 * s,
              "components": [mesh("Sphere", (0.02, 0.02, 0.02, 1))]},
             {"name": "Hair", "position": [0, 0.8 * s, -0.03 * s], "scale": [0.28 * s, 0.22 * s, 0.26 * s],
              "components": [mesh("Sphere", (0.3, 0.18, 0.08, 1))]}] + (children or [])}
    if comps:
        o["components"] = comps
    if not active:
        o["active"] = False
    if comment:
        o["_comment"] = comment
    return o


scare = {"name": "DollScare", "active": False,
         "_comment": "AnimatorL3: the doll scare. The player's camera off, the scare camera at the playroom's door; the doll "
                     "walks at it for 9.55 s to its music box, then its face fills the picture; darkness; the doll is elsewhere.",
         "components": [{"type": "AnimatorL3", "CAM1": "Player/Camera", "CAM2": "Player/Camera", "CameraAnim": "Story/DollScare/ScareCamera",
                         "Kukla": "Story/DollScare/Kukla", "Kukla2": "Story/DollScare/Kukla2", "SaundLevel": "Story/DollScare/MusicBox",
                         "AntiFriz": "Story/DollScare/Unfreeze", "Pause": "Player/NGUI/Pause", "Kukla3": "Story/Kukla3"}],
         "children": [
             {"name": "ScareCamera", "active": False, "position": [-8.6, 1.1, 23], "rotation": [6, -90, 0],
              "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                             {"type": "NoiseAndScratches", "grainIntensityMin": 0.05, "grainIntensityMax": 0.12}],
              "children": [light("ScareLight", (0, 0.3, 0.2), 1.0, color=(0.8, 0.85, 1.0, 1), rng=7, bulb=False,
                                 comment="a cold light from the door, so the doll's face shows")]},
             doll("Kukla", (-15, 0, 23), comps=[{"type": "Animator", "controller": "level3_Doll", "enabled": False},
                                                 {"type": "KuklaSound", "sounds": ["footstep_2", "footstep_3"], "interval": 0.55, "volume": 0.5},
                                                 {"type": "AudioSource", "playOnAwake": False, "minDistance": 2, "maxDistance": 20}],
                  comment="The doll that walks (its Animator and KuklaSound switched on by AnimatorL3)."),
             doll("Kukla2", (-9.5, -0.05, 23), yaw=90, scale=1.6, active=False, comment="The doll's face, close."),
             {"name": "MusicBox", "active": False,
              "components": [{"type": "AudioSource", "clip": "tape_noise", "loop": True, "spatial": False, "volume": 0.5, "pitch": 1.6}]},
             {"name": "Freeze", "components": [{"type": "Freeze"}]},
             {"name": "Unfreeze", "active": False, "components": [{"type": "Unfreeze"},
                                                                  {"type": "TimeActObj", "TimeOBJ": 1.5, "OBJ": "HUD/Messages/DollGone"}]}]}

story = [
    {"name": "FilmEnd", "active": False, "_comment": "Shown by the intro film as it ends: control back, the captions.",
     "components": [{"type": "Unfreeze"}, {"type": "TimeActObj", "TimeOBJ": 0.5, "OBJ": "HUD/Captions"}]},
    trigger("StairsTrigger", (0, 1, 0.6), (3.6, 2, 0.6),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["HUD/Messages/AboveShut"], "active": True, "selfDestroy": False}],
            comment="At the foot of the stairs: the door above has shut."),
    {"name": "TerminalQuest", "position": [3.2, 1.62, 13.45], "layer": "Interactable",
     "_comment": "The boiler room's control desk (PCQestLevel3, an empty quest: the desk is dead). Its log is read on the spot.",
     "components": [{"type": "PCQestLevel3"}]},
    read_note("Log", (3.2, 1.61, 13.3), "The stoker's log",
              "Oct 3, 1994. The gate to the old passage is shut again. Orlov wants it so.\n\nOct 9. The lever is in the generator room. The key to that room is with the children now; they will not give it back.\n\nOct 12. Something sings in the playroom at night. Not a child.",
              "Журнал кочегара",
              "3 окт. 1994. Ворота в старый проход снова закрыты. Так хочет Орлов.\n\n9 окт. Рычаг — в генераторной. Ключ от неё теперь у детей; назад не отдают.\n\n12 окт. Ночами в игровой что-то поёт. Не ребёнок.",
              comment="The stoker's log on the desk: where the lever and its key are."),
    {"prefab": "battery_pickup", "name": "Battery", "position": [4, 0.66, 7.2],
     "_comment": "A battery on the coal heap.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    trigger("PlayroomTrigger", (-10, 1, 23), (1, 2, 4),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/DollScare"], "active": True, "selfDestroy": True}],
            comment="Two steps into the playroom: the doll scare."),
    scare,
    doll("Kukla3", (-1.0, 0, 21.2), yaw=180, active=False,
         comment="After the scare the doll sits in the junction, the generator room's key in its lap.",
         children=[{"name": "Key", "position": [0, 0.42, 0.18], "rotation": [0, 0, 90], "scale": [0.05, 0.14, 0.05], "layer": "Interactable",
                    "components": [mesh("Cylinder", (0.85, 0.7, 0.3, 1), emission=(0.25, 0.18, 0.05, 1)),
                                   {"type": "BoxCollider", "size": [8, 6, 8]},
                                   {"type": "DoorKeyDrop", "DoorClose": "Doors/GeneratorLocked", "DoorOpen": "Doors/GeneratorDoor",
                                    "Pic": "HUD/Messages/Key", "Key": "Story/Kukla3/Key", "TriggerM": "Story/KeyScare"},
                                   {"type": "TapBinding", "onTapped": [{"target": "Story/Kukla3/Key", "op": "Picap"}]}]}]),
    {"name": "KeyScare", "active": False, "_comment": "The doll's head turns to follow: a sting; the lamp above it dies.",
     "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7},
                    {"type": "Sparks05", "Vrema": 0.5, "OBJFalse": "Lights/JunctionLamp", "Vrema1": 0.5, "OBJTrue": "AI"}]},
    {"name": "Lever", "position": [15.6, 1.2, 20], "scale": [0.12, 0.5, 0.12], "layer": "Interactable",
     "_comment": "The tunnel gate's lever on the generator room's wall (VorotaOpen): it hides, the bars rise.",
     "components": [mesh("Cube", (0.6, 0.1, 0.08, 1), emission=(0.2, 0.02, 0.0, 1)), {"type": "BoxCollider", "size": [4, 2, 4]},
                    {"type": "VorotaOpen", "TouchOBJ": "Story/Lever", "Vorota": "Gate/Bars", "VorAnim": "level_GateOpen",
                     "Sound": "Gate/Bars", "SaundOpen": "door_creak"},
                    {"type": "ShowHide", "target": "HUD/Messages/Gate"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"op": "TouchPl"}]}]},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: small handprints along the passage, and a figure at its end.",
     "children": [box("Hand%d" % i, (x, 0.9 + 0.1 * (i % 3), z), (0.02, 0.16, 0.12), (0.7, 1.0, 0.7, 1), collider=False, layer=None,
                      emission=(0.5, 1.0, 0.5, 1)) for i, (x, z) in enumerate([(-1.38, 28), (1.38, 30), (-1.38, 32), (1.38, 34), (-1.38, 36)])] +
                 [figure("Watcher", (0, 0, 39.2), yaw=180, color=(0.6, 0.9, 0.6, 1), eyes=(1, 1, 1, 1))]},
    # the second puzzle: Orlov's computer, its e-mail and the copy of the night records
    {"name": "Mail",
     "_comment": "PCQest: the tap on the monitor boots it (its e-mail on screen after 1 s, the pause button hidden); closing the "
                 "e-mail starts the copy (Story/Copy), says so, gives back the pause button and the next task.",
     "components": [{"type": "PCQest", "Picap": "Furniture/Monitor/Tap", "PCVideo": "Furniture/Monitor/Mail",
                     "EmailText": "HUD/Email", "Sound": "Story/Mail", "SaundClose": "switch_click",
                     "MailRU": "HUD/Email/Text", "MailENG": "HUD/Email/Text", "CameraQest": "Story/Copy",
                     "Pause": "Player/NGUI/Pause", "ZapisCam": "HUD/Messages/Copying", "ZapisRU": "HUD/Task2",
                     "ZapisENG": "HUD/Task2", "BlocSwicher": "Story/ComputerHum", "BatON": "Furniture/Monitor/LedOn",
                     "BatOff": "Furniture/Monitor/LedOff"},
                    {"type": "AudioSource", "spatial": False, "playOnAwake": False}]},
    {"name": "ComputerHum", "position": [-5.5, 1.0, 13.2],
     "components": [{"type": "AudioSource", "clip": "tape_noise", "loop": True, "volume": 0.25, "pitch": 0.5,
                     "minDistance": 1, "maxDistance": 6, "rolloff": "linear"}]},
    {"name": "Copy", "active": False,
     "_comment": "DATAPC: the copy of the night records, 6 s and 4 s on the monitor; then the infirmary's lock lets go: the "
                 "locked door and its red lamp go, the steel door and the green lamp come, and the message.",
     "components": [{"type": "DATAPC", "Dialog1Disk": "HUD/Messages/Copied", "VideoOfPc": "Furniture/Monitor/Desktop",
                     "VideoData": "Furniture/Monitor/Copying", "VideoData1": "Furniture/Monitor/Copying",
                     "VideoLoad": "Furniture/Monitor/Done", "Door1": "Doors/InfirmaryLocked", "Door2": "Doors/InfirmaryRed",
                     "Door3": "Doors/InfirmaryOpen"}]},
    world_board("Chart", (-9.12, 1.5, 13.0), -90, path="HUD/Chart",
                comment="The ward's night chart on the infirmary wall (NGUILevel1Ras): one page, opened on screen."),
    {"prefab": "level_tv", "name": "Cctv", "position": [-12, 1.45, 5.1], "rotation": [0, 180, 0], "scale": [0.9, 0.68, 1],
     "_comment": "The infirmary's watch monitor (screen_on_off): each tap steps through the three cameras, the fourth puts it off."},
    {"name": "CorridorMonitor", "position": [-3.0, 1.9, 6.12], "rotation": [0, 180, 0], "scale": [0.5, 0.38, 1], "layer": "Props",
     "_comment": "screen_trigger_on: a dead monitor over the office door that wakes to snow while anybody stands near it.",
     "components": [{"type": "MeshRenderer", "mesh": "Quad", "shader": "Unlit", "mainTexture": "level_tv_off"},
                    {"type": "BoxCollider", "isTrigger": True, "size": [6, 6, 8], "center": [0, -1.5, -3]},
                    {"type": "AudioSource", "clip": "tape_noise", "loop": True, "playOnAwake": False, "volume": 0.5,
                     "minDistance": 1, "maxDistance": 8},
                    {"type": "screen_trigger_on", "screen": ["level_tv_off", "level_tv_channel2"]}]},
    {"name": "Charger", "position": [-10.2, 0.95, 14.9], "scale": [0.3, 0.12, 0.2], "layer": "Interactable",
     "_comment": "The nurses' charger: a tap takes the battery charged in it (Story/Charged, BatteryStart) and says so.",
     "components": [mesh("Cube", (0.25, 0.6, 0.3, 1), emission=(0.05, 0.25, 0.08, 1)), {"type": "BoxCollider", "size": [8, 8, 8]},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Charger/Take", "op": "Show"},
                                                        {"target": "Story/Charger/Say", "op": "Show"},
                                                        {"target": "Story/Charger/Taken", "op": "Hide"}]}],
     "children": [{"name": "Take", "components": [{"type": "ShowHide", "target": "Story/Charged"}]},
                  {"name": "Say", "components": [{"type": "ShowHide", "target": "HUD/Messages/Charged"}]},
                  {"name": "Taken", "components": [{"type": "ShowHide", "target": "Story/Charger"}]}]},
    {"name": "Charged", "active": False, "_comment": "BatteryStart: a full battery for the camera as this is shown; then it is gone.",
     "components": [{"type": "BatteryStart"}]},
    trigger("InfirmaryTrigger", (-11, 1, 10), (1, 2, 3),
            [{"type": "Trigger2OnOff", "onl": "Story/BedChild", "offl": "Lights/InfirmaryLamp2"}],
            comment="Into the infirmary: the far lamp dies, and a child stands for a moment between the cots."),
    figure("BedChild", (-14.4, 0, 13.2), yaw=90, height=1.15, color=(0.7, 0.7, 0.68, 1), eyes=(0.05, 0.05, 0.05, 1), active=False,
           comment="A child in a ward gown between the cots, for a moment, with a sting.",
           components=[{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.6},
                       {"type": "Sparks05", "Vrema": 1.2, "OBJFalse": "Story/BedChild", "Vrema1": 0.2, "OBJTrue": "HUD/Messages/Child"}]),
    # the end: the bars come down behind, the old door at the passage's end
    {"name": "PassageExit",
     "_comment": "ExiteDoor: a step into the passage brings the bars down behind (Door1, once); the passage's end door ends the level (Door3).",
     "components": [{"type": "ExiteDoor", "CubBloc1": "Gate/Bars", "CubBloc2": "Gate/BarsDown", "CubOpen": "Doors/CryptDoor",
                     "SMSDoorClose": "HUD/Messages/GateShut", "WinLevel": "LevelEnd"}]},
    trigger("BarsTrigger", (0, 1, 29.5), (3, 2, 1),
            [{"type": "TriggerBinding", "once": True, "onEnter": [{"target": "Story/PassageExit", "op": "Door1"}]}],
            comment="Three steps into the passage: the gate's bars crash down behind."),
]

ai = {"name": "AI", "active": False,
      "_comment": "The level's threat once the doll's key is taken (KeyScare shows it): the stoker, or what is left of him, "
                  "on rounds of the junction hall between the playroom, the generator room and the gate.",
      "children": hunter("Stoker", (-6, 0, 21), 90, "StokerWay", [(-6, 0, 21), (6, 0, 21), (6, 0, 25), (-6, 0, 25)],
                         comment="walks the junction; sees along it, hears steps, beats whoever he finds")}

film = {"name": "IntroFilm",
        "_comment": "The intro film (Camera1L3): down the stairs and along the tunnel, 6 s on the caption; the player frozen. "
                    "Its end shows Story/FilmEnd.",
        "components": [{"type": "Camera1L3", "TextNGUI": "HUD/FilmCaption", "CameraAnim": "IntroFilm/FlightCamera",
                        "PlayerCamera1": "Player/Camera", "Friz": "IntroFilm/Freeze", "AntiFriz": "Story/FilmEnd"}],
        "children": [{"name": "FlightCamera", "active": False,
                      "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                     {"type": "Animation", "clip": "level3_IntroFlight"}]},
                     {"name": "Freeze", "active": False, "components": [{"type": "Freeze"}]}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("AboveShut", M + "AboveShut", "The door at the top of the stairs has shut. It will not move.",
            "Дверь наверху лестницы захлопнулась. Не сдвинуть.", seconds=4),
    message("GenLocked", M + "GenLocked", "Locked. A child's drawing of a key is pinned to it.",
            "Заперто. На двери приколот детский рисунок ключа."),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("DollGone", M + "DollGone", "It was sitting over there. Where did it go?", "Она же сидела вон там. Куда она делась?",
            seconds=5),
    message("Key", M + "Key", "The doll was holding a key.", "Кукла держала ключ.", seconds=5),
    message("Gate", M + "Gate", "Somewhere back in the tunnel, the gate's bars go up.", "Где-то в туннеле поднимается решётка ворот.",
            seconds=5),
    message("InfLocked", M + "InfLocked", "Steel, with an electric lock. The red lamp says: records not copied.",
            "Сталь, электрический замок. Красная лампа: записи не скопированы."),
    message("Copying", M + "Copying", "The computer is copying the night records of Ward 6 onto the disk...",
            "Компьютер копирует ночные записи шестой палаты на диск...", seconds=9),
    message("Copied", M + "Copied", "Copy complete. Behind the office wall a lock clicks open.",
            "Копирование завершено. За стеной кабинета щёлкает замок.", seconds=5),
    message("Charged", M + "Charged", "A battery from the nurses' charger. Still warm.", "Батарея из зарядки медсестёр. Ещё тёплая.",
            seconds=5),
    message("Child", M + "Child", "There was a child between the cots. I saw it.", "Между кроватями стоял ребёнок. Я видел.", seconds=4),
    message("GateShut", M + "GateShut", "The bars came down behind me. Only forward now.", "Решётка упала за спиной. Теперь только вперёд.",
            seconds=5),
]}

MAIL_EN = ("From: Dr. A. Orlov\nTo: night duty, Ward 6\nOctober 14th, 23:52\n\n"
           "The girl from Vereskovaya Street is in the infirmary behind my office. She does not sleep; she sings to the doll.\n"
           "Copy tonight's records to the disk before you go down. The infirmary opens only once they are copied.\n"
           "Do not let the children near the generator room. They have the key again.")
MAIL_RU = ("От: д-р А. Орлов\nКому: ночная смена, палата 6\n14 октября, 23:52\n\n"
           "Девочка с Вересковой улицы в изоляторе за моим кабинетом. Она не спит и поёт кукле.\n"
           "Перед тем как спускаться, скопируйте ночные записи на диск. Изолятор откроется только после копирования.\n"
           "Не подпускайте детей к генераторной. Ключ опять у них.")
email = {"name": "Email", "active": False,
         "_comment": "Orlov's e-mail on screen (PCQest's EmailText); its close button runs PCQest.close and EmailClose.close.",
         "children": [dim(), sheet(860, 440, (0.86, 0.88, 0.9, 1)),
                      pair("Text", "HUD/Email/Text", MAIL_EN, MAIL_RU, size=(720, 240), font=22, offset=(-20, -20), depth=42,
                           color=(0.08, 0.09, 0.12, 1), align=0),
                      {"name": "Close",
                       "components": [{"type": "UIButton", "offset": [376, -176], "size": [84, 84], "color": [0.25, 0.3, 0.4, 0.95],
                                       "depth": 41, "onClick": [{"target": "Story/Mail", "op": "close"},
                                                                {"target": "HUD/Email/Close", "op": "close"}]},
                                      {"type": "EmailClose", "Sound": "Story/Mail", "SaundClose": "page_turn", "Mail": "HUD/Email"}],
                       "children": [{"name": "X", "components": [label("X", size=(84, 84), font=32, offset=(0, 0), depth=42, bold=True)]}]}]}
chart = case_board("NGUILevel1Ras", "Ward 6, night chart", "Палата 6, ночной лист", [
    ("October 14th", "14 октября",
     "Bed 1: asleep.  Bed 2: asleep.  Bed 3: empty since the fire.\n"
     "Bed 4, the new girl (Alice V.): awake. Asks for her grandfather. Sings.\n\n"
     "02:10 - the doll is missing from the playroom again.\n02:40 - the girl is missing. Door locked from outside.",
     "Кровать 1: спит.  Кровать 2: спит.  Кровать 3: пустая после пожара.\n"
     "Кровать 4, новенькая (Алиса В.): не спит. Спрашивает дедушку. Поёт.\n\n"
     "02:10 - кукла снова пропала из игровой.\n02:40 - пропала девочка. Дверь заперта снаружи.")], path="HUD/Chart")


captions = {"name": "Captions", "active": False,
            "_comment": "The captions after the film, one at a time for 4.5, 7, 6 and 6 s (shown by Story/FilmEnd).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("October 15th, 1:40 am.\nUnder the ward.", "15 октября, 1:40.\nПод палатой."),
                ("The door above has shut behind me.", "Дверь наверху захлопнулась за мной."),
                ("Somewhere ahead, a music box is playing.", "Где-то впереди играет музыкальная шкатулка."),
                ("Alice, I am coming.", "Алиса, я иду.")])]}

hud = {"name": "HUD", "layer": "UI",
       "_comment": "The player's interface of this level: the film's caption, captions, messages, the task and the notebook.",
       "children": [
           message("FilmCaption", "HUD/FilmCaption", "Under the ward", "Под палатой", seconds=7, active=False,
                   offset=(0, -230), bold=True, font=34),
           captions, messages, email, chart,
           pair("Task", "HUD/Task", "Task: find the way on under the sanatorium", "Задача: найти путь дальше под санаторием",
                size=(560, 34), font=20, offset=(320, 88), anchor=(0, 0), align=0, depth=22),
           pair("Task2", "HUD/Task2", "Task: the infirmary behind Orlov's office", "Задача: изолятор за кабинетом Орлова",
                active=False, size=(560, 34), font=20, offset=(320, 122), anchor=(0, 0), align=0, depth=22),
           notebook("Alice's voice said they keep her under the ward.\n"
                    "The stoker's log: the passage gate's lever is in the generator room,\n"
                    "and the key to that room is \"with the children\".\n"
                    "Orlov's e-mail: Alice was kept in the infirmary behind his office.",
                    "Голос Алисы сказал, что её держат под палатой.\n"
                    "Журнал кочегара: рычаг ворот прохода — в генераторной,\n"
                    "а ключ от неё «у детей».\n"
                    "Письмо Орлова: Алису держали в изоляторе за его кабинетом.", {})]}

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 4 before the first frame.", "components": [{"type": "PrefLevel4"}]},
    {"name": "Environment", "_comment": "Cellars: a dim warm ambient, a thin dust.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.14, 0.13, 0.12, 1], "fog": True,
                     "fogColor": [0.03, 0.028, 0.025, 1], "fogDensity": 0.05},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.55, "spatial": False}],
     "children": [{"name": "Boiler", "position": [6.5, 1, 10],
                   "components": [{"type": "AudioSource", "clip": "tape_noise", "loop": True, "volume": 0.4,
                                   "minDistance": 2, "maxDistance": 10, "rolloff": "linear"}]}]},
    dict(player_block((0, 0, 1.6), 0, on_tape="/Story/OnTape"), components=[{"type": "PlayerHealth", "health": 100}]),
    player_setup(),
    {"name": "Level", "_comment": "The greybox: the stair foot, the tunnel, the boiler room, the junction, the playroom, "
                                  "the generator room and the passage.", "children": W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    gate,
    {"name": "Story", "children": story},
    {"name": "Quality", "_comment": "Quality-dependent content (GlobalSettingsG): dust in the tunnel from High up, the boiler's "
                                    "embers at Ultra; and the bloom of the player's camera.",
     "components": [{"type": "GlobalSettingsG", "PlayerCamera": "Player/Camera", "Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"}],
     "children": [{"name": "HighAndUp", "children": [
                      {"name": "Dust", "position": [0, 2.2, 12], "rotation": [90, 0, 0],
                       "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 7, "startSpeed": 0.15, "startSize": 0.035,
                                       "startColor": [0.8, 0.75, 0.65, 0.5], "spreadAngle": 80, "gravity": 0.01, "additive": False,
                                       "maxParticles": 60}]}]},
                  {"name": "UltraOnly", "children": [
                      {"name": "Embers", "position": [6.5, 0.4, 8.7], "rotation": [-80, 0, 0],
                       "components": [{"type": "ParticleSystem", "rate": 4, "lifetime": 1.5, "startSpeed": 0.6, "startSize": 0.03,
                                       "startColor": [1.0, 0.5, 0.15, 1], "spreadAngle": 30, "maxParticles": 20}]}]}]},
    ai, film, hud,
] + level_tail("LevelWin3_1", {"Player": "Player", "PlayerNGUI": "HUD"}, "ExLevel3", "ExitLevel3", "Level4",
               "Shown at the end of the passage: darkens, 2 s, Load4.")
save = objects.pop([o.get("name") for o in objects].index("SaveCamera"))
save["active"] = True
objects[[o.get("name") for o in objects].index("LevelEnd")]["children"] = [save]

block_nav(objects)
write_scene("Level3", "Under the ward (docs/story.md). Written by tools/levels/level3.py.", objects)
