#!/usr/bin/env python3
"""Writes data/scenes/Level11.json: behind the mirror, the last level (story and map: docs/story.md, "Level11").

Run it after changing the layout: python3 tools/levels/level11.py
"""
from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 3.4
W = Walls("M", wall_tex="intro_wallpaper", wall_color=(0.5, 0.52, 0.58, 1))
GLASS = (0.55, 0.6, 0.68, 1)


def room(name, x0, x1, z0, z1, tex="intro_planks", color=(0.55, 0.55, 0.6, 1)):
    W.floor(name, x0, x1, z0, z1, tex=tex, color=color, height=H)


# The house as the mirror shows it: the hall, a long gallery of mirrors, the nursery (west), Grandfather's
# room (east) and, at the far end, the round room with the great mirror.
room("Hall", -3, 3, 0, 5)
room("Gallery", -2, 2, 5, 29)
room("Nursery", -10, -2, 9, 17)
room("GrandRoom", 2, 10, 17, 25)
room("Study", -10, -2, 19, 27, tex="intro_planks", color=(0.45, 0.42, 0.45, 1))
room("Chamber", -6, 6, 29, 41, tex="intro_tiles", color=(0.4, 0.42, 0.48, 1))
W.wall_z(0, -3, 3, height=H)
W.wall_x(-3, 0, 5, height=H)
W.wall_x(3, 0, 5, height=H)
W.wall_z(5, -3, -2, height=H)
W.wall_z(5, 2, 3, height=H)
W.wall_x(-2, 5, 29, gaps=[(12.45, 13.55), (22.45, 23.55)], height=H)
W.wall_x(2, 5, 29, gaps=[(20.45, 21.55)], height=H)
W.wall_z(9, -10, -2, height=H)
W.wall_z(17, -10, -2, height=H)
W.wall_z(19, -10, -2, height=H)
W.wall_x(-10, 9, 17, height=H)
W.wall_z(17, 2, 10, height=H)
W.wall_z(25, 2, 10, height=H)
W.wall_x(10, 17, 25, height=H)
W.wall_z(27, -10, -2, height=H)
W.wall_x(-10, 19, 27, height=H)
W.wall_z(29, -6, 6, gaps=[(-0.55, 0.55)], height=H)
W.wall_z(41, -6, 6, height=H)
W.wall_x(-6, 29, 41, height=H)
W.wall_x(6, 29, 41, height=H)

