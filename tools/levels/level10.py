#!/usr/bin/env python3
"""Writes data/scenes/Level10.json: the churchyard behind the chapel (story and map: docs/story.md, "Level10").

Run it after changing the layout: python3 tools/levels/level10.py
"""
from levelkit import *  # noqa: F401,F403

W = Walls("G", wall_tex="intro_wood", wall_color=(0.4, 0.33, 0.27, 1))
STONE = (0.42, 0.41, 0.4, 1)
objects_ground = []
ground(objects_ground, "Churchyard", -16, 16, 0, 26)
ground(objects_ground, "OldGround", -16, 16, 26, 50, color=(0.3, 0.31, 0.25, 1))

# The churchyard's stone wall all round, the wall between the new and the old ground with its gate.
walls = []


def stone_wall(name, x0, z0, x1, z1, h=2.2):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = max(abs(x1 - x0), 0.4), max(abs(z1 - z0), 0.4)
    walls.append(box(name, (cx, h / 2, cz), (w, h, d), STONE, "intro_plaster", (max(w, d) / 2, 1), layer="Walls"))


stone_wall("WallSouth", -16, 0, 16, 0)
stone_wall("WallWest", -16, 0, -16, 50)
stone_wall("WallEast", 16, 0, 16, 50)
stone_wall("WallNorth", -16, 50, 16, 50)
stone_wall("InnerWallW", -16, 26, -1.3, 26)
stone_wall("InnerWallE", 1.3, 26, 16, 26)
walls.append(box("GatePost1", (-1.4, 1.3, 26), (0.4, 2.6, 0.5), STONE))
walls.append(box("GatePost2", (1.4, 1.3, 26), (0.4, 2.6, 0.5), STONE))

# The gravedigger's hut in the south-east corner.
W.floor("Hut", 9, 15, 2, 8, tex="intro_planks", height=2.6)
W.wall_z(2, 9, 15, height=2.6)
W.wall_z(8, 9, 15, gaps=[(10.45, 11.55)], height=2.6)
W.wall_x(9, 2, 8, height=2.6)
W.wall_x(15, 2, 8, height=2.6)

graves = []
for i, (x, z) in enumerate([(-10, 6), (-6, 6), (-2.5, 9), (4, 12), (-10, 12), (-6, 15), (4, 18), (7, 15), (-10, 20), (-4, 21),
                            (6, 22), (-13, 16)]):
    graves.append(prop("Grave%d" % i, "grave" if i % 3 else "grave_cross", (x, 0, z), yaw=(i * 37) % 20 - 10))
    graves.append(box("GraveBox%d" % i, (x, 0.5, z), (0.8, 1.0, 0.3), hidden=True))
for i, (x, z) in enumerate([(-12, 30), (-8, 34), (-4, 31), (6, 30), (10, 34), (12, 40), (-12, 42), (-7, 45), (8, 45), (4, 38)]):
    graves.append(prop("OldGrave%d" % i, "grave_cross", (x, 0, z), yaw=(i * 53) % 40 - 20, scale=1.1))
    graves.append(box("OldGraveBox%d" % i, (x, 0.6, z), (0.9, 1.2, 0.3), hidden=True))
trees = [tree("Tree%d" % i, x, z, h) for i, (x, z, h) in enumerate([(-13, 3, 7), (12, 12, 8), (-14, 24, 7.5), (14, 28, 8.5),
                                                                       (-3, 40, 9), (13, 47, 7), (-14, 48, 8)])]
furniture = graves + trees + [
    prop("HutTable", "table", (12, 0, 4)),
    box("HutTableBox", (12, 0.4, 4), (1.6, 0.8, 0.9), hidden=True),
    prop("HutChair", "chair", (12, 0, 5), yaw=190),
    prop("HutShelf", "bookshelf", (14.6, 0, 6), yaw=-90),
    box("HutShelfBox", (14.6, 1.0, 6), (0.5, 2.0, 1.8), hidden=True),
    box("Shovel", (9.3, 0.8, 6.5), (0.05, 1.6, 0.2), (0.4, 0.35, 0.3, 1), collider=False, rotation=(0, 0, 8)),
    box("OpenGrave", (0, -0.05, 44), (1.2, 0.02, 2.2), (0.05, 0.04, 0.03, 1), collider=False,
        comment="The unmarked grave outside the old ground's row: dug open."),
    box("EarthHeap", (1.4, 0.3, 44), (0.9, 0.6, 2.0), (0.24, 0.2, 0.15, 1)),
    box("MirrorFrameInGrave", (0, 0.05, 44), (0.9, 0.04, 1.5), (0.3, 0.22, 0.1, 1), collider=False),
    box("Chapel", (0, 4, -5), (14, 8, 8), (0.4, 0.38, 0.35, 1), "intro_plaster", (6, 3), layer="Walls",
        comment="The chapel's back wall, south of the churchyard"),
]

