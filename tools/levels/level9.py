#!/usr/bin/env python3
"""Writes data/scenes/Level9.json: the chapel at night (story and map: docs/story.md, "Level9").

Run it after changing the layout: python3 tools/levels/level9.py
"""
from levelkit import *  # noqa: F401,F403

H = 4.2
W = Walls("P", wall_tex="intro_plaster", wall_color=(0.5, 0.47, 0.43, 1))
METAL = (0.2, 0.2, 0.22, 1)
WOOD = (0.3, 0.22, 0.15, 1)


def room(name, x0, x1, z0, z1, h=H, tex="intro_planks", color=(0.5, 0.45, 0.4, 1)):
    W.floor(name, x0, x1, z0, z1, tex=tex, color=color, height=h)


# The porch (south), the nave with its pews, the sanctuary behind the screen (north), the vestry (east of
# the sanctuary) and the bell tower's foot (west of the porch).
room("Porch", -3, 3, 0, 4, h=3)
room("Nave", -6, 6, 4, 24)
room("Sanctuary", -4, 4, 24, 32, tex="intro_tiles", color=(0.42, 0.4, 0.38, 1))
room("Vestry", 4, 10, 24, 30, h=3)
room("Tower", -9, -3, 0, 6, h=6)
W.wall_z(0, -3, 3, height=3)
W.wall_x(3, 0, 4, height=3)
W.wall_x(-3, 0, 4, gaps=[(1.45, 2.55)], height=3)
W.wall_z(4, -6, 6, gaps=[(-0.58, 0.58)], height=H)
W.wall_x(-6, 4, 24, height=H)
W.wall_x(6, 4, 24, height=H)
W.wall_z(24, -6, 6, gaps=[(-1.5, 1.5)], height=H)
W.wall_x(-4, 24, 32, height=H)
W.wall_x(4, 24, 32, gaps=[(26.45, 27.55)], height=H)
W.wall_z(32, -4, 4, height=H)
W.wall_z(24, 4, 10, height=3)
W.wall_z(30, 4, 10, height=3)
W.wall_x(10, 24, 30, height=3)
W.wall_z(0, -9, -3, height=6)
W.wall_z(6, -9, -3, height=6)
W.wall_x(-9, 0, 6, height=6)
W.wall_x(-3, 4, 6, height=6)

pews = []
for row in range(6):
    for side, x in (("W", -3.2), ("E", 3.2)):
        z = 8 + row * 2.3
        pews.append(box("Pew%s%d" % (side, row), (x, 0.25, z), (3.6, 0.5, 0.5), WOOD, "intro_wood", (2, 1)))
        pews.append(box("PewBack%s%d" % (side, row), (x, 0.75, z + 0.25), (3.6, 0.6, 0.08), WOOD, "intro_wood", (2, 1), collider=False))
furniture = pews + [
    box("Altar", (0, 0.55, 30.4), (2.6, 1.1, 1.1), (0.5, 0.46, 0.4, 1), "intro_plaster", (2, 1)),
    box("AltarCloth", (0, 1.11, 30.4), (2.7, 0.02, 1.2), (0.55, 0.1, 0.1, 1), collider=False),
    box("Icon1", (-2.2, 2.2, 31.88), (1.0, 1.4, 0.04), (0.6, 0.48, 0.2, 1), collider=False, emission=(0.12, 0.08, 0.02, 1)),
    box("Icon2", (2.2, 2.2, 31.88), (1.0, 1.4, 0.04), (0.6, 0.48, 0.2, 1), collider=False, emission=(0.12, 0.08, 0.02, 1)),
    box("EmptyFrame", (0, 2.6, 31.86), (1.4, 2.0, 0.06), (0.35, 0.25, 0.1, 1), collider=False,
        comment="The frame above the altar that held the mirror; one shard is left in it."),
    box("Lectern", (-4.6, 0.6, 21.5), (0.6, 1.2, 0.5), WOOD, "intro_wood", (1, 1)),
    prop("VestryTable", "table", (7, 0, 28.5)),
    box("VestryTableBox", (7, 0.4, 28.5), (1.6, 0.8, 0.9), hidden=True),
    prop("VestryWardrobe", "wardrobe", (9.5, 0, 25.5), yaw=-90),
    box("VestryWardrobeBox", (9.5, 1.0, 25.5), (0.7, 2.0, 1.4), hidden=True),
    prop("VestryChair", "chair", (7, 0, 27.4), yaw=10),
    box("BellRope", (-6, 3, 3), (0.05, 6, 0.05), (0.6, 0.5, 0.35, 1), collider=False),
    box("TowerBench", (-8.4, 0.25, 3), (0.6, 0.5, 2.4), WOOD, "intro_wood", (1, 2)),
    prop("TowerCoffin", "coffin", (-5, 0, 5.2), yaw=90, scale=0.85),
] + [box("Candle%d" % i, (x, 1.2, 30.2), (0.08, 0.25, 0.08), (0.9, 0.85, 0.7, 1), collider=False, mesh_name="Cylinder",
         emission=(0.4, 0.3, 0.1, 1)) for i, x in enumerate((-1.0, -0.5, 0.5, 1.0))]