furniture = [box("GalleryMirror%d" % i, (x, 1.5, z), (0.04, 2.2, 1.1), GLASS, collider=False, emission=(0.06, 0.07, 0.09, 1))
             for i, (x, z) in enumerate([(-1.88, 7), (1.88, 8.5), (-1.88, 16), (1.88, 12), (-1.88, 21), (1.88, 15.5),
                                         (-1.88, 26), (1.88, 26.5)])] + [
    prop("NurseryBed", "bed", (-8.6, 0, 11), yaw=90),
    prop("NurseryWardrobe", "wardrobe", (-9.5, 0, 15.5), yaw=90),
    box("NurseryWardrobeBox", (-9.5, 1.0, 15.5), (0.7, 2.0, 1.4), hidden=True),
    box("NurseryBedBox", (-8.6, 0.3, 11), (1.0, 0.6, 2.0), hidden=True),
    prop("NurseryChair", "chair", (-5, 0, 15.8), yaw=200),
    box("ToyBox", (-3.2, 0.3, 10.2), (0.9, 0.6, 0.6), (0.5, 0.3, 0.25, 1), "intro_wood", (1, 1)),
    prop("GrandDesk", "table", (7.5, 0, 23.6)),
    box("GrandDeskBox", (7.5, 0.4, 23.6), (1.6, 0.8, 0.9), hidden=True),
    prop("GrandChair", "chair", (7.5, 0, 22.6), yaw=10),
    prop("GrandShelf", "bookshelf", (9.6, 0, 19.5), yaw=-90),
    box("GrandShelfBox", (9.6, 1.0, 19.5), (0.5, 2.0, 1.8), hidden=True),
    prop("GrandBed", "bed", (4, 0, 19), yaw=0),
    box("GrandBedBox", (4, 0.3, 19), (1.0, 0.6, 2.0), hidden=True),
    prop("GrandClock", "wardrobe", (2.6, 0, 24.2), yaw=90, scale=(0.6, 1.1, 0.6)),
    prop("StudyDesk", "table", (-6, 0, 25.8)),
    box("StudyDeskBox", (-6, 0.4, 25.8), (1.6, 0.8, 0.9), hidden=True),
    prop("StudyShelf", "bookshelf", (-9.6, 0, 22), yaw=90),
    box("StudyShelfBox", (-9.6, 1.0, 22), (0.5, 2.0, 1.8), hidden=True),
    prop("StudySofa", "sofa", (-6, 0, 19.8), yaw=180),
    box("StudySofaBox", (-6, 0.4, 19.8), (2.0, 0.8, 0.9), hidden=True),
    box("GreatMirror", (0, 2.0, 40.85), (3.2, 3.6, 0.08), (0.7, 0.75, 0.85, 1), collider=False,
        emission=(0.18, 0.2, 0.28, 1), comment="The great mirror at the far wall of the round room: where she keeps Alice."),
    box("MirrorFrame", (0, 2.0, 40.9), (3.6, 4.0, 0.1), (0.25, 0.18, 0.12, 1), "intro_wood", (2, 2)),
] + [box("Candle%d" % i, (x, 0.45, z), (0.12, 0.9, 0.12), (0.9, 0.85, 0.7, 1), collider=False, mesh_name="Cylinder",
         emission=(0.3, 0.25, 0.1, 1)) for i, (x, z) in enumerate([(-4.5, 33), (4.5, 33), (-4.5, 38.5), (4.5, 38.5)])]

