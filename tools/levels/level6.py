#!/usr/bin/env python3
"""Writes data/scenes/Level6.json: the churchyard behind the chapel (story and map: docs/story.md, "Level6").

Run it after changing the layout: python3 tools/levels/level6.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

W = Walls("G", wall_tex="intro_planks", wall_color=(0.4, 0.32, 0.25, 1))

# The gravedigger's hut, x 8..14, z 16..22, its door in the west wall.
W.floor("Hut", 8, 14, 16, 22, tex="intro_planks", color=(0.42, 0.34, 0.27, 1), height=2.6)
W.wall_x(8, 16, 22, gaps=[(18.45, 19.55)], height=2.6)
W.wall_x(14, 16, 22, height=2.6)
W.wall_z(16, 8, 14, height=2.6)
W.wall_z(22, 8, 14, height=2.6)

# The Orlovs' vault, x -14.6..-9, z 22..29, its door in the east wall at z 25.45..26.55.
V = Walls("V", wall_tex="intro_plaster", wall_color=(0.46, 0.45, 0.42, 1))
V.floor("Vault", -14.6, -9, 22, 29, tex="intro_tiles", color=(0.32, 0.31, 0.3, 1), height=3.2)
V.wall_x(-9, 22, 29, gaps=[(25.45, 26.55)], height=3.2)
V.wall_x(-14.6, 22, 29, height=3.2)
V.wall_z(22, -14.6, -9, height=3.2)
V.wall_z(29, -14.6, -9, height=3.2)

objects_ground = []
ground(objects_ground, "Ground", -16, 16, -2, 40, color=(0.27, 0.3, 0.22, 1))
ground(objects_ground, "Mist", -20, -16, 4, 14, color=(0.24, 0.26, 0.22, 1))
ground(objects_ground, "Road", -16, 16, 40, 48, color=(0.3, 0.28, 0.25, 1))
GATE_Z = 34
for name, x0, z0, x1, z1 in [("FenceW", -15, 0, -15, 8), ("FenceW2", -15, 10, -15, GATE_Z), ("FenceE", 15, 0, 15, GATE_Z),
                             ("FenceNW", -15, GATE_Z, -1.1, GATE_Z), ("FenceNE", 1.1, GATE_Z, 15, GATE_Z)]:
    fence(objects_ground, name, x0, z0, x1, z1)
for i, x in enumerate(range(-14, 15, 4)):
    objects_ground.append(prop("FenceModelN%d" % i, "fence", (x, 0, GATE_Z + 0.05)))
objects_ground += [
    box("ChapelBack", (0, 3.0, -0.6), (30, 6.0, 1.0), (0.5, 0.48, 0.45, 1), "intro_plaster", (10, 2), layer="Walls",
        comment="The chapel's back wall; the sacristy's back door Max came out of."),
    box("BackDoor", (0, 1.05, -0.08), (1.1, 2.1, 0.06), (0.3, 0.22, 0.16, 1), "intro_wood", (1, 2), collider=False),
    blocker("RoadEdgeN", (0, 1.5, 48), (32, 3, 0.5), comment="Beyond the road: the forest, dark."),
    blocker("MistEdgeW", (-20, 1.5, 9), (0.5, 3, 10), comment="The broken fence's gap opens onto mist; the mist turns "
                                                                "whoever walks into it back (Story/Mist)."),
    blocker("MistEdgeS", (-17.5, 1.5, 4), (5, 3, 0.5)),
    blocker("MistEdgeN", (-17.5, 1.5, 14), (5, 3, 0.5)),
    box("FenceBroken", (-15.3, 0.3, 9.2), (0.15, 0.6, 1.6), (0.18, 0.15, 0.12, 1), "intro_wood", (1, 1), collider=False,
        rotation=[0, 30, 70], comment="The fallen boards of the gap in the west fence."),
    blocker("RoadEdgeW", (-16, 1.5, 44), (0.5, 3, 8)),
    blocker("RoadEdgeE", (16, 1.5, 44), (0.5, 3, 8)),
]

graves = []
k = 0
for row, z in enumerate([6, 10, 14, 24, 28]):
    for x in (-12, -9, -6, -3, 3, 6):
        if (row < 3 or x < 6) and not (row >= 3 and x <= -9):
            model = "grave" if (k % 3) else "grave_cross"
            graves.append(prop("Grave%d" % k, model, (x + (0.3 if row % 2 else 0), 0, z), yaw=(k * 17) % 20 - 10))
            graves.append(box("GraveStone%d" % k, (x + (0.3 if row % 2 else 0), 0.45, z - 0.6), (0.7, 0.9, 0.2), hidden=True))
            k += 1
trees = [tree("Tree%d" % i, x, z, h) for i, (x, z, h) in enumerate([(-13, 2, 7), (-13, 19, 8), (-7, 20, 6.5), (11, 4, 7.5),
                                                                      (12, 30, 8), (-11, 31.5, 7), (4, 38, 9), (-6, 42, 8)])]
furniture = [
    box("HutTableBox", (12.5, 0.4, 20.6), (1.6, 0.8, 0.9), hidden=True),
    prop("HutTable", "table", (12.5, 0, 20.6)),
    prop("HutChair", "chair", (12.5, 0, 19.6), yaw=180),
    box("HutBedBox", (13.0, 0.3, 17.2), (1.0, 0.6, 2.0), hidden=True),
    prop("HutBed", "bed", (13.0, 0, 17.2), yaw=90),
    box("Shovels", (8.4, 0.9, 21.4), (0.3, 1.8, 0.6), (0.35, 0.3, 0.25, 1), "intro_wood", (1, 1)),
    box("OpenGrave", (0, -0.05, 20), (1.0, 0.05, 2.2), (0.05, 0.04, 0.03, 1), collider=False,
        comment="A freshly dug grave in the middle of the yard, empty, its stone not yet set."),
    prop("VeraCoffin", "coffin", (-12.8, 0, 25.6), yaw=90),
    box("VeraCoffinBox", (-12.8, 0.35, 25.6), (0.8, 0.7, 2.0), hidden=True,
        comment="Vera Orlova's coffin on its stone shelf."),
    box("VaultShelfN", (-11.8, 0.9, 28.5), (5, 0.1, 0.8), (0.4, 0.39, 0.36, 1), "intro_plaster", (3, 1)),
    box("VaultShelfS", (-11.8, 0.9, 22.5), (5, 0.1, 0.8), (0.4, 0.39, 0.36, 1), "intro_plaster", (3, 1)),
    box("Urn1", (-13, 1.1, 28.5), (0.25, 0.35, 0.25), (0.3, 0.3, 0.28, 1), collider=False, mesh_name="Cylinder"),
    box("Urn2", (-11, 1.1, 22.5), (0.25, 0.35, 0.25), (0.3, 0.3, 0.28, 1), collider=False, mesh_name="Cylinder"),
    box("WatchmanSheet", (-4.6, 0.12, 16.6), (0.9, 0.24, 2.0), (0.7, 0.7, 0.66, 1), collider=False, emission=(0.1, 0.1, 0.1, 1),
        comment="The old watchman under a sheet between the graves, where he fell."),
    box("Earth", (1.1, 0.25, 20), (0.8, 0.5, 2.0), (0.25, 0.2, 0.15, 1), "#noise", (1, 1)),
]

lights = [
    light("Moon", (0, 25, 15), 0.5, color=(0.55, 0.62, 0.85, 1), kind="directional", rotation=[55, 30, 0], bulb=False),
    light("BackDoorLamp", (0, 2.6, 0.4), 1.6, color=(1.0, 0.75, 0.5, 1), rng=8),
    light("HutWindow", (10.8, 1.6, 19), 1.4, color=(1.0, 0.7, 0.4, 1), rng=6, bulb=False),
    flicker("GateLamp", (1.6, 2.6, GATE_Z - 0.3), 1.6, rng=8),
    light("GraveCandle", (0.6, 0.4, 21.4), 0.9, color=(1.0, 0.55, 0.25, 1), rng=4, bulb=False),
    light("RoadGlow", (0, 3, 44), 0.8, color=(0.6, 0.65, 0.9, 1), rng=10, bulb=False),
    light("VaultCandle", (-12.8, 1.2, 24.4), 2.0, color=(1.0, 0.55, 0.25, 1), rng=6, bulb=False),
    light("MistGlow", (-17.5, 1.5, 9), 0.8, color=(0.6, 0.66, 0.75, 1), rng=6, bulb=False),
]

doors = [
    locked_door("HutLocked", (8, 0, 19.53), 90, "HUD/Messages/HutLocked",
                comment="The hut's door, locked until the watchman's keys are found."),
    locked_door("VaultLocked", (-9, 0, 26.53), 90, "HUD/Messages/VaultLocked", color=(0.2, 0.2, 0.22, 1),
                comment="The Orlovs' vault, locked until the watchman's keys are found."),
    {"name": "Unlocked", "active": False,
     "_comment": "What the watchman's keys open (QestTrup's Key): the hut's door and the vault's door, shown as the locked "
                 "ones go.",
     "children": [door("HutDoor", (8, 0, 19.53), 90, comment="The hut's door; opens into the hut."),
                  door("VaultDoor", (-9, 0, 25.47), -90, color=(0.2, 0.2, 0.22, 1),
                       comment="The vault's iron door; opens inwards.")]},
    locked_door("GateLocked", (-1.06, 0, GATE_Z), 0, "HUD/Messages/Chained", width=2.12, color=(0.16, 0.16, 0.18, 1),
                comment="The churchyard's gate, chained until the gravedigger's key is found."),
    door("Gate", (-1.06, 0, GATE_Z), 0, width=2.12, color=(0.16, 0.16, 0.18, 1), active=False,
         comment="The gate once unchained; it opens onto the road."),
]

# ---------------------------------------------------------------------------------------------
def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (0, 1.7, 3), (0, 1, 20)), (6, (-9, 4, 12), (6, 1, 24)), (12, (6, 3, 28), (0, 1.5, GATE_Z)),
         (18, (0.6, 1.8, 2.2), (0, 1.2, 14))]
write_clip("level6_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"name": "Film",
        "_comment": "The intro film (StartLevel6): 18 s on the film camera over the churchyard; then Max and the camera go, the "
                    "player and its interface appear, and 5 s later Up.",
        "components": [{"type": "StartLevel6", "CamIntro": "Film/CamIntro", "Player": "Player", "NGUI": "HUD", "Max": "Film/Max",
                        "Up": "Story/Up"}],
        "children": [{"name": "CamIntro", "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                                         {"type": "Animation", "clip": "level6_IntroFlight"},
                                                         {"type": "NoiseAndScratches", "grainIntensityMin": 0.04, "grainIntensityMax": 0.1}]},
                     figure("Max", (0, 0, 1.2), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1),
                            comment="Max at the sacristy's back door, in the film."),
                     pair("Caption", "Film/Caption", "October 15th, 5:20 am. The churchyard.",
                          "15 октября, 5:20. Кладбище.", font=30, offset=(0, -230), bold=True,
                          extra=[{"type": "Sparks05", "Vrema": 9, "OBJFalse": "Film/Caption", "Vrema1": 0, "OBJTrue": "Film/Caption"}])]}
film["children"][2]["layer"] = "UI"

REGISTER = ("The gravedigger's register",
            "1994, October 14th. A grave for the old man from the lodge, by her order. No body was brought.\n"
            "2026, October 6th. A grave for the girl. By her order again. I dug it. God forgive me.\n"
            "The gate key I keep in the Orlovs' vault, on her coffin. She does not go in there.\n"
            "Nobody leaves before she says so.",
            "Книга могильщика",
            "1994, 14 октября. Могила для старика со сторожки, по её приказу. Тела так и не привезли.\n"
            "2026, 6 октября. Могила для девочки. Опять по её приказу. Я вырыл. Господи, прости.\n"
            "Ключ от ворот я держу в склепе Орловых, на её гробу. Туда она не заходит.\n"
            "Никто не уйдёт, пока она не скажет.")

POCKETBOOK = ("The watchman's pocket book",
              "Oct 14. The gravedigger dug all night again. He says she told him to. There is no one to bury.\n"
              "Oct 15, 4 am. He has the gate key and will not give it. I have taken the hut's and the vault's keys "
              "from his nail.\nIf I can get to the road, I will bring the police from town. The dogs are howling "
              "on the road.",
              "Записная книжка сторожа",
              "14 окт. Могильщик опять копал всю ночь. Говорит, она велела. Хоронить некого.\n"
              "15 окт., 4 утра. Ключ от ворот у него, не отдаёт. Я снял с его гвоздя ключи от сторожки и от склепа.\n"
              "Если доберусь до дороги, приведу из города милицию. На дороге воют собаки.")
PLAQUE = ("On the coffin's lid",
          "VERA ILYINICHNA ORLOVA\n1912 – 1931\n\nScratched into the wood under it, in a child's letters: "
          "\"SHE IS NOT HERE. SHE IS IN THE MIRROR.\"",
          "На крышке гроба",
          "ВЕРА ИЛЬИНИЧНА ОРЛОВА\n1912 – 1931\n\nНиже процарапано детскими буквами: «ЕЁ ТУТ НЕТ. ОНА В ЗЕРКАЛЕ».")

story = [
    {"name": "Up", "active": False,
     "_comment": "Up of StartLevel6, 25 s after the start: the ravens take off from the tree by the gate, the message, the "
                 "hound let loose among the graves.",
     "components": [{"type": "AudioSource", "clip": "raven_caw", "spatial": False, "volume": 0.8},
                    {"type": "TimeActObj", "TimeOBJ": 1.5, "OBJ": "AI"}],
     "children": [{"prefab": "monsters_ravens_takeoff", "name": "Ravens", "position": [11, 5, 29], "rotation": [0, -90, 0]},
                  {"prefab": "monsters_dogs", "name": "Dogs", "position": [-7, 0, 40.5],
                   "_comment": "Doog1Anim: two stray dogs come along the road beyond the gate 5 and 6 s later and sit "
                               "facing it."},
                  message("Something", "Story/Up/Something", "Something is moving between the graves.",
                          "Между могилами что-то движется.", seconds=5, active=True)]},
    read_note("Register", (12.3, 0.81, 20.6), *REGISTER, yaw=10,
              comment="The gravedigger's register, open on the hut's table."),
    {"name": "Watchman", "position": [-4.6, 0, 16.6],
     "_comment": "The old watchman under his sheet (QestTrup): a tap searches him; his keys open the hut and the vault, his "
                 "pocket book lies by him, the keys go under the task, the vault's threshold wakes, and 2 s later the "
                 "message.",
     "components": [{"type": "QestTrup", "PicapSwich": "Story/Watchman/Search", "Key": "Doors/Unlocked",
                     "DoorClosr": "Doors/HutLocked", "DoorClosr2": "Doors/VaultLocked", "Zametka": "HUD/Messages/Keys",
                     "ZapisRU": "Story/Watchman/PocketBook", "ZapisENG": "Story/Watchman/PocketBook",
                     "RasRU": "HUD/KeysEntry", "RasENG": "HUD/KeysEntry", "TrigerOBJ": "Story/VaultTrigger",
                     "touchSound": "page_turn", "Sound": "Story/Watchman"},
                    {"type": "AudioSource", "playOnAwake": False, "spatial": False}],
     "children": [{"name": "Search", "position": [0, 0.3, 0], "layer": "Interactable",
                   "components": [{"type": "BoxCollider", "size": [1.2, 0.8, 2.2]},
                                  {"type": "TapBinding", "onTapped": [{"target": "Story/Watchman", "op": "Picap"}]}]},
                  {"name": "Hand", "position": [0.5, 0.06, 0.6], "rotation": [0, 20, 0], "scale": [0.12, 0.06, 0.22],
                   "components": [mesh("Capsule", (0.55, 0.5, 0.46, 1))]},
                  dict(read_note("PocketBook", (0.9, 0.01, -0.4), *POCKETBOOK, yaw=15), active=False)]},
    read_note("Plaque", (-12.8, 0.72, 26.2), *PLAQUE, yaw=90, comment="What is written on Vera's coffin."),
    trigger("VaultTrigger", (-10, 1, 26), (1.2, 2, 1.2),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["AI/Drowned", "HUD/Messages/Behind"], "active": True,
              "selfDestroy": True}],
            active=False, comment="Into the vault (woken by the watchman's search): something climbs out of a grave behind."),
    trigger("VaultDoorway", (-6.8, 1, 26), (2.4, 2, 3),
            [{"type": "MonstrDead", "onl": "Story/VaultSting", "offl": "Lights/VaultCandle"}],
            comment="MonstrDead: the first of them to come up to the vault's door puts its candle out; the sting."),
    {"name": "VaultSting", "active": False, "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False,
                                                                "volume": 0.8, "pitch": 0.8}]},
    {"name": "Mist", "position": [-17.2, 1, 9], "layer": "Ignore Raycast",
     "_comment": "The broken fence's gap into the mist (Teleport): whoever walks in hears a whisper and stands again at the "
                 "chapel's back door; the churchyard lets nobody out but by its gate.",
     "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2, 2, 4]},
                    {"type": "Teleport", "target": "Story/Mist/Back", "Player": "Player", "pickSound": "whisper",
                     "audioEnter": "Story/Mist"},
                    {"type": "AudioSource", "playOnAwake": False, "spatial": False, "volume": 0.8},
                    {"type": "TriggerBinding", "tag": "teleport", "onEnter": [{"target": "Story/Mist", "op": "Show"}]},
                    {"type": "ShowHide", "target": "HUD/Messages/MistBack"}],
     "children": [{"name": "Back", "position": [17.2, -1, -7.4]}]},
    {"name": "Key", "position": [-12.5, 0.74, 25.0], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06], "layer": "Interactable",
     "_comment": "The gate's key on Vera's coffin: a tap swaps the chained gate for the open one and shows the woman "
                 "hanged from the tree.",
     "components": [mesh("Cylinder", (0.4, 0.4, 0.42, 1), emission=(0.08, 0.08, 0.1, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/GateLocked", "DoorOpen": "Doors/Gate",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False,
     "_comment": "As the key is taken: the sting, the grave's candle goes out, and 3 s later a woman hangs from the dead "
                 "tree by the open grave.",
     "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7},
                    {"type": "Sparks05", "Vrema": 0.4, "OBJFalse": "Lights/GraveCandle", "Vrema1": 0.1, "OBJTrue": "Story/KeyScare/Woman"}],
     "children": [{"prefab": "monsters_appearance", "name": "Woman", "position": [-7, 0.6, 20.6], "rotation": [0, -90, 0],
                   "active": False, "_comment": "Crov_1: the hanged woman under the tree's branch, 3 s after."}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [8.4, 1.81, 21.4],
     "_comment": "A battery on the shovels' shelf in the hut.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "monsters_ravens_sitting", "name": "Ravens", "position": [-13, 3.2, 19], "rotation": [0, 90, 0],
     "_comment": "Two ravens in the dead tree by the west fence."},
    trigger("GraveTrigger", (0, 1, 24.6), (8, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/JumpScare"], "active": True, "selfDestroy": True}],
            comment="Past the open grave: the beast runs between the graves."),
    {"prefab": "monsters_jump_scare", "name": "JumpScare", "position": [-8, 0, 26], "active": False},
    trigger("RoadTrigger", (0, 1, 37), (4, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Taken"], "active": True, "selfDestroy": True}],
            comment="Through the gate onto the road: she is waiting."),
    {"name": "Taken", "active": False,
     "_comment": "On the road she stands in front of him (monsters_elis_attack: the noise, her, the darkening); 2 s later "
                 "LevelEnd (ExitLevel6) and the camera saved.",
     "components": [{"type": "TimeActObj", "TimeOBJ": 2, "OBJ": "LevelEnd"}],
     "children": [{"prefab": "monsters_elis_attack", "name": "Attack", "position": [0, 0, 39.6],
                   "overrides": {".": {"AttackElis": {"PlayerCamera": "/Player/Camera"}}}}]},
]

hound = {"prefab": "monsters_hound", "name": "Hound", "position": [-10, 0, 12],
         "_comment": "The hound: walks the rows of graves, senses the player within 7 m, chases and bites (a third of his "
                     "health each bite while he stands in its Jaws, the prefab's HoundJaws).",
         "overrides": {".": {"Infernal_Dog_AI": {"patrolWayPoints": ["AI/HoundWay/W1", "AI/HoundWay/W2", "AI/HoundWay/W3", "AI/HoundWay/W4"],
                                                 "patrolSpeed": 2.0, "chaseSpeed": 3.6}}}}
ai = {"name": "AI", "active": False,
      "_comment": "Let loose by Up: the hound among the graves, the gravedigger by the north graves, and the watching "
                  "woman by the hut.",
      "children": [{"name": "HoundWay", "children": [{"name": "W%d" % (i + 1), "position": list(p)} for i, p in
                                                     enumerate([(-10, 0, 12), (-1, 0, 8), (-1, 0, 30), (-10, 0, 30)])]},
                   hound,
                   {"prefab": "monsters_chaser", "name": "Gravedigger", "position": [-4, 0, 29], "rotation": [0, 160, 0],
                    "_comment": "The gravedigger, or what is left of him: waits among the north graves until the player comes "
                                "within 10 m, follows, and strikes (half his health) within 2 m."},
                   {"prefab": "monsters_watching_woman", "name": "Watcher", "position": [13.6, 0, 24], "rotation": [0, 230, 0]},
                   {"prefab": "monsters_chaser_muvi", "name": "Drowned", "position": [-4.2, 0, 26], "rotation": [0, -90, 0],
                    "active": False,
                    "_comment": "AIMuvi: woken as the player steps into the vault, something in a wet shift climbs out of the "
                                "grave behind him; it walks at him as its agent turns it, and strikes within 2 m."}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Chained", M + "Chained", "The gate is chained. The gravedigger must have the key.",
            "Ворота на цепи. Ключ, наверное, у могильщика."),
    message("Key", M + "Key", "The key to the gate's chain.", "Ключ от цепи на воротах.", seconds=5),
    message("HutLocked", M + "HutLocked", "The hut is locked. Whoever kept its key is not inside.",
            "Сторожка заперта. У кого её ключ — того внутри нет."),
    message("VaultLocked", M + "VaultLocked", "A family vault: ORLOV. Locked.", "Семейный склеп: ОРЛОВЫ. Заперто."),
    message("Keys", M + "Keys", "The watchman's keys: one for the hut, one marked \"Orlov\".",
            "Ключи сторожа: один от сторожки, на другом — «Орловы».", seconds=6),
    message("Behind", M + "Behind", "Behind me, earth is moving in one of the graves.", "Позади в одной из могил шевелится земля.",
            seconds=5),
    message("MistBack", M + "MistBack", "The mist brought me back to the chapel's door.", "Туман вывел меня обратно к дверям часовни.",
            seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
]}

captions = {"name": "Captions",
            "_comment": "The captions once the player appears, one at a time (they start with HUD).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("The sacristy's back door let me out into the churchyard.", "Задняя дверь ризницы вывела меня на кладбище."),
                ("Alice's tape showed her right behind me.", "На плёнке Алисы она стояла прямо за мной."),
                ("There is a light in the gravedigger's hut.", "В сторожке могильщика горит свет."),
                ("The road beyond the gate leads to town.", "Дорога за воротами ведёт в город.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False,
       "_comment": "The player's interface of this level, hidden during the film (StartLevel6 shows it with the player).",
       "children": [
           captions, messages,
           pair("Task", "HUD/Task", "Task: get out of the churchyard", "Задача: выбраться с кладбища",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           pair("KeysEntry", "HUD/KeysEntry", "The watchman's keys: the hut and the Orlovs' vault.",
                "Ключи сторожа: сторожка и склеп Орловых.", active=False, size=(520, 34), font=20, offset=(300, 118),
                anchor=(0, 0), align=0, depth=22,
                comment="What the watchman's search gave, under the task (QestTrup's RasENG and RasRU: one pair)."),
           notebook("The sacristy's back door let me out into the churchyard.\n"
                    "The gate to the road is chained. The gravedigger's hut is lit, and locked.\n"
                    "The old watchman lies dead between the graves. His keys: the hut, the Orlovs' vault.\n"
                    "There is a fresh grave in the middle of the yard. It is empty.",
                    "Задняя дверь ризницы вывела меня на кладбище.\n"
                    "Ворота на дорогу на цепи. В сторожке могильщика горит свет, она заперта.\n"
                    "Старый сторож лежит мёртвый между могилами. Его ключи: сторожка, склеп Орловых.\n"
                    "Посреди кладбища свежая могила. Пустая.", {})]}

setup = player_setup()
setup["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
setup["_comment"] += " From High up, mist over the graves; at Ultra, the embers of the grave's candle."
quality = {"name": "Quality", "_comment": "Quality-dependent content, switched by the player's GlobalSettingsG.",
           "children": [{"name": "HighAndUp", "children": [
                            {"name": "Mist", "position": [0, 0.3, 18], "rotation": [-90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 6, "lifetime": 9, "startSpeed": 0.1, "startSize": 0.5,
                                             "startColor": [0.6, 0.65, 0.75, 0.12], "spreadAngle": 90, "gravity": 0.0,
                                             "additive": False, "maxParticles": 60}]}]},
                        {"name": "UltraOnly", "children": [
                            {"name": "Embers", "position": [0.6, 0.4, 21.4], "rotation": [-90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 3, "lifetime": 1.5, "startSpeed": 0.4, "startSize": 0.03,
                                             "startColor": [1.0, 0.5, 0.15, 1], "spreadAngle": 30, "maxParticles": 15}]}]}]}
player = player_block((0, 0, 1.4), 0, death_exit="/LevelEnd")
player["active"] = False
player["children"].append({"name": "Feet", "tag": "teleport", "position": [0, 0.4, 0], "layer": "Ignore Raycast",
                           "_comment": "What the mist's Teleport knows the player by.",
                           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [0.4, 0.6, 0.4]},
                                          {"type": "Rigidbody", "isKinematic": True}]})
player.setdefault("children", []).append(setup)
for c in setup["components"]:
    for k2, v in list(c.items()):
        if v == "PlayerSetup":
            c[k2] = "Player/PlayerSetup"
setup["_comment"] += " A child of the player here, since the player appears only after the film."

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 7 before the first frame.", "components": [{"type": "PrefLevel7"}]},
    {"name": "Environment", "_comment": "The churchyard before dawn: moonlight, mist, the hut's window and the gate's lamp.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.2, 0.22, 0.27, 1], "fog": True,
                     "fogColor": [0.06, 0.07, 0.09, 1], "fogDensity": 0.05},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.5, "spatial": False}],
     "children": [{"name": "Hut", "position": [11, 1.5, 19],
                   "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.5,
                                   "minDistance": 2, "maxDistance": 10, "rolloff": "linear"}]},
                  {"name": "Thunder", "components": [{"type": "AudioSource", "clip": "thunder", "loop": True, "volume": 0.25,
                                                      "spatial": False, "pitch": 0.8}]}]},
    player,
    {"name": "Level", "_comment": "The ground, the fence and gate, the chapel's back wall, the graves, the trees, the hut "
                                  "and the Orlovs' vault.",
     "children": objects_ground + W.objects + V.objects},
    {"name": "Graves", "children": graves},
    {"name": "Trees", "children": trees},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    quality, ai, film, hud,
    {"name": "LevelEnd", "active": False, "tag": "DeathExit",
     "_comment": "ExitLevel6, the end of the level and its death exit at once: whether the hound brings Max down or she "
                 "meets him on the road, she takes him. Darkens, 2.5 s, Load7; the camera saved as it is shown.",
     "components": [{"type": "ExitLevel6"}, {"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "SaveCamera"}]},
    {"name": "SaveCamera", "active": False, "_comment": "Shown with LevelEnd: keeps the camera's batteries and time for Level7.",
     "components": [{"type": "SaveData"}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): the main menu.",
     "components": [{"type": "ExLevel6", "Play": "Player", "NGUI": "HUD"}]},
]

# The hound, the gravedigger and the dead thing from the grave walk round the fences, the hut's and the
# vault's walls, and through their doors and the gate only while those stand open.
block_nav(objects)

write_scene("Level6", "The churchyard behind the chapel (docs/story.md). Written by tools/levels/level6.py.", objects)
