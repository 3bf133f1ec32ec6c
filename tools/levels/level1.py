#!/usr/bin/env python3
"""Writes data/scenes/Level1.json: the caretaker's lodge (story and map: docs/story.md, "Level1").

Run it after changing the layout: python3 tools/levels/level1.py
"""
from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

W = Walls("L")
GROUND = (0.34, 0.35, 0.28, 1)


def ground(name, x0, x1, z0, z1):
    w, d = x1 - x0, z1 - z0
    W.objects.append(box(name, ((x0 + x1) / 2, -0.1, (z0 + z1) / 2), (w, 0.2, d), GROUND, "#noise", (w / 6, d / 6),
                         layer="Walls", nav=True))


def fence(name, x0, z0, x1, z1):
    """Dark boards 1.4 m high; the collider stands 2.6 m so nobody climbs it."""
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = max(abs(x1 - x0), 0.12), max(abs(z1 - z0), 0.12)
    W.objects.append({"name": name, "position": [cx, 0.7, cz], "scale": [w, 1.4, d], "layer": "Walls",
                      "components": [mesh("Cube", (0.18, 0.15, 0.12, 1), "intro_wood", (max(w, d) / 2, 1)),
                                     {"type": "BoxCollider", "size": [1, 1.9, 1], "center": [0, 0.45, 0]}]})


# ---------------------------------------------------------------------------------------------
# The ground: the forest path (z -2..18), the front yard (z 18..40), the back yard (z 50..72).
ground("PathGround", -3.5, 3.5, -2, 18)
ground("YardGround", -14, 14, 18, 40)
ground("SideGroundWest", -14, -8, 40, 50)
ground("SideGroundEast", 8, 14, 40, 50)
ground("BackYardGround", -14, 14, 50, 72)
fence("FenceWest", -14, 18, -14, 72)
fence("FenceEast", 14, 18, 14, 72)
fence("FenceNorth", -14, 72, 14, 72)
fence("FenceSouthWest", -14, 18, -3, 18)
fence("FenceSouthEast", 3, 18, 14, 18)
fence("FenceLodgeWest", -14, 45, -8, 45)
fence("FenceLodgeEast", 8, 45, 14, 45)

# The lodge: hall x -2..2, study west, kitchen and pantry east; z 40..50.
LODGE_OUT = ("intro_wood", (0.6, 0.5, 0.4, 1))
W.floor("Hall", -2, 2, 40, 50)
W.floor("Study", -8, -2, 40, 50)
W.floor("Kitchen", 2, 8, 40, 46, tex="intro_tiles", color=(0.62, 0.6, 0.56, 1))
W.floor("Pantry", 2, 8, 46, 50)
W.wall_z(40, -8, 8, gaps=[(-0.55, 0.55)], tex=LODGE_OUT[0], color=LODGE_OUT[1])
W.wall_z(50, -8, 8, gaps=[(-0.55, 0.55)], tex=LODGE_OUT[0], color=LODGE_OUT[1])
W.wall_x(-8, 40, 50, tex=LODGE_OUT[0], color=LODGE_OUT[1])
W.wall_x(8, 40, 50, tex=LODGE_OUT[0], color=LODGE_OUT[1])
W.wall_x(-2, 40, 50, gaps=[(44.42, 45.48)])
W.wall_x(2, 40, 50, gaps=[(41.42, 42.48)])
W.wall_z(46, 2, 8, gaps=[(4.92, 5.98)])

# The chapel in the back yard: x -5..5, z 60..70, a high stone room.
W.floor("Chapel", -5, 5, 60, 70, tex="intro_tiles", color=(0.35, 0.34, 0.33, 1), height=4.5)
STONE = ("intro_plaster", (0.42, 0.41, 0.4, 1))
W.wall_z(60, -5, 5, gaps=[(-0.55, 0.55)], height=4.5, tex=STONE[0], color=STONE[1])
W.wall_z(70, -5, 5, height=4.5, tex=STONE[0], color=STONE[1])
W.wall_x(-5, 60, 70, height=4.5, tex=STONE[0], color=STONE[1])
W.wall_x(5, 60, 70, height=4.5, tex=STONE[0], color=STONE[1])

# The forest: trunks both sides of the path and round the yard; the edge itself is invisible.
forest = [tree("Tree%d" % i, x, z, h) for i, (x, z, h) in enumerate([
    (-4.2, 0.5, 8), (4.6, 1.5, 7), (-5.5, 4, 9), (4.0, 5.5, 8), (-4.4, 8.5, 7.5), (5.2, 9.5, 9),
    (-4.0, 12.5, 8), (4.3, 13.5, 7), (-6.2, 15.5, 9), (6.0, 16.0, 8), (-7.5, 2.5, 9), (7.5, 7.0, 8),
    (-16, 24, 10), (-16.5, 33, 9), (16, 27, 10), (16.4, 38, 9), (-16, 55, 10), (16, 62, 9), (0, 75, 10),
    (-9, 75, 9), (9, 75.5, 10)])]