lights = [
    light("HallLamp", (0, 3.1, 2.5), 1.5, color=(0.75, 0.8, 1.0, 1), rng=6),
    flicker("GalleryLamp1", (0, 3.1, 10), 1.4, rng=7, color=(0.7, 0.78, 1.0, 1)),
    light("GalleryLamp2", (0, 3.1, 20), 1.2, color=(0.7, 0.78, 1.0, 1), rng=7),
    light("NurseryNightLight", (-9, 0.6, 9.6), 1.2, color=(1.0, 0.6, 0.75, 1), rng=6, comment="A child's night light"),
    light("GrandLamp", (7.5, 1.4, 23.8), 1.5, color=(1.0, 0.75, 0.45, 1), rng=6),
    light("StudyLamp", (-6, 1.5, 25.9), 1.3, color=(1.0, 0.72, 0.45, 1), rng=6, comment="The study's green lamp, reversed."),
    light("ChamberCandles1", (-4.5, 1.2, 35.5), 1.3, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("ChamberCandles2", (4.5, 1.2, 35.5), 1.3, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("MirrorGlow", (0, 2.2, 39.5), 1.0, color=(0.6, 0.7, 1.0, 1), rng=6, bulb=False),
]

doors = [
    door("NurseryDoor", (-2, 0, 13.53), 90, comment="The nursery's door off the gallery."),
    door("GrandDoor", (2, 0, 20.47), -90, comment="Grandfather's room, off the gallery."),
    locked_door("ChamberLocked", (-0.53, 0, 29), 0, "HUD/Messages/ChamberLocked", color=(0.35, 0.36, 0.42, 1),
                comment="The round room's door while its key is in the nursery's toy box."),
    door("ChamberDoor", (-0.53, 0, 29), 0, color=(0.35, 0.36, 0.42, 1), active=False, comment="The round room's door once the key is found."),
]

LETTER_EN = ("Grandfather, to Max:\nIf you are reading this, you came through the mirror after her, as I once did.\n"
             "She cannot hold what the tape has seen. Film Alice, and do not stop, whatever the picture does.\n"
             "Here every clock stands at the minute she took me. Behind the glass at the gallery's end is my study; "
             "set its clock going, and the glass round her will give.")
LETTER_RU = ("Дед — Максу:\nЕсли ты это читаешь, ты прошёл за ней сквозь зеркало, как когда-то я.\n"
             "Она не удержит то, что видела плёнка. Снимай Алису и не останавливайся, что бы ни творилось с картинкой.\n"
             "Здесь все часы стоят на той минуте, когда она меня взяла. За стеклом в конце галереи мой кабинет; "
             "пусти там часы, и стекло вокруг неё поддастся.")

story = [
    read_note("Letter", (7.3, 0.81, 23.5), "Grandfather's letter", LETTER_EN, "Письмо деда", LETTER_RU,
              comment="Grandfather's letter on his desk: what the tape can do."),
    {"name": "Key", "position": [-3.2, 0.65, 10.2], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06], "layer": "Interactable",
     "_comment": "The round room's key in the toy box: swaps the locked door for the real one and lets the servants loose.",
     "components": [mesh("Cylinder", (0.55, 0.55, 0.6, 1), emission=(0.1, 0.1, 0.12, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/ChamberLocked", "DoorOpen": "Doors/ChamberDoor",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False, "_comment": "A music box stops; the gallery's far lamp dies; the chaser in the gallery wakes.",
     "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.6},
                    {"type": "Sparks05", "Vrema": 0.4, "OBJFalse": "Lights/GalleryLamp2", "Vrema1": 0.6, "OBJTrue": "AI"},
                    {"type": "TimeActObj", "TimeOBJ": 0.3, "OBJ": "Reflections"}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [-5, 0.46, 15.8],
     "_comment": "A battery on the nursery's chair.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    trigger("NurseryTrigger", (-3.2, 1, 13), (1, 2, 2),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Mannequin"], "active": True, "selfDestroy": True}],
            comment="Into the nursery: the mannequin in the corner moves."),
    {"prefab": "monsters_mannequin", "name": "Mannequin", "position": [-9.2, 0, 9.7], "rotation": [0, 45, 0], "active": False,
     "_comment": "A tailor's dummy in the nursery's corner, dressed in Alice's coat, that turns its head and lifts an arm."},
    {"prefab": "level_apparition", "name": "Apparition", "position": [0, 0, 17],
     "_comment": "Max's own reflection steps out of a mirror into the gallery and burns away as he walks into it (DSTrigger)."},
    {"prefab": "level_heartbeat_trigger", "name": "Dread", "position": [0, 0, 35], "layer": "Ignore Raycast",
     "_comment": "The round room: the heartbeat and a blurred view.",
     "overrides": {".": {"TriggerEffect": {"PlayerCamera": "/Player/Camera"}, "BoxCollider": {"size": [11, 3, 11]}}}},
    {"prefab": "monsters_watching_woman", "name": "Watcher", "position": [4.8, 0, 39.8], "rotation": [0, 220, 0],
     "_comment": "The pale woman in the round room's corner, who turns to watch the player 10 s after he arrives."},
    {"name": "Alice", "position": [0, 0, 39.4], "rotation": [0, 180, 0],
     "_comment": "Alice at the great mirror, her back to it, as still as a photograph.",
     "children": [figure("Figure", (0, 0, 0), color=(0.55, 0.42, 0.38, 1), eyes=(0.05, 0.05, 0.05, 1), height=1.62)]},
    trigger("AliceTrigger", (0, 1, 37.6), (4, 2, 1.2),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["LevelEnd"], "active": True, "selfDestroy": True}],
            comment="Within reach of Alice: the tape takes over (TheEndL11)."),
    {"name": "StudyMirror", "position": [-2, 1.05, 23], "layer": "Interactable",
     "_comment": "A mirror in the gallery's west wall where the study's door should be (DVTest): touched, it burns away "
                 "and the study lies behind it; its hum stops with it.",
     "components": [mesh("Cube", GLASS, emission=(0.1, 0.11, 0.15, 1)), {"type": "BoxCollider"},
                    {"type": "DVTest", "dissolvePattern": "level_dissolve_noise", "dissolveEmissionColor": [0.6, 0.75, 1.0, 1],
                     "dissolveSpeed": 0.14, "LifeTime": 4, "zvuk": "Story/MirrorHum"},
                    {"type": "NavMeshDoorway"}],  # the study's way, open once the mirror has burnt away
     "scale": [0.12, 2.1, 1.1]},
    {"name": "MirrorHum", "position": [-2, 1.2, 23],
     "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.5, "pitch": 1.6,
                     "minDistance": 1, "maxDistance": 6}]},
    {"name": "Clock", "position": [-2.6, 0, 26.4], "layer": "Interactable",
     "_comment": "Grandfather's clock in the study, its hands at 11:52; a tap sets it going (ClockStruck).",
     "components": [{"type": "BoxCollider", "size": [0.7, 2.2, 0.6], "center": [0, 1.1, 0]},
                    {"type": "ShowHide", "target": "Story/ClockStruck"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"target": "Story/Clock/Still", "op": "Hide"}]}],
     "children": [box("Case", (0, 1.1, 0), (0.6, 2.2, 0.45), (0.3, 0.2, 0.12, 1), "intro_wood", (1, 2), collider=False, layer=None),
                  box("Face", (0, 1.7, -0.24), (0.4, 0.4, 0.02), (0.85, 0.82, 0.72, 1), collider=False, layer=None,
                      mesh_name="Cylinder", rotation=[90, 0, 0], emission=(0.1, 0.1, 0.08, 1)),
                  {"name": "Still", "components": [{"type": "ShowHide", "target": "Story/Clock/Hands"}]},
                  box("Hands", (0, 1.72, -0.26), (0.02, 0.16, 0.01), (0.05, 0.05, 0.05, 1), collider=False, layer=None,
                      rotation=[0, 0, -12])]},
    {"name": "ClockStruck", "active": False,
     "_comment": "The clock going again: it strikes, every mirror in the gallery dims, and the glass in the round room "
                 "between Max and Alice is gone.",
     "components": [{"type": "AudioSource", "clip": "clock_chime", "spatial": False, "volume": 0.8},
                    {"type": "Sparks05", "Vrema": 1.5, "OBJFalse": "Story/GlassWall", "Vrema1": 0.3,
                     "OBJTrue": "HUD/Messages/Clock"}],
     "children": [box("Hands", (-2.6, 1.72, 26.14), (0.02, 0.16, 0.01), (0.05, 0.05, 0.05, 1), collider=False, layer=None,
                      rotation=[0, 0, 40]),
                  {"name": "Dim", "_comment": "The mirrors dim: Max's reflections are gone from them.",
                   "components": [{"type": "Sparks05", "Vrema": 1.5, "OBJFalse": "Reflections", "Vrema1": 2.5,
                                   "OBJTrue": "AI/Hunter"}]},
                  {"name": "Turn", "_comment": "The servant, its glass empty, turns from it to Max himself.",
                   "components": [{"type": "Sparks05", "Vrema": 2.5, "OBJFalse": "AI/Servant", "Vrema1": 2.6,
                                   "OBJTrue": "HUD/Messages/Turn"}]}]},
    {"name": "GlassWall", "position": [0, 1.6, 37.0], "layer": "Walls",
     "_comment": "A wall of glass across the round room before Alice, that the clock's striking takes away.",
     "components": [mesh("Cube", (0.6, 0.68, 0.85, 0.22), emission=(0.03, 0.04, 0.07, 1), shader="Transparent"),
                    {"type": "BoxCollider"},
                    {"type": "NavMeshDoorway"}],  # a wall the clock takes away: the way to Alice, shut while it stands
     "scale": [11.8, 3.2, 0.06]},
    trigger("GlassTrigger", (0, 1, 35.8), (10, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["HUD/Messages/Glass"], "active": True, "selfDestroy": True}],
            comment="Up to the glass: she is inside it, out of reach."),
    trigger("StudyTrigger", (-4, 1, 23), (1, 2, 3),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Boy"], "active": True, "selfDestroy": True}],
            comment="Into the study: Pavel's boy is there, and from now on he comes along."),
    {"prefab": "ai_companion", "name": "Boy", "position": [-8, 0, 24.5], "rotation": [0, 90, 0], "scale": [0.72, 0.72, 0.72],
     "active": False,
     "_comment": "Pavel's boy, taken from the ward in 1994, in the study behind the glass (the NPC AI's companion): he "
                 "follows Max from the moment Max finds him, and stops two steps off.",
     "overrides": {".": {"AdvancedAiCompanion": {"followSwitch": False, "generalParameters": {"target": "/Player"}}},
                   "Model": {"SkinnedMeshRenderer": {"color": [0.85, 0.86, 0.82]}}}},
    {"prefab": "ai_npc_aggressive", "name": "Governess", "position": [-6, 0, 13], "rotation": [0, 90, 0],
     "_comment": "A governess in grey who goes about the nursery (the NPC AI's aggressive NPC): she leaves Max be unless "
                 "something alerts her, and then hunts him like an enemy.",
     "overrides": {".": {"AdvancedAiNpcAggressive": {"patrolMode": 1, "navigationMovement": {"wanderingRadius": 3},
                                                     "generalParameters": {"target": "/Player"}}},
                   "Model": {"SkinnedMeshRenderer": {"color": [0.5, 0.5, 0.55]}}}},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: in the great mirror, Grandfather, holding the glass from the other side.",
     "children": [figure("GrandfatherOnTape", (0.9, 0, 40.6), yaw=180, color=(0.6, 1.0, 0.6, 1), eyes=(0.05, 0.1, 0.05, 1)),
                  figure("ServantOnTape", (-5, 0, 24), yaw=90, color=(0.6, 1.0, 0.6, 1), eyes=(0.05, 0.1, 0.05, 1))]},
]