lights = [
    {"name": "Moon", "position": [0, 20, 0], "rotation": [40, 160, 0],
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.6, "color": [0.55, 0.62, 0.85, 1]}]},
    light("ChapelLamp", (0, 3, 0.6), 1.6, color=(1.0, 0.75, 0.5, 1), rng=9, comment="The lamp over the chapel's back door"),
    light("HutWindow", (12, 1.8, 4), 1.4, color=(1.0, 0.7, 0.4, 1), rng=6),
    light("MoonNew", (0, 10, 14), 1.5, color=(0.55, 0.62, 0.9, 1), rng=20, bulb=False),
    flicker("GateLantern", (1.6, 2.8, 25.6), 1.3, rng=7),
    light("MoonOld", (0, 10, 40), 0.8, color=(0.55, 0.62, 0.9, 1), rng=20, bulb=False),
    light("GraveGlow", (0, 0.6, 44), 0.9, color=(0.6, 0.7, 1.0, 1), rng=4, bulb=False, comment="A cold glow from the open grave"),
]

doors = [
    door("HutDoor", (10.47, 0, 8), 180, comment="The gravedigger's hut."),
    locked_door("OldGateLocked", (-1.2, 0, 26), 0, "HUD/Messages/GateLocked", width=2.4, color=(0.2, 0.2, 0.22, 1),
                comment="The gate to the old ground, chained (DoorExitCloseL10)."),
    door("OldGate", (-1.2, 0, 26), 0, width=2.4, color=(0.2, 0.2, 0.22, 1), active=False, comment="The gate once unchained."),
]

DIARY_EN = ("The gravedigger's book, last page:\n\"Orders from the priest: she lies outside the row, no name, no cross. "
            "Tonight the earth over her was open again, and in it the frame of a mirror. I have chained the old gate.\"")
DIARY_RU = ("Книга могильщика, последняя страница:\n«Распоряжение священника: она лежит вне ряда, без имени, без креста. "
            "Сегодня ночью земля над ней снова была разрыта, а в ней — рама от зеркала. Я запер старые ворота на цепь».")