lights = [
    light("PorchLamp", (0, 2.7, 2), 1.4, color=(1.0, 0.75, 0.5, 1), rng=5),
    {"name": "Moon", "position": [0, 20, 0], "rotation": [55, 30, 0],
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.2, "color": [0.55, 0.62, 0.85, 1]}]},
    light("NaveWindowsW", (-5, 3.5, 12), 0.9, color=(0.55, 0.62, 0.9, 1), rng=9, bulb=False, comment="Moonlight through the west windows"),
    flicker("NaveChandelier", (0, 3.8, 14), 1.6, rng=9),
    light("SanctuaryCandles", (0, 1.6, 30), 1.6, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("VestryLamp", (7, 2.6, 27), 1.3, rng=5),
    light("TowerGlow", (-6, 4.5, 3), 0.8, color=(0.55, 0.62, 0.9, 1), rng=7, bulb=False),
]

west_door = {"name": "WestDoor", "position": [-0.58, 0, 4], "rotation": [0, 0, 0],
             "_comment": "The nave's door from the porch (DoorL9): it slams behind Max as he comes in and creaks open by "
                         "itself when the screen's gate rises, to let the hound in.",
             "components": [{"type": "DoorL9", "Door": "Doors/WestDoor/Leaf", "DoorOpen": "level_DoorOpen",
                             "DoorClose": "level_DoorClose", "OpenSound": "door_creak", "closeSound": "door_slam"}],
             "children": [{"name": "Leaf", "rotation": [0, -95, 0], "components": [
                 {"type": "Animation", "playAutomatically": False, "clip": "level_DoorOpen", "clips": ["level_DoorClose"]},
                 {"type": "AudioSource", "playOnAwake": False, "minDistance": 2, "maxDistance": 25}],
                 "children": [{"name": "Panel", "position": [0.58, 1.05, 0], "scale": [1.16, 2.08, 0.06], "layer": "Interactable",
                               "components": [mesh("Cube", WOOD, "intro_wood", (1, 2)), {"type": "BoxCollider"}]}] + knobs(1.16)}]}

doors = [
    west_door,
    door("TowerDoor", (-3, 0, 2.55), 90, comment="From the porch into the bell tower's foot."),
    locked_door("VestryLocked", (4, 0, 26.47), -90, "HUD/Messages/VestryLocked",
                comment="The vestry, locked; its key hangs in the bell tower."),
    door("VestryDoor", (4, 0, 26.47), -90, active=False, comment="The vestry once the key is found."),
]

gate = {"name": "Gate", "position": [0, 0, 24], "_comment": "The screen's gate before the sanctuary; its lever is in the vestry.",
        "children": [{"name": "Bars", "layer": "Walls",
                      "components": [{"type": "BoxCollider", "size": [3, 2.4, 0.2], "center": [0, 1.2, 0]},
                                     {"type": "Animation", "playAutomatically": False},
                                     {"type": "AudioSource", "playOnAwake": False, "minDistance": 3, "maxDistance": 40}],
                      "children": [box("Bar%d" % i, (x, 1.2, 0), (0.06, 2.4, 0.06), (0.55, 0.45, 0.2, 1), collider=False, layer=None)
                                   for i, x in enumerate([-1.3, -0.9, -0.5, -0.1, 0.3, 0.7, 1.1])] +
                                  [box("Rail", (0, 2.2, 0), (3, 0.08, 0.08), (0.55, 0.45, 0.2, 1), collider=False, layer=None)]}]}

REGISTER_EN = ("From the register, in the priest's hand, 1994:\n\"The mirror from the house on Vereskovaya Street was brought to us "
               "and hung above the altar, where she could not use it. Tonight it cracked by itself. I have locked the screen.\"")
REGISTER_RU = ("Из приходской книги, рукой священника, 1994:\n«Зеркало из дома на Вересковой улице принесли к нам и повесили над "
               "алтарём, где она не сможет им воспользоваться. Этой ночью оно треснуло само. Я запер алтарную решётку».")