ai = {"name": "AI", "active": False,
      "_comment": "The woman's servant, let loose in the gallery by the key: a chaser that walks at the player within 10 m.",
      "children": [{"prefab": "monsters_chaser", "name": "Servant", "position": [0, 0, 26], "rotation": [0, 180, 0]},
                   {"prefab": "monsters_chaser", "name": "Hunter", "position": [0.8, 0, 26.2], "rotation": [0, 180, 0],
                    "active": False,
                    "_comment": "The same servant once the clock has struck and the reflections are gone: shown as it "
                                "starts, it takes Max himself for its target."}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Controls", M + "Controls", "The mirror has let me through. Find Alice.", "Зеркало пропустило меня. Найти Алису.",
            seconds=22, active=True),
    message("Glass", M + "Glass", "She is inside the glass. / I cannot reach her.", "Она внутри стекла. / Мне до неё не дотянуться.",
            seconds=6),
    message("Turn", M + "Turn", "Something in the gallery has stopped striking the glass.",
            "В галерее что-то перестало бить по стеклу.", seconds=6),
    message("Clock", M + "Clock", "The clock strikes. / Somewhere, glass gives way.", "Часы бьют. / Где-то поддаётся стекло.",
            seconds=6),
    message("ChamberLocked", M + "ChamberLocked", "Locked. A child's lock: the key must be in the nursery.",
            "Заперто. Детский замок: ключ, наверное, в детской."),
    message("Key", M + "Key", "A small key from the toy box.", "Маленький ключ из ящика с игрушками.", seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
]}

