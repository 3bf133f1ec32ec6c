#!/usr/bin/env python3
"""Writes data/scenes/Level8.json: the town library (story and map: docs/story.md, "Level8").

Run it after changing the layout: python3 tools/levels/level8.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 4.0
W = Walls("L", wall_tex="intro_wallpaper", wall_color=(0.5, 0.46, 0.4, 1))


def room(name, x0, x1, z0, z1, h=H):
    W.floor(name, x0, x1, z0, z1, tex="intro_planks", color=(0.46, 0.38, 0.3, 1), height=h)


# The reading room x -9..9, z 0..18; the stacks east of it are its half x 3..9; the archive behind
# the bookcase door (x -4..4, z 18..26).
room("Reading", -9, 9, 0, 18)
room("Archive", -4, 4, 18, 26, h=3.0)
# East of the reading room: the children's room (x 9..16, z 0..10) and the rare books room (z 10..18).
room("Children", 9, 16, 0, 10, h=3.2)
room("Rare", 9, 16, 10, 18, h=3.2)
W.wall_z(0, -9, 9, gaps=[(-0.55, 0.55)], height=H)
W.wall_x(-9, 0, 18, height=H)
W.wall_x(9, 0, 18, gaps=[(1.45, 2.55), (15.45, 16.55)], height=H)
W.wall_x(16, 0, 18, height=3.2)
W.wall_z(0, 9, 16, height=3.2)
W.wall_z(10, 9, 16, height=3.2)
W.wall_z(18, 9, 16, height=3.2)
W.wall_z(18, -9, 9, gaps=[(-0.6, 0.6)], height=H)
W.wall_x(-4, 18, 26, height=3.0)
W.wall_x(4, 18, 26, height=3.0)
W.wall_z(26, -4, 4, height=3.0)

# ---------------------------------------------------------------------------------------------
stacks = []
for i, z in enumerate([4, 7, 10, 13]):
    stacks.append(box("StackBox%d" % i, (6, 1.1, z), (5.0, 2.2, 0.6), hidden=True))
    for j, x in enumerate([4.2, 6.0, 7.8]):
        stacks.append(prop("Stack%d_%d" % (i, j), "bookshelf", (x, 0, z), yaw=0 if i % 2 else 180))
furniture = stacks + [
    box("DeskBox", (-5, 0.4, 3), (2.0, 0.8, 1.0), hidden=True),
    prop("Desk", "table", (-5, 0, 3)),
    prop("DeskChair", "chair", (-5, 0, 4)),
    box("Lamp", (-5.6, 0.95, 3), (0.15, 0.3, 0.15), (0.2, 0.35, 0.2, 1), collider=False, emission=(0.1, 0.3, 0.1, 1)),
] + [box("ReadingTable%d" % i, (-4, 0.4, z), (3.0, 0.8, 1.2), (0.36, 0.26, 0.17, 1), "intro_wood", (2, 1))
     for i, z in enumerate([8, 12])] + [
    prop("Chair%d" % i, "chair", (x, 0, z), yaw=y) for i, (x, z, y) in
    enumerate([(-5, 7.2, 0), (-3, 7.2, 0), (-5, 8.8, 180), (-3, 12.8, 180), (-4.6, 11.2, 10)])] + [
    box("Lectern", (-1.5, 0.6, 16), (0.7, 1.2, 0.5), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 1)),
    box("Windows", (-8.88, 2.6, 9), (0.04, 1.8, 8.0), (0.12, 0.14, 0.2, 1), collider=False, emission=(0.05, 0.06, 0.1, 1),
        comment="The tall windows onto the square, where the pack gathers."),
    box("ArchiveShelf1", (-3.6, 1.1, 22), (0.6, 2.2, 6.0), (0.3, 0.25, 0.2, 1), "intro_wood", (3, 1)),
    box("ArchiveShelf2", (3.6, 1.1, 22), (0.6, 2.2, 6.0), (0.3, 0.25, 0.2, 1), "intro_wood", (3, 1)),
    box("Boxes", (0, 0.4, 25.3), (2.0, 0.8, 0.8), (0.45, 0.38, 0.28, 1)),
    # the children's room: low shelves, a small table and chairs, a rug, the toy monkey's shelf
    box("Rug", (12.5, 0.01, 5), (4.0, 0.02, 3.0), (0.45, 0.16, 0.14, 1), "#noise", (2, 2), collider=False),
    box("KidsTable", (12.5, 0.3, 5), (1.4, 0.6, 0.9), (0.7, 0.55, 0.3, 1), "intro_wood", (1, 1)),
    box("KidsShelfE", (15.6, 0.6, 5), (0.5, 1.2, 6.0), (0.55, 0.4, 0.25, 1), "intro_wood", (3, 1)),
    box("KidsShelfS", (12.5, 0.6, 0.4), (5.0, 1.2, 0.5), (0.55, 0.4, 0.25, 1), "intro_wood", (3, 1)),
    box("MonkeyShelf", (12.5, 1.5, 9.7), (1.6, 0.06, 0.4), (0.55, 0.4, 0.25, 1), "intro_wood", (1, 1)),
] + [prop("KidsChair%d" % i, "chair", (x, 0, z), yaw=y, scale=0.7) for i, (x, z, y) in
     enumerate([(11.4, 5, 90), (13.6, 5, -90), (12.5, 6.2, 180)])] + [
    # the rare books room: glass cases and a reading desk
    box("CaseN", (12.5, 0.6, 17.5), (5.0, 1.2, 0.6), (0.3, 0.22, 0.15, 1), "intro_wood", (3, 1)),
    box("CaseE", (15.5, 0.6, 14), (0.6, 1.2, 6.0), (0.3, 0.22, 0.15, 1), "intro_wood", (3, 1)),
    box("CaseGlass", (15.5, 1.35, 14), (0.62, 0.3, 6.0), (0.5, 0.6, 0.7, 1), collider=False, emission=(0.05, 0.06, 0.08, 1)),
    box("RareDesk", (12, 0.45, 13.5), (1.6, 0.9, 0.9), (0.32, 0.22, 0.14, 1), "intro_wood", (1, 1)),
    box("RareLamp", (11.5, 1.05, 13.4), (0.15, 0.3, 0.15), (0.2, 0.35, 0.2, 1), collider=False, emission=(0.1, 0.3, 0.1, 1)),
]

lights = [
    light("DeskLamp", (-5.6, 1.3, 3), 1.2, color=(0.7, 1.0, 0.7, 1), rng=5, bulb=False),
    flicker("ReadingLamp", (-4, 3.6, 10), 1.5, rng=9),
    light("StacksLamp", (6, 3.6, 8.5), 1.0, color=(1.0, 0.75, 0.5, 1), rng=8),
    light("LecternCandle", (-1.5, 1.5, 15.7), 1.0, color=(1.0, 0.6, 0.3, 1), rng=4, bulb=False),
    light("Moonlight", (-8, 3.0, 9), 0.9, color=(0.55, 0.62, 0.9, 1), rng=8, bulb=False),
    light("ArchiveBulb", (0, 2.7, 22), 1.2, color=(1.0, 0.8, 0.55, 1), rng=6),
    light("NightLight", (12.5, 1.0, 9.4), 1.1, color=(0.9, 0.75, 1.0, 1), rng=6, bulb=False),
    flicker("KidsLamp", (12.5, 2.9, 4), 1.0, rng=6),
    light("RareDeskLamp", (11.5, 1.3, 13.2), 1.2, color=(0.7, 1.0, 0.7, 1), rng=5, bulb=False),
]

doors = [
    locked_door("FrontDoor", (-0.53, 0, 0), 0, "HUD/Messages/FrontDoor", color=(0.3, 0.24, 0.18, 1),
                comment="The library's doors onto the square: locked."),
    locked_door("RareLocked", (9, 0, 16.53), 90, "HUD/Messages/RareLocked", color=(0.28, 0.2, 0.14, 1),
                comment="The rare books room: locked; its key is in the children's room."),
    door("RareDoor", (9, 0, 16.53), 90, color=(0.28, 0.2, 0.14, 1), active=False,
         comment="The rare books room's door once its key is found; opens into the room."),
    door("KidsDoor", (9, 0, 2.53), 90, color=(0.5, 0.35, 0.22, 1), comment="The children's room's door; opens into it."),
    {"name": "DoorBloc", "position": [0, 1.1, 18.25], "_comment": "A bookcase pushed across the archive's doorway; the book's "
                                                                   "pickup takes it away.",
     "children": [box("Case", (0, 0, 0), (1.6, 2.2, 0.4), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 2), layer="Walls",
                      extra=[{"type": "NavMeshDoorway"}])]},  # the archive's way, open once the bookcase is gone
]

# ---------------------------------------------------------------------------------------------
def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (0, 1.7, 1), (0, 1.3, 16)), (3, (-7, 3, 4), (6, 1, 12)), (6, (0.5, 1.7, 2), (0, 1.4, 12))]
write_clip("level8_IntroFlight", 6, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])
END_A, END_B, END_T = (-22, 1.7, 1), (-19, 2.3, 5.5), (-13.5, 1.3, 9)
write_clip("level8_EndFlight", 9, [
    {"property": "position", "keys": [{"t": 0, "v": list(END_A)}, {"t": 9, "v": list(END_B)}]},
    {"property": "rotation", "keys": [{"t": 0, "v": look(END_A, END_T)}, {"t": 9, "v": look(END_B, END_T)}]}])

film = {"prefab": "level_cutscene_rig", "name": "Film",
        "_comment": "The intro film (Camera1): the player frozen, 6 s through the reading room, then control back.",
        "overrides": {".": {"Camera1": {"PlayerCamera1": "/Player/Camera", "TextNGUI": "/HUD/FilmCaption"}},
                      "FlightCamera": {"Animation": {"clip": "level8_IntroFlight"}}}}

ENTRY = ("She is Vera Orlova, drowned in the lodge's pond in 1931.",
         "Она — Вера Орлова, утонула в пруду у сторожки в 1931.")

VISITORS = ("The library's visitors' book",
            "Oct 6. A. — \"the Orlov family, 1931\". Sent to the rare books room.\n"
            "Oct 6. A. again, after closing. Asked for the key. The key is kept in the children's room, with Murka.\n"
            "Oct 7. Nobody. Oct 8. Nobody. Oct 9. Nobody.\n"
            "Oct 15. The square is full again.",
            "Книга посетителей библиотеки",
            "6 окт. А. — «семья Орловых, 1931». Направлена в отдел редких книг.\n"
            "6 окт. Снова А., после закрытия. Спрашивала ключ. Ключ хранится в детском зале, у Мурки.\n"
            "7 окт. Никого. 8 окт. Никого. 9 окт. Никого.\n"
            "15 окт. Площадь опять полна.")
INSCRIPTION = ("Inside the picture book",
               "On the flyleaf, in Grandfather's hand: \"To Alice, for her fifth birthday. Never look into the pond.\"\n"
               "Under it, in a child's crayon: a girl in a white shift, and a bird where her face should be.",
               "В книжке с картинками",
               "На форзаце рукой деда: «Алисе, на пятый день рождения. Никогда не смотри в пруд».\n"
               "Ниже детским мелком: девушка в белой рубахе, и вместо лица у неё птица.")

kids = {"name": "Kids", "_comment": "The children's room: the cat asleep on Alice's picture book, the toy monkey on its shelf.",
        "components": [{"type": "PicapKniga", "Kniga": "Story/Kids/Book", "Cat": "Story/Kids/Cat", "Elis": "Story/Kids/Alice",
                        "ZapRU": "Story/Kids/Inscription", "ZapENG": "Story/Kids/Inscription",
                        "RasRU": "HUD/KidsEntry", "RasENG": "HUD/KidsEntry", "Player": "PlayerAudio", "KnigaPicap": "page_turn",
                        "SMS": "HUD/Messages/CatGone", "ObezyanaON": "Story/Kids/MonkeyAwake",
                        "ObezyanaOFF": "Story/Kids/MonkeyAsleep"}],
        "children": [
            {"name": "Book", "position": [12.5, 0.62, 5], "layer": "Interactable",
             "_comment": "Alice's picture book on the little table, the cat asleep on it (PicapKniga): a tap takes it; the cat "
                         "hisses and is gone, the book lies open, the monkey wakes, and Alice stands by the far wall.",
             "components": [{"type": "BoxCollider", "size": [0.9, 0.5, 0.8], "center": [0, 0.2, 0]},
                            {"type": "TapBinding", "onTapped": [{"target": "Story/Kids", "op": "Picap"}]}],
             "children": [box("Cover", (0, 0.02, 0), (0.3, 0.04, 0.4), (0.2, 0.35, 0.6, 1), collider=False, layer=None)]},
            figure("Cat", (12.45, 0.66, 5.05), color=(0.03, 0.03, 0.035, 1), eyes=(1.0, 0.85, 0.2, 1), yaw=200, height=0.32,
                   comment="Murka, black, asleep on the book; her eyes open as Max comes near."),
            {"name": "RareKey", "position": [12.55, 0.61, 4.95], "rotation": [0, 30, 90], "scale": [0.05, 0.12, 0.05],
             "layer": "Interactable",
             "_comment": "The rare books room's key, under the book (DoorKeyDrop): a tap swaps the locked door for the real one, "
                         "says so, and for a moment the picture cuts to the square (Story/Glimpse).",
             "components": [mesh("Cylinder", (0.55, 0.48, 0.3, 1), emission=(0.1, 0.08, 0.04, 1)),
                            {"type": "BoxCollider", "size": [5, 3, 5]},
                            {"type": "DoorKeyDrop", "DoorClose": "Doors/RareLocked", "DoorOpen": "Doors/RareDoor",
                             "Pic": "HUD/Messages/RareKey", "Key": "Story/Kids/RareKey", "TriggerM": "Story/Glimpse"},
                            {"type": "TapBinding", "onTapped": [{"target": "Story/Kids/RareKey", "op": "Picap"}]}]},
            dict(read_note("Inscription", (12.5, 0.61, 4.8), *INSCRIPTION, yaw=5), active=False),
            {"name": "MonkeyAsleep", "position": [12.5, 1.53, 9.7],
             "children": [figure("Toy", (0, 0, 0), color=(0.45, 0.3, 0.18, 1), eyes=(0.2, 0.14, 0.1, 1), yaw=180, height=0.4)]},
            {"name": "MonkeyAwake", "position": [12.5, 1.53, 9.7], "active": False,
             "_comment": "The toy monkey, its eyes lit, clattering its cymbals; the cat's hiss at the table as it goes.",
             "components": [{"type": "AudioSource", "clip": "toy_cymbals", "loop": True, "volume": 0.5,
                             "minDistance": 1, "maxDistance": 12}],
             "children": [figure("Toy", (0, 0, 0), color=(0.45, 0.3, 0.18, 1), eyes=(1.0, 0.2, 0.1, 1), yaw=180, height=0.4),
                          box("CymbalL", (-0.12, 0.22, 0.06), (0.1, 0.01, 0.1), (0.8, 0.65, 0.2, 1), collider=False, layer=None,
                              mesh_name="Cylinder", rotation=[0, 0, 70], emission=(0.3, 0.25, 0.05, 1)),
                          box("CymbalR", (0.12, 0.22, 0.06), (0.1, 0.01, 0.1), (0.8, 0.65, 0.2, 1), collider=False, layer=None,
                              mesh_name="Cylinder", rotation=[0, 0, -70], emission=(0.3, 0.25, 0.05, 1)),
                          {"name": "Hiss", "position": [0, -0.9, -4.7],
                           "components": [{"type": "AudioSource", "clip": "cat_hiss", "volume": 0.9, "minDistance": 1,
                                           "maxDistance": 12}]}]},
            {"name": "Alice", "active": False, "position": [14.8, 0, 8.6], "rotation": [0, 230, 0],
             "_comment": "Alice, in a white shift, by the far wall; as Max comes to her she is gone and a raven stands where she "
                         "stood (Story/Kids/Vanish).",
             "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman"}, {"type": "Animation", "clip": "pale_woman#Idle"}],
             "children": [trigger("Near", (0.9, 1, 1.0), (2.4, 2, 2.4),
                                  [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Kids/Vanish"], "active": True,
                                    "selfDestroy": True}])]},
            {"name": "Vanish", "active": False,
             "_comment": "Instante: a raven copied where Alice stands; 0.5 s later she is gone.",
             "components": [{"type": "Instante", "glowstickPlace": "Story/Kids/Alice", "woron": "monsters_raven_caw",
                             "Alise": "Story/Kids/Alice"}]}]}

glimpse = {"name": "Glimpse", "active": False,
           "_comment": "As the rare books room's key is taken, the picture cuts for a moment to the square: the pack looking "
                       "up at the library's windows (Cam1), then one pale face close (Cam2); EEE switches both off 1.1 s after.",
           "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.8},
                          {"type": "TimeActObj", "TimeOBJ": 0.45, "OBJ": "Story/Glimpse/Close"},
                          {"type": "Sparks05", "Vrema": 2, "OBJFalse": "Story/Glimpse/Watchers", "Vrema1": 1.1,
                           "OBJTrue": "Story/Glimpse/Cut"}],
           "children": [
               {"name": "Cam1", "position": [-20, 1.6, 9], "rotation": [-8, 90, 0],
                "components": [{"type": "Camera", "depth": 11, "fieldOfView": 60},
                               {"type": "NoiseAndScratches", "grainIntensityMin": 0.06, "grainIntensityMax": 0.14}]},
               {"name": "Close", "active": False, "position": [-11.3, 1.72, 9.2], "rotation": [0, -90, 0],
                "components": [{"type": "Camera", "depth": 12, "fieldOfView": 35},
                               {"type": "NoiseAndScratches", "grainIntensityMin": 0.08, "grainIntensityMax": 0.18}],
                "children": [light("FaceLight", (0, 0.3, 0.5), 1.4, color=(0.8, 0.85, 1.0, 1), rng=4, bulb=False)]},
               {"name": "Cut", "active": False,
                "components": [{"type": "EEE", "Camera1": "Story/Glimpse/Cam1", "Camera2": "Story/Glimpse/Close"}]},
               {"name": "Watchers", "position": [-14, 0, 9],
                "children": [{"name": "Figure%d" % i, "position": [x, 0, z], "rotation": [0, 90, 0],
                              "components": [{"type": "SkinnedMeshRenderer", "mesh": m}, {"type": "Animation", "clip": m + "#Idle"}]}
                             for i, (x, z, m) in enumerate([(-1, -3, "humanoid"), (0, -1, "chaser"), (1.2, 0.2, "pale_woman"),
                                                            (-1.5, 2, "humanoid"), (0.5, 3, "humanoid")])] +
                            [light("WatchLamp", (3, 3, 0), 3.0, color=(0.8, 0.85, 1.0, 1), rng=12, bulb=False)]}]}

story = [
    kids, glimpse,
    read_note("Visitors", (-1.5, 1.21, 16), *VISITORS, yaw=-4, comment="The visitors' book on the lectern."),
    {"prefab": "monsters_spider_hand", "name": "SpiderHand", "active": False,
     "_comment": "Shown by Grandfather's book, for 1.5 s: wherever Max's finger touches, a spider (CreateSpidersOnKlick).",
     "components": [{"type": "Sparks05", "Vrema": 1.5, "OBJFalse": "Story/SpiderHand", "Vrema1": 0, "OBJTrue": "Story/SpiderHand"}]},
    {"name": "Book", "position": [12, 0.92, 13.5], "layer": "Interactable",
     "_comment": "Grandfather's book on the rare books room's desk (BookSCRL8): the page sound, its entry on the notebook's "
                 "board and the message; the bookcase before the archive goes; and for a moment spiders wherever Max "
                 "touches (Story/SpiderHand).",
     "components": [{"type": "BoxCollider", "size": [0.8, 0.4, 0.6]},
                    {"type": "BookSCRL8", "Book": "Story/Book", "DoorBloc": "Doors/DoorBloc", "ZP": "HUD/Messages/BookRead",
                     "RasRUS": "HUD/BookEntry", "RasENG": "HUD/BookEntry",
                     "picapSound": "page_turn", "PicapSaund1": "PlayerAudio"},
                    {"type": "ShowHide", "target": "Story/SpiderHand"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"op": "Picap"}]}],
     "children": [box("Cover", (0, 0, 0), (0.35, 0.08, 0.5), (0.3, 0.08, 0.06, 1), collider=False, layer=None)]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [-5.2, 0.81, 3.2],
     "_comment": "A battery on the librarian's desk.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    trigger("StacksTrigger", (3.2, 1, 8.5), (1, 2, 8),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/JumpScare"], "active": True, "selfDestroy": True}],
            comment="Into the stacks: the beast runs across behind the shelves."),
    {"prefab": "monsters_jump_scare", "name": "JumpScare", "position": [1.5, 0, 11.5], "active": False},
    {"prefab": "monsters_spider_nest", "name": "Spiders", "position": [2.6, 0, 24.6],
     "_comment": "A crack under the archive's shelves: spiders, now and then."},
    trigger("ArchiveTrigger", (0, 1, 22.5), (6, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/EndFreeze", "LevelEnd"], "active": True, "selfDestroy": True},
             {"type": "setActiveOnTriggerEnterI", "objectsToSet": ["HUD", "Player/CineCamera/Overlay"], "active": False,
              "selfDestroy": False},
             {"type": "TriggerBinding", "onEnter": [{"target": "EndFilm", "op": "Picap"}], "once": True}],
            comment="Deep in the archive: the closing film (EndFilm) and the level's end (End8) at once; the level's "
                    "interface and the camera's overlay hidden for the film."),
    {"name": "EndFreeze", "active": False, "_comment": "Holds the player still for the closing film.",
     "components": [{"type": "Freeze"}]},
]

pack = {"name": "Pachka", "active": False, "position": [-14, 0, 9],
        "_comment": "The pack on the square outside the windows, seen by the closing film: the townspeople she keeps, gathered "
                    "and waiting, and the hound among them.",
        "children": [{"name": "Figure%d" % i, "position": [x, 0, z], "rotation": [0, 90, 0],
                      "components": [{"type": "SkinnedMeshRenderer", "mesh": m}, {"type": "Animation", "clip": m + "#Idle"}]}
                     for i, (x, z, m) in enumerate([(0, -3, "humanoid"), (1, -1, "chaser"), (0.5, 1.2, "humanoid"),
                                                    (-1.5, 0, "humanoid"), (1.6, 3, "chaser"), (-0.5, 3.5, "pale_woman"),
                                                    (2.2, 0.2, "hound")])] +
                    [light("SquareLamp", (2, 3.5, 0), 2.0, color=(0.8, 0.85, 1.0, 1), rng=10, bulb=False)]}

endfilm = {"name": "EndFilm",
           "_comment": "EndGame: the player's run and pause buttons and his move stick hidden, darkening, his camera off, the "
                       "closing film's camera on, cleared after 1 s.",
           "components": [{"type": "EndGame", "Freez": "Player/NGUI/MoveStick", "Run": "Player/NGUI/Run", "Pause": "Player/NGUI/Pause",
                           "Camera1": "Player/Camera", "Camera2": "Player/Camera", "CameraIntro": "EndFilm/CameraIntro"}],
           "children": [{"name": "CameraIntro", "active": False, "position": list(END_A),
                         "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                        {"type": "Animation", "clip": "level8_EndFlight"},
                                        {"type": "NoiseAndScratches", "grainIntensityMin": 0.05, "grainIntensityMax": 0.15}]}]}

waypoints = {"name": "LibrarianWay", "_comment": "The librarian's round through the reading room and the stacks.",
             "children": [{"name": "WP%d" % i, "position": list(p)} for i, p in
                          enumerate([(-6.5, 0, 14), (-6.5, 0, 5), (2.5, 0, 5), (2.5, 0, 15)])]}
ai = {"name": "AI",
      "_comment": "The librarian: walks her round, and throws what she holds at whoever she sees from afar.",
      "children": [waypoints,
                   {"prefab": "ai_enemy_ranged", "name": "Librarian", "position": [-6.5, 0, 14], "rotation": [0, 180, 0],
                    "overrides": {".": {"AdvancedAiEnemy": {"patrolMode": 2, "waypointsGroup": "LibrarianWay",
                                                             "generalParameters": {"canHear": True}}}}}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("FrontDoor", M + "FrontDoor", "Locked. Through the glass the square is full of people.",
            "Заперто. За стеклом площадь полна людей."),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("RareLocked", M + "RareLocked", "Rare books. Locked.", "Отдел редких книг. Заперто."),
    message("CatGone", M + "CatGone", "The cat hissed and was gone. Under the book lies a key.",
            "Кошка зашипела и исчезла. Под книгой лежит ключ.", seconds=6),
    message("RareKey", M + "RareKey", "The key to the rare books room.", "Ключ от отдела редких книг.", seconds=5),
    message("BookRead", M + "BookRead",
            "Grandfather's book, his hand in the margins: \"Vera Orlova, the tailor's daughter. Drowned in the lodge's pond, 1931, "
            "in the shift she was to be married in.\nShe takes one of the family every thirty years. She wants to be seen.\"",
            "Книга деда, его пометки на полях: «Вера Орлова, дочь портного. Утонула в пруду у сторожки, 1931, в рубахе, в "
            "которой её должны были венчать.\nОна берёт одного из семьи каждые тридцать лет. Она хочет, чтобы её видели».",
            seconds=11),
]}

captions = {"name": "Captions", "active": False,
            "_comment": "The captions as the film gives control back (StartUp shows them).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("The town library. Grandfather worked here before the lodge.", "Городская библиотека. Дед работал здесь до сторожки."),
                ("His book must still be here.", "Его книга должна быть ещё здесь."),
                ("Outside, people stand in the square. None of them move.", "На площади стоят люди. Никто не двигается."),
                ("Someone is walking between the shelves.", "Кто-то ходит между полками.")])]}

NOTES = ("Grandfather worked in the town library before the lodge.\n"
         "His book will say who she is. It is in the rare books room; its key is in the children's room.\n"
         "The archive is behind the reading room.\n"
         "The square outside is full of people who do not move.",
         "До сторожки дед работал в городской библиотеке.\n"
         "Его книга скажет, кто она. Она в отделе редких книг; ключ от него — в детском зале.\n"
         "Архив за читальным залом.\n"
         "На площади полно людей, которые не двигаются.")
nb = notebook(NOTES[0], NOTES[1], {})

hud = {"name": "HUD", "layer": "UI",
       "children": [
           captions, messages,
           message("FilmCaption", "HUD/FilmCaption", "October 15th, 7:00 am. The town library.",
                   "15 октября, 7:00. Городская библиотека.", seconds=5.5, offset=(0, -230), bold=True,
                   comment="The film's caption (the rig's TextNGUI), in the player's language; gone with the film."),
           pair("Task", "HUD/Task", "Task: find Grandfather's book", "Задача: найти книгу деда",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           pair("KidsEntry", "HUD/KidsEntry", "Grandfather gave Alice a book: \"Never look into the pond.\"",
                "Дед подарил Алисе книгу: «Никогда не смотри в пруд».", active=False, size=(520, 34), font=20,
                offset=(300, 148), anchor=(0, 0), align=0, depth=22,
                comment="What the picture book told (PicapKniga's RasENG and RasRU: one pair)."),
           pair("BookEntry", "HUD/BookEntry", ENTRY[0], ENTRY[1], active=False, size=(520, 34), font=20, offset=(300, 118),
                anchor=(0, 0), align=0, depth=22,
                comment="What the book told, kept under the task (the book's RasENG and RasRUS: one pair, its language "
                        "picked by RUSENG)."),
           nb]}

setup = player_setup()
setup["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
setup["_comment"] += " From High up, dust in the reading room; at Ultra, dust in the archive's bulb."
quality = {"name": "Quality", "_comment": "Quality-dependent content, switched by the player's GlobalSettingsG.",
           "children": [{"name": "HighAndUp", "children": [
                            {"name": "Dust", "position": [-4, 3.0, 10], "rotation": [90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 8, "startSpeed": 0.12, "startSize": 0.03,
                                             "startColor": [0.8, 0.78, 0.7, 0.45], "spreadAngle": 80, "gravity": 0.01,
                                             "additive": False, "maxParticles": 60}]}]},
                        {"name": "UltraOnly", "children": [
                            {"name": "ArchiveDust", "position": [0, 2.5, 22], "rotation": [90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 3, "lifetime": 6, "startSpeed": 0.1, "startSize": 0.025,
                                             "startColor": [0.9, 0.85, 0.7, 0.5], "spreadAngle": 70, "gravity": 0.005,
                                             "additive": False, "maxParticles": 20}]}]}]}
square = []
ground(square, "Square", -32, -9.1, -6, 24, color=(0.3, 0.3, 0.31, 1))
square.append(box("Facade", (-9.2, 3.5, 9), (0.2, 7.0, 30), (0.45, 0.42, 0.38, 1), "intro_plaster", (10, 3), collider=False,
                  comment="The library's front seen from the square."))
square += [box("FacadeWindow%d" % i, (-9.32, 2.6, z), (0.04, 1.8, 1.4), (0.9, 0.8, 0.5, 1), collider=False,
               emission=(0.5, 0.4, 0.2, 1)) for i, z in enumerate([5.5, 9, 12.5])]
player = player_block((0, 0, 1.6), 0)
player["components"] = [{"type": "PlayerHealth", "health": 100}]

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 9 before the first frame.", "components": [{"type": "PrefLevel9"}]},
    {"name": "Environment", "_comment": "The library at dawn: a green desk lamp, a flickering lamp over the tables, moonlight on "
                                        "the windows, a bare bulb in the archive.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.18, 0.18, 0.2, 1], "fog": True,
                     "fogColor": [0.035, 0.035, 0.04, 1], "fogDensity": 0.045},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.35, "spatial": False,
                                         "pitch": 0.9}],
     "children": [{"name": "Square", "position": [-9, 1.5, 9],
                   "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.5,
                                   "minDistance": 2, "maxDistance": 14, "rolloff": "linear", "pitch": 0.75}]}]},
    {"name": "PlayerAudio", "_comment": "The book's page sound (PicapSaund1).",
     "components": [{"type": "AudioSource", "spatial": False, "playOnAwake": False}]},
    player, setup,
    {"name": "Level", "_comment": "The greybox: the reading room with its stacks, and the archive; the square outside, "
                                  "seen only by the closing film.", "children": W.objects + square},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    pack, endfilm,
    {"name": "StartUp", "_comment": "The captions 7.5 s after the start, as the film gives control back.",
     "components": [{"type": "TimeActObj", "TimeOBJ": 7.5, "OBJ": "HUD/Captions"}]},
    quality, ai, film, hud,
    {"name": "LevelEnd", "active": False,
     "_comment": "End8, shown with the closing film: the pack at once; 8 s later darkening and the camera saved; 2 s later "
                 "Load9, the player and HUD destroyed.",
     "components": [{"type": "End8", "Pachka": "Pachka", "SaveCamera": "SaveCamera", "Player": "Player", "NGUI": "HUD"}]},
    {"name": "SaveCamera", "active": False, "_comment": "Shown by End8: keeps the camera's batteries and time for Level9.",
     "components": [{"type": "SaveData"}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): the main menu.",
     "components": [{"type": "ExLevel8", "Play": "Player", "NGUI": "HUD"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: 2.5 s, the game-over scene.",
     "components": [{"type": "ExitLevel8"}]},
]

# The librarian walks round the walls and through the doors that stand open, not past the bookcase
# across the archive's doorway; the front door leads off the map.
block_nav(objects, skip=("FrontDoor",))

write_scene("Level8", "The town library (docs/story.md). Written by tools/levels/level8.py.", objects)
