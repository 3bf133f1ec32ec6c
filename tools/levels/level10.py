#!/usr/bin/env python3
"""Writes data/scenes/Level10.json: the old mill below the pond's dam (story and map: docs/story.md, "Level10").

Run it after changing the layout: python3 tools/levels/level10.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 4.2
W = Walls("M", wall_tex="intro_planks", wall_color=(0.4, 0.33, 0.26, 1))
WOOD = (0.32, 0.25, 0.18, 1)
STONE = (0.42, 0.41, 0.4, 1)
FLOUR = (0.72, 0.7, 0.64, 1)


def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


# ---------------------------------------------------------------------------------------------
# [SECTION] the mill
# The mill x -10..10, z 10..30: the grinding floor (south-west) and the wheel room (south-east), the miller's
# room (north-west) and the store (north-east). The yard lies south of it, the millrace east.
W.floor("Grinding", -10, 2, 10, 21, tex="intro_planks", color=(0.5, 0.45, 0.38, 1), height=H)
W.floor("WheelRoom", 2, 10, 10, 21, tex="intro_planks", color=(0.36, 0.32, 0.27, 1), height=H)
W.floor("Miller", -10, -1, 21, 30, tex="intro_planks", color=(0.44, 0.36, 0.28, 1), height=2.8)
W.floor("Store", -1, 10, 21, 30, tex="intro_planks", color=(0.46, 0.42, 0.35, 1), height=3.2)
W.floor("Drying", -10, -1, 30, 36, tex="intro_planks", color=(0.4, 0.34, 0.27, 1), height=2.6)
W.wall_z(10, -10, 10, gaps=[(-4.55, -3.45)], height=H)
W.wall_x(-10, 10, 30, height=H)
W.wall_x(10, 10, 30, height=H)
W.wall_x(2, 10, 21, gaps=[(15.45, 16.55)], height=H)
W.wall_z(21, -10, 10, gaps=[(-6.55, -5.45), (3.95, 5.05)], height=H)
W.wall_x(-1, 21, 30, height=3.2)
W.wall_z(30, -10, 10, gaps=[(-5.55, -4.45)], height=H)
W.wall_z(36, -10, -1, height=2.6)
W.wall_x(-10, 30, 36, height=2.6)
W.wall_x(-1, 30, 36, height=2.6)

yard = []
ground(yard, "Yard", -22, 22, -12, 10, color=(0.27, 0.27, 0.22, 1))
ground(yard, "WestSide", -22, -10, 10, 36, color=(0.27, 0.27, 0.22, 1))
ground(yard, "North", -1, 22, 30, 36, color=(0.27, 0.27, 0.22, 1))
ground(yard, "EastBank", 15, 22, 10, 30, color=(0.27, 0.27, 0.22, 1))
yard += [
    box("RaceBed", (12.5, -0.9, 10), (5, 0.2, 44), (0.1, 0.09, 0.07, 1), "#noise", (1, 6), layer="Walls",
        comment="The millrace: the water the sluice let out runs past the wheel and on under the bridge."),
    {"name": "Race", "position": [12.5, -0.35, 10], "scale": [5, 0.04, 44],
     "components": [mesh("Cube", (0.12, 0.16, 0.2, 1), emission=(0.03, 0.045, 0.06, 1))]},
    # The race's banks are open only where the footbridge meets them (z -5.1..-2.9).
    blocker("RaceW", (10.1, 1, 3.6), (0.3, 2, 12.8), comment="Nobody walks into the race but across the bridge."),
    blocker("RaceWS", (10.1, 1, -8.6), (0.3, 2, 6.8)),
    blocker("RaceE", (14.9, 1, 14.6), (0.3, 2, 34.8)),
    blocker("RaceES", (14.9, 1, -8.6), (0.3, 2, 6.8)),
    blocker("RaceW2", (10.1, 1, 33), (0.3, 2, 6)),
    box("Bridge", (12.5, -0.05, -4), (5.4, 0.1, 2.2), WOOD, "intro_planks", (2, 1), layer="Walls", nav=True,
        comment="The footbridge over the race to the east bank."),
    blocker("BridgeN", (12.5, 1, -2.85), (5.4, 2, 0.1)),
    blocker("BridgeS", (12.5, 1, -5.15), (5.4, 2, 0.1)),
    box("Fence", (0, 0.7, -11.8), (44, 1.4, 0.12), WOOD, "intro_wood", (14, 1), layer="Walls",
        comment="The fence along the road; the miller's gate is shut behind Max."),
    box("MillRoof", (0, H + 1.2, 20), (21, 2.4, 21), (0.18, 0.16, 0.15, 1), collider=False),
    blocker("EdgeW", (-22.2, 1.5, 12), (0.4, 3, 48)),
    blocker("EdgeE", (22.2, 1.5, 12), (0.4, 3, 48)),
    blocker("EdgeN", (0, 1.5, 36.2), (44, 3, 0.4)),
    blocker("EdgeS", (0, 1.5, -12.2), (44, 3, 0.4)),
]
trees = [tree("Tree%d" % i, x, z, h) for i, (x, z, h) in enumerate(
    [(-18, -8, 7), (-14, 4, 8), (-19, 18, 7.5), (-16, 32, 8), (18, 20, 7), (19, -6, 8.5), (4, 34, 7), (-6, -9, 6.5)])]
sacks = [box("Sack%d" % i, (x, 0.35, z), (0.8, 0.7, 0.55), FLOUR, "intro_plaster", (1, 1), rotation=[0, (i * 41) % 60 - 30, 0])
         for i, (x, z) in enumerate([(-9, 11.2), (-8.1, 11.1), (-9.1, 12.1), (0.8, 20.2), (1, 27.5), (1.9, 28.8), (3, 29),
                                     (8.6, 23), (8.8, 24), (9, 25.2), (8.7, 28.8), (-0.2, 22.2)])]
furniture = trees + sacks + [
    box("BedStone", (-4, 0.3, 15.5), (2.4, 0.6, 2.4), STONE, "intro_plaster", (1, 1), mesh_name="Cylinder",
        comment="The bed stone of the millstones."),
    box("Hopper", (-4, 2.6, 15.5), (1.0, 1.0, 1.0), WOOD, "intro_wood", (1, 1), collider=False),
    box("HopperLegs", (-4, 1.6, 15.5), (0.12, 1.2, 0.12), WOOD, collider=False),
    box("Shaft", (3.5, 1.5, 15.5), (9, 0.25, 0.25), (0.25, 0.2, 0.14, 1), collider=False, mesh_name="Cylinder",
        rotation=[0, 0, 90], comment="The wheel's shaft through the wall to the stones."),
    box("FlourBin", (-8.8, 0.5, 18.5), (1.8, 1.0, 1.0), WOOD, "intro_wood", (1, 1)),
    box("Scales", (0.5, 0.5, 12), (1.0, 1.0, 0.7), (0.3, 0.3, 0.3, 1)),
    box("Beam", (4.5, 2.9, 25.5), (11, 0.25, 0.25), (0.25, 0.2, 0.14, 1), collider=False,
        comment="The store's beam, where Kostya hanged himself in 1931."),
    box("Rope", (4.5, 2.4, 25.5), (0.04, 0.9, 0.04), (0.5, 0.42, 0.3, 1), collider=False),
    box("LayingSacks", (2.5, 0.3, 26.6), (1.2, 0.6, 2.2), FLOUR, "intro_plaster", (1, 1),
        comment="The sacks where they laid her out."),
    prop("MillerBed", "bed", (-8.6, 0, 27), yaw=90),
    box("MillerBedBox", (-8.6, 0.3, 27), (1.0, 0.6, 2.0), hidden=True),
    prop("MillerTable", "table", (-4, 0, 28.5)),
    box("MillerTableBox", (-4, 0.4, 28.5), (1.6, 0.8, 0.9), hidden=True),
    prop("MillerChair", "chair", (-4, 0, 27.4), yaw=10),
    prop("MillerShelf", "bookshelf", (-1.6, 0, 24), yaw=-90),
    box("MillerShelfBox", (-1.6, 1.0, 24), (0.5, 2.0, 1.8), hidden=True),
    box("IconCorner", (-9.7, 2.0, 29.7), (0.6, 0.2, 0.6), WOOD, collider=False),
    box("Racks", (-5.5, 1.3, 35.5), (8, 0.05, 0.6), WOOD, collider=False, comment="The drying room's racks, empty."),
    box("Racks2", (-5.5, 2.0, 35.5), (8, 0.05, 0.6), WOOD, collider=False),
    box("Cot", (-8.8, 0.3, 32.5), (0.9, 0.6, 2.0), (0.35, 0.3, 0.25, 1), "intro_wood", (1, 1),
        comment="A camp cot with a grey blanket: somebody slept here in 1994."),
    box("Stool", (-6.5, 0.25, 31.2), (0.5, 0.5, 0.5), WOOD, "intro_wood", (1, 1)),
    box("Railing", (6.6, 0.95, 15.5), (0.08, 0.08, 6.2), (0.4, 0.32, 0.22, 1), "intro_wood", (3, 1), collider=False,
        comment="The rail before the wheel's pit."),
    box("RailPosts", (6.6, 0.48, 15.5), (0.1, 0.95, 0.1), (0.4, 0.32, 0.22, 1), collider=False),
    blocker("Pit", (8.3, 1, 15.5), (3.4, 2, 6.2), comment="The wheel's pit, behind its rail."),
]


def stone(name, y):
    return box(name, (0, y, 0), (2.3, 0.35, 2.3), STONE, "intro_plaster", (1, 1), collider=False, mesh_name="Cylinder",
               layer=None)


runner_stone = {"name": "RunnerStone", "position": [-4, 0.78, 15.5],
                "_comment": "The upper millstone, turning while the wheel does, grinding nothing; still once it stops.",
                "children": [{"name": "Turning",
                              "components": [{"type": "Animation", "clip": "level10_StoneTurn", "wrapMode": "loop"},
                                             {"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.5,
                                              "pitch": 0.4, "minDistance": 2, "maxDistance": 16}],
                              "children": [stone("Stone", 0), box("Eye", (0.6, 0.18, 0), (0.3, 0.02, 0.3), (0.2, 0.19, 0.18, 1),
                                                                  collider=False, layer=None)]},
                             {"name": "Still", "active": False, "rotation": [0, 75, 0],
                              "children": [stone("Stone", 0), box("Eye", (0.6, 0.18, 0), (0.3, 0.02, 0.3), (0.2, 0.19, 0.18, 1),
                                                                  collider=False, layer=None)]}]}
paddles = [box("Paddle%d" % i, (0, 2.4 * math.cos(i * math.pi / 4), 2.4 * math.sin(i * math.pi / 4)), (1.6, 0.1, 0.9),
               (0.42, 0.34, 0.25, 1), "intro_wood", (1, 1), collider=False, layer=None, rotation=[i * 45, 0, 0],
               emission=(0.07, 0.06, 0.05, 1)) for i in range(8)]
wheel = {"name": "Wheel", "position": [8.3, 2.3, 15.5],
         "_comment": "The great wheel in its pit, turned by the race (level10_WheelTurn) until the brake stops it "
                     "(level10_WheelStop). A key ring hangs from one of its paddles.",
         "components": [{"type": "Animation", "clip": "level10_WheelTurn", "wrapMode": "loop"},
                        {"type": "AudioSource", "clip": "wheel_creak", "loop": True, "volume": 0.7,
                         "minDistance": 2, "maxDistance": 18}],
         "children": [box("Hub", (0, 0, 0), (1.7, 0.5, 0.5), (0.22, 0.18, 0.13, 1), collider=False, mesh_name="Cylinder",
                          rotation=[0, 0, 90], layer=None),
                      box("Disc", (0, 0, 0), (4.4, 1.3, 4.4), (0.26, 0.2, 0.15, 1), "intro_wood", (3, 3), collider=False,
                          mesh_name="Cylinder", rotation=[0, 0, 90], layer=None, emission=(0.09, 0.07, 0.05, 1)),
                      box("Spoke", (-0.68, 0, 0), (0.06, 4.3, 0.25), (0.16, 0.12, 0.09, 1), collider=False, layer=None),
                      box("Spoke2", (-0.68, 0, 0), (0.06, 0.25, 4.3), (0.16, 0.12, 0.09, 1), collider=False, layer=None),
                      box("KeyRing", (-0.7, 2.3, 0.3), (0.06, 0.18, 0.18), (0.55, 0.5, 0.3, 1), collider=False, mesh_name="Sphere",
                          emission=(0.15, 0.12, 0.05, 1), layer=None)] + paddles}

lights = [
    {"name": "Moon", "position": [0, 20, 0], "rotation": [35, 160, 0],
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.5, "color": [0.62, 0.66, 0.8, 1]}]},
    light("GateLamp", (-2, 2.4, -11), 1.2, color=(1.0, 0.72, 0.45, 1), rng=7),
    light("DoorLamp", (-4, 3.2, 9.4), 1.4, color=(1.0, 0.72, 0.45, 1), rng=8, comment="The lamp over the mill's door."),
    flicker("GrindLamp", (-4, 3.6, 13), 1.6, rng=9),
    light("FlourGlow", (-8, 2.8, 19), 0.8, color=(0.9, 0.85, 0.75, 1), rng=6, bulb=False),
    light("WheelLamp", (4, 3.4, 12), 1.3, color=(1.0, 0.72, 0.45, 1), rng=7),
    light("WheelGlow", (5.5, 3.2, 15.5), 1.0, color=(0.6, 0.68, 0.85, 1), rng=6, bulb=False,
          comment="Grey light through the wheel's slot in the wall, on the wet wood."),
    light("MillerLamp", (-4, 2.2, 28.2), 1.2, color=(1.0, 0.66, 0.38, 1), rng=6, comment="The miller's table lamp."),
    light("IconLamp", (-9.5, 1.8, 29.5), 0.6, color=(1.0, 0.45, 0.2, 1), rng=3, bulb=False),
    flicker("DryingLamp", (-6, 2.3, 33), 1.0, rng=6, comment="A paraffin lamp on a hook, nearly out."),
    light("StoreGlow", (6, 2.6, 26), 0.7, color=(0.55, 0.62, 0.85, 1), rng=8, bulb=False,
          comment="Grey light through the store's hatch."),
    light("RaceGlow", (12.5, 1.0, 4), 0.8, color=(0.5, 0.6, 0.8, 1), rng=10, bulb=False),
]

doors = [
    door("MillDoor", (-4.53, 0, 10), 0, comment="The mill's door from the yard, on the latch."),
    door("WheelDoor", (2, 0, 15.47), -90, comment="From the grinding floor into the wheel room."),
    door("MillerDoor", (-6.53, 0, 21), 0, comment="From the grinding floor into the miller's room."),
    door("DryingDoor", (-5.53, 0, 30), 0, comment="From the miller's room into the drying room."),
    locked_door("StoreLocked", (3.97, 0, 21), 0, "HUD/Messages/StoreLocked", comment="The store, locked."),
    door("StoreDoor", (3.97, 0, 21), 0, active=False, comment="The store once its key is off the wheel."),
]

JOURNAL_EN = ("The miller's journal, 1931:\n\"They brought her up at our wheel in the morning, in her shift. Kostya would not let "
              "them take her; he sat with her all night in the store. At dawn he was hanging from the beam, and her little "
              "mirror, his gift, was gone from his hand. I have hung the store's key on the wheel, where the water keeps "
              "watch. Let it turn.\"")
JOURNAL_RU = ("Журнал мельника, 1931:\n«Утром её подняло нашим колесом, в рубашке. Костя не дал её унести, просидел с ней ночь "
              "в амбаре. На рассвете он висел на балке, а её зеркальце, его подарок, пропало у него из руки. Ключ от амбара "
              "я повесил на колесо: пусть его стережёт вода. Пусть крутится».")

PAVEL_EN = ("A page from Pavel's notebook, 1994, under the cot's blanket:\n\"He went through the glass after the boy, and she "
            "shut it behind him. I have waited here three nights for the mill's wheel to stop; it does not. Her mirror "
            "was Kostya's gift; whoever holds it can follow her. If it comes to Alice's time, the camera must go in first.\"")
PAVEL_RU = ("Страница из блокнота Павла, 1994, под одеялом на раскладушке:\n«Он ушёл за мальчиком сквозь стекло, и она закрыла "
            "его за ним. Я третью ночь жду, когда остановится колесо; оно не останавливается. Её зеркальце — подарок "
            "Кости; кто его держит, может пойти за ней. Если дойдёт до Алисы, первой должна войти камера».")

story = [
    {"name": "Arrival", "active": False, "_comment": "Shown by the player's settings as the player appears: who is about "
                                                     "once Max is.",
     "children": [{"prefab": "monsters_raven_caw", "name": "Raven", "position": [-12, 1.4, -11.5], "rotation": [0, 30, 0],
                   "_comment": "A raven on the fence by the gate, calling now and then."}]},
    read_note("Journal", (-4, 0.82, 28.5), "The miller's journal", JOURNAL_EN, "Журнал мельника", JOURNAL_RU,
              comment="On the miller's table: where she was brought up, Kostya in the store, the key on the wheel."),
    {"name": "Portrait", "position": [-1.15, 1.7, 25.2], "rotation": [0, -90, 0], "layer": "Interactable",
     "_comment": "A photograph on the miller's shelf: Vera and Kostya at their betrothal (DS). A tap and it burns away from "
                 "the middle, as if a candle were held to it.",
     "components": [mesh("Cube", (0.62, 0.58, 0.5, 1), emission=(0.12, 0.11, 0.09, 1)),
                    {"type": "BoxCollider"},
                    {"type": "DS", "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [1, 0.55, 0.15, 1],
                     "dissolveSpeed": 0.15, "LifeTime": 4},
                    {"type": "TapBinding", "onTapped": [{"op": "SS"}, {"target": "Story/PortraitCue", "op": "Show"}]}],
     "scale": [0.5, 0.36, 0.03]},
    {"name": "PortraitCue", "components": [{"type": "ShowHide", "target": "HUD/Messages/Portrait"}]},
    read_note("PavelPage", (-8.8, 0.62, 32.2), "Pavel's notebook", PAVEL_EN, "Блокнот Павла", PAVEL_RU,
              comment="Pavel's page on the cot in the drying room: Grandfather went through the glass; the hand mirror."),
    trigger("DryingTrigger", (-5, 1, 31), (3, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/DryingScare"], "active": True, "selfDestroy": True}],
            comment="Into the drying room: something runs across behind the racks."),
    {"prefab": "monsters_jump_scare", "name": "DryingScare", "position": [-16, 0, 35], "active": False,
     "_comment": "The beast runs east behind the racks, from the west wall to the east one."},
    {"prefab": "battery_pickup", "name": "Battery", "position": [-4.6, 0.81, 28.7],
     "_comment": "A battery on the miller's table.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    trigger("GrindTrigger", (-4, 1, 12), (5, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Appearance", "HUD/Messages/Stones"], "active": True,
              "selfDestroy": True}],
            comment="Into the mill: the stones turn with nothing between them; somebody stands by the flour bin."),
    {"prefab": "monsters_appearance", "name": "Appearance", "position": [-8.2, 0, 17.2], "rotation": [0, 120, 0], "active": False,
     "_comment": "A figure by the flour bin, 3 s after Max comes in."},
    {"name": "Brake", "position": [2.5, 1.2, 19.5], "scale": [0.12, 0.6, 0.12], "rotation": [0, 0, -20], "layer": "Interactable",
     "_comment": "The wheel's brake lever by the wall (VorotaOpen): pulled, the wheel slows to a stop (level10_WheelStop) "
                 "and the stones with it; Stopped follows.",
     "components": [mesh("Cube", (0.5, 0.12, 0.08, 1), emission=(0.15, 0.02, 0.0, 1)), {"type": "BoxCollider", "size": [4, 2, 4]},
                    {"type": "VorotaOpen", "TouchOBJ": "Story/Brake", "Vorota": "Wheel", "VorAnim": "level10_WheelStop",
                     "Sound": "Wheel", "SaundOpen": "door_creak"},
                    {"type": "ShowHide", "target": "Story/Stopped"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"op": "TouchPl"}]}]},
    {"name": "Stopped", "active": False,
     "_comment": "The wheel stopped: the stones stop, the mill goes silent, the ravens leave the roof; the key ring can be "
                 "reached; 4 s later something gets up in the store's dark (AI).",
     "components": [{"type": "Sparks05", "Vrema": 2.0, "OBJFalse": "RunnerStone/Turning", "Vrema1": 2.0,
                     "OBJTrue": "RunnerStone/Still"}],
     "children": [
         {"name": "Swap", "components": [{"type": "Sparks05", "Vrema": 2.2, "OBJFalse": "Wheel/KeyRing", "Vrema1": 2.2,
                                          "OBJTrue": "Story/Stopped/Key"}]},
         {"name": "Say", "components": [{"type": "TimeActObj", "TimeOBJ": 0.2, "OBJ": "HUD/Messages/Silence"}]},

         {"prefab": "monsters_ravens_takeoff", "name": "Ravens", "position": [0, H + 2.6, 16], "rotation": [0, 180, 0]},
         {"name": "Key", "active": False, "position": [7.35, 1.3, 14.2], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06],
          "layer": "Interactable",
          "_comment": "The store's key on its ring, on the paddle the stopped wheel has left by the rail.",
          "components": [mesh("Cylinder", (0.55, 0.5, 0.3, 1), emission=(0.14, 0.11, 0.05, 1)),
                         {"type": "BoxCollider", "size": [6, 3, 6]},
                         {"type": "DoorKeyDrop", "DoorClose": "Doors/StoreLocked", "DoorOpen": "Doors/StoreDoor",
                          "Pic": "HUD/Messages/Key", "Key": "Story/Stopped/Key", "TriggerM": "Story/KeyScare"},
                         {"type": "TapBinding", "onTapped": [{"target": "Story/Stopped/Key", "op": "Picap"}]}]}]},
    {"name": "KeyScare", "active": False,
     "_comment": "The wheel room's lamp goes, a sting, and the groom is loose on the grinding floor.",
     "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.8},
                    {"type": "Sparks05", "Vrema": 0.4, "OBJFalse": "Lights/WheelLamp", "Vrema1": 1.0, "OBJTrue": "AI"}]},
    trigger("RaceTrigger", (12.5, 1, -4), (5, 2, 1.6),
            [{"type": "TT", "onl": "Story/RaceWhisper", "offl": "Lights/RaceGlow"}],
            comment="On the footbridge (TT): the race's glow goes and something whispers under the water."),
    {"name": "RaceWhisper", "active": False, "position": [12.5, -0.3, -4],
     "components": [{"type": "AudioSource", "clip": "phone_voice", "volume": 0.7, "pitch": 0.55, "minDistance": 1.5,
                     "maxDistance": 9}]},
    {"name": "LaidOut", "position": [2.5, 0.62, 27.5], "rotation": [-90, 0, 0],
     "_comment": "Vera as they laid her out on the sacks (DVTriggerNOT): as Max walks up to her she burns down to a faint "
                 "shape, and stays so.",
     "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman", "color": [0.82, 0.84, 0.88]},
                    {"type": "BoxCollider", "isTrigger": True, "size": [2.5, 3.5, 2.5], "center": [0, 0.9, 0]},
                    {"type": "AudioSource", "playOnAwake": False, "spatial": False},
                    {"type": "DVTriggerNOT", "flashLightClip": "scare_sting", "source": "Story/LaidOut",
                     "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [0.6, 0.8, 1.0, 1],
                     "dissolveSpeed": 0.12}]},
    {"name": "StoreMessage", "active": False, "components": [{"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "HUD/Messages/Store"}]},
    trigger("StoreTrigger", (4.5, 1, 22.2), (2, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/StoreMessage"], "active": True, "selfDestroy": True}],
            comment="Into the store: the message that the eye sees nothing on the sacks."),
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: Kostya, hanging from the beam; and on the sacks, where nothing shows "
                 "to the eye, her hand mirror, which the camera can see and a hand can take (LevelL10OK).",
     "children": [figure("Kostya", (4.5, 0.9, 25.5), yaw=200, color=(0.6, 1.0, 0.65, 1), eyes=(0.05, 0.1, 0.05, 1), height=1.8),
                  {"name": "HandMirror", "position": [2.9, 0.64, 26.4], "layer": "Interactable",
                   "_comment": "Her hand mirror, Kostya's gift, with Alice's ribbon tied to its handle: a tap darkens the "
                               "screen and ends the level.",
                   "components": [{"type": "BoxCollider", "size": [1.4, 1.0, 1.6]},
                                  {"type": "LevelL10OK", "NextLevel": "LevelEnd"},
                                  {"type": "TapBinding", "onTapped": [{"op": "Picap"}]}],
                   "children": [box("Glass", (0, 0.03, 0), (0.22, 0.02, 0.3), (0.75, 0.8, 0.9, 1), collider=False, mesh_name="Sphere",
                                    emission=(0.35, 0.4, 0.55, 1)),
                                box("Handle", (0, 0.03, -0.25), (0.05, 0.02, 0.2), (0.5, 0.4, 0.2, 1), collider=False),
                                box("Ribbon", (0.06, 0.04, -0.3), (0.03, 0.01, 0.22), (0.8, 0.1, 0.15, 1), collider=False,
                                    emission=(0.3, 0.03, 0.05, 1))]}]},
]

# The groom and Pavel. Kostya's ghost walks the grinding floor when the wheel stops; Pavel, missing since 1994, stands
# in the store's dark and fights what comes for Max (the NPC AI's defender); the groom, struck down, falls as a ragdoll.
groom_way = {"name": "GroomWay", "_comment": "The groom's round, walked in child order.",
             "children": [{"name": "WP%d" % i, "position": list(p)} for i, p in
                          enumerate([(-4, 0, 19.5), (-8.5, 0, 14), (0, 0, 12), (0.5, 0, 19.5)])]}
ai = {"name": "AI", "active": False,
      "_comment": "Let loose by the key: the groom (the NPC AI's enemy, ragdolled on his death) and the spiders from under "
                  "the flour bin; Pavel, the defender, in the store.",
      "children": [groom_way,
                   {"prefab": "ai_enemy", "name": "Groom", "position": [-4, 0, 19.5], "rotation": [0, 180, 0],
                    "overrides": {".": {"AdvancedAiEnemy": {"patrolMode": 2, "waypointsGroup": "GroomWay",
                                                             "generalParameters": {"canHear": True, "ragdollifyOnDeath": True,
                                                                                   "ragdollPlayDieAnim": True,
                                                                                   "ragdollPrefab": "ai_ragdoll"}}},
                                  "Model": {"SkinnedMeshRenderer": {"color": [0.55, 0.6, 0.62]}}}},
                   {"prefab": "ai_defender", "name": "Pavel", "position": [7.5, 0, 27.5], "rotation": [0, 220, 0],
                    "_comment": "Pavel, grey and thin, in the clothes of 1994; he does not speak. He fights whoever comes for Max.",
                    "overrides": {".": {"AdvancedAiDefender": {"generalParameters": {"botHealth": 260},
                                                                "meleeAttack": {"meleeAttackDamage": [35, 40, 45]}}},
                                  "Model": {"SkinnedMeshRenderer": {"color": [0.62, 0.6, 0.55]}}}},
                   {"prefab": "monsters_spider_nest", "name": "Nest", "position": [-8.8, 0, 19.4],
                    "_comment": "A crack under the flour bin that lets the spiders out."}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Controls", M + "Controls", "The mill below the dam. The wheel is turning.", "Мельница под плотиной. Колесо крутится.",
            seconds=8, active=True),
    message("Stones", M + "Stones", "The stones are turning with nothing between them.", "Жернова крутятся вхолостую.", seconds=5),
    message("StoreLocked", M + "StoreLocked", "The store is locked.", "Амбар заперт."),
    message("Portrait", M + "Portrait", "Vera and Kostya, 1931. It burns as if a candle were held to it.",
            "Вера и Костя, 1931. Снимок горит, будто к нему поднесли свечу.", seconds=5),
    message("Silence", M + "Silence", "The wheel has stopped. The mill is very quiet.", "Колесо остановилось. На мельнице очень тихо.",
            seconds=5),
    message("Key", M + "Key", "The key to the store.", "Ключ от амбара.", seconds=5),
    message("Store", M + "Store", "Nothing on the sacks. / To the eye.", "На мешках ничего нет. / Для глаза.", seconds=6),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
]}

captions = {"name": "Captions",
            "_comment": "The opening captions, one at a time for 4.5, 7, 6 and 6 s.",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=26, size=(760, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("October 15th, 7:50 am. / The mill below the dam.", "15 октября, 7:50. / Мельница под плотиной."),
                ("In the shard I saw this wheel, / turning.", "В осколке я видел это колесо. / Оно крутилось."),
                ("The water I let out / came down here.", "Вода, которую я выпустил, / пришла сюда."),
                ("Her groom was the miller's son.", "Её жених был сыном мельника.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False, "_comment": "Hidden during the film; StarLevel shows it with the player.",
       "children": [
           captions, messages,
           pair("Task", "HUD/Task", "Task: find what she left at the mill", "Задача: найти, что она оставила на мельнице",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("The old mill below the pond's dam. In 1931 they brought Vera up at its wheel.\n"
                    "Her groom Kostya sat with her in the store and hanged himself at dawn; her hand mirror was gone.\n"
                    "Pavel waited here in 1994: Grandfather went through the glass after the boy.\n"
                    "The store's key hangs on the wheel. The wheel has to stop.",
                    "Старая мельница под плотиной. В 1931-м Веру подняло её колесом.\n"
                    "Её жених Костя просидел с ней ночь в амбаре и на рассвете повесился; её зеркальце пропало.\n"
                    "Павел ждал здесь в 1994-м: дед ушёл сквозь стекло за мальчиком.\n"
                    "Ключ от амбара висит на колесе. Колесо надо остановить.", {})]}

# The intro film (StarLevel): 18 s from the race under the bridge, over the yard to the turning wheel and the mill's
# door, and back to Max by the gate; then Max and the film camera go and the player and the HUD appear.
shots = [(0, (14, 1.2, -8), (12.5, 0, 6)), (6, (15, 3.5, 8), (8.3, 2.3, 15.5)), (12, (-2, 3.0, 2), (-4, 1.5, 10)),
         (18, (0.5, 1.8, -6.5), (0, 1.4, 8))]
write_clip("level10_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])
write_clip("level10_WheelTurn", 8, [{"property": "rotation", "keys": [{"t": 2 * i, "v": [90 * i, 0, 0]} for i in range(5)]}],
           wrap="loop")
write_clip("level10_WheelStop", 3, [{"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1.5, "v": [30, 0, 0]},
                                                                      {"t": 3, "v": [40, 0, 0]}]}])
write_clip("level10_StoneTurn", 6, [{"property": "rotation", "keys": [{"t": 1.5 * i, "v": [0, 90 * i, 0]} for i in range(5)]}],
           wrap="loop")

film = {"name": "Film",
        "_comment": "The intro film (StarLevel): 18 s on the film camera, Max by the miller's gate; then the player.",
        "components": [{"type": "StarLevel", "CamIntro": "Film/CamIntro", "Player": "Player", "NGUI": "HUD", "Max": "Film/Max"}],
        "children": [{"name": "CamIntro", "position": list(shots[0][1]), "rotation": look(shots[0][1], shots[0][2]),
                      "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                     {"type": "Animation", "clip": "level10_IntroFlight"},
                                     {"type": "NoiseAndScratches", "grainIntensityMin": 0.04, "grainIntensityMax": 0.1}]},
                     figure("Max", (0, 0, -8), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1),
                            comment="Max by the miller's gate, in the film."),
                     dict(pair("Caption", "Film/Caption", "October 15th, 7:50 am. The mill.",
                               "15 октября, 7:50. Мельница.", font=30, offset=(0, -230), bold=True,
                               extra=[{"type": "Sparks05", "Vrema": 9, "OBJFalse": "Film/Caption", "Vrema1": 0,
                                       "OBJTrue": "Film/Caption"}]), layer="UI")]}


def quality():
    """Quality-dependent content (GlobalSettingsG on PlayerSetup): flour dust in the mill from High up, spray off the
    race at Ultra."""
    return {"name": "Quality", "children": [
        {"name": "HighAndUp", "children": [
            {"name": "Flour", "position": [-4, 2.5, 15.5], "rotation": [90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 6, "lifetime": 8, "startSpeed": 0.1, "startSize": 0.03,
                             "startColor": [0.9, 0.88, 0.8, 0.5], "spreadAngle": 85, "gravity": 0.01, "additive": False,
                             "maxParticles": 60}]}]},
        {"name": "UltraOnly", "children": [
            {"name": "Spray", "position": [12.5, 0, 14], "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 4, "lifetime": 2, "startSpeed": 0.8, "startSize": 0.06,
                             "startColor": [0.7, 0.75, 0.85, 0.35], "spreadAngle": 35, "gravity": 0.3, "additive": False,
                             "maxParticles": 20}]}]}]}


def setup():
    s = player_setup()
    s["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
    return s


player = player_block((0, 0, -7), 0, on_tape="/Story/OnTape")
player["active"] = False
player["components"] = [{"type": "PlayerHealth", "health": 100}]
_setup = setup()
player.setdefault("children", []).append(_setup)
for c in _setup["components"]:
    for k, v in list(c.items()):
        if v == "PlayerSetup":
            c[k] = "Player/PlayerSetup"
_setup["_comment"] += " A child of the player here, since the player appears only after the film."
_setup["components"].append({"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "Story/Arrival"})

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 11 before the first frame.", "components": [{"type": "PrefLevel11"}]},
    {"name": "Environment", "_comment": "The mill in the grey before dawn; flour in the air.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.28, 0.29, 0.33, 1], "fog": True,
                     "fogColor": [0.11, 0.12, 0.14, 1], "fogDensity": 0.035},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.4, "spatial": False,
                                         "pitch": 0.9}],
     "children": [{"name": "Race", "position": [12.5, 0, 6],
                   "components": [{"type": "AudioSource", "clip": "water_rush", "loop": True, "volume": 0.4,
                                   "minDistance": 3, "maxDistance": 22}]},
                  {"name": "Store", "position": [4.5, 1.5, 26],
                   "components": [{"type": "AudioSource", "clip": "heartbeat", "loop": True, "volume": 0.4,
                                   "minDistance": 2, "maxDistance": 9, "rolloff": "linear"}]}]},
    player, quality(), film,
    {"name": "Level", "_comment": "The mill: the grinding floor, the wheel room, the miller's room, the store.", "children": W.objects},
    {"name": "Yard", "_comment": "The yard, the race and its footbridge, the road's fence.", "children": yard},
    {"name": "Furniture", "children": furniture},
    runner_stone, wheel,
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    ai, hud,
    {"name": "LevelEnd", "active": False,
     "_comment": "Shown by the hand mirror's pickup, which has darkened the screen: 2 s, the player and HUD destroyed, \"Load11\".",
     "components": [{"type": "LevelWin10", "Player": "Player", "PlayerNGUI": "HUD"},
                    {"type": "AudioSource", "clip": "glass_break", "spatial": False, "volume": 0.6, "pitch": 0.7}],
     "children": [{"name": "SaveCamera", "_comment": "keeps the camera's batteries and time for Level11",
                   "components": [{"type": "SaveData"}]}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): 1.5 s, the menu's loading scene.",
     "components": [{"type": "ExitGame"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: 2.5 s, the game-over scene; continue reopens this level.",
     "components": [{"type": "ExitLevel8"}]},
]


split_lines(objects)
# The groom and Pavel walk round the mill's walls, the race and the wheel's pit, through the doors that
# stand open.
block_nav(objects)

write_scene("Level10", "The old mill below the dam (docs/story.md). Written by tools/levels/level10.py.", objects)