forest += [blocker("EdgeWest", (-3.6, 1.5, 8), (0.2, 3, 20)), blocker("EdgeEast", (3.6, 1.5, 8), (0.2, 3, 20)),
           blocker("EdgeSouth", (0, 1.5, -2.1), (7.4, 3, 0.2),
                   comment="The way back to the house is lost in the dark: the path ends here.")]

# ---------------------------------------------------------------------------------------------
furniture = [
    # the yard
    {"name": "Well", "position": [-8, 0, 28], "layer": "Props", "children": [
        {"name": "Ring", "position": [0, 0.4, 0], "scale": [1.6, 0.4, 1.6],
         "components": [mesh("Cylinder", (0.36, 0.35, 0.34, 1), "intro_plaster", (2, 1)),
                        {"type": "BoxCollider", "size": [1, 2, 1]}]},
        {"name": "Water", "position": [0, 0.75, 0], "scale": [1.3, 0.02, 1.3],
         "components": [mesh("Cylinder", (0.02, 0.03, 0.04, 1))]},
        {"name": "PostL", "position": [-0.75, 1.1, 0], "scale": [0.1, 1.1, 0.1], "components": [mesh("Cube", (0.25, 0.2, 0.15, 1))]},
        {"name": "PostR", "position": [0.75, 1.1, 0], "scale": [0.1, 1.1, 0.1], "components": [mesh("Cube", (0.25, 0.2, 0.15, 1))]},
        {"name": "Beam", "position": [0, 2.1, 0], "scale": [1.7, 0.12, 0.12], "components": [mesh("Cube", (0.25, 0.2, 0.15, 1))]},
        {"name": "Bucket", "position": [0.55, 0.95, 0.35], "scale": [0.3, 0.17, 0.3],
         "components": [mesh("Cylinder", (0.3, 0.3, 0.32, 1))]}]},
    box("Woodpile", (9, 0.45, 36), (2.6, 0.9, 0.9), (0.3, 0.22, 0.15, 1), "intro_wood", (2, 1)),
    box("Cart", (10.5, 0.5, 24), (1.2, 0.6, 2.0), (0.25, 0.2, 0.15, 1), "intro_wood", (1, 2), rotation=(0, 25, 0)),
    box("LampPost", (2.2, 1.5, 38.6), (0.12, 3.0, 0.12), (0.1, 0.1, 0.1, 1)),
    box("WindowStudy", (-5, 1.5, 39.88), (1.2, 0.9, 0.04), (1, 0.8, 0.5, 1), collider=False, emission=(0.8, 0.55, 0.25, 1),
        comment="The lit windows: somebody lit the lamps."),
    box("WindowKitchen", (5, 1.5, 39.88), (1.2, 0.9, 0.04), (1, 0.8, 0.5, 1), collider=False, emission=(0.8, 0.55, 0.25, 1)),
    # the study
    box("Desk", (-6.8, 0.4, 47), (1.0, 0.8, 2.0), (0.35, 0.24, 0.16, 1), "intro_wood", (1, 2), hidden=True),
    prop("DeskModel", "table", (-6.8, 0, 47), yaw=90, scale=(1.43, 1.07, 1.25)),
    box("DeskChair", (-6.0, 0.25, 47), (0.5, 0.5, 0.5), (0.25, 0.17, 0.12, 1), hidden=True),
    prop("DeskChairModel", "chair", (-6.0, 0, 47), yaw=-90),
    box("Bookcase", (-5, 1.1, 49.7), (2.4, 2.2, 0.4), (0.3, 0.21, 0.14, 1), "intro_wood", (2, 2), hidden=True),
    prop("BookcaseModel", "bookshelf", (-5, 0, 49.7), yaw=180, scale=(1.2, 1.16, 1.2)),
    box("Bed", (-5.5, 0.3, 41.3), (2.0, 0.6, 1.0), (0.45, 0.42, 0.38, 1), hidden=True),
    prop("BedModel", "bed", (-5.5, 0, 41.3), yaw=90),
    box("Stove", (-7.5, 0.6, 43.2), (0.8, 1.2, 0.8), (0.12, 0.12, 0.12, 1)),
    # the hall
    box("CoatHooks", (1.85, 1.7, 47), (0.1, 0.1, 1.2), (0.3, 0.25, 0.2, 1), collider=False),
    box("Bench", (-1.6, 0.25, 47.5), (0.6, 0.5, 1.6), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 1)),
    box("HallRug", (0, 0.01, 45), (1.6, 0.02, 6), (0.35, 0.1, 0.08, 1), collider=False),
    # the kitchen
    box("KitchenTable", (5, 0.4, 43), (1.6, 0.8, 1.0), (0.4, 0.28, 0.18, 1), "intro_wood", (1, 1), hidden=True),
    prop("KitchenTableModel", "table", (5, 0, 43), scale=(1.14, 1.07, 1.25)),
    prop("KitchenChair", "chair", (5, 0, 42.1)),
    box("Cupboard", (7.6, 1.0, 43), (0.6, 2.0, 2.0), (0.34, 0.27, 0.2, 1), "intro_wood", (1, 2), hidden=True),
    prop("CupboardModel", "wardrobe", (7.6, 0, 43), yaw=-90),
    box("KitchenStove", (2.6, 0.5, 45.4), (0.9, 1.0, 0.7), (0.2, 0.2, 0.2, 1)),
    # the pantry
    box("ShelfLow", (7.7, 0.5, 48), (0.5, 0.06, 3.6), (0.3, 0.22, 0.15, 1)),
    box("ShelfHigh", (7.7, 1.3, 48), (0.5, 0.06, 3.6), (0.3, 0.22, 0.15, 1)),
    box("Jars", (7.7, 1.45, 48.6), (0.3, 0.25, 1.8), (0.5, 0.45, 0.3, 1), collider=False),
    box("Sacks", (3, 0.35, 49.2), (1.2, 0.7, 1.0), (0.45, 0.4, 0.3, 1)),
    # the chapel
    box("Pew1", (-2.5, 0.25, 63), (2.6, 0.5, 0.5), (0.3, 0.2, 0.13, 1), "intro_wood", (2, 1)),
    box("Pew2", (2.5, 0.25, 63), (2.6, 0.5, 0.5), (0.3, 0.2, 0.13, 1), "intro_wood", (2, 1)),
    box("Pew3", (-2.5, 0.25, 64.6), (2.6, 0.5, 0.5), (0.3, 0.2, 0.13, 1), "intro_wood", (2, 1)),
    box("Pew4", (2.5, 0.25, 64.6), (2.6, 0.5, 0.5), (0.3, 0.2, 0.13, 1), "intro_wood", (2, 1)),
    box("Pillar", (0, 2.25, 67.4), (0.6, 2.25, 0.6), (0.4, 0.38, 0.36, 1), "intro_plaster", (1, 3), mesh_name="Cylinder"),
    box("Altar", (0, 0.5, 69.2), (2.4, 1.0, 0.8), (0.3, 0.29, 0.28, 1), "intro_plaster", (2, 1)),
] + [box("Candle%d" % i, (x, 0.2, z), (0.08, 0.2, 0.08), (0.9, 0.85, 0.7, 1), collider=False,
         mesh_name="Cylinder", emission=(0.9, 0.6, 0.2, 1))
     for i, (x, z) in enumerate([(-1.6, 66.2), (1.6, 66.2), (-1.8, 68.4), (1.8, 68.4), (-0.6, 69.2), (0.6, 69.2)])]