story = [
    {"name": "FilmEnd", "active": False,
     "_comment": "Shown by the film's end with the player: the picture clears (this fader), the captions begin.",
     "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    trigger("NaveTrigger", (0, 1, 5.2), (4, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/DoorSlam"], "active": True, "selfDestroy": True}],
            comment="The first step into the nave: the west door slams behind Max."),
    {"name": "DoorSlam", "active": False, "components": [{"type": "TargetM", "Target": "Doors/WestDoor", "TargetMessage": "Close"}]},
    read_note("Register", (-4.6, 1.22, 21.5), "The parish register", REGISTER_EN, "Приходская книга", REGISTER_RU,
              comment="The parish register on the lectern: the mirror and the screen."),
    {"name": "Key", "position": [-8.7, 1.4, 1.0], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06], "layer": "Interactable",
     "_comment": "The vestry key on a nail in the bell tower: swaps the locked vestry door for the real one; the bell tolls once.",
     "components": [mesh("Cylinder", (0.55, 0.5, 0.3, 1), emission=(0.12, 0.1, 0.04, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/VestryLocked", "DoorOpen": "Doors/VestryDoor",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False, "_comment": "Thunder, the nave's chandelier goes out, the tower's ravens fly off.",
     "components": [{"type": "AudioSource", "clip": "thunder", "spatial": False, "volume": 0.8},
                    {"type": "Sparks05", "Vrema": 0.5, "OBJFalse": "Lights/NaveChandelier", "Vrema1": 0, "OBJTrue": "Story/KeyScare"}],
     "children": [{"prefab": "monsters_ravens_takeoff", "name": "Ravens", "position": [-6, 4.2, 4.5], "rotation": [0, 180, 0]}]},
    {"name": "Lever", "position": [9.85, 1.2, 28.5], "scale": [0.12, 0.5, 0.12], "layer": "Interactable",
     "_comment": "The screen's lever on the vestry wall (VorotaOpen): the gate rises; the west door opens and the hound comes in.",
     "components": [mesh("Cube", (0.6, 0.1, 0.08, 1), emission=(0.2, 0.02, 0.0, 1)), {"type": "BoxCollider", "size": [4, 2, 4]},
                    {"type": "VorotaOpen", "TouchOBJ": "Story/Lever", "Vorota": "Gate/Bars", "VorAnim": "level_GateOpen",
                     "Sound": "Gate/Bars", "SaundOpen": "door_creak"},
                    {"type": "ShowHide", "target": "Story/HoundCue"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"op": "TouchPl"}]}]},
    {"name": "HoundCue", "active": False, "_comment": "The west door creaks open, a growl, the hound loose in the nave.",
     "components": [{"type": "TargetM", "Target": "Doors/WestDoor", "TargetMessage": "Open"},
                    {"type": "AudioSource", "clip": "hound_growl", "spatial": False, "volume": 0.9},
                    {"type": "Sparks05", "Vrema": 1.5, "OBJFalse": "HUD/Messages/Gate", "Vrema1": 0, "OBJTrue": "AI"}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [7, 0.81, 28.8],
     "_comment": "A battery on the vestry table.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "monsters_ravens_sitting", "name": "Ravens", "position": [0, 3.6, 22.5], "rotation": [0, 180, 0],
     "_comment": "Two ravens on the screen's beam, watching the nave."},
    {"name": "Shard", "position": [0, 2.6, 31.78], "rotation": [0, 0, 18], "layer": "Interactable",
     "_comment": "The last shard of the mirror in its frame above the altar (PicapLewelWin): a tap darkens the screen, takes the shard "
                 "and ends the level.",
     "components": [{"type": "BoxCollider", "size": [2.2, 2.2, 1.0]},
                    {"type": "PicapLewelWin", "LevelWin": "LevelEnd", "DoorObject": "Story/Shard"},
                    {"type": "TapBinding", "onTapped": [{"op": "Picap"}]}],
     "children": [box("Glass", (0, 0, 0), (0.35, 0.6, 0.02), (0.75, 0.8, 0.9, 1), collider=False, emission=(0.3, 0.33, 0.42, 1))]},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: the congregation of 1994 still in the pews, faces turned to the altar.",
     "children": [figure("Mourner%d" % i, (x, 0, z), yaw=0, color=(0.6, 1.0, 0.6, 1), eyes=(0.05, 0.1, 0.05, 1), height=1.3)
                  for i, (x, z) in enumerate([(-3.6, 8.4), (2.4, 10.7), (-2.2, 13), (3.8, 15.3), (-4.0, 17.6), (1.8, 19.9)])]},
]

hound = {"prefab": "monsters_hound", "name": "Hound", "position": [0, 0, 2.5],
         "overrides": {".": {"Infernal_Dog_AI": {"patrolWayPoints": ["AI/Way1", "AI/Way2", "AI/Way3"]}}}}
