#!/usr/bin/env python3
"""Writes data/scenes/Level5.json: the chapel above the crypt (story and map: docs/story.md, "Level5").

Run it after changing the layout: python3 tools/levels/level5.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 4.5
W = Walls("K", wall_tex="intro_plaster", wall_color=(0.58, 0.56, 0.52, 1))
PEW = (0.46, 0.33, 0.22, 1)


def room(name, x0, x1, z0, z1, h=H, tex="intro_planks", color=(0.45, 0.38, 0.32, 1)):
    W.floor(name, x0, x1, z0, z1, tex=tex, color=color, height=h)


# The nave x -5..5, z 0..18; the apse north; the bell tower room west; the sacristy east; St Nicholas's
# side chapel north-west behind its grating, and the ossuary beyond it.
room("Nave", -5, 5, 0, 18)
room("SideChapel", -11, -5, 12, 18, h=4.0, tex="intro_tiles", color=(0.36, 0.35, 0.33, 1))
room("Ossuary", -11, -5, 18, 25, h=2.6, tex="intro_tiles", color=(0.3, 0.29, 0.27, 1))
room("Apse", -3, 3, 18, 23, tex="intro_tiles", color=(0.4, 0.38, 0.36, 1))
room("Tower", -11, -5, 4, 10, h=6.0)
room("Sacristy", 5, 11, 10, 16, h=3.0)
W.wall_z(0, -5, 5, gaps=[(-0.55, 0.55)], height=H)
W.wall_x(-5, 0, 18, gaps=[(6.45, 7.55), (14.45, 15.55)], height=H)
W.wall_x(5, 0, 18, gaps=[(12.45, 13.55)], height=H)
W.wall_z(18, -5, -3, height=H)
W.wall_z(18, 3, 5, height=H)
W.wall_x(-3, 18, 23, height=H)
W.wall_x(3, 18, 23, height=H)
W.wall_z(23, -3, 3, height=H)
W.wall_z(4, -11, -5, height=6.0)
W.wall_z(10, -11, -5, height=6.0)
W.wall_x(-11, 4, 10, height=6.0)
W.wall_z(10, 5, 11, height=3.0)
W.wall_z(16, 5, 11, height=3.0)
W.wall_x(11, 10, 16, height=3.0)
W.wall_z(12, -11, -5, height=4.0)
W.wall_x(-11, 12, 18, height=4.0)
W.wall_z(18, -11, -5, gaps=[(-8.55, -7.45)], height=4.0)
W.wall_x(-11, 18, 25, height=2.6)
W.wall_x(-5, 18, 25, height=2.6)
W.wall_z(25, -11, -5, height=2.6)

# ---------------------------------------------------------------------------------------------
pews = []
for row in range(5):
    z = 5 + row * 2.2
    for side, x in (("W", -2.6), ("E", 2.6)):
        pews.append(box("Pew%s%d" % (side, row), (x, 0.45, z), (3.2, 0.9, 0.5), PEW, "intro_wood", (2, 1)))
furniture = [
    {"name": "Trapdoor", "position": [0, 0.01, 1.6], "_comment": "The crypt's trapdoor Max climbed out of; it has fallen shut.",
     "children": [box("Lid", (0, 0, 0), (1.2, 0.04, 1.2), (0.25, 0.2, 0.15, 1), "intro_wood", (1, 1), collider=False)]},
    box("Altar", (0, 0.55, 21.5), (2.2, 1.1, 1.0), (0.5, 0.47, 0.42, 1), "intro_plaster", (2, 1)),
    box("AltarCloth", (0, 1.11, 21.5), (2.3, 0.02, 1.1), (0.55, 0.1, 0.08, 1), collider=False),
    box("CrossV", (0, 3.0, 22.85), (0.16, 1.6, 0.08), (0.25, 0.2, 0.12, 1), collider=False),
    box("CrossH", (0, 3.3, 22.85), (0.9, 0.16, 0.08), (0.25, 0.2, 0.12, 1), collider=False),
    box("Lectern", (-2.2, 0.6, 17), (0.6, 1.2, 0.5), PEW, "intro_wood", (1, 1)),
    box("Iconostasis", (4.88, 2.2, 6), (0.04, 1.6, 3.0), (0.34, 0.26, 0.12, 1), "intro_wood", (2, 1), collider=False, emission=(0.03, 0.02, 0.0, 1),
        comment="Dark icons on the nave's east wall; the faces are scratched out."),
    box("Ladder", (-10.5, 3.0, 7), (0.5, 6.0, 1.0), (0.3, 0.22, 0.14, 1), "intro_wood", (1, 4),
        comment="The belfry's ladder; its upper rungs are gone."),
    box("BellRope", (-8, 3.5, 7), (0.04, 5.0, 0.04), (0.5, 0.42, 0.3, 1), collider=False),
    box("TowerBench", (-8, 0.25, 4.6), (2.4, 0.5, 0.5), PEW, "intro_wood", (2, 1)),
    box("Hook", (-10.85, 1.5, 8.6), (0.1, 0.1, 0.1), (0.3, 0.3, 0.3, 1), collider=False),
    box("VestmentTable", (8, 0.4, 13), (1.6, 0.8, 0.9), (0.33, 0.24, 0.16, 1), hidden=True),
    prop("VestmentTableModel", "table", (8, 0, 13), yaw=90),
    prop("SacristyChair", "chair", (8, 0, 14.2), yaw=180),
    box("WardrobeBox", (10.5, 1.0, 11), (0.8, 2.0, 1.4), hidden=True),
    prop("Wardrobe", "wardrobe", (10.5, 0, 11), yaw=-90),
    box("ShelfBox", (10.6, 1.0, 14.8), (0.6, 2.0, 1.6), hidden=True),
    prop("Shelf", "bookshelf", (10.6, 0, 14.8), yaw=-90),
    prop("Coffin", "coffin", (-3.6, 0, 19.8), yaw=90, scale=0.9),
    box("WindowE1", (4.9, 3.5, 3), (0.04, 1.3, 0.8), (0.1, 0.12, 0.2, 1), collider=False, emission=(0.04, 0.05, 0.1, 1),
        comment="The nave's three high windows on the east side, over the sacristy's roof."),
    box("WindowE2", (4.9, 3.5, 8), (0.04, 1.3, 0.8), (0.1, 0.12, 0.2, 1), collider=False, emission=(0.04, 0.05, 0.1, 1)),
    box("WindowE3", (4.9, 3.5, 17), (0.04, 1.3, 0.8), (0.1, 0.12, 0.2, 1), collider=False, emission=(0.04, 0.05, 0.1, 1)),
    box("Plinth", (-4.3, 0.2, 16.2), (0.8, 0.4, 0.8), (0.5, 0.48, 0.45, 1), "intro_plaster", (1, 1),
        comment="St Nicholas's plinth by the side chapel's grating."),
    box("SideAltar", (-10.3, 0.5, 15), (0.7, 1.0, 1.6), (0.45, 0.43, 0.4, 1), "intro_plaster", (2, 1),
        comment="The side altar against the chapel's west wall, clear of the ossuary's door."),
    box("IconLamp", (-10.75, 1.7, 15), (0.12, 0.16, 0.12), (0.7, 0.15, 0.08, 1), collider=False, emission=(0.6, 0.1, 0.03, 1)),
    box("Kneeler", (-9.4, 0.15, 15), (0.4, 0.3, 1.4), PEW, "intro_wood", (1, 1)),
    box("NicheRowW", (-10.75, 1.2, 21.5), (0.3, 2.4, 6.6), (0.22, 0.2, 0.18, 1), "intro_plaster", (4, 2),
        comment="The ossuary's west wall of niches, skulls stacked in them."),
    box("NicheRowE", (-5.25, 1.2, 22.5), (0.3, 2.4, 4.6), (0.22, 0.2, 0.18, 1), "intro_plaster", (3, 2)),
    box("BoneHeap", (-9.6, 0.25, 24.2), (1.6, 0.5, 1.0), (0.62, 0.58, 0.5, 1), "#noise", (1, 1)),
    box("Bier", (-8, 0.35, 22.4), (0.9, 0.7, 2.0), (0.3, 0.24, 0.18, 1), "intro_wood", (1, 1),
        comment="A bier in the middle of the ossuary; what lies on it shows in the dark."),
] + [box("Skull%d" % i, (-10.55 if i % 2 == 0 else -5.45, 0.6 + 0.55 * (i % 3), 19.6 + 0.9 * i), (0.18, 0.2, 0.2),
         (0.75, 0.72, 0.62, 1), collider=False, mesh_name="Sphere") for i in range(6)] + pews

lights = [
    light("MoonWest", (-4.6, 3.8, 12), 0.9, color=(0.55, 0.62, 0.9, 1), rng=9, bulb=False),
    light("MoonEast", (4.6, 3.8, 3), 0.8, color=(0.55, 0.62, 0.9, 1), rng=9, bulb=False),
    light("AltarCandles", (0, 1.6, 20.8), 1.8, color=(1.0, 0.6, 0.3, 1), rng=7, bulb=False),
    light("Chandelier", (0, 3.6, 9), 1.1, color=(1.0, 0.72, 0.45, 1), rng=9),
    light("LecternCandle", (-2.2, 1.5, 16.6), 1.0, color=(1.0, 0.6, 0.3, 1), rng=4, bulb=False),
    flicker("TowerLamp", (-8, 2.6, 7), 1.4, rng=6),
    light("SacristyLamp", (8.4, 2.6, 13), 1.5, color=(1.0, 0.75, 0.5, 1), rng=4.2),
    light("IconLampGlow", (-10.3, 1.9, 15), 1.2, color=(1.0, 0.35, 0.15, 1), rng=5, bulb=False),
    light("OssuaryCold", (-8, 2.2, 22.4), 1.1, color=(0.5, 0.6, 0.8, 1), rng=6, bulb=False),
]

# The side chapel's iron grating: a locked door whose panel is only its tap target, drawn as bars.
grating = locked_door("Grating", (-5, 0, 15.53), 90, "HUD/Messages/Grating", color=(0.12, 0.12, 0.13, 1),
                      comment="The side chapel's iron grating; St Nicholas, turned, lets it go (Statuya_1's DoorClose).")
_leaf = grating["children"][0]
_leaf["children"][0]["components"][0]["enabled"] = False
_leaf["children"] += [box("Bar%d" % i, (0.08 + 0.1 * i, 1.04, 0), (0.035, 2.08, 0.035), (0.1, 0.1, 0.11, 1), collider=False,
                          layer=None, emission=(0.02, 0.02, 0.02, 1)) for i in range(10)] + [
    box("Rail%d" % i, (0.53, y, 0), (1.06, 0.05, 0.05), (0.1, 0.1, 0.11, 1), collider=False, layer=None) for i, y in
    enumerate([0.15, 1.05, 2.0])]

doors = [
    locked_door("ChapelDoors", (-0.53, 0, 0), 0, "HUD/Messages/Barred", color=(0.3, 0.22, 0.16, 1),
                comment="The chapel's doors, barred from outside."),
    grating,
    locked_door("SacristyDoorLocked", (5, 0, 13.53), 90, "HUD/Messages/SacristyLocked",
                comment="The sacristy's door while its key hangs in the bell tower."),
    dict(door("SacristyDoor", (5, 0, 13.53), 90, active=False,
              comment="The sacristy's door once the key is found (DoorLevel5 marks the door that Alice's camera will shut)."),
         components=[{"type": "DoorLevel5"}]),
]

# ---------------------------------------------------------------------------------------------
def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (0, 0.6, 1.2), (0, 3, 12)), (6, (-3.5, 3.6, 3), (2, 1, 18)), (12, (3.5, 3.2, 16), (-3, 1.2, 6)),
         (18, (0.4, 1.7, 2.6), (0, 1.4, 12))]
write_clip("level5_IntroFlight", 18, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"name": "Film",
        "_comment": "The intro film (StarLevel): 18 s on the film camera, Max come to by the trapdoor; then Max and the "
                    "camera go and the player and its interface appear.",
        "components": [{"type": "StarLevel", "CamIntro": "Film/CamIntro", "Player": "Player", "NGUI": "HUD", "Max": "Film/Max"}],
        "children": [{"name": "CamIntro", "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                                                         {"type": "Animation", "clip": "level5_IntroFlight"},
                                                         {"type": "NoiseAndScratches", "grainIntensityMin": 0.04, "grainIntensityMax": 0.1}]},
                     figure("Max", (0, 0, 2.4), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1),
                            comment="Max by the trapdoor, in the film."),
                     pair("Caption", "Film/Caption", "October 15th, 4:40 am. The chapel.",
                          "15 октября, 4:40. Часовня.", font=30, offset=(0, -230), bold=True,
                          extra=[{"type": "Sparks05", "Vrema": 9, "OBJFalse": "Film/Caption", "Vrema1": 0, "OBJTrue": "Film/Caption"}])]}
film["children"][2]["layer"] = "UI"

RULE = ("The sexton's rule",
        "Pinned by the bell rope, in a careful hand:\n"
        "St Nicholas keeps the dead. To go down to them, turn his face to the wall; turn it back when you come up.\n"
        "Never leave him turned at night. Whatever walks the nave then is not the sexton.",
        "Правило пономаря",
        "Приколото у верёвки колокола, старательным почерком:\n"
        "Святой Николай стережёт мёртвых. Чтобы сойти к ним, поверни его лицом к стене; поднимешься — поверни обратно.\n"
        "Никогда не оставляй его повёрнутым на ночь. Тот, кто ходит тогда по залу, — не пономарь.")
FUNERALS = ("The book of funerals",
            "1931, October. Vera Orlova, 19. Drowned. Not buried: the coffin was found empty in the morning.\n"
            "1961, October. Ilya Orlov, her brother's son. \"Taken.\"\n"
            "1994, October. Grandfather's name, and beside it, in another ink: \"He offered himself.\"\n"
            "2026, October. A line ruled for a name, left blank.",
            "Книга отпеваний",
            "1931, октябрь. Вера Орлова, 19 лет. Утонула. Не погребена: утром гроб нашли пустым.\n"
            "1961, октябрь. Илья Орлов, сын её брата. «Забран».\n"
            "1994, октябрь. Имя деда, а рядом другими чернилами: «Предложил себя сам».\n"
            "2026, октябрь. Строка под имя, пустая.")

NOTE6 = ("Note 6 (Alice, October 6th): \"Her tape is in the sacristy. If I watch it, she will let Grandfather go.\"",
         "Записка 6 (Алиса, 6 октября): «Её плёнка в ризнице. Если я её посмотрю, она отпустит деда».")

story = [
    collectable("Note6", 6, (-8, 0.51, 4.6), "Story/Note6", "HUD/Messages/Note6Read",
                comment="Note 6, a page of Alice's diary, on the bell tower's bench."),
    read_note("Rule", (-7.1, 0.51, 4.6), *RULE, yaw=-6, comment="The sexton's rule, on the tower's bench beside Alice's page."),
    read_note("Funerals", (-10.3, 1.01, 15.3), *FUNERALS, yaw=94, comment="Father Mikhail's book of funerals on the side altar."),
    {"name": "Saint", "position": [-4.3, 0.4, 16.2],
     "_comment": "St Nicholas on his plinth by the grating (Statuya_1): a tap turns his face to the wall and the grating "
                 "lets go; the stone grinds, and lightning shows in the three high windows one after another (Okna).",
     "components": [{"type": "Statuya_1", "Statuya": "Story/Saint/Turned", "DoorClose": "Doors/Grating",
                     "thiObject": "Story/Saint/Facing"}],
     "children": [figure("Facing", (0, 0, 0), color=(0.62, 0.6, 0.55, 1), eyes=(0.5, 0.48, 0.44, 1), yaw=90, height=1.7,
                         comment="Facing the nave, his hand raised; the tap target.",
                         components=[{"type": "BoxCollider", "size": [0.9, 1.8, 0.9], "center": [0, 0.9, 0]},
                                     {"type": "TapBinding", "onTapped": [{"target": "Story/Saint", "op": "Picap"}]}]),
                  figure("Turned", (0, 0, 0), color=(0.62, 0.6, 0.55, 1), eyes=(0.5, 0.48, 0.44, 1), yaw=-90, height=1.7,
                         active=False, comment="Turned to the wall.",
                         components=[{"type": "AudioSource", "clip": "stone_grind", "spatial": False, "volume": 0.9},
                                     {"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "HUD/Messages/Turned"}],
                         children=[{"name": "Thunder", "components": [{"type": "AudioSource", "clip": "thunder", "spatial": False,
                                                                        "volume": 0.8}]},
                                   {"name": "Lightning", "_comment": "Okna: the three windows flash 0.5 s apart; then it goes.",
                                    "components": [{"type": "Okna", "Okno1": "Story/Lightning/Okno1", "Okno2": "Story/Lightning/Okno2",
                                                    "Okno3": "Story/Lightning/Okno3"}]}])]},
    {"name": "Lightning", "_comment": "The windows' flashes, each a blue-white light and a lit pane that go out after 0.25 s.",
     "children": [{"name": "Okno%d" % (i + 1), "active": False, "position": [4.6, 3.5, z],
                   "components": [{"type": "Light", "intensity": 3.5, "color": [0.75, 0.82, 1.0, 1], "range": 14},
                                  {"type": "Sparks05", "Vrema": 0.25, "OBJFalse": "Story/Lightning/Okno%d" % (i + 1), "Vrema1": 0,
                                   "OBJTrue": "Story/Lightning/Okno%d" % (i + 1)}],
                   "children": [box("Pane", (0.3, 0, 0), (0.05, 1.3, 0.8), (0.8, 0.85, 1.0, 1), collider=False, layer=None,
                                    emission=(0.8, 0.85, 1.0, 1))]}
                  for i, z in enumerate([3, 8, 17])]},
    trigger("OssuaryTrigger", (-8, 1, 18.9), (1.2, 2, 0.8),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/OssuaryScare"], "active": True, "selfDestroy": True}],
            comment="Through the low door into the ossuary."),
    {"name": "OssuaryScare", "active": False,
     "_comment": "Komnata1: the bones come down off the niches with a crash (Traska), the screen goes dark, and out of the "
                 "dark Father Mikhail lies on the bier (Trup), the sacristy's key on his chest.",
     "components": [{"type": "Komnata1", "Trup": "Story/OssuaryScare/Priest", "Traska": "Story/OssuaryScare/Crash"}],
     "children": [{"name": "Crash", "active": False, "position": [-10, 1.2, 21],
                   "components": [{"type": "AudioSource", "clip": "bones_rattle", "volume": 1.0, "minDistance": 3,
                                   "maxDistance": 20}],
                   "children": [{"name": "Rattle", "components": [{"type": "AudioSource", "clip": "hit_thud", "volume": 0.9,
                                                                   "pitch": 0.7, "spatial": False}]}] +
                               [box("Fallen%d" % i, (0.3 + 0.25 * i, -1.1, 0.4 * i - 1), (0.18, 0.2, 0.2), (0.75, 0.72, 0.62, 1),
                                    collider=False, mesh_name="Sphere", layer=None) for i in range(4)]},
                  {"name": "Priest", "active": False, "position": [-8, 0.72, 23.2], "rotation": [-90, 0, 0],
                   "components": [{"type": "SkinnedMeshRenderer", "mesh": "humanoid", "color": [0.55, 0.52, 0.5, 1]}]}]},
    {"name": "Key", "position": [-7.85, 0.78, 22.2], "rotation": [0, 0, 90], "scale": [0.06, 0.16, 0.06], "layer": "Interactable",
     "_comment": "The sacristy's key on the bier: a tap swaps the locked door for the real one, says so, and lets the sexton "
                 "out.",
     "components": [mesh("Cylinder", (0.45, 0.4, 0.3, 1), emission=(0.1, 0.08, 0.05, 1)),
                    {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Doors/SacristyDoorLocked", "DoorOpen": "Doors/SacristyDoor",
                     "Pic": "HUD/Messages/Key", "Key": "Story/Key", "TriggerM": "Story/KeyScare"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Key", "op": "Picap"}]}]},
    {"name": "KeyScare", "active": False,
     "_comment": "The bell above tolls once (thunder in the tower), dust sifts down from the ossuary's vault for 3 s "
                 "(Sparks03), a raven caws in the belfry, and the sexton comes in.",
     "components": [{"type": "AudioSource", "clip": "thunder", "spatial": False, "volume": 0.7, "pitch": 0.6},
                    {"type": "Sparks05", "Vrema": 0.5, "OBJFalse": "Lights/LecternCandle", "Vrema1": 1.5, "OBJTrue": "AI"}],
     "children": [{"prefab": "monsters_raven_caw", "name": "Raven", "position": [-8, 5.2, 9.2], "rotation": [0, 180, 0]},
                  {"name": "Dust", "position": [-8, 2.5, 22], "rotation": [90, 0, 0],
                   "components": [{"type": "ParticleSystem", "rate": 40, "lifetime": 2.5, "startSpeed": 0.6, "startSize": 0.04,
                                   "startColor": [0.7, 0.66, 0.58, 0.7], "spreadAngle": 50, "gravity": 0.3, "additive": False,
                                   "maxParticles": 120},
                                  {"type": "Sparks03", "Vrema": 3}]}]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [-2.2, 1.21, 17],
     "_comment": "A battery on the lectern.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "level_apparition", "name": "Apparition", "position": [2.6, 0, 9.4],
     "_comment": "A pale shape between the east pews that hums until the player walks into it (DSTrigger)."},
    {"name": "AliceCamera", "position": [8, 0.81, 13], "layer": "Interactable",
     "_comment": "Alice's camcorder on the vestment table (PicapLevel5): a tap takes it; the sacristy door slams (the open "
                 "door goes, Horror shows the shut one), spiders pour from the floor, and its PLAY button shows.",
     "components": [{"type": "BoxCollider", "size": [0.8, 0.6, 0.8], "center": [0, 0.1, 0]},
                    {"type": "PicapLevel5", "CameraOBJ": "Story/AliceCamera", "Cnopka": "HUD/Play", "Horror": "Story/Horror",
                     "Pauki": "Story/Spiders", "DoorOpen": "Doors/SacristyDoor"},
                    {"type": "TapBinding", "onTapped": [{"op": "Picap"}]}],
     "children": [box("Body", (0, 0.06, 0), (0.14, 0.12, 0.26), (0.08, 0.08, 0.09, 1), collider=False),
                  box("Lens", (0, 0.07, 0.15), (0.08, 0.08, 0.06), (0.05, 0.05, 0.06, 1), collider=False, mesh_name="Cylinder",
                      rotation=[90, 0, 0]),
                  box("RecLamp", (0.05, 0.13, 0.1), (0.02, 0.02, 0.02), (1, 0.1, 0.05, 1), collider=False, mesh_name="Sphere",
                      emission=(1, 0.1, 0.05, 1))]},
    {"name": "Horror", "active": False,
     "_comment": "Shown by the camera's pickup: the door slams shut behind Max, the sting, the lamp gutters.",
     "components": [{"type": "AudioSource", "clip": "door_slam", "spatial": False, "volume": 1.0},
                    {"type": "Sparks05", "Vrema": 0.3, "OBJFalse": "Lights/SacristyLamp", "Vrema1": 0.2, "OBJTrue": "Story/Horror/Sting"}],
     "children": [box("ShutDoor", (5, 1.05, 13), (0.08, 2.1, 1.1), (0.42, 0.32, 0.26, 1), "intro_wood", (1, 2), layer="Walls",
                      extra=[{"type": "NavMeshDoorway"}]),  # shut for the sexton from the slam on
                  {"name": "Sting", "active": False, "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7}]},
                  light("Cold", (8, 2.6, 13), 0.7, color=(0.5, 0.6, 1.0, 1), rng=6, bulb=False)]},
    {"prefab": "monsters_spider_nest", "name": "Spiders", "position": [9.6, 0, 15.2], "active": False,
     "_comment": "Pauki: a crack under the shelf that lets the spiders out once the camera is taken."},
    {"name": "Ending", "active": False,
     "_comment": "IntroLevel5, shown by the camcorder's PLAY: the player frozen and his view off, the tape on Alice's "
                 "camera: the sacristy, and Alice standing behind Max; 3.5 s, darkness, the level's end.",
     "components": [{"type": "IntroLevel5", "Camera1": "Player/Camera", "Camera2": "Player/Camera", "CameraON": "Story/Ending/Tape",
                     "Elis": "Story/Ending/Alice", "Friz": "Story/Ending/Freeze", "NextLevel": "LevelEnd"},
                    {"type": "AudioSource", "clip": "tape_noise", "spatial": False, "volume": 0.8}],
     "children": [{"name": "Freeze", "active": False, "components": [{"type": "Freeze"}]},
                  {"name": "Tape", "active": False, "position": [6.0, 2.2, 10.6], "rotation": list(look((6.0, 2.2, 10.6), (8.4, 1.2, 14))),
                   "components": [{"type": "Camera", "depth": 10, "fieldOfView": 60},
                                  {"type": "NoiseAndScratches", "grainIntensityMin": 0.08, "grainIntensityMax": 0.2}],
                   "children": [light("TapeLight", (0, 0, 0.3), 2.2, color=(0.8, 0.85, 1.0, 1), rng=8, bulb=False)]},
                  {"name": "Alice", "active": False, "position": [8.6, 0, 14.6], "rotation": [0, 200, 0],
                   "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman"}, {"type": "Animation", "clip": "pale_woman#Idle"}]}]},
    trigger("PewsTrigger", (0, 1, 11), (3, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/JumpScare"], "active": True, "selfDestroy": True}],
            comment="Up the aisle: something runs across the apse."),
    {"prefab": "monsters_jump_scare", "name": "JumpScare", "position": [-7, 0, 19.6], "active": False,
     "_comment": "The beast runs east across the apse, behind the altar."},
]

waypoints = {"name": "SextonWay", "_comment": "The sexton's round, walked in child order: the aisle, the tower's door, the apse.",
             "children": [{"name": "WP%d" % i, "position": list(p)} for i, p in
                          enumerate([(0, 0, 16), (0, 0, 3.5), (-4, 0, 7), (0, 0, 9), (0, 0, 19.5)])]}
ai = {"name": "AI", "active": False,
      "_comment": "Let in by the key: the sexton, a man in a dark coat who walks the nave and beats whoever he finds; "
                  "the watching woman in the apse.",
      "children": [waypoints,
                   {"prefab": "ai_enemy", "name": "Sexton", "position": [0, 0, 19.5], "rotation": [0, 180, 0],
                    "overrides": {".": {"AdvancedAiEnemy": {"patrolMode": 2, "waypointsGroup": "SextonWay",
                                                             "generalParameters": {"canHear": True}}}}},
                   {"prefab": "monsters_watching_woman", "name": "Watcher", "position": [2.4, 0, 22.2], "rotation": [0, 200, 0]}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("Barred", M + "Barred", "The doors are barred from outside.", "Двери заперты снаружи."),
    message("SacristyLocked", M + "SacristyLocked", "The sacristy is locked. The key hangs somewhere in the chapel.",
            "Ризница заперта. Ключ где-то в часовне."),
    message("Key", M + "Key", "The key to the sacristy.", "Ключ от ризницы.", seconds=5),
    message("Grating", M + "Grating", "An iron grating. St Nicholas stands beside it, watching the nave.",
            "Железная решётка. Рядом стоит святой Николай и смотрит в зал."),
    message("Turned", M + "Turned", "The saint has turned to the wall. The grating is open.",
            "Святой отвернулся к стене. Решётка открылась.", seconds=5),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("Note6Read", M + "Note6Read",
            "Alice, October 6th: \"She came to me at the mirror and said Grandfather is still with her.\nShe left a tape for me in the sacristy. If I watch it, she will let him go. Max, don't follow me.\"",
            "Алиса, 6 октября: «Она пришла ко мне в зеркале и сказала, что дед всё ещё у неё.\nОна оставила мне плёнку в ризнице. Если я её посмотрю, она его отпустит. Макс, не иди за мной».",
            seconds=11),
]}

play = {"name": "Play", "active": False, "layer": "UI",
        "_comment": "Cnopka: the camcorder's PLAY button on screen, shown by the pickup, low between the move stick and the run button, "
                    "its label on it; it plays Alice's tape (Ending).",
        "components": [{"type": "UIButton", "offset": [0, 200], "size": [300, 110], "color": [0.55, 0.08, 0.06, 0.9], "depth": 26,
                        "onClick": [{"target": "HUD/Play", "op": "Show"}, {"target": "HUD/Play/HideControls", "op": "Hide"},
                                    {"target": "HUD/Play/HideOverlay", "op": "Hide"}, {"target": "HUD/Play/HideHud", "op": "Hide"}]},
                       {"type": "ShowHide", "target": "Story/Ending"},
                       {"type": "RUSENG", "thisObjectENG": "HUD/Play/ENG", "thisObjectRU": "HUD/Play/RU"}],
        "children": [{"name": "HideHud", "components": [{"type": "ShowHide", "target": "HUD"}]},
                     {"name": "HideControls", "components": [{"type": "ShowHide", "target": "Player/NGUI"}]},
                     {"name": "HideOverlay", "components": [{"type": "ShowHide", "target": "Player/CineCamera/Overlay"}]},
                     {"name": "ENG", "components": [label("PLAY ▶", size=(300, 110), font=36, offset=(0, 0), depth=27, bold=True)]},
                     {"name": "RU", "active": False, "components": [label("ВОСПР. ▶", size=(300, 110), font=36, offset=(0, 0), depth=27, bold=True)]}]}

captions = {"name": "Captions",
            "_comment": "The captions once the player appears, one at a time (they start with HUD).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("I came to on the chapel floor. The trapdoor is shut.", "Я очнулся на полу часовни. Люк закрыт."),
                ("She let me go. Why?", "Она меня отпустила. Зачем?"),
                ("Alice was here. Her things are on the pews.", "Алиса была здесь. Её вещи на скамьях."),
                ("Somewhere a bell rope creaks.", "Где-то скрипит верёвка колокола.")])]}

hud = {"name": "HUD", "layer": "UI", "active": False,
       "_comment": "The player's interface of this level, hidden during the film (StarLevel shows it with the player).",
       "children": [
           captions, messages, play,
           pair("Task", "HUD/Task", "Task: find what Alice left in the chapel", "Задача: найти, что Алиса оставила в часовне",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("I came to in the chapel above the crypt. The doors are barred from outside.\n"
                    "Alice left something in the sacristy. Its key must be in the chapel.\n"
                    "The sexton's rule: turn St Nicholas to the wall to go down to the dead.\n"
                    "A man walks the nave since I took the key. Keep away from him.",
                    "Я очнулся в часовне над склепом. Двери заперты снаружи.\n"
                    "Алиса что-то оставила в ризнице. Ключ должен быть в часовне.\n"
                    "Правило пономаря: повернуть святого Николая к стене, чтобы сойти к мёртвым.\n"
                    "С тех пор как я взял ключ, по залу ходит человек. Держись от него подальше.", {6: NOTE6})]}

setup = player_setup()
setup["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
setup["_comment"] += " From High up, dust in the moonlight; at Ultra, the altar candles' smoke."
quality = {"name": "Quality", "_comment": "Quality-dependent content, switched by the player's GlobalSettingsG.",
           "children": [{"name": "HighAndUp", "children": [
                            {"name": "Dust", "position": [0, 3.0, 10], "rotation": [90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 8, "startSpeed": 0.12, "startSize": 0.035,
                                             "startColor": [0.75, 0.78, 0.9, 0.45], "spreadAngle": 80, "gravity": 0.01,
                                             "additive": False, "maxParticles": 60}]}]},
                        {"name": "UltraOnly", "children": [
                            {"name": "Smoke", "position": [0, 1.2, 21.2], "rotation": [-90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 3, "lifetime": 3, "startSpeed": 0.25, "startSize": 0.06,
                                             "startColor": [0.6, 0.58, 0.55, 0.3], "spreadAngle": 15, "additive": False,
                                             "maxParticles": 20}]}]}]}
player = player_block((0, 0, 2.6), 0)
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
    {"name": "LevelStart", "_comment": "Level 6 before the first frame.", "components": [{"type": "PrefLevel6"}]},
    {"name": "Environment", "_comment": "The chapel before dawn: moonlight through the high windows, candles at the altar.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.16, 0.17, 0.22, 1], "fog": True,
                     "fogColor": [0.03, 0.035, 0.05, 1], "fogDensity": 0.045},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.35, "spatial": False,
                                         "pitch": 0.85}],
     "children": [{"name": "Tower", "position": [-8, 3, 7],
                   "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.5,
                                   "minDistance": 2, "maxDistance": 14, "rolloff": "linear", "pitch": 0.7}]}]},
    player,
    {"name": "Level", "_comment": "The greybox: the nave, the apse, the bell tower room and the sacristy.",
     "children": W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    quality, ai, film, hud,
    {"name": "LevelEnd", "active": False,
     "_comment": "NextLevel of Alice's tape (which has darkened the screen): the camera saved, Load6 2 s later.",
     "components": [{"type": "LevelWin5_1", "Player": "Player", "PlayerNGUI": "HUD"},
                    {"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "SaveCamera"}]},
    {"name": "SaveCamera", "active": False, "_comment": "Shown with LevelEnd: keeps the camera's batteries and time for Level6.",
     "components": [{"type": "SaveData"}]},
    {"name": "NotebookExit", "active": False,
     "_comment": "The notebook's exit panel (and the pause menu's exit): note 6 forgotten, the main menu.",
     "components": [{"type": "ExLevel5", "Play": "Player", "NGUI": "HUD"}]},
    {"name": "DeathExit", "active": False, "tag": "DeathExit",
     "_comment": "Shown by the player's death: note 6 forgotten, 2.5 s, the game-over scene.",
     "components": [{"type": "ExitLevel5"}]},
]

# The sexton walks round the walls and through the doors that stand open; the chapel's own doors lead
# out into the night, off the map.
block_nav(objects, skip=("ChapelDoors",))

write_scene("Level5", "The chapel above the crypt (docs/story.md). Written by tools/levels/level5.py.", objects)