# ---------------------------------------------------------------------------------------------
lights = [
    {"name": "Moonlight", "position": [0, 20, 0], "rotation": [50, 20, 0],
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.55, "color": [0.55, 0.62, 0.85, 1]}]},
    light("MoonPath", (0, 9, 7), 1.1, color=(0.55, 0.62, 0.9, 1), rng=17, bulb=False),
    light("MoonYard", (-3, 10, 28), 1.3, color=(0.55, 0.62, 0.9, 1), rng=20, bulb=False),
    light("MoonBackYard", (0, 10, 56), 1.0, color=(0.55, 0.62, 0.9, 1), rng=17, bulb=False),
    light("TreeLantern", (-3.0, 2.4, 12.5), 1.4, color=(1.0, 0.7, 0.4, 1), rng=8,
          comment="Somebody hung a lantern on the last tree before the yard."),
    light("YardLamp", (2.2, 3.1, 38.4), 2.2, rng=11, comment="The lamp over the lodge door; the key's scare puts it out."),
    light("PathGlow", (0, 3.5, 9), 0.5, color=(0.5, 0.55, 0.8, 1), rng=10, bulb=False),
    light("PorchFill", (-3, 2.5, 37), 1.0, color=(1.0, 0.75, 0.5, 1), rng=8, bulb=False),
    light("WellGlow", (-8, 2.4, 28), 0.6, color=(0.5, 0.6, 0.85, 1), rng=5, bulb=False),
    flicker("HallLamp", (0, 2.55, 45), 1.6, rng=7, comment="A dying bulb in the hall: it flickers for good."),
    light("StudyLamp", (-6.8, 1.2, 47.6), 2.0, rng=7),
    light("StudyCeiling", (-5, 2.5, 45), 1.2, rng=7),
    light("KitchenLamp", (5, 2.5, 43), 1.5, rng=6),
    light("BackYardLantern", (1.2, 2.3, 59.6), 1.5, color=(1.0, 0.6, 0.3, 1), rng=9),
    light("CandleLight", (0, 1.6, 66), 3.2, color=(1.0, 0.55, 0.25, 1), rng=8, bulb=False),
]

doors = [
    door("FrontDoor", (-0.53, 0, 40), 0, comment="The lodge's front door; opens into the hall."),
    door("StudyDoor", (-2, 0, 44.42), -90, comment="Hall to study; opens into the study."),
    door("KitchenDoor", (2, 0, 42.48), 90, comment="Hall to kitchen; opens into the kitchen."),
    toggle_door("PantryDoor", (4.92, 0, 46), 0, kind="DoorOpenM_1",
                extra={"DoorOpenM": "level1_PantryCreak", "openSoundM": "door_creak"},
                comment="Kitchen to the dark pantry (DoorOpenM_1): it creaks open by itself as the player comes into the "
                        "kitchen (OpenM), and slams shut behind him at the shelves (CloseM); it answers taps again 20 s later."),
    locked_door("BackDoorLocked", (-0.53, 0, 50), 0, "HUD/Messages/BackLocked",
                comment="The back door while the spare key is missing: a tap rattles it and says so."),
    door("BackDoor", (-0.53, 0, 50), 0, active=False, comment="The back door once the spare key is found."),
    door("ChapelDoor", (-0.53, 0, 60), 0, color=(0.3, 0.22, 0.16, 1), comment="The chapel's door."),
]