captions = {"name": "Captions", "active": False,
            "_comment": "The opening captions after the film, one at a time for 4.5, 7, 6 and 6 s.",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=26, size=(760, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("October 15th, 8:15 am. / Behind the mirror.", "15 октября, 8:15. / За зеркалом."),
                ("It is Grandfather's house, turned the wrong way round.", "Это дом деда, вывернутый наизнанку."),
                ("Every clock has stopped at 11:52.", "Все часы остановились на 23:52."),
                ("The tape is almost out. / It has to be enough.", "Плёнка почти кончилась. / Её должно хватить.")])]}

hud = {"name": "HUD", "layer": "UI",
       "_comment": "The player's interface of this level.",
       "children": [
           captions, messages,
           pair("Task", "HUD/Task", "Task: reach Alice at the great mirror", "Задача: дойти до Алисы у большого зеркала",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("Behind the mirror the house is Grandfather's, but reversed.\n"
                    "Alice is in the round room at the end of the gallery, inside the glass.\n"
                    "Grandfather's letter: set the clock in his study going, behind the glass at the gallery's end.",
                    "За зеркалом дом деда, только наоборот.\n"
                    "Алиса в круглой комнате в конце галереи, внутри стекла.\n"
                    "Письмо деда: пустить часы в его кабинете, за стеклом в конце галереи.", {})]}

tape = {"name": "TapeProps", "_comment": "What the end of the story switches: the level's sound, the ending's sound, the picture noise.",
        "children": [
            {"name": "SHUM", "active": False, "layer": "UI",
             "_comment": "Picture noise over everything as the tape takes the picture.",
             "components": [{"type": "UISprite", "depth": 50, "texture": "menu_grain", "color": [1, 1, 1, 0.55], "size": [1500, 900]},
                            {"type": "FilmGrain", "jump": 9, "flicker": 0.8}],
             "children": [{"name": "Scratches", "components": [
                 {"type": "UISprite", "depth": 51, "texture": "menu_scratches", "color": [1, 1, 1, 0.5], "size": [1500, 900]},
                 {"type": "FilmGrain", "jump": 12, "flicker": 0.6}]}]},
            {"name": "GlobalSaund", "_comment": "The level's sound: the house's hum and a music box far off.",
             "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.45, "spatial": False, "pitch": 0.85}],
             "children": [{"name": "Wind", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.2,
                                                           "spatial": False, "pitch": 0.6}]}]},
            {"name": "ENDSaund", "active": False, "_comment": "The ending's sound: the tape's hiss, loud, and a sting.",
             "components": [{"type": "AudioSource", "clip": "tape_noise", "loop": True, "volume": 0.9, "spatial": False}],
             "children": [{"name": "Sting", "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False}]}]}]}

# The intro film (StartCameraIntro): frozen, 12 s from the great mirror back down the gallery to Max in the hall,
# the way she sees him come; then control and the captions.
def look(frm, to):
    import math
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


MAXAT = (0, 1.3, 1.5)
shots = [(0, (0, 1.9, 38.5), (0, 1.5, 30)), (4, (0, 2.2, 28.6), (0, 1.4, 10)), (9, (0.8, 2.0, 8), MAXAT),
         (13.5, (0.4, 1.8, 4.2), MAXAT)]
write_clip("level11_IntroFlight", 13.5, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"name": "Film",
        "_comment": "The intro film (StartCameraIntro): frozen, 12 s down the gallery to Max, then control and the captions.",
        "components": [{"type": "StartCameraIntro", "CamIntro": "Film/CamIntro", "Max": "Film/Max", "Freez": "Film/Freeze",
                        "UnFreez": "Film/Unfreeze", "PlayerCamera1": "Player/Camera", "PlayerCamera2": "Player/Camera",
                        "Pause": "Player/NGUI/Pause"}],
        "children": [
            {"name": "CamIntro", "active": False,
             "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                            {"type": "Animation", "clip": "level11_IntroFlight"},
                            {"type": "NoiseAndScratches", "grainIntensityMin": 0.08, "grainIntensityMax": 0.2}]},
            figure("Max", (0, 0, 1.5), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1), active=False,
                   comment="Max, seen from where she waits."),
            {"name": "Freeze", "active": False, "components": [{"type": "Freeze"}]},
            {"name": "Unfreeze", "active": False,
             "components": [{"type": "Unfreeze"}, {"type": "TimeActObj", "TimeOBJ": 0.5, "OBJ": "HUD/Captions"}]}]}


def quality():
    """Quality-dependent content (GlobalSettingsG on PlayerSetup): dust in the air from High up, a slow mist at Ultra."""
    return {"name": "Quality", "children": [
        {"name": "HighAndUp", "children": [
            {"name": "Dust", "position": list((0, 2.5, 18)), "rotation": [90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 8, "startSpeed": 0.12, "startSize": 0.035,
                             "startColor": [0.8, 0.78, 0.72, 0.45], "spreadAngle": 85, "gravity": 0.01, "additive": False,
                             "maxParticles": 60}]}]},
        {"name": "UltraOnly", "children": [
            {"name": "Mist", "position": list((0, 2.5, 18)), "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 2, "lifetime": 9, "startSpeed": 0.05, "startSize": 0.9,
                             "startColor": [0.55, 0.58, 0.65, 0.08], "spreadAngle": 90, "additive": False, "maxParticles": 24}]}]}]}


