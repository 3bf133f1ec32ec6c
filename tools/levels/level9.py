#!/usr/bin/env python3
"""Writes data/scenes/Level9.json: the lodge's pond, where Vera Orlova drowned (story and map: docs/story.md,
"Level9").

Run it after changing the layout: python3 tools/levels/level9.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

W = Walls("P", wall_tex="intro_planks", wall_color=(0.36, 0.29, 0.22, 1))
WOOD = (0.3, 0.23, 0.16, 1)
DARK_WOOD = (0.2, 0.15, 0.11, 1)
GLASS = (0.55, 0.6, 0.68, 1)

# Where things are (metres, +Z north): the path from the lodge comes in from the south; the pond fills the
# middle (x -16..6, z 18..40) with the jetty going out into it from the south shore; the bathhouse stands on
# the west shore (changing room, steam room), the boathouse on the east (boat room, workshop), the sluice
# hut on the dam at the pond's east end.
POND = (-16, 6, 18, 40)
JETTY_X = -2.0
JETTY_END = 27.0


def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


# ---------------------------------------------------------------------------------------------
# [SECTION] buildings
# The bathhouse x -21..-13, z 2..10: the changing room east (door in the east wall), the steam room west.
W.floor("Changing", -17, -13, 2, 10, tex="intro_planks", color=(0.42, 0.34, 0.26, 1), height=2.4)
W.floor("Steam", -21, -17, 2, 10, tex="intro_planks", color=(0.3, 0.24, 0.18, 1), height=2.2)
W.wall_x(-13, 2, 10, gaps=[(5.45, 6.55)], height=2.4)
W.wall_x(-17, 2, 10, gaps=[(5.45, 6.55)], height=2.4)
W.wall_x(-21, 2, 10, height=2.2)
W.wall_z(2, -21, -13, height=2.4)
W.wall_z(10, -21, -13, height=2.4)
# The boathouse x 8..18, z 8..16: the boat room x 8..14 (door south), the workshop x 14..18.
W.floor("BoatRoom", 8, 14, 8, 16, tex="intro_planks", color=(0.36, 0.3, 0.24, 1), height=3.2)
W.floor("Workshop", 14, 18, 8, 16, tex="intro_planks", color=(0.4, 0.33, 0.26, 1), height=2.6)
W.wall_z(8, 8, 18, gaps=[(10.45, 11.55)], height=3.2)
W.wall_z(16, 8, 18, height=3.2)
W.wall_x(8, 8, 16, height=3.2)
W.wall_x(14, 8, 16, gaps=[(11.45, 12.55)], height=3.2)
W.wall_x(18, 8, 16, height=2.6)
# The sluice hut x 8..13, z 30..36 on the dam, its door in the south wall.
W.floor("Sluice", 8, 13, 30, 36, tex="intro_planks", color=(0.38, 0.33, 0.28, 1), height=2.6)
W.wall_z(30, 8, 13, gaps=[(10.45, 11.55)], height=2.6)
W.wall_z(36, 8, 13, height=2.6)
W.wall_x(8, 30, 36, height=2.6)
W.wall_x(13, 30, 36, height=2.6)

# ---------------------------------------------------------------------------------------------
# [SECTION] the ground, the pond, the jetty
outside = []
x0, x1, z0, z1 = POND
ground(outside, "GroundSouth", -24, 24, -6, z0, color=(0.25, 0.27, 0.2, 1))
ground(outside, "GroundWest", -24, x0, z0, 46, color=(0.25, 0.27, 0.2, 1))
ground(outside, "GroundEast", x1, 24, z0, 46, color=(0.25, 0.27, 0.2, 1))
ground(outside, "GroundNorth", x0, x1, z1, 46, color=(0.25, 0.27, 0.2, 1))
outside += [
    box("PondBed", ((x0 + x1) / 2, -1.4, (z0 + z1) / 2), (x1 - x0, 0.2, z1 - z0), (0.12, 0.1, 0.07, 1), "#noise", (4, 4),
        layer="Walls", comment="The pond's muddy bottom, 1.3 m down; it shows when the sluice lets the water out."),
    {"name": "Pond", "position": [(x0 + x1) / 2, 0, (z0 + z1) / 2], "_comment": "The water; the sluice's lever lowers it (level9_Drain).",
     "children": [{"name": "Water", "position": [0, -0.12, 0], "scale": [x1 - x0, 0.04, z1 - z0],
                   "components": [mesh("Cube", (0.14, 0.18, 0.22, 1), emission=(0.03, 0.045, 0.06, 1)),
                                  {"type": "Animation", "playAutomatically": False},
                                  {"type": "AudioSource", "playOnAwake": False, "spatial": False, "volume": 0.9}]}]},
    box("Jetty", (JETTY_X, -0.1, (z0 - 2 + JETTY_END) / 2), (1.6, 0.2, JETTY_END - z0 + 2), WOOD, "intro_planks", (1, 5),
        layer="Walls", nav=True, comment="The jetty from the south shore out into the pond."),
    box("Boat", (11, 0.35, 12.6), (1.3, 0.7, 4.2), (0.28, 0.24, 0.2, 1), "intro_wood", (1, 3),
        comment="The lodge's rowing boat, turned over on trestles, its bottom stove in."),
    box("Oars", (8.3, 1.2, 14.5), (0.1, 2.4, 0.5), (0.4, 0.32, 0.22, 1), "intro_wood", (1, 2)),
    box("Nets", (13.7, 1.6, 10), (0.1, 1.8, 2.6), (0.3, 0.3, 0.26, 1), collider=False,
        comment="Nets hung to dry on the partition; they smell of the pond."),
    box("Workbench", (17.3, 0.45, 12), (1.0, 0.9, 2.6), WOOD, "intro_wood", (1, 2)),
    box("Barrels", (15.0, 0.5, 15.2), (0.9, 1.0, 0.9), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 1), mesh_name="Cylinder"),
    box("ChangingBench", (-15.0, 0.25, 2.45), (3.2, 0.5, 0.6), WOOD, "intro_wood", (2, 1),
        comment="Along the south wall, clear of both doorways (before the east door it shut the room to a walker)."),
    box("Pegs", (-15, 1.6, 9.85), (2.4, 0.08, 0.08), DARK_WOOD, collider=False),
    box("Shift", (-15.6, 1.1, 9.8), (0.5, 1.0, 0.04), (0.85, 0.83, 0.78, 1), collider=False, emission=(0.08, 0.08, 0.07, 1),
        comment="A long white shift on a peg, damp to the touch."),
    box("Stove", (-20.2, 0.55, 3.0), (1.2, 1.1, 1.4), (0.22, 0.2, 0.19, 1), "#noise", (1, 1),
        comment="The stone stove of the steam room, cold."),
    box("Shelf", (-19.0, 0.55, 8.6), (3.6, 0.2, 2.4), WOOD, "intro_wood", (2, 1), comment="The steam room's bench."),
    box("MirrorN", (-19, 1.4, 9.87), (1.0, 1.3, 0.04), GLASS, collider=False, emission=(0.12, 0.13, 0.16, 1),
        comment="One of the two divining mirrors, facing the other across the steam room."),
    box("MirrorS", (-19, 1.4, 2.13), (1.0, 1.3, 0.04), GLASS, collider=False, emission=(0.12, 0.13, 0.16, 1)),
    box("FrameN", (-19, 1.4, 9.9), (1.16, 1.46, 0.02), DARK_WOOD, collider=False),
    box("FrameS", (-19, 1.4, 2.1), (1.16, 1.46, 0.02), DARK_WOOD, collider=False),
    box("SluiceWheel", (8.6, 1.3, 33), (0.12, 1.1, 1.1), (0.25, 0.24, 0.24, 1), mesh_name="Cylinder", rotation=[0, 0, 90],
        comment="The sluice's wheel on the wall over the gate; its handle is missing."),
    box("SluiceTable", (11.5, 0.4, 35), (1.6, 0.8, 0.8), hidden=True),
    prop("SluiceTableModel", "table", (11.5, 0, 35)),
    prop("SluiceChair", "chair", (11.5, 0, 34), yaw=180),
    box("Dam", (7, 0.1, 33), (2, 0.2, 14), (0.3, 0.28, 0.26, 1), "#noise", (1, 3), collider=False,
        comment="The earth dam at the pond's east end, under the sluice hut."),
    box("LodgeFence", (0, 0.7, -5.8), (48, 1.4, 0.12), DARK_WOOD, "intro_wood", (16, 1), layer="Walls",
        comment="The lodge's back fence: the gate behind Max has swung shut."),
    box("LodgeRoof", (0, 4, -9), (10, 3, 4), (0.2, 0.18, 0.17, 1), collider=False, comment="The lodge beyond the fence, dark."),
    blocker("EdgeW", (-24.2, 1.5, 20), (0.4, 3, 54)),
    blocker("EdgeE", (24.2, 1.5, 20), (0.4, 3, 54)),
    blocker("EdgeN", (0, 1.5, 46.2), (48, 3, 0.4)),
    blocker("EdgeS", (0, 1.5, -6.2), (48, 3, 0.4)),
    # The water's edge: nobody walks out onto the pond but along the jetty.
    blocker("ShoreS1", ((x0 + JETTY_X - 0.8) / 2, 1, z0), (JETTY_X - 0.8 - x0, 2, 0.3)),
    blocker("ShoreS2", ((JETTY_X + 0.8 + x1) / 2, 1, z0), (x1 - JETTY_X - 0.8, 2, 0.3)),
    blocker("ShoreW", (x0, 1, (z0 + z1) / 2), (0.3, 2, z1 - z0)),
    blocker("ShoreE", (x1, 1, (z0 + z1) / 2), (0.3, 2, z1 - z0)),
    blocker("ShoreN", ((x0 + x1) / 2, 1, z1), (x1 - x0, 2, 0.3)),
    blocker("JettyW", (JETTY_X - 0.85, 1, (z0 + JETTY_END) / 2), (0.1, 2, JETTY_END - z0)),
    blocker("JettyE", (JETTY_X + 0.85, 1, (z0 + JETTY_END) / 2), (0.1, 2, JETTY_END - z0)),
    blocker("JettyN", (JETTY_X, 1, JETTY_END + 0.05), (1.8, 2, 0.1)),
]
reeds = [box("Reed%d" % i, (x, 0.7, z), (0.5, 1.4, 0.5), (0.3, 0.3, 0.18, 1), collider=False, mesh_name="Cylinder")
         for i, (x, z) in enumerate([(-9, 17.6), (-7.6, 17.3), (-12, 17.7), (3, 17.5), (4.4, 17.2), (-15.6, 22), (-15.7, 30),
                                     (5.7, 24), (-6, 40.4), (-2, 40.5), (2, 40.3)])]
trees = [tree("Tree%d" % i, x, z, h) for i, (x, z, h) in enumerate(
    [(-22, -2, 7), (-10, -3, 6.5), (9, -3, 8), (21, 1, 7), (-22, 14, 8), (21, 22, 7.5), (-20, 36, 8), (-8, 44, 7), (4, 44, 8.5),
     (18, 42, 7), (-4, 8, 6), (4, 4, 6.5)])]
fences = []
for i, x in enumerate(range(-22, 23, 4)):
    fences.append(prop("FenceModel%d" % i, "fence", (x, 0, -5.7)))

lights = [
    {"name": "Moon", "position": [0, 20, 0], "rotation": [40, 200, 0],
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.55, "color": [0.62, 0.66, 0.8, 1]}]},
    light("PathLamp", (1.6, 2.4, -4.8), 1.2, color=(1.0, 0.72, 0.45, 1), rng=7, comment="The lamp on the lodge's back gate."),
    flicker("JettyLantern", (JETTY_X + 0.9, 2.2, POND[2] - 0.6), 1.6, rng=10),
    light("JettyEnd", (JETTY_X, 1.2, JETTY_END + 1.2), 0.9, color=(0.55, 0.65, 0.85, 1), rng=6, bulb=False,
          comment="A cold glow off the water at the jetty's end."),
    light("BathWindow", (-13.6, 1.5, 4), 0.9, color=(1.0, 0.62, 0.32, 1), rng=5, bulb=False,
          comment="Somebody has lit a lamp in the bathhouse's changing room."),
    light("ChangingLamp", (-15, 2.1, 6), 1.1, color=(1.0, 0.7, 0.42, 1), rng=5),
    light("SteamGlow", (-19, 1.8, 6), 0.35, color=(0.5, 0.55, 0.75, 1), rng=4, bulb=False),
    light("BoatLamp", (11, 2.8, 10), 1.2, color=(1.0, 0.74, 0.5, 1), rng=6),
    flicker("WorkshopLamp", (16, 2.3, 12), 1.2, rng=5),
    light("SluiceLamp", (10.5, 2.3, 33), 1.2, color=(1.0, 0.72, 0.45, 1), rng=5),
    light("PondGlow", (-5, 1.5, 29), 0.8, color=(0.45, 0.55, 0.7, 1), rng=14, bulb=False),
]

# ---------------------------------------------------------------------------------------------
# [SECTION] doors
bath_door = {"name": "BathDoor", "position": [-13, 0, 6.55], "rotation": [0, 90, 0],
             "_comment": "The bathhouse's door (DoorL9), standing open; it slams on Max as he takes the key and creaks "
                         "open again by itself, to let the hound in.",
             "components": [{"type": "DoorL9", "Door": "Doors/BathDoor/Leaf", "DoorOpen": "level_DoorOpen",
                             "DoorClose": "level_DoorClose", "OpenSound": "door_creak", "closeSound": "door_slam"},
                            # The doorway's floor where the leaf stands shut (the leaf starts open, swung
                            # aside); DoorL9 shuts and opens it with the leaf.
                            {"type": "NavMeshDoorway", "fromCollider": False, "size": [1.1, 2.1, 0.08],
                             "center": [0.55, 1.05, 0], "open": True}],
             "children": [{"name": "Leaf", "rotation": [0, -95, 0], "components": [
                 {"type": "Animation", "playAutomatically": False, "clip": "level_DoorOpen", "clips": ["level_DoorClose"]},
                 {"type": "AudioSource", "playOnAwake": False, "minDistance": 2, "maxDistance": 25}],
                 "children": [{"name": "Panel", "position": [0.55, 1.05, 0], "scale": [1.1, 2.08, 0.06], "layer": "Interactable",
                               "components": [mesh("Cube", WOOD, "intro_wood", (1, 2)), {"type": "BoxCollider"}]}] + knobs(1.1)}]}
doors = [
    bath_door,
    door("BoatDoor", (10.47, 0, 8), 0, comment="The boathouse's door from the shore."),
    door("WorkshopDoor", (14, 0, 12.53), 90, comment="From the boat room into the workshop."),
    locked_door("SluiceLocked", (10.47, 0, 30), 0, "HUD/Messages/SluiceLocked", comment="The sluice hut, locked."),
    door("SluiceDoor", (10.47, 0, 30), 0, active=False, comment="The sluice hut once its key is found."),
]

# ---------------------------------------------------------------------------------------------
# [SECTION] the story
SISTER_EN = ("A letter in a girl's hand, 1931, folded small:\n\"Verochka did the divining here the night before the wedding, "
             "with the two mirrors and one candle between them, as Grandmother taught us. At midnight she called her "
             "groom to come and see her. Somebody came in the glass. It was not Kostya. In the morning they found her "
             "off the jetty, in her shift.\"")
SISTER_RU = ("Письмо девичьей рукой, 1931, сложенное вчетверо:\n«Верочка гадала здесь в ночь перед свадьбой, с двумя зеркалами "
             "и одной свечой между ними, как бабушка учила. В полночь позвала суженого посмотреть на неё. В стекле кто-то "
             "пришёл. Это был не Костя. Утром её нашли у мостков, в рубашке».")
GRANDFATHER_EN = ("Grandfather's note, pinned over the wheel, 1994:\n\"Pavel. I have sunk her mirror off the end of the jetty, "
                  "where they found her. Keep the sluice shut and the water over it. I took the wheel's handle to the "
                  "boathouse workshop. Give it to nobody, not even to me.\"")
GRANDFATHER_RU = ("Записка деда, приколотая над колесом, 1994:\n«Павел. Я утопил её зеркало у края мостков, где её нашли. "
                  "Держи шлюз закрытым, пусть вода стоит над ним. Ручку от колеса я унёс в мастерскую лодочного сарая. "
                  "Никому её не давай, даже мне».")

story = [
    {"name": "FilmEnd", "active": False,
     "_comment": "Shown by the film's end with the player: the picture clears (this fader), the captions begin.",
     "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}, {"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "Story/Shore"}]},
    read_note("SisterLetter", (-14.6, 0.52, 2.5), "A letter, 1931", SISTER_EN, "Письмо, 1931", SISTER_RU,
              comment="Vera's sister's letter on the changing room's bench: the divination with two mirrors and a candle."),
    {"name": "Sheet", "position": [-17, 1.05, 6], "layer": "Interactable",
     "_comment": "A wet sheet hung across the steam room's doorway (DS1): a tap switches its own collider off, so Max can "
                 "walk through, and burns it away; the steam room's hiss stops with it.",
     "children": [box("Cloth", (0, 0, 0), (0.04, 2.1, 1.1), (0.78, 0.78, 0.74, 1), collider=False, layer=None,
                      emission=(0.05, 0.05, 0.05, 1))],
     "components": [mesh("Cube", (0.78, 0.78, 0.74, 1), emission=(0.05, 0.05, 0.05, 1)),
                    {"type": "BoxCollider", "size": [0.3, 2.1, 1.1]},
                    {"type": "DS1", "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [0.7, 0.8, 1.0, 1],
                     "dissolveSpeed": 0.14, "LifeTime": 4, "zvuk": "Story/SteamHiss", "zvuk1": "Story/Sheet"},
                    {"type": "TapBinding", "onTapped": [{"op": "SS"}]},
                    {"type": "NavMeshDoorway"}]},  # the steam room's way, open once the sheet has burnt away
    {"name": "SteamHiss", "position": [-19, 1, 4],
     "_comment": "A hiss from the cold stove, as if somebody were still steaming; it stops when the sheet burns away.",
     "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.35, "pitch": 1.8,
                     "minDistance": 1, "maxDistance": 8}]},
    {"name": "Candle", "position": [-19, 0.72, 7.6], "layer": "Interactable",
     "_comment": "The divining candle on the bench between the mirrors; a tap lights it (Divination).",
     "components": [mesh("Cylinder", (0.9, 0.86, 0.72, 1), emission=(0.15, 0.12, 0.06, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "ShowHide", "target": "Story/Divination"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"target": "Story/Candle/Off", "op": "Hide"}]}],
     "children": [{"name": "Off", "components": [{"type": "ShowHide", "target": "Story/Candle"}]}],
     "scale": [0.05, 0.12, 0.05]},
    {"name": "Divination", "active": False,
     "_comment": "The candle lit between the mirrors: its flame, a face in the far mirror that burns away by itself "
                 "(DSAvto, a whisper with it), and on the bench, where nothing lay, the sluice hut's key.",
     "components": [{"type": "TimeActObj", "TimeOBJ": 0.6, "OBJ": "HUD/Messages/Divination"}],
     "children": [light("Flame", (-19, 0.95, 7.6), 1.3, color=(1.0, 0.62, 0.3, 1), rng=5, bulb=False),
                  box("FlameTip", (-19, 0.9, 7.6), (0.03, 0.07, 0.03), (1, 0.7, 0.3, 1), collider=False, mesh_name="Sphere",
                      emission=(1, 0.7, 0.3, 1), layer=None),
                  {"name": "Face", "position": [-19, 0.72, 9.7], "rotation": [0, 180, 0], "scale": [0.55, 0.55, 0.2],
                   "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman", "color": [0.8, 0.82, 0.9]},
                                  {"type": "Animation", "clip": "pale_woman#Idle", "wrapMode": "loop"},
                                  {"type": "DSAvto", "dissolvePattern": "level_dissolve_noise",
                                   "dissolveEmissionColor": [1, 0.5, 0.2, 1], "dissolveSpeed": 0.12, "LifeTime": 4.5,
                                   "zvuk": "Story/Divination/Whisper"}]},
                  {"name": "Whisper", "active": False, "position": [-19, 1.4, 9.6],
                   "components": [{"type": "AudioSource", "clip": "tape_noise", "volume": 0.6, "pitch": 0.55,
                                   "minDistance": 1, "maxDistance": 9}]},
                  {"name": "Key", "position": [-18.2, 0.68, 8.2], "rotation": [0, 0, 90], "scale": [0.05, 0.14, 0.05],
                   "layer": "Interactable",
                   "_comment": "The sluice hut's key: swaps its locked door for the real one; the scare of KeyScare.",
                   "components": [mesh("Cylinder", (0.55, 0.5, 0.3, 1), emission=(0.14, 0.11, 0.05, 1)),
                                  {"type": "BoxCollider", "size": [7, 3, 7]},
                                  {"type": "DoorKeyDrop", "DoorClose": "Doors/SluiceLocked", "DoorOpen": "Doors/SluiceDoor",
                                   "Pic": "HUD/Messages/Key", "Key": "Story/Divination/Key", "TriggerM": "Story/KeyScare"},
                                  {"type": "TapBinding", "onTapped": [{"target": "Story/Divination/Key", "op": "Picap"}]}]}]},
    {"name": "KeyScare", "active": False,
     "_comment": "The candle goes out, the bathhouse door slams, something scratches at it; 4 s later it creaks open "
                 "by itself and the hound is loose on the shore.",
     "components": [{"type": "TargetM", "Target": "Doors/BathDoor", "TargetMessage": "Close"},
                    {"type": "AudioSource", "clip": "thunder", "spatial": False, "volume": 0.8},
                    {"type": "Sparks05", "Vrema": 0.4, "OBJFalse": "Story/Divination/Flame", "Vrema1": 3.6,
                     "OBJTrue": "Story/Release"}]},
    {"name": "Release", "active": False,
     "_comment": "The bathhouse door opens by itself, a growl outside, the hound on the shore.",
     "components": [{"type": "TargetM", "Target": "Doors/BathDoor", "TargetMessage": "Open"},
                    {"type": "AudioSource", "clip": "hound_growl", "spatial": False, "volume": 0.9},
                    {"type": "TimeActObj", "TimeOBJ": 1.0, "OBJ": "AI"}]},
    read_note("GrandfatherNote", (11.5, 0.82, 35), "Grandfather's note", GRANDFATHER_EN, "Записка деда", GRANDFATHER_RU,
              comment="Grandfather's note on the sluice hut's table: the mirror under the water, the handle in the boathouse."),
    {"name": "WheelNoHandle", "position": [8.7, 1.3, 33], "layer": "Interactable",
     "_comment": "The wheel without its handle: a tap says so, until the handle is found.",
     "components": [{"type": "BoxCollider", "size": [0.6, 1.4, 1.4]},
                    {"type": "ShowHide", "target": "HUD/Messages/NoHandle"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"name": "Handle", "position": [17.3, 0.95, 11.2], "rotation": [0, 0, 90], "scale": [0.06, 0.3, 0.06],
     "layer": "Interactable",
     "_comment": "The wheel's handle on the workbench: a tap takes it; the wheel can turn.",
     "components": [mesh("Cylinder", (0.35, 0.33, 0.32, 1), emission=(0.05, 0.05, 0.05, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "ShowHide", "target": "Story/Lever"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"target": "Story/Handle/Took", "op": "Show"},
                                                        {"target": "Story/Handle/Wheel", "op": "Hide"},
                                                        {"target": "Story/Handle/Self", "op": "Hide"}]}],
     "children": [{"name": "Took", "components": [{"type": "ShowHide", "target": "HUD/Messages/Handle"}]},
                  {"name": "Wheel", "components": [{"type": "ShowHide", "target": "Story/WheelNoHandle"}]},
                  {"name": "Self", "components": [{"type": "ShowHide", "target": "Story/Handle"}]}]},
    {"name": "Lever", "position": [8.7, 1.3, 33], "layer": "Interactable", "active": False,
     "_comment": "The wheel with its handle on (VorotaOpen): a turn opens the sluice, the pond runs out through it, and the "
                 "water goes down over the mirror's frame; the bride stands in the mud.",
     "components": [{"type": "BoxCollider", "size": [0.6, 1.4, 1.4]},
                    {"type": "VorotaOpen", "TouchOBJ": "Story/Lever", "Vorota": "Outside/Pond/Water", "VorAnim": "level9_Drain",
                     "Sound": "Outside/Pond/Water", "SaundOpen": "wheel_creak"},
                    {"type": "ShowHide", "target": "Story/Drained"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"op": "TouchPl"}]}],
     "children": [box("Crank", (0.12, 0.45, 0), (0.3, 0.06, 0.06), (0.35, 0.33, 0.32, 1), collider=False, layer=None)]},
    {"name": "Drained", "active": False,
     "_comment": "The water running out: a roar, the message; 6 s later the frame in the mud at the jetty's end, and the "
                 "bride in the middle of the pond's bed.",
     "components": [{"type": "AudioSource", "clip": "water_rush", "spatial": False, "volume": 0.9},
                    {"type": "Sparks05", "Vrema": 0.3, "OBJFalse": "Lights/PondGlow", "Vrema1": 5.7, "OBJTrue": "Story/Bottom"}],
     "children": [message("Draining", "Story/Drained/Draining", "The water is going. Something is lying off the end of the jetty.",
                          "Вода уходит. У края мостков что-то лежит.", seconds=6, active=True)]},
    {"name": "Bottom", "active": False, "_comment": "What the water covered: the frame with its last shard, and the bride.",
     "children": [
         light("BrideGlow", (-7.2, 0.4, 30.6), 1.4, color=(0.6, 0.72, 1.0, 1), rng=5, bulb=False,
               comment="A cold light on the mud where she stands."),
         box("Frame", (JETTY_X, -1.15, JETTY_END + 1.0), (1.1, 0.06, 1.4), DARK_WOOD, collider=False,
             comment="The mirror's frame in the mud, empty but for one shard."),
         {"name": "Bride", "position": [-8, -1.3, 32], "rotation": [0, 160, 0],
          "_comment": "Vera in her shift, standing in the mud where the water was (DSAvto1): she burns half away and stays, faint.",
          "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman", "color": [0.85, 0.86, 0.9]},
                         {"type": "Animation", "clip": "pale_woman#Idle", "wrapMode": "loop"},
                         {"type": "DSAvto1", "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [0.5, 0.7, 1.0, 1],
                          "dissolveSpeed": 0.08, "zvuk": "Story/Bottom/Bride/Sting"}],
          "children": [{"name": "Sting", "active": False,
                        "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7}]}]},
         {"name": "Shard", "position": [JETTY_X, -1.05, JETTY_END + 1.0], "rotation": [-80, 0, 14], "layer": "Interactable",
          "_comment": "The mirror's last shard in its frame in the mud (PicapLewelWin): a tap from the jetty's end darkens "
                      "the screen, takes the shard and ends the level.",
          "components": [{"type": "BoxCollider", "size": [2.0, 2.0, 3.5]},
                         {"type": "PicapLewelWin", "LevelWin": "LevelEnd", "DoorObject": "Story/Bottom/Shard"},
                         {"type": "TapBinding", "onTapped": [{"op": "Picap"}]}],
          "children": [box("Glass", (0, 0, 0), (0.3, 0.55, 0.02), (0.75, 0.8, 0.9, 1), collider=False,
                           emission=(0.3, 0.34, 0.45, 1))]}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [17.3, 0.91, 12.9],
     "_comment": "A battery on the workshop's bench.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "monsters_ravens_sitting", "name": "Ravens", "position": [11, 2.9, 15.4], "rotation": [0, 180, 0],
     "_comment": "Two ravens on the boathouse's rafters, watching the door."},
    {"name": "Drowned", "position": [9.5, 0, 15], "rotation": [0, 150, 0],
     "_comment": "A girl in a wet shift at the back of the boat room (DVTriggerProsto): when Max walks into her she burns "
                 "away with a sting, and the drip she stood in stops.",
     "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman", "color": [0.78, 0.82, 0.86]},
                    {"type": "Animation", "clip": "pale_woman#Idle", "wrapMode": "loop"},
                    {"type": "BoxCollider", "isTrigger": True, "size": [2.2, 2, 2.2], "center": [0, 1, 0]},
                    {"type": "AudioSource", "playOnAwake": False, "spatial": False},
                    {"type": "DVTriggerProsto", "flashLightClip": "scare_sting", "source": "Story/Drowned",
                     "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [0.6, 0.8, 1.0, 1],
                     "zvuk": "Story/Drip"}]},
    {"name": "Drip", "position": [9.5, 0.5, 15],
     "components": [{"type": "AudioSource", "clip": "footstep_3", "loop": True, "volume": 0.35, "pitch": 1.6,
                     "minDistance": 1, "maxDistance": 7}]},
    {"name": "Shore", "active": False, "_comment": "Who is on the shore once the player is: shown by FilmEnd.",
     "children": [
        {"prefab": "monsters_watching_woman", "name": "Watcher", "position": [-4, 0, 43], "rotation": [0, 180, 0],
         "_comment": "Across the pond in the reeds of the north shore, the pale woman turns to watch."},
        {"prefab": "ai_npc_passive", "name": "Boy", "position": [-7, 0, 9], "rotation": [0, 90, 0], "scale": [0.72, 0.72, 0.72],
         "_comment": "A boy in a white shirt on the shore in the fog (the passive NPC): he stands still until he sees Max and "
                     "then runs off into the dark. Pavel's boy, taken in 1994.",
         "overrides": {".": {"AdvancedAiNpcPassive": {"fleeMode": 0, "patrolMode": 0}},
                       "Model": {"SkinnedMeshRenderer": {"color": [0.85, 0.86, 0.82]}}}}]},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: Vera in her shift at the jetty's end, and her wet footprints from "
                 "the water to the bathhouse.",
     "children": [figure("Vera", (JETTY_X, 0, JETTY_END - 0.6), yaw=180, color=(0.7, 1.0, 0.75, 1), eyes=(0.05, 0.1, 0.05, 1),
                         height=1.7)] +
                 [box("Step%d" % i, (JETTY_X + (-13.5 - JETTY_X) * i / 11 + (0.15 if i % 2 else -0.15), 0.01,
                      17.5 + (6.5 - 17.5) * i / 11), (0.12, 0.01, 0.26), (0.6, 1.0, 0.65, 1), collider=False,
                      emission=(0.3, 0.6, 0.35, 1), layer=None, rotation=[0, -50, 0]) for i in range(12)]},
]

hound = {"prefab": "monsters_hound", "name": "Hound", "position": [-3, 0, 4],
         "overrides": {".": {"Infernal_Dog_AI": {"patrolWayPoints": ["AI/Way1", "AI/Way2", "AI/Way3", "AI/Way4"]}}}}
ai = {"name": "AI", "active": False,
      "_comment": "The hound of her pack, let onto the shore when the bathhouse door opens: it walks from the bathhouse to the "
                  "boathouse and up to the dam.",
      "children": [hound, {"name": "Way1", "position": [-10, 0, 6]}, {"name": "Way2", "position": [0, 0, 12]},
                   {"name": "Way3", "position": [10, 0, 5]}, {"name": "Way4", "position": [12, 0, 26]}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Controls", M + "Controls", "The pond. This is where they found her.", "Пруд. Здесь её нашли.", seconds=8, active=True),
    message("SluiceLocked", M + "SluiceLocked", "The sluice hut is locked.", "Будка шлюза заперта."),
    message("Divination", M + "Divination", "For a moment there was a face in the far mirror. / On the bench, where nothing lay: a key.",
            "На миг в дальнем зеркале было лицо. / На полке, где ничего не было, — ключ.", seconds=7),
    message("Key", M + "Key", "The key to the sluice hut.", "Ключ от будки шлюза.", seconds=5),
    message("NoHandle", M + "NoHandle", "The wheel has no handle. It will not turn.", "У колеса нет ручки. Оно не повернётся.",
            seconds=4),
    message("Handle", M + "Handle", "The handle of the sluice's wheel.", "Ручка от колеса шлюза.", seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
]}

captions = {"name": "Captions",
            "_comment": "The opening captions, one at a time for 4.5, 7, 6 and 6 s.",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=26, size=(760, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("October 15th, 7:25 am. / The pond below the lodge.", "15 октября, 7:25. / Пруд под сторожкой."),
                ("Vera Orlova drowned here in 1931, / the night before her wedding.",
                 "Вера Орлова утонула здесь в 1931-м, / в ночь перед свадьбой."),
                ("She has taken Alice into a mirror. / Hers must still be here.", "Она увела Алису в зеркало. / Её зеркало должно быть здесь."),
                ("Somebody has lit a lamp / in the bathhouse.", "Кто-то зажёг лампу / в бане.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False, "_comment": "Hidden during the film; LevelIntroStart shows it with the player.",
       "children": [
           captions, messages,
           pair("Task", "HUD/Task", "Task: find Vera Orlova's mirror", "Задача: найти зеркало Веры Орловой",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("The lodge's pond. Vera Orlova drowned here in 1931, the night before her wedding.\n"
                    "She divined in the bathhouse with two mirrors and a candle; somebody came in the glass.\n"
                    "Grandfather sank her mirror off the jetty in 1994 and kept the sluice shut.\n"
                    "The sluice's wheel has no handle; he took it to the boathouse.",
                    "Пруд у сторожки. Вера Орлова утонула здесь в 1931-м, в ночь перед свадьбой.\n"
                    "Она гадала в бане с двумя зеркалами и свечой; в стекле кто-то пришёл.\n"
                    "Дед утопил её зеркало у мостков в 1994-м и держал шлюз закрытым.\n"
                    "У колеса шлюза нет ручки; дед унёс её в лодочный сарай.", {})]}

# The intro film (LevelIntroStart): 4 s of a title on black, then the film camera's flight from the lodge's gate over
# the shore and out along the jetty to the dark water; at 22.5 s the player and the HUD appear (FilmEnd clears).
shots = [(0, (0, 1.8, -4.5), (0, 1.2, 8)), (6, (-8, 2.6, 4), (-15, 1.2, 6)), (12, (6, 3.2, 14), (-2, 0, 26)),
         (18, (JETTY_X, 1.7, 25.5), (JETTY_X, -0.5, 30))]
write_clip("level9_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])
write_clip("level9_Drain", 8, [{"property": "position", "keys": [{"t": 0, "v": [0, -0.12, 0]}, {"t": 8, "v": [0, -1.25, 0]}]}])

film = {"name": "Film",
        "_comment": "The intro film (LevelIntroStart): the title on black for 4 s, the flight over the shore, the player at 22.5 s.",
        "components": [{"type": "LevelIntroStart", "PlayerOBJ": "Player", "PlayerNGUI": "HUD", "StartCamera": "Film/StartCamera",
                        "NGUICamera": "Film/Titles", "CAMRUN": "level9_IntroFlight", "BLACK": "Film/Titles/Black",
                        "Qest1": "Story/FilmEnd"}],
        "children": [{"name": "StartCamera", "position": list(shots[0][1]), "rotation": look(shots[0][1], shots[0][2]),
                      "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                     {"type": "Animation", "playAutomatically": False},
                                     {"type": "NoiseAndScratches", "grainIntensityMin": 0.04, "grainIntensityMax": 0.1}]},
                     {"name": "Titles", "layer": "UI", "children": [
                         {"name": "Black", "components": [{"type": "UISprite", "texture": "black", "stretch": True, "depth": 26}],
                          "children": [pair("Title", "Film/Titles/Black/Title", "Part three. The mirror", "Часть третья. Зеркало",
                                            font=40, bold=True, size=(940, 80), offset=(0, 0), depth=27)]},
                         pair("Caption", "Film/Titles/Caption", "The square let me go. The road led back to the lodge.",
                              "Площадь отпустила меня. Дорога привела обратно к сторожке.", font=28, size=(940, 90),
                              offset=(0, -230), depth=24)]}]}


def quality():
    """Quality-dependent content (GlobalSettingsG on PlayerSetup): mist on the water from High up, falling leaves at Ultra."""
    return {"name": "Quality", "children": [
        {"name": "HighAndUp", "children": [
            {"name": "Mist", "position": [-5, 0.3, 29], "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 3, "lifetime": 10, "startSpeed": 0.05, "startSize": 1.6,
                             "startColor": [0.6, 0.64, 0.7, 0.07], "spreadAngle": 90, "additive": False, "maxParticles": 30}]}]},
        {"name": "UltraOnly", "children": [
            {"name": "Leaves", "position": [0, 6, 8], "rotation": [90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 2, "lifetime": 8, "startSpeed": 0.4, "startSize": 0.08,
                             "startColor": [0.45, 0.32, 0.15, 0.8], "spreadAngle": 70, "gravity": 0.05, "additive": False,
                             "maxParticles": 16}]}]}]}


def setup():
    s = player_setup()
    s["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
    return s


player = player_block((0, 0, -3.5), 0, on_tape="/Story/OnTape")
player["active"] = False
_setup = setup()
player.setdefault("children", []).append(_setup)
for c in _setup["components"]:
    for k, v in list(c.items()):
        if v == "PlayerSetup":
            c[k] = "Player/PlayerSetup"
_setup["_comment"] += " A child of the player here, since the player appears only after the film."

# The shore's ground lies 2 cm below the buildings' floors, so the two never fight for the same pixels (the
# floors stay at 0: the AI's line of sight runs from feet to feet and must not graze a floor's top).
for o in outside:
    if o["name"].startswith("Ground"):
        o["position"][1] = -0.12

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 10 before the first frame.", "components": [{"type": "PrefLevel10"}]},
    {"name": "Environment", "_comment": "The pond before dawn: fog off the water, a low moon, the lodge dark behind.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.3, 0.31, 0.36, 1], "fog": True,
                     "fogColor": [0.12, 0.13, 0.15, 1], "fogDensity": 0.035},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.4, "spatial": False,
                                         "pitch": 0.8}],
     "children": [{"name": "Water", "position": [-5, 0.5, 29],
                   "components": [{"type": "AudioSource", "clip": "water_rush", "loop": True, "volume": 0.12, "pitch": 0.5,
                                   "minDistance": 4, "maxDistance": 24}]},
                  {"name": "Bathhouse", "position": [-17, 1.2, 6],
                   "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.4, "pitch": 0.8,
                                   "minDistance": 2, "maxDistance": 12}]}]},
    player, quality(), film,
    {"name": "Level", "_comment": "The bathhouse, the boathouse and the sluice hut.", "children": W.objects},
    {"name": "Outside", "_comment": "The shore, the pond and its jetty, the lodge's fence.", "children": outside + reeds + trees + fences},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    ai, hud,
    {"name": "LevelEnd", "active": False,
     "_comment": "Shown by the shard's pickup, which has darkened the screen: 2 s, the player and HUD destroyed, \"Load10\".",
     "components": [{"type": "LevlWin9", "Player": "Player", "PlayerNGUI": "HUD"},
                    {"type": "AudioSource", "clip": "glass_break", "spatial": False, "volume": 0.8}],
     "children": [{"name": "SaveCamera", "_comment": "keeps the camera's batteries and time for Level10",
                   "components": [{"type": "SaveData"}]}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): 1.5 s, the menu's loading scene.",
     "components": [{"type": "ExitGame"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: 2.5 s, the game-over scene; continue reopens this level.",
     "components": [{"type": "ExitLevel8"}]},
]


split_lines(objects)
# The hound and the boy walk round the buildings' walls and the water's edge, through the doors that
# stand open; the bathhouse's door has a doorway of its own.
block_nav(objects, skip=("BathDoor",))

write_scene("Level9", "The lodge's pond (docs/story.md). Written by tools/levels/level9.py.", objects)