story = [
    read_note("GravediggerBook", (12, 0.81, 4), "The gravedigger's book", DIARY_EN, "Книга могильщика", DIARY_RU,
              comment="On the hut's table: where she lies, and that the gate is chained."),
    {"name": "Key", "position": [14.4, 1.4, 6], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06], "layer": "Interactable",
     "_comment": "The padlock's key on the hut's shelf: swaps the chained gate for the open one; the gravedigger wakes.",
     "components": [mesh("Cylinder", (0.5, 0.5, 0.52, 1), emission=(0.1, 0.1, 0.12, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/OldGateLocked", "DoorOpen": "Doors/OldGate",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False, "_comment": "Ravens take off from the old ground; the gate's lantern dies; the gravedigger walks.",
     "components": [{"type": "AudioSource", "clip": "raven_caw", "spatial": False, "volume": 0.8},
                    {"type": "Sparks05", "Vrema": 0.6, "OBJFalse": "Lights/GateLantern", "Vrema1": 0.4, "OBJTrue": "AI"}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [12.3, 0.81, 3.7],
     "_comment": "A battery beside the book.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "monsters_raven_caw", "name": "Raven", "position": [-10, 1.3, 12],
     "_comment": "A raven on a cross in the new ground, calling now and then."},
    {"prefab": "monsters_appearance", "name": "Appearance", "position": [-7, 0, 34], "active": False,
     "_comment": "A figure that stands up among the old crosses 3 s after the old ground is entered."},
    trigger("OldTrigger", (0, 1, 27.5), (3, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Appearance", "HUD/Messages/OldGround"], "active": True,
              "selfDestroy": True}],
            comment="Into the old ground."),
    trigger("GraveTrigger", (0, 1, 41.3), (4, 2, 1),
            [{"type": "TT", "onl": "Story/GraveWhisper", "offl": "Lights/MoonOld"}],
            comment="Near the open grave (TT): the moon goes behind a cloud and something whispers from the earth."),
    {"name": "GraveWhisper", "active": False, "position": [0, 0.3, 44],
     "components": [{"type": "AudioSource", "clip": "phone_voice", "volume": 0.7, "pitch": 0.6, "minDistance": 1.5,
                     "maxDistance": 9}]},
    {"name": "HandMirror", "position": [0, 0.1, 44], "layer": "Interactable",
     "_comment": "Alice's hand mirror, lying in the open grave in the empty frame (LevelL10OK): a tap darkens the screen and ends the level.",
     "components": [{"type": "BoxCollider", "size": [1.4, 1.0, 2.0]},
                    {"type": "LevelL10OK", "NextLevel": "LevelEnd"},
                    {"type": "TapBinding", "onTapped": [{"op": "Picap"}]}],
     "children": [box("Glass", (0, 0.03, 0), (0.22, 0.02, 0.3), (0.75, 0.8, 0.9, 1), collider=False, mesh_name="Sphere",
                      emission=(0.35, 0.4, 0.55, 1)),
                  box("Handle", (0, 0.03, -0.25), (0.05, 0.02, 0.2), (0.5, 0.4, 0.2, 1), collider=False)]},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: the woman herself, standing in her grave, and a path of glowing footprints to it.",
     "children": [figure("WomanOnTape", (0, -0.4, 44.8), yaw=180, color=(0.6, 1.0, 0.6, 1), eyes=(0.05, 0.1, 0.05, 1), height=2.0)] +
                 [box("Step%d" % i, (0.25 * (-1) ** i, 0.01, 28 + i * 1.3), (0.12, 0.01, 0.26), (0.6, 1.0, 0.6, 1), collider=False,
                      emission=(0.3, 0.6, 0.3, 1)) for i in range(11)]},
]

ai = {"name": "AI", "active": False,
      "_comment": "The gravedigger, or what is left of him: the NPC AI's enemy, patrolling the old ground; he hunts by sight and sound.",
      "children": [{"prefab": "ai_enemy", "name": "Gravedigger", "position": [6, 0, 38], "rotation": [0, 200, 0],
                    "overrides": {".": {"AdvancedAiEnemy": {"generalParameters": {"canHear": True}}}}},
                   {"prefab": "monsters_spider_nest", "name": "Nest", "position": [13.5, 0, 2.8],
                    "_comment": "A crack in the hut's floor that lets the spiders out once the key is gone."}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Controls", M + "Controls", "The churchyard behind the chapel.", "Кладбище за часовней.",
            seconds=8, active=True, offset=(0, -200)),
    message("GateLocked", M + "GateLocked", "The gate to the old ground is chained. A padlock.",
            "Ворота на старое кладбище на цепи. Висячий замок."),
    message("Key", M + "Key", "The padlock's key.", "Ключ от замка.", seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("OldGround", M + "OldGround", "Somebody is standing among the crosses.", "Среди крестов кто-то стоит.", seconds=5),
]}

captions = {"name": "Captions",
            "_comment": "The opening captions, one at a time for 4.5, 7, 6 and 6 s.",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, 190)) for i, (e, r) in enumerate([
                ("The shard showed me this place.", "Осколок показал мне это место."),
                ("The shard shows a grave, / outside the row, with no name.", "Осколок показывает могилу / вне ряда, без имени."),
                ("Vera Orlova is buried here, / not in the lodge's pond.", "Вера Орлова похоронена здесь, / а не в пруду у сторожки."),
                ("The dawn is an hour away.", "До рассвета час.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False, "_comment": "Hidden during the film; StarLevel shows it with the player.",
       "children": [
           captions, messages,
           pair("Task", "HUD/Task", "Task: find the grave with no name", "Задача: найти могилу без имени",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("The churchyard behind the chapel. The shard shows a grave with no name.\n"
                    "The old ground is behind a chained gate.\n"
                    "The gravedigger's hut is in the south-east corner.",
                    "Кладбище за часовней. Осколок показывает могилу без имени.\n"
                    "Старое кладбище — за воротами на цепи.\n"
                    "Сторожка могильщика в юго-восточном углу.", {})]}

# The intro film (StarLevel): 18 s over the churchyard from Max at the chapel's back door to the chained gate and
# the old ground beyond; then Max and the film camera go and the player and the HUD appear.
def look(frm, to):
    import math
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (2.5, 2.4, 5.5), (0, 1.2, 1.6)), (6, (-6, 3.5, 10), (0, 1.5, 22)), (12, (0, 2.6, 20), (0, 1.2, 30)),
         (18, (0.5, 2.2, 24.5), (0, 0.5, 44))]
write_clip("level10_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"name": "Film",
        "_comment": "The intro film (StarLevel): 18 s on the film camera, Max at the chapel's back door; then the player.",
        "components": [{"type": "StarLevel", "CamIntro": "Film/CamIntro", "Player": "Player", "NGUI": "HUD", "Max": "Film/Max"}],
        "children": [{"name": "CamIntro", "position": list(shots[0][1]), "rotation": look(shots[0][1], shots[0][2]),
                      "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                     {"type": "Animation", "clip": "level10_IntroFlight"},
                                     {"type": "NoiseAndScratches", "grainIntensityMin": 0.04, "grainIntensityMax": 0.1}]},
                     figure("Max", (0, 0, 1.6), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1),
                            comment="Max at the chapel's back door, in the film."),
                     dict(pair("Caption", "Film/Caption", "October 15th, 5:10 am. The churchyard.",
                               "15 октября, 5:10. Кладбище.", font=30, offset=(0, 250), bold=True,
                               extra=[{"type": "Sparks05", "Vrema": 9, "OBJFalse": "Film/Caption", "Vrema1": 0,
                                       "OBJTrue": "Film/Caption"}]), layer="UI")]}