def setup():
    s = player_setup()
    s["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
    return s


objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 12 before the first frame: from here on continue reopens this level.",
     "components": [{"type": "PrefLevel12"}]},
    {"name": "Environment", "_comment": "Behind the mirror: cold blue light, still air.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.16, 0.17, 0.21, 1], "fog": True,
                     "fogColor": [0.03, 0.035, 0.05, 1], "fogDensity": 0.05},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Reflections", "active": False,
     "_comment": "Max's own reflections in the gallery's last mirrors (BreadCrumbsHelper: each child on the Player layer, "
                 "tagged \"Player\"), shown by the key just before the servant. They stand before the player in the "
                 "scene, so the servant finds them first, goes for them and strikes at the glass, and Max can slip past. "
                 "Shown only then, so the film's freeze has found Max himself; the allies are told who Max is.",
     "components": [{"type": "BreadCrumbsHelper"}],
     "children": [figure("Reflection%d" % i, (x, 0, z), yaw=yaw, color=(0.2, 0.22, 0.27, 1), eyes=(0.1, 0.08, 0.07, 1))
                  for i, (x, z, yaw) in enumerate([(1.62, 26.5, -90), (-1.62, 26, 90)])]},
    player_block((0, 0, 1.5), 0, on_tape="/Story/OnTape"),
    setup(), quality(), film,
    {"name": "Level", "children": W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    ai, hud, tape,
    {"name": "LevelEnd", "active": False,
     "_comment": "The end of the story (TheEndL11): the pause button goes, the level's sound gives way to the tape's, "
                 "1 s later the tape effect and the noise, the screen darkens slowly and \"END\" opens 5 s after that.",
     "components": [{"type": "TheEndL11", "Player": "Player", "NGUI": "HUD", "Camera1": "Player/Camera",
                     "SHUM": "TapeProps/SHUM", "GlobalSaund": "TapeProps/GlobalSaund", "ENDSaund": "TapeProps/ENDSaund",
                     "Pause": "Player/NGUI/Pause"}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): 1.5 s, the menu's loading scene.",
     "components": [{"type": "ExitGame"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: 2.5 s, the game-over scene; continue reopens this level.",
     "components": [{"type": "ExitLevel8"}]},
]


split_lines(objects)
# The servant, the governess and the boy walk round the house's walls, through the doors that stand open,
# not through the study's mirror or the glass before Alice while they stand.
block_nav(objects)

write_scene("Level11", "Behind the mirror, the last level (docs/story.md). Written by tools/levels/level11.py.", objects)