ai = {"name": "AI", "active": False,
      "_comment": "The hound, let in by the west door when the gate rises: it walks the nave's aisle between the porch and the screen.",
      "children": [hound, {"name": "Way1", "position": [0, 0, 6]}, {"name": "Way2", "position": [0, 0, 22]},
                   {"name": "Way3", "position": [-4.6, 0, 14]}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Controls", M + "Controls", "The chapel. The mirror hung here once.", "Часовня. Когда-то здесь висело зеркало.",
            seconds=8, active=True, offset=(0, -200)),
    message("VestryLocked", M + "VestryLocked", "The vestry is locked. The sexton kept his keys in the tower.",
            "Ризница заперта. Сторож держал ключи в колокольне."),
    message("Key", M + "Key", "The vestry key.", "Ключ от ризницы.", seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("Gate", M + "Gate", "The screen's gate is up. And the west door is open.",
            "Алтарная решётка поднята. И западная дверь открыта.", seconds=6),
]}

captions = {"name": "Captions",
            "_comment": "The opening captions, one at a time for 4.5, 7, 6 and 6 s.",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, 190)) for i, (e, r) in enumerate([
                ("October 15th, 4:30 am. / Back at the chapel above the crypt.", "15 октября, 4:30. / Снова часовня над склепом."),
                ("Vera Orlova has taken Alice into a mirror.", "Вера Орлова увела Алису в зеркало."),
                ("The mirror came from our house. / Then it was brought here.", "Зеркало было из нашего дома. / Потом его принесли сюда."),
                ("If any of it is left, / it is the way in.", "Если от него что-то осталось, / это и есть вход.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False, "_comment": "Hidden during the film; LevelIntroStart shows it with the player.",
       "children": [
           captions, messages,
           pair("Task", "HUD/Task", "Task: find what is left of the mirror", "Задача: найти то, что осталось от зеркала",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("The chapel above the crypt. The mirror from our house hung above its altar.\n"
                    "The screen before the altar is locked; its lever is in the vestry.\n"
                    "The vestry's key is in the bell tower.",
                    "Часовня над склепом. Зеркало из нашего дома висело над её алтарём.\n"
                    "Алтарная решётка заперта; её рычаг в ризнице.\n"
                    "Ключ от ризницы — в колокольне.", {})]}

# The intro film (LevelIntroStart): 4 s of a title on black, then the film camera's flight from the porch up
# the nave to the empty frame above the altar; at 22.5 s the player and the HUD appear (FilmEnd clears the screen).
def look(frm, to):
    import math
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (0, 1.7, 1.0), (0, 1.6, 10)), (6, (0, 2.2, 7), (0, 1.5, 20)), (12, (-3, 2.6, 15), (0, 2.2, 26)),
         (18, (0, 2.0, 24.6), (0, 2.6, 31.8))]
write_clip("level9_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"name": "Film",
        "_comment": "The intro film (LevelIntroStart): the title on black for 4 s, the flight up the nave, the player at 22.5 s.",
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
                         pair("Caption", "Film/Titles/Caption", "The square let me go. The chapel's door was open.",
                              "Площадь отпустила меня. Дверь часовни была открыта.", font=30, size=(940, 90), offset=(0, 250), depth=24)]}]}


def quality():
    """Quality-dependent content (GlobalSettingsG on PlayerSetup): dust in the air from High up, a slow mist at Ultra."""
    return {"name": "Quality", "children": [
        {"name": "HighAndUp", "children": [
            {"name": "Dust", "position": list((0, 2.5, 14)), "rotation": [90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 8, "startSpeed": 0.12, "startSize": 0.035,
                             "startColor": [0.8, 0.78, 0.72, 0.45], "spreadAngle": 85, "gravity": 0.01, "additive": False,
                             "maxParticles": 60}]}]},
        {"name": "UltraOnly", "children": [
            {"name": "Mist", "position": list((0, 2.5, 14)), "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "rate": 2, "lifetime": 9, "startSpeed": 0.05, "startSize": 0.9,
                             "startColor": [0.55, 0.58, 0.65, 0.08], "spreadAngle": 90, "additive": False, "maxParticles": 24}]}]}]}


def setup():
    s = player_setup()
    s["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
    return s


player = player_block((0, 0, 1.2), 0, on_tape="/Story/OnTape")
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
    {"name": "LevelStart", "_comment": "Level 10 before the first frame.", "components": [{"type": "PrefLevel10"}]},
    {"name": "Environment", "_comment": "The chapel: moonlight, candle smoke, cold.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.15, 0.15, 0.18, 1], "fog": True,
                     "fogColor": [0.02, 0.02, 0.03, 1], "fogDensity": 0.045},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.4, "spatial": False}],
     "children": [{"name": "Nave", "position": [0, 2, 14],
                   "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.4, "pitch": 0.7,
                                   "minDistance": 3, "maxDistance": 20}]}]},
    player, quality(), film,
    {"name": "Level", "children": W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    gate,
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

write_scene("Level9", "The chapel at night (docs/story.md). Written by tools/levels/level9.py.", objects)