def quality():
    """Quality-dependent content (GlobalSettingsG on PlayerSetup): dust in the air from High up, a slow mist at Ultra."""
    return {"name": "Quality", "children": [
        {"name": "HighAndUp", "children": [
            {"name": "Dust", "position": list((0, 1.0, 30)), "rotation": [90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 8, "startSpeed": 0.12, "startSize": 0.035,
                             "startColor": [0.8, 0.78, 0.72, 0.45], "spreadAngle": 85, "gravity": 0.01, "additive": False,
                             "maxParticles": 60}]}]},
        {"name": "UltraOnly", "children": [
            {"name": "Mist", "position": list((0, 1.0, 30)), "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 2, "lifetime": 9, "startSpeed": 0.05, "startSize": 0.9,
                             "startColor": [0.55, 0.58, 0.65, 0.08], "spreadAngle": 90, "additive": False, "maxParticles": 24}]}]}]}


def setup():
    s = player_setup()
    s["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
    return s


player = player_block((0, 0, 1.6), 0, on_tape="/Story/OnTape")
player["active"] = False
_setup = setup()
player.setdefault("children", []).append(_setup)
for c in _setup["components"]:
    for k, v in list(c.items()):
        if v == "PlayerSetup":
            c[k] = "Player/PlayerSetup"
_setup["_comment"] += " A child of the player here, since the player appears only after the film."

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 11 before the first frame.", "components": [{"type": "PrefLevel11"}]},
    {"name": "Environment", "_comment": "The churchyard: moonlight and ground mist.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.2, 0.21, 0.26, 1], "fog": True,
                     "fogColor": [0.05, 0.055, 0.07, 1], "fogDensity": 0.06},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.55, "spatial": False}],
     "children": [{"name": "Grave", "position": [0, 0.5, 44],
                   "components": [{"type": "AudioSource", "clip": "heartbeat", "loop": True, "volume": 0.6,
                                   "minDistance": 2, "maxDistance": 10, "rolloff": "linear"}]}]},
    player, quality(), film,
    {"name": "Level", "children": objects_ground + walls + W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    ai, hud,
    {"name": "LevelEnd", "active": False,
     "_comment": "Shown by the hand mirror's pickup, which has darkened the screen: 2 s, the player and HUD destroyed, \"Load11\".",
     "components": [{"type": "LevelWin10", "Player": "Player", "PlayerNGUI": "HUD"},
                    {"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7}],
     "children": [{"name": "SaveCamera", "_comment": "keeps the camera's batteries and time for Level11",
                   "components": [{"type": "SaveData"}]}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): 1.5 s, the menu's loading scene.",
     "components": [{"type": "ExitGame"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: 2.5 s, the game-over scene; continue reopens this level.",
     "components": [{"type": "ExitLevel8"}]},
]

write_scene("Level10", "The churchyard behind the chapel (docs/story.md). Written by tools/levels/level10.py.", objects)