# ---------------------------------------------------------------------------------------------
# The story objects.
NOTE1_EN = "Note 1 (Alice's diary): the footprints are Grandfather's. He walks at night."
NOTE1_RU = "Записка 1 (дневник Алисы): следы — дедушкины. Он ходит по ночам."
NOTE2_EN = "Note 2 (Pavel): the chapel must stay shut. They wait inside."
NOTE2_RU = "Записка 2 (Павел): часовню открывать нельзя. Они ждут внутри."

story = [
    # the intro film hands over here: control comes back, the task and the captions follow
    {"name": "FilmEnd", "active": False,
     "_comment": "Shown by the intro film as it ends: control back (Unfreeze), the task after 2 s (Qest1L1), the captions after 0.5 s.",
     "components": [{"type": "Unfreeze"},
                    {"type": "Qest1L1", "Qest1": "HUD/Messages/Quest", "ZapiskaRUS": "HUD/Task", "ZapiskaENG": "HUD/Task"},
                    {"type": "TimeActObj", "TimeOBJ": 0.5, "OBJ": "HUD/Captions"}]},
    trigger("NotWithoutAlice", (0, 1, 1.2), (7, 2, 1.2),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["HUD/Messages/NoWayBack"], "active": True,
              "selfDestroy": False}],
            comment="The end of the path: the way back is lost, and Max will not leave without Alice."),
    {"name": "Board", "position": [-7.88, 1.6, 45], "rotation": [0, 90, 0], "layer": "Interactable",
     "_comment": "Pavel's investigation board on the study wall: a tap opens it on screen (HUD/CaseBoard), first tab first.",
     "components": [{"type": "BoxCollider", "size": [2.0, 1.2, 0.3]},
                    {"type": "ShowHide", "target": "HUD/CaseBoard/Panel"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"target": "HUD/CaseBoard", "op": "Z1"}]}],
     "children": [
         {"name": "Cork", "scale": [2.0, 1.2, 0.05], "components": [mesh("Cube", (0.5, 0.36, 0.22, 1))]},
         {"name": "Photo1", "position": [-0.6, 0.25, -0.04], "scale": [0.3, 0.38, 0.01], "components": [mesh("Cube", (0.85, 0.84, 0.8, 1), emission=(0.1, 0.1, 0.1, 1))]},
         {"name": "Photo2", "position": [-0.1, 0.3, -0.04], "scale": [0.28, 0.34, 0.01], "components": [mesh("Cube", (0.8, 0.8, 0.78, 1), emission=(0.1, 0.1, 0.1, 1))]},
         {"name": "Photo3", "position": [0.45, 0.2, -0.04], "scale": [0.3, 0.4, 0.01], "components": [mesh("Cube", (0.82, 0.8, 0.76, 1), emission=(0.1, 0.1, 0.1, 1))]},
         {"name": "Map", "position": [0.2, -0.3, -0.04], "scale": [0.9, 0.45, 0.01], "components": [mesh("Cube", (0.75, 0.72, 0.55, 1), emission=(0.08, 0.08, 0.05, 1))]},
         {"name": "String", "position": [0, 0.05, -0.05], "rotation": [0, 0, 20], "scale": [1.3, 0.015, 0.01], "components": [mesh("Cube", (0.7, 0.05, 0.05, 1), emission=(0.3, 0.0, 0.0, 1))]}]},
    {"prefab": "note_collectable", "name": "Note1", "position": [-6.8, 0.81, 46.5],
     "_comment": "Note 1, Alice's diary page on Pavel's desk: a tap picks it up, adds it to the notebook's board and shows it on screen.",
     "components": [{"type": "Zapiska1", "ZP": "Story/Note1", "RasZPRU": "HUD/Notebook/Book/Board/ZamOK3/Zapiska1",
                     "RasZPENG": "HUD/Notebook/Book/Board/ZamOK3/Zapiska1", "touchSound": "page_turn", "Sound": "HUD/Notebook"},
                    {"type": "ShowHide", "target": "HUD/Messages/Note1Read"}],
     "overrides": {".": {"TapBinding": {"onTapped": [{"op": "Show"}, {"op": "Picap"}]}}}},
    {"prefab": "note_collectable", "name": "Note2", "position": [7.7, 0.54, 47.3],
     "_comment": "Note 2, Pavel's warning, on the low pantry shelf in the dark.",
     "components": [{"type": "Zapiska2", "ZP": "Story/Note2", "RasZPRU": "HUD/Notebook/Book/Board/ZamOK3/Zapiska2",
                     "RasZPENG": "HUD/Notebook/Book/Board/ZamOK3/Zapiska2", "touchSound": "page_turn", "Sound": "HUD/Notebook"},
                    {"type": "ShowHide", "target": "HUD/Messages/Note2Read"}],
     "overrides": {".": {"TapBinding": {"onTapped": [{"op": "Show"}, {"op": "Picap"}]}}}},
    read_note("Letter", (5.2, 0.81, 43.1), "A letter on the kitchen table",
              "Pavel,\n\nif the footprints come back this October, do not follow them. Lock the chapel and keep the spare key of the back door where we draw the water.\n\nI will come when I can.\n\n— Grandfather",
              "Письмо на кухонном столе",
              "Павел,\n\nесли этой осенью следы вернутся, не ходи за ними. Запри часовню, а запасной ключ от задней двери держи там, где мы берём воду.\n\nПриеду, как только смогу.\n\n— Дед",
              yaw=-10, comment="Grandfather's letter to Pavel: read on the spot; it says where the spare key is."),
    {"prefab": "battery_pickup", "name": "Battery", "position": [4.6, 0.91, 42.8],
     "_comment": "A spare battery on the kitchen table.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"name": "Key", "position": [-7.45, 1.05, 28.35], "rotation": [0, 0, 90], "scale": [0.05, 0.14, 0.05], "layer": "Interactable",
     "_comment": "The spare key in the well's bucket: a tap swaps the locked back door for the real one, says so, and sets off the scare.",
     "components": [mesh("Cylinder", (0.85, 0.7, 0.3, 1), emission=(0.25, 0.18, 0.05, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/BackDoorLocked", "DoorOpen": "Doors/BackDoor",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False, "_comment": "A raven bursts from the well's roof and the yard lamp dies.",
     "components": [{"type": "AudioSource", "clip": "raven_caw", "spatial": False, "volume": 0.9},
                    {"type": "Sparks05", "Vrema": 0.6, "OBJFalse": "Lights/YardLamp", "Vrema1": 0.6, "OBJTrue": "Story/KeyScare/Thunder"}],
     "children": [{"name": "Thunder", "active": False,
                   "components": [{"type": "AudioSource", "clip": "thunder", "spatial": False, "volume": 0.8}]},
                  {"prefab": "monsters_raven_takeoff_caw", "name": "Raven", "position": [-8, 2.2, 28], "rotation": [0, 140, 0],
                   "_comment": "the raven on the well's beam takes off with its caw as the scare is shown"}]},
    {"prefab": "level_heartbeat_trigger", "name": "PantryDread", "position": [5.5, 0, 48], "layer": "Ignore Raycast",
     "_comment": "The pantry: the heartbeat and a blurred view while the player is inside.",
     "overrides": {".": {"TriggerEffect": {"PlayerCamera": "/Player/Camera"}, "BoxCollider": {"size": [5.4, 3, 3.4]}}}},
    trigger("KitchenTrigger", (5, 1, 43), (5.6, 2, 5.6),
            [{"type": "TriggerBinding", "once": True, "onEnter": [{"target": "Doors/PantryDoor/Leaf/Panel", "op": "OpenM"}]}],
            comment="Into the kitchen: the pantry door creaks open on its own."),
    trigger("PantryTrap", (7, 1, 48), (2, 2, 3.4),
            [{"type": "TriggerBinding", "once": True, "onEnter": [{"target": "Doors/PantryDoor/Leaf/Panel", "op": "CloseM"},
                                                                  {"target": "Story/PantryTrap", "op": "Show"}]},
             {"type": "ShowHide", "target": "HUD/Messages/Slam"}],
            comment="At the pantry's shelves the door slams shut behind (CloseM); it will not open for 20 s."),
    trigger("BackYardTrigger", (0, 1, 52), (10, 2, 1),
            [{"type": "Trigger2OnOff", "onl": "Story/ChapelFigure", "offl": "Lights/BackYardLantern"}],
            comment="The first step into the back yard: the lantern dies and a figure stands at the chapel door."),
    figure("ChapelFigure", (0.2, 0, 59.2), yaw=180, active=False,
           comment="Seen for a moment at the chapel door, with a sting; then gone.",
           components=[{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7},
                       {"type": "Sparks05", "Vrema": 1.4, "OBJFalse": "Story/ChapelFigure", "Vrema1": 0.3,
                        "OBJTrue": "HUD/Messages/Figure"}]),
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: glowing footprints from the well to the back door and on to the chapel.",
     "children": [box("Step%d" % i, (x, 0.015, z), (0.2, 0.01, 0.38), (0.7, 1.0, 0.7, 1), collider=False, layer=None,
                      rotation=(0, r, 0), emission=(0.5, 1.0, 0.5, 1))
                  for i, (x, z, r) in enumerate([(-7.2, 29.5, 20), (-6.3, 31, 30), (-5.2, 32.6, 35), (-4.0, 34.2, 30),
                                                 (-2.8, 35.8, 25), (-1.6, 37.4, 20), (-0.6, 39.0, 10), (0.3, 41.5, 0),
                                                 (-0.3, 43.5, 0), (0.3, 45.5, 0), (-0.3, 47.5, 0), (0.2, 49.4, 0),
                                                 (-0.2, 52, 0), (0.3, 54.5, 0), (-0.3, 57, 0), (0.2, 59.3, 0),
                                                 (-0.2, 62, 0), (0.2, 64.5, 0), (0, 66.3, 0)])]},
    trigger("FinaleTrigger", (0, 1, 62.2), (9, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Finale"], "active": True, "selfDestroy": True}],
            comment="Two steps into the chapel: the finale."),
    {"name": "Ritual", "_comment": "ElisStolb of the finale: Alice bound to the pillar and the figures around her, gone after the cutscene.",
     "children": [figure("Alice", (0, 0, 66.95), color=(0.78, 0.72, 0.66, 1), eyes=(0.1, 0.08, 0.07, 1), yaw=180,
                         height=1.65, children=[{"name": "Hair", "position": [0, 1.55, -0.05], "scale": [0.27, 0.3, 0.24],
                                                 "components": [mesh("Sphere", (0.35, 0.22, 0.12, 1))]}]),
                  box("Rope", (0, 1.0, 67.05), (0.62, 0.06, 0.5), (0.55, 0.45, 0.3, 1), collider=False, layer=None)] +
                 [figure("Kneeling%d" % i, (x, -0.5, z), yaw=yaw) for i, (x, z, yaw) in
                  enumerate([(-2.2, 66.0, 60), (2.2, 66.0, -60), (-2.4, 68.4, 110), (2.4, 68.4, -110)])]},
    {"name": "Spent", "active": False, "_comment": "Nothing: a place for switches that need a second object."},
]

# ---------------------------------------------------------------------------------------------
# The threats, let loose by the finale: three of the chapel's figures hunt the lodge (the NPC AI's
# enemy on rounds of waypoints; they see along the yard and the hall, hear the player's steps and beat
# him down in four or five blows: the player carries PlayerHealth for them), and the chaser waits by
# the yard's gap for whoever flees down the path.
HUNTERS = [
    ("HunterBackYard", (-6, 0, 53), 90, [(-6, 0, 53), (6, 0, 53), (6, 0, 57.5), (-6, 0, 57.5)],
     "rounds of the back yard, between the lodge's back door and the chapel"),
    ("HunterHall", (0, 0, 48.6), 180, [(0, 0, 48.6), (0.6, 0, 41.4)],
     "up and down the lodge's hall, between the back door and the front door"),
    ("HunterYard", (-9, 0, 31), 90, [(-9, 0, 31), (9, 0, 26), (0, 0, 22), (-9, 0, 31)],
     "across the front yard, past the well to the gap in the fence"),
]
ai = {"name": "AI", "active": False,
      "_comment": "The level's AI characters (AI of the finale; LevelWin hides them): three hunters on rounds through the "
                  "back yard, the hall and the front yard.",
      "children": [part for (name, pos, yaw, way, why) in HUNTERS
                   for part in hunter(name, pos, yaw, name + "Way", way, comment=why)]}
pack = {"name": "Pack", "active": False,
        "_comment": "AIPachka of the finale: the chaser at the yard's gap, and the way out that opens with it.",
        "children": [{"prefab": "monsters_chaser", "name": "Chaser", "position": [5, 0, 22], "rotation": [0, 200, 0],
                      "_comment": "waits by the yard's gap until the fleeing player comes within 10 m, then follows him down "
                                  "the path and closes in to its reach (it stops 1 m short, not 4, so its blows land)",
                      "overrides": {".": {"AI": {"dontComeCloserRange": 1}}}},
                     trigger("EscapeTrigger", (0, 1, 4.2), (7, 2, 1),
                             [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["LevelEnd", "SaveCamera"],
                               "active": True, "selfDestroy": True}],
                             comment="Back down the path, past the hunters: the level's end.")]}

# ---------------------------------------------------------------------------------------------
# The films.
write_clip("level1_PantryCreak", 3.5, [{"property": "rotation", "keys": [
    {"t": 0, "v": [0, 0, 0]}, {"t": 0.6, "v": [0, -6, 0]}, {"t": 3.5, "v": [0, -80, 0]}]}])
write_clip("level1_IntroFlight", 7, [
    {"property": "position", "keys": [{"t": 0, "v": [0, 5.5, 4]}, {"t": 3.5, "v": [-3, 4, 20]}, {"t": 7, "v": [0, 2.4, 31]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [20, 0, 0]}, {"t": 3.5, "v": [12, 25, 0]}, {"t": 7, "v": [4, 0, 0]}]}])
write_clip("level1_FinaleShot", 14, [
    {"property": "position", "keys": [{"t": 0, "v": [0, 1.7, 61.2]}, {"t": 6, "v": [-1.5, 1.6, 63.5]}, {"t": 14, "v": [0, 1.55, 65.2]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [2, 0, 0]}, {"t": 6, "v": [3, 18, 0]}, {"t": 14, "v": [4, 0, 0]}]}])

films = [
    {"prefab": "level_cutscene_rig", "name": "IntroFilm",
     "_comment": "The intro film (Camera1): a flight from the forest path over the yard to the lodge, with its caption; "
                 "the player frozen meanwhile. Its end shows Story/FilmEnd.",
     "overrides": {".": {"Camera1": {"PlayerCamera1": "/Player/Camera", "TextNGUI": "/HUD/FilmCaption",
                                     "AntiFriz": "/Story/FilmEnd"}},
                   "FlightCamera": {"Animation": {"clip": "level1_IntroFlight"}}}},
    {"name": "Finale", "active": False,
     "_comment": "FinalLevelSC: freeze, the cutscene camera on the ritual for 13 s, then darkness; Alice is gone and "
                 "the shadows are loose.",
     "components": [{"type": "FinalLevelSC", "PlayerCamera1": "Player/Camera", "PlayerCamera2": "Player/Camera",
                     "Pause": "Player/NGUI/Pause", "CameraNG": "Player/NGUI", "ElisStolb": "Story/Ritual", "AIPachka": "Pack",
                     "CameraKlip": "Finale/FinaleCamera", "touchSound": "scare_sting", "Sound": "Finale",
                     "Friz": "Finale/Freeze", "AntiFriz": "Finale/Unfreeze", "AI": "AI"},
                    {"type": "AudioSource", "spatial": False, "playOnAwake": False, "volume": 0.9}],
     "children": [
         {"name": "FinaleCamera", "active": False,
          "components": [{"type": "Camera", "depth": 10, "fieldOfView": 50},
                         {"type": "Animation", "clip": "level1_FinaleShot"},
                         {"type": "NoiseAndScratches", "grainIntensityMin": 0.06, "grainIntensityMax": 0.12, "scratchIntensityMax": 0.15},
                         {"type": "AudioSource", "clip": "heartbeat", "loop": True, "spatial": False, "volume": 0.8}]},
         {"name": "Freeze", "active": False, "components": [{"type": "Freeze"}]},
         {"name": "Unfreeze", "active": False, "components": [{"type": "Unfreeze"},
                                                              {"type": "TimeActObj", "TimeOBJ": 0.2, "OBJ": "HUD/Messages/Run"}]}]},
]

# ---------------------------------------------------------------------------------------------
# The interface.
board = case_board("NGULevel1Za", "Pavel's board", "Доска Павла", [
    ("The missing", "Пропавшие",
     "Vereskovaya Street, 1961 to 1994: five people gone, every one in October.\n"
     "No bodies. No witnesses.\nEach time, bare footprints in the frost that end in this yard.",
     "Вересковая улица, 1961–1994: пропали пятеро, и все в октябре.\n"
     "Ни тел, ни свидетелей.\nКаждый раз — босые следы на инее, и обрываются они в этом дворе."),
    ("The lodge", "Сторожка",
     "The back door stays locked; the spare key is where we draw the water.\n"
     "The chapel stays shut. Whatever stands in it, do not film it from close by.\n"
     "The lamps must burn all night.",
     "Задняя дверь всегда заперта; запасной ключ там, где мы берём воду.\n"
     "Часовня закрыта. Что бы в ней ни стояло, не снимай это вблизи.\n"
     "Лампы должны гореть всю ночь."),
    ("Alice", "Алиса",
     "A new photograph, pinned over the old ones: Alice, at this gate.\n"
     "On the back, in her hand: \"October 5th. He asked me to come. I will.\"",
     "Новая фотография поверх старых: Алиса у этих ворот.\n"
     "На обороте её рукой: «5 октября. Он позвал меня. Я приду»."),
])
board["_comment"] = "Pavel's investigation board on screen (NGULevel1Za): three tabs, one shown at a time."

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Quest", M + "Quest", "Find out where the footprints lead.", "Узнать, куда ведут следы.", seconds=8,
            offset=(0, -40), bold=True),
    message("NoWayBack", M + "NoWayBack", "The path back is lost in the dark. And I am not leaving without Alice.",
            "Дорогу назад не видно. И без Алисы я не уйду.", seconds=4),
    message("BackLocked", M + "BackLocked", "Locked. Pavel must have kept a spare key somewhere.",
            "Заперто. У Павла где-то должен быть запасной ключ."),
    message("Key", M + "Key", "The spare key to the back door.", "Запасной ключ от задней двери.", seconds=5),
    message("Battery", M + "Battery", "A spare battery for the camera.", "Запасная батарея для камеры.", seconds=5),
    message("Note1Read", M + "Note1Read",
            "Alice's diary, October 5th: \"Grandfather's footprints again, bare, across the frost.\nThey went into the chapel and did not come out.\"",
            "Дневник Алисы, 5 октября: «Опять дедушкины следы, босые, по инею.\nОни ушли в часовню и не вернулись».",
            seconds=9),
    message("Note2Read", M + "Note2Read",
            "Pavel, in pencil: \"The chapel must stay shut. They wait inside.\nThey come out only when the lights go out.\"",
            "Павел, карандашом: «Часовню открывать нельзя. Они ждут внутри.\nВыходят, только когда гаснет свет».",
            seconds=9),
    message("Slam", M + "Slam", "The door slammed. Something is holding it from the other side.",
            "Дверь захлопнулась. Кто-то держит её с той стороны.", seconds=5),
    message("Figure", M + "Figure", "Someone was standing at the chapel door.", "У двери часовни кто-то стоял.", seconds=4),
    message("Run", M + "Run", "Alice is gone. They are loose. Run — back down the path!",
            "Алиса исчезла. Они на свободе. Беги — назад по тропе!", seconds=7, bold=True, offset=(0, -40)),
]}

captions = {"name": "Captions", "active": False,
            "_comment": "The captions after the film, one at a time for 4.5, 7, 6 and 6 s (shown by Story/FilmEnd).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("October 15th, 0:14 am.\nThe footprints end at the caretaker's lodge.",
                 "15 октября, 0:14.\nСледы обрываются у сторожки."),
                ("Grandfather's friend Pavel kept this lodge.\nHe went missing in the autumn of 1994.",
                 "Эту сторожку держал дедушкин друг Павел.\nОн пропал осенью 1994 года."),
                ("Somebody has lit the lamps here too.", "Кто-то зажёг лампы и здесь."),
                ("Alice, where are you?", "Алиса, где ты?")])]}

hud = {"name": "HUD", "layer": "UI",
       "_comment": "The player's interface of this level: captions, messages, the task, Pavel's board and the notebook.",
       "children": [
           message("FilmCaption", "HUD/FilmCaption", "The caretaker's lodge", "Сторожка", seconds=6, active=False,
                   offset=(0, -230), bold=True, font=34),
           captions, messages,
           pair("Task", "HUD/Task", "Task: find out where the footprints lead", "Задача: узнать, куда ведут следы",
                active=False, size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           board,
           {"prefab": "notebook",
            "overrides": {"Book/ExitPanel/Yes": {"ShowHide": {"target": "/NotebookExit"}},
                          "Book/Notes/Text/ENG": {"UILabel": {"text":
                              "The footprints led me out of the garden to an old lodge.\n"
                              "Pavel, Grandfather's friend, lived here until 1994.\n"
                              "Grandfather wrote to him: the spare key is where they drew the water.\n"
                              "The chapel behind the lodge must stay shut. Alice went there."}},
                          "Book/Notes/Text/RU": {"UILabel": {"text":
                              "Следы вывели меня из сада к старой сторожке.\n"
                              "Здесь до 1994 года жил Павел, дедушкин друг.\n"
                              "Дед писал ему: запасной ключ там, где берут воду.\n"
                              "Часовню за сторожкой открывать нельзя. Алиса пошла туда."}},
                          "Book/Board/ZamOK3/Zapiska1/ENG": {"UILabel": {"text": NOTE1_EN}},
                          "Book/Board/ZamOK3/Zapiska1/RU": {"UILabel": {"text": NOTE1_RU}},
                          "Book/Board/ZamOK3/Zapiska2/ENG": {"UILabel": {"text": NOTE2_EN}},
                          "Book/Board/ZamOK3/Zapiska2/RU": {"UILabel": {"text": NOTE2_RU}}}}]}

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 2, then notes 1 and 2 forgotten, before the first frame.",
     "components": [{"type": "PrefLevel"}]},
    {"name": "Environment", "_comment": "A cold night in the forest: a faint blue ambient and a thick fog.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.17, 0.18, 0.23, 1], "fog": True,
                     "fogColor": [0.03, 0.035, 0.05, 1], "fogDensity": 0.045},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.4, "spatial": False}],
     "children": [{"name": "Lodge", "position": [0, 1.5, 45],
                   "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.6,
                                   "minDistance": 4, "maxDistance": 14, "rolloff": "linear"}]}]},
    dict(player_block((0, 0, 2.2), 0, on_tape="/Story/OnTape"), components=[{"type": "PlayerHealth", "health": 100}]),
    player_setup(),
    {"name": "Level", "_comment": "The greybox: ground, fences, the lodge and the chapel.", "children": W.objects + forest},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    ai, pack,
] + films + [
    hud,
    {"name": "LevelEnd", "active": False,
     "_comment": "Shown at the end of the path after the finale: the shadows gone, darkens, 2 s, Load2.",
     "components": [{"type": "LevelWin", "AI": "AI", "Player": "Player", "PlayerNGUI": "HUD"},
                    {"type": "AudioSource", "clip": "raven_caw", "spatial": False, "volume": 0.8}]},
    {"name": "SaveCamera", "active": False, "_comment": "Shown with LevelEnd: keeps the camera's batteries and time for Level2.",
     "components": [{"type": "SaveData"}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): notes 1 and 2 forgotten, 3 s, the main menu.",
     "components": [{"type": "ExLevel1", "Play": "Player", "NGUI": "HUD"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: notes 1 and 2 forgotten, 3 s, the game-over scene.",
     "components": [{"type": "ExitLevel1"}]},
]

block_nav(objects)
write_scene("Level1", "The caretaker's lodge, where Intro's footprints lead (docs/story.md). Written by tools/levels/level1.py.",
            objects)
