#!/usr/bin/env python3
"""Writes data/scenes/Level7.json: the tailor's shop in town (story and map: docs/story.md, "Level7").

Run it after changing the layout: python3 tools/levels/level7.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

H = 3.2
W = Walls("T", wall_tex="intro_wallpaper", wall_color=(0.55, 0.5, 0.45, 1))
METAL = (0.2, 0.2, 0.22, 1)


def room(name, x0, x1, z0, z1):
    W.floor(name, x0, x1, z0, z1, tex="intro_planks", color=(0.5, 0.42, 0.34, 1), height=H)


# The shop floor x -8..8, z 0..14; the workroom behind (x -8..0, z 14..24), the fitting room
# behind the grille (x 0..8, z 14..24); Orlov's office west of the workroom (x -15.5..-8, z 14..24,
# through her door), the storeroom north of it (x -8..0, z 24..31).
room("Shop", -8, 8, 0, 14)
room("Workroom", -8, 0, 14, 24)
room("Fitting", 0, 8, 14, 24)
room("Office", -15.5, -8, 14, 24)
room("Storeroom", -8, 0, 24, 31)
W.wall_z(0, -8, 8, gaps=[(-0.55, 0.55)], height=H)
W.wall_x(-8, 0, 14, height=H)
W.wall_x(-8, 14, 24, gaps=[(19.3, 20.7)], height=H)
W.wall_x(-15.5, 14, 24, height=H)
W.wall_z(14, -15.5, -8, height=H)
W.wall_z(24, -15.5, -8, height=H)
W.wall_x(-8, 24, 31, height=H)
W.wall_x(0, 24, 31, height=H)
W.wall_z(31, -8, 0, height=H)
W.wall_x(8, 0, 24, height=H)
W.wall_z(14, -8, 0, gaps=[(-4.55, -3.45)], height=H)
W.wall_z(14, 0, 8, gaps=[(2.5, 5.5)], height=H)
W.wall_x(0, 14, 24, height=H)
W.wall_z(24, -8, 0, gaps=[(-6.55, -5.45)], height=H)
W.wall_z(24, 0, 8, height=H)

# ---------------------------------------------------------------------------------------------
furniture = [
    box("Counter", (5.5, 0.5, 3), (3.5, 1.0, 0.8), (0.35, 0.25, 0.17, 1), "intro_wood", (2, 1)),
    box("Till", (6, 1.15, 3), (0.5, 0.3, 0.4), (0.2, 0.2, 0.22, 1), collider=False),
    box("RackW", (-6.5, 1.0, 7), (0.6, 2.0, 6.0), (0.3, 0.27, 0.25, 1), hidden=True),
    box("RackE", (6.8, 1.0, 9), (0.6, 2.0, 4.0), (0.3, 0.27, 0.25, 1), hidden=True),
    prop("ShelfW1", "bookshelf", (-7.4, 0, 5.5), yaw=90),
    prop("ShelfW2", "bookshelf", (-7.4, 0, 8.5), yaw=90),
    prop("WardrobeE", "wardrobe", (7.4, 0, 9), yaw=-90),
] + [box("Cloth%d" % i, (-6.5, 1.2, 4.6 + 0.6 * i), (0.5, 1.0, 0.08), c, collider=False)
     for i, c in enumerate([(0.3, 0.1, 0.1, 1), (0.15, 0.15, 0.25, 1), (0.2, 0.2, 0.18, 1), (0.4, 0.35, 0.3, 1),
                            (0.12, 0.12, 0.12, 1), (0.35, 0.12, 0.18, 1), (0.2, 0.25, 0.2, 1), (0.3, 0.3, 0.35, 1)])] + [
    box("CuttingTableBox", (-4, 0.45, 19), (2.4, 0.9, 1.2), hidden=True),
    prop("CuttingTable", "table", (-4, 0, 19), scale=[1.4, 1, 1.3]),
    prop("WorkChair", "chair", (-4, 0, 17.8)),
    box("SewingMachine", (-4.5, 1.05, 19.2), (0.5, 0.3, 0.25), (0.08, 0.08, 0.08, 1), collider=False),
    box("FabricRoll", (-3.3, 1.0, 19), (0.2, 0.2, 1.0), (0.55, 0.1, 0.1, 1), collider=False, mesh_name="Cylinder",
        rotation=[90, 0, 0]),
    box("Mirror", (4, 1.4, 23.88), (1.6, 2.4, 0.04), (0.5, 0.55, 0.6, 1), collider=False, emission=(0.05, 0.06, 0.08, 1),
        comment="The fitting room's tall mirror."),
    box("Curtain", (7.2, 1.4, 18), (0.05, 2.8, 3.0), (0.35, 0.08, 0.08, 1), collider=False),
    # the shop window: twelve panes either side of the street door, the street lamp's light behind them
] + [box("Pane%d" % i, (x, 1.8, 0.13), (0.9, 1.1, 0.03), (0.1, 0.12, 0.16, 1), collider=False,
         emission=(0.06, 0.07, 0.09, 1)) for i, x in enumerate([-7.1, -6.1, -5.1, -4.1, -3.1, -2.1, 2.1, 3.1, 4.1, 5.1, 6.1, 7.1])] + [
    box("OfficeDeskBox", (-13.5, 0.4, 21.5), (1.8, 0.8, 0.9), hidden=True),
    prop("OfficeDesk", "table", (-13.5, 0, 21.5)),
    prop("OfficeChair", "chair", (-13.5, 0, 20.4), yaw=180),
    box("MonitorBox", (-15.1, 1.3, 18.5), (0.5, 0.5, 0.6), (0.12, 0.12, 0.13, 1),
        comment="The shop's security monitor on a bracket, its screen towards the room."),
    box("Safe", (-14.9, 0.5, 15), (0.9, 1.0, 0.9), (0.18, 0.2, 0.18, 1)),
    box("Ledgers", (-10, 1.0, 23.6), (3.0, 2.0, 0.5), (0.3, 0.22, 0.15, 1), "intro_wood", (2, 1)),
    box("BoltRacks", (-7.4, 1.0, 27.5), (0.8, 2.0, 5.0), (0.3, 0.27, 0.24, 1), "intro_wood", (2, 1),
        comment="The storeroom's racks of cloth bolts."),
    box("BoltRacks2", (-0.6, 1.0, 27.5), (0.8, 2.0, 5.0), (0.3, 0.27, 0.24, 1), "intro_wood", (2, 1)),
    box("Crates", (-4, 0.4, 30.4), (2.4, 0.8, 0.8), (0.45, 0.38, 0.28, 1)),
] + [box("Bolt%d" % i, (-7.4 if i < 4 else -0.6, 0.4 + 0.45 * (i % 4), 26 + 0.8 * (i % 3)), (0.6, 0.2, 0.2),
         c, collider=False, mesh_name="Cylinder", rotation=[0, 0, 90])
     for i, c in enumerate([(0.5, 0.1, 0.1, 1), (0.9, 0.88, 0.82, 1), (0.2, 0.2, 0.3, 1), (0.3, 0.25, 0.2, 1),
                            (0.9, 0.9, 0.92, 1), (0.15, 0.15, 0.15, 1), (0.4, 0.1, 0.2, 1), (0.7, 0.65, 0.5, 1)])]

lights = [
    light("StreetLamp", (0, 2.6, -2), 1.2, color=(0.9, 0.8, 0.6, 1), rng=8, bulb=False),
    flicker("ShopLamp", (0, 2.9, 6), 1.5, rng=8),
    light("CounterLamp", (5.5, 2.2, 3), 1.1, color=(1.0, 0.72, 0.45, 1), rng=5),
    light("WorkLamp", (-4, 2.0, 19), 1.6, color=(1.0, 0.78, 0.5, 1), rng=6),
    light("FittingCold", (4, 2.8, 20), 0.9, color=(0.6, 0.7, 1.0, 1), rng=7, bulb=False),
    light("OfficeLamp", (-13.2, 1.4, 21.6), 1.3, color=(1.0, 0.8, 0.55, 1), rng=5, bulb=False),
    light("MonitorGlow", (-14.6, 1.3, 18.5), 0.8, color=(0.6, 0.75, 1.0, 1), rng=4, bulb=False),
    flicker("StoreBulb", (-4, 2.8, 27.5), 1.2, rng=6),
]

doors = [
    locked_door("ShopDoor", (-0.53, 0, 0), 0, "HUD/Messages/ShopDoor", color=(0.3, 0.25, 0.2, 1),
                comment="The shop's street door: locked behind Max."),
    door("WorkroomDoor", (-4.53, 0, 14), 0, comment="Shop to the workroom; opens into the workroom."),
]
elis_door = {"prefab": "monsters_elis_door", "name": "ElisDoor", "position": [-8, 0, 20], "rotation": [0, -90, 0],
             "_comment": "The office's door (ElisCloseDoor): a tap opens it, and she stands at the far end of the office; "
                         "a step into the doorway and she slams it behind Max, and for 20 s it will not open; then she "
                         "stands right behind it.",
             # Its leaf's floor: shut for Orlov and the apprentice while it stands shut (ElisCloseDoor).
             "components": [{"type": "NavMeshDoorway", "fromCollider": False, "size": [1.4, 2.2, 0.08], "center": [0, 1.1, 0]}]}
grille = {"name": "Grille", "position": [4, 0, 14], "_comment": "The folding grille before the fitting room; its lever is in the workroom.",
          "children": [{"name": "Bars", "layer": "Walls",
                        "components": [{"type": "BoxCollider", "size": [3, 2.4, 0.2], "center": [0, 1.2, 0]},
                                       {"type": "NavMeshDoorway"},  # the way into the fitting room, open once the lever raises it
                                       {"type": "Animation", "playAutomatically": False},
                                       {"type": "AudioSource", "playOnAwake": False, "minDistance": 3, "maxDistance": 30}],
                        "children": [box("Bar%d" % i, (x, 1.2, 0), (0.05, 2.4, 0.05), METAL, collider=False, layer=None)
                                     for i, x in enumerate([-1.4, -1.0, -0.6, -0.2, 0.2, 0.6, 1.0, 1.4])] +
                                    [box("Rail", (0, 2.35, 0), (3, 0.1, 0.1), METAL, collider=False, layer=None)]}]}

# ---------------------------------------------------------------------------------------------
def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


shots = [(0, (0, 1.6, 1), (0, 1.2, 12)), (3, (-2, 2.4, 10), (4, 1.0, 12.5)), (6, (0.5, 1.7, 2), (0, 1.4, 10))]
write_clip("level7_IntroFlight", 6, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])

film = {"prefab": "level_cutscene_rig", "name": "Film",
        "_comment": "The intro film (Camera1): the player frozen, 6 s over the shop's floor with the caption, then control back.",
        "overrides": {".": {"Camera1": {"PlayerCamera1": "/Player/Camera", "TextNGUI": "/HUD/FilmCaption"}},
                      "FlightCamera": {"Animation": {"clip": "level7_IntroFlight"}}}}

LETTER = ("Orlov's letter",
          "To my brother Ilya, October 1931.\n"
          "Vera's wedding shift is finished. She will not wear it: they took her out of the lodge's pond this morning.\n"
          "Tonight the shop's mirror showed her in it, trying it on. I have taken the handle off the grille's lever "
          "and locked it in my desk. Nobody is to go to that mirror again.",
          "Письмо Орлова",
          "Брату Илье, октябрь 1931.\n"
          "Венчальная рубаха Веры готова. Ей её не надеть: сегодня утром её достали из пруда у сторожки.\n"
          "Ночью зеркало в ателье показало её: она примеряла рубаху. Я снял ручку с рычага решётки и запер в "
          "своём столе. К этому зеркалу больше никто не подойдёт.")
MEASURES = ("Vera's measurements",
            "V. Orlova: height 162, chest 84, waist 62. White linen. Long sleeves. Fitting: Oct 5th.\n"
            "Under it, new, in red pencil: \"A. — the same. She fits.\"",
            "Мерки Веры",
            "В. Орлова: рост 162, грудь 84, талия 62. Белый лён. Рукав длинный. Примерка: 5 окт.\n"
            "Ниже, свежим красным карандашом: «А. — то же самое. Подходит».")

BOOK = ("Orlov's order book",
        "Oct 2. A white shift, long, for a young woman. Paid in advance, in old coins.\n"
        "Oct 5. She came for the fitting herself. She does not show in the mirror.\n"
        "Oct 6. The girl was fitted in her place. I lowered the grille on them both.\n"
        "The lever is under the cutting table. Its handle is in my office. Do not lift it.",
        "Книга заказов Орлова",
        "2 окт. Белая рубаха, длинная, на молодую женщину. Заплачено вперёд, старыми монетами.\n"
        "5 окт. Пришла на примерку сама. В зеркале её не видно.\n"
        "6 окт. Вместо неё примеряли девочку. Я опустил решётку за обеими.\n"
        "Рычаг под раскройным столом, ручка от него — у меня в конторе. Не поднимать.")

story = [
    read_note("OrderBook", (5.2, 1.01, 3.1), *BOOK, yaw=-10, comment="Orlov's order book on the counter."),
    {"name": "LeverStub", "position": [-4, 0.3, 18.5], "layer": "Interactable",
     "_comment": "The lever's stub under the cutting table while its handle is away: a tap says so.",
     "components": [{"type": "BoxCollider", "size": [4, 2, 4]}, {"type": "ShowHide", "target": "HUD/Messages/NoHandle"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}]}],
     "children": [box("Stub", (0, 0, 0), (0.12, 0.12, 0.12), (0.6, 0.1, 0.08, 1), collider=False, layer=None,
                      emission=(0.2, 0.02, 0.0, 1))]},
    {"name": "Handle", "position": [-13.1, 0.84, 21.3], "rotation": [0, 0, 90], "scale": [0.08, 0.25, 0.08], "layer": "Interactable",
     "_comment": "The lever's handle on Orlov's desk (DoorKeyDrop): a tap puts the lever together under the cutting table, "
                 "says so, and the shop window's panes crack one after another (Story/Cracking).",
     "components": [mesh("Cylinder", (0.6, 0.1, 0.08, 1), emission=(0.2, 0.02, 0.0, 1)), {"type": "BoxCollider", "size": [6, 3, 6]},
                    {"type": "DoorKeyDrop", "DoorClose": "Story/LeverStub", "DoorOpen": "Story/Lever", "Pic": "HUD/Messages/Handle",
                     "Key": "Story/Handle", "TriggerM": "Story/Cracking"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/Handle", "op": "Picap"}]}]},
    {"name": "Cracking", "active": False,
     "_comment": "StekloB: the twelve panes of the shop window crack one by one over 6.5 s (Story/Panes/Okno1..12), as if "
                 "something leant on them from the street; then it goes.",
     "components": [{"type": "StekloB"} | {"Okno%d" % (i + 1): "Story/Panes/Okno%d" % (i + 1) for i in range(12)}]},
    {"name": "Panes", "_comment": "The cracks, one a pane, each with its sound.",
     "children": [{"name": "Okno%d" % (i + 1), "active": False, "position": [x, 1.8, 0.16],
                   "components": [{"type": "AudioSource", "clip": "glass_break", "volume": 0.45, "pitch": 0.8 + 0.04 * (i % 5),
                                   "minDistance": 2, "maxDistance": 25}],
                   "children": [box("CrackA", (0, 0, 0), (0.9, 0.02, 0.01), (0.85, 0.9, 0.95, 1), collider=False, layer=None,
                                    rotation=[0, 0, 35 + 11 * i], emission=(0.5, 0.55, 0.6, 1)),
                                box("CrackB", (0.1, 0.15, 0), (0.6, 0.02, 0.01), (0.85, 0.9, 0.95, 1), collider=False, layer=None,
                                    rotation=[0, 0, -40 - 7 * i], emission=(0.5, 0.55, 0.6, 1))]}
                  for i, x in enumerate([-7.1, -6.1, -5.1, -4.1, -3.1, -2.1, 2.1, 3.1, 4.1, 5.1, 6.1, 7.1])]},
    trigger("OfficeTrigger", (-9.2, 1, 20), (0.8, 2, 1.4),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Monitor/Feed"], "active": True, "selfDestroy": True}],
            comment="Into the office: the security monitor flickers on."),
    {"name": "Monitor", "position": [-14.84, 1.3, 18.5], "rotation": [0, 90, 0],
     "_comment": "The security monitor's screen, facing the room.",
     "children": [box("Screen", (0, 0, 0), (0.42, 0.32, 0.01), (0.02, 0.02, 0.03, 1), collider=False, layer=None),
                  {"name": "Feed", "active": False,
                   "_comment": "Test: the shop's three cameras in turn, 5 s, 3 s, and the last left on: the street, empty; "
                               "the shop floor, a mannequin turned towards the lens; the fitting room's mirror, and her in it.",
                   "components": [{"type": "Test", "Camera1": "Story/Monitor/Feed/Street", "Camera2": "Story/Monitor/Feed/Shop",
                                   "Camera3": "Story/Monitor/Feed/Fitting"},
                                  {"type": "AudioSource", "clip": "tape_noise", "loop": True, "volume": 0.35, "minDistance": 1,
                                   "maxDistance": 8}],
                   "children": [
                       {"name": "Street", "active": False, "position": [0, 0, -0.01], "children": [
                           box("View", (0, 0, 0), (0.4, 0.3, 0.005), (0.2, 0.25, 0.35, 1), collider=False, layer=None,
                               emission=(0.18, 0.22, 0.3, 1)),
                           box("Lamp", (0.1, 0.05, -0.004), (0.03, 0.12, 0.005), (0.9, 0.85, 0.6, 1), collider=False, layer=None,
                               emission=(0.9, 0.85, 0.6, 1))]},
                       {"name": "Shop", "active": False, "position": [0, 0, -0.01], "children": [
                           box("View", (0, 0, 0), (0.4, 0.3, 0.005), (0.28, 0.26, 0.22, 1), collider=False, layer=None,
                               emission=(0.25, 0.22, 0.18, 1)),
                           box("Mannequin", (-0.05, -0.02, -0.004), (0.04, 0.16, 0.005), (0.8, 0.75, 0.65, 1), collider=False,
                               layer=None, emission=(0.7, 0.65, 0.55, 1))]},
                       {"name": "Fitting", "active": False, "position": [0, 0, -0.01], "children": [
                           box("View", (0, 0, 0), (0.4, 0.3, 0.005), (0.2, 0.24, 0.3, 1), collider=False, layer=None,
                               emission=(0.16, 0.2, 0.28, 1)),
                           box("Mirror", (0, 0, -0.003), (0.12, 0.2, 0.005), (0.4, 0.45, 0.55, 1), collider=False, layer=None,
                               emission=(0.35, 0.4, 0.5, 1)),
                           box("Her", (0.01, -0.01, -0.006), (0.035, 0.15, 0.005), (1, 1, 1, 1), collider=False, layer=None,
                               emission=(1, 1, 1, 1))]}]}]},
    read_note("Letter", (-13.9, 0.81, 21.7), *LETTER, yaw=8, comment="Orlov's letter on his desk, never sent."),
    read_note("Measures", (-4, 0.81, 30.4), *MEASURES, yaw=-5, comment="The measurements pinned to the storeroom's crates."),
    {"name": "Lever", "position": [-4, 0.5, 18.5], "scale": [0.12, 0.4, 0.12], "layer": "Interactable", "active": False,
     "_comment": "The grille's lever under the cutting table (VorotaOpen): it hides, the grille rises, and the mannequins move.",
     "components": [mesh("Cube", (0.6, 0.1, 0.08, 1), emission=(0.2, 0.02, 0.0, 1)), {"type": "BoxCollider", "size": [4, 2, 4]},
                    {"type": "VorotaOpen", "TouchOBJ": "Story/Lever", "Vorota": "Grille/Bars", "VorAnim": "level_GateOpen",
                     "Sound": "Grille/Bars", "SaundOpen": "door_creak"},
                    {"type": "ShowHide", "target": "Story/Mannequins"},
                    {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"op": "TouchPl"}]}]},
    {"prefab": "monsters_mannequins_three", "name": "Mannequins", "position": [0, 0, 10.5], "rotation": [0, 180, 0], "active": False,
     "_comment": "MMAnimL7: three mannequins in the middle of the shop, that twitch together as the grille goes up."},
    {"name": "Dummies", "_comment": "The shop's mannequins standing still (until the lever).",
     "children": [{"name": "Dummy%d" % i, "position": list(p), "rotation": [0, y, 0],
                   "components": [{"type": "SkinnedMeshRenderer", "mesh": "mannequin"}, {"type": "Animation", "clip": "mannequin#Idle"},
                                  {"type": "BoxCollider", "size": [0.5, 1.8, 0.4], "center": [0, 0.9, 0]}]}
                  for i, (p, y) in enumerate([((-2.5, 0, 4), 150), ((2.4, 0, 6.5), 210), ((-6.2, 0, 12.4), 120),
                                              ((-1.5, 0, 21.5), 170), ((6.8, 0, 21), 240)])]},
    {"prefab": "battery_pickup", "name": "Battery", "position": [-3.2, 0.81, 30.4],
     "_comment": "A battery on the storeroom's crates.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    trigger("WorkroomTrigger", (-4, 1, 15.2), (2, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["AI"], "active": True, "selfDestroy": True}],
            comment="Into the workroom: Orlov is awake."),
    trigger("FittingTrigger", (4, 1, 19), (6, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/Attack"], "active": True, "selfDestroy": True}],
            comment="Deep in the fitting room, before the mirror: she attacks."),
    {"prefab": "monsters_elis_attack7", "name": "Attack", "position": [4, 0, 21.6], "active": False,
     "_comment": "AttackElis7: the noise, her before the mirror, darkness; NextLevel is the level's end, the screen stays dark.",
     "overrides": {".": {"AttackElis7": {"PlayerCamera": "/Player/Camera", "NextLevel": "/LevelEnd"}}}},
]

ai = {"name": "AI", "active": False,
      "_comment": "Orlov the tailor, woken as the player enters the workroom: fights close and throws his shears from afar.",
      "children": [{"prefab": "ai_enemy_mixed", "name": "Orlov", "position": [-6.5, 0, 22.5], "rotation": [0, 120, 0],
                    "overrides": {".": {"AdvancedAiEnemy": {"patrolMode": 0, "generalParameters": {"canHear": True}}}}},
                   {"prefab": "monsters_chaser_zvuk", "name": "Apprentice", "position": [-4, 0, 28.5], "rotation": [0, 180, 0],
                    "_comment": "AIZvuk: what is left of Orlov's apprentice among the cloth bolts: stands until the player "
                                "comes within 6 m (the storeroom's doorway; at 10 m he would wake behind two walls, as Max "
                                "steps into the office), then the sting and the chase; strikes within 2 m, gives up beyond "
                                "20 m.",
                    "overrides": {".": {"AIZvuk": {"chaseRange": 6}}}}]}

M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("ShopDoor", M + "ShopDoor", "The door has locked behind me.", "Дверь за мной заперлась."),
    message("NoHandle", M + "NoHandle", "The lever's handle has been taken off.", "С рычага снята ручка.", seconds=4),
    message("Handle", M + "Handle", "The grille lever's handle. Behind me, the shop window is cracking.",
            "Ручка от рычага решётки. За спиной трескается витрина.", seconds=6),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
]}

captions = {"name": "Captions",
            "_comment": "The captions once the film ends, one at a time (StartUp shows them 0.5 s after).",
            "active": False,
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("I woke up in town, in a tailor's shop. I don't remember the road.", "Я очнулся в городе, в ателье. Дороги не помню."),
                ("The mannequins all face the door.", "Все манекены смотрят на дверь."),
                ("Behind the grille there is a mirror.", "За решёткой — зеркало."),
                ("Alice was fitted here. For a white shift.", "Здесь примеряли Алису. Белую рубаху.")])]}

hud = {"name": "HUD", "layer": "UI",
       "children": [
           captions, messages,
           message("FilmCaption", "HUD/FilmCaption", "October 15th, 6:05 am. Orlov the tailor's, Mill Street.",
                   "15 октября, 6:05. Ателье Орлова, Мельничная улица.", seconds=5.5, offset=(0, -230), bold=True,
                   comment="The film's caption (the rig's TextNGUI), in the player's language; gone with the film."),
           pair("Task", "HUD/Task", "Task: get past the grille", "Задача: пройти за решётку",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           notebook("I woke up in Orlov the tailor's shop in town.\n"
                    "A grille closes off the fitting room; there is a mirror behind it.\n"
                    "The order book says the lever is under the cutting table, its handle in Orlov's office.",
                    "Я очнулся в ателье портного Орлова в городе.\n"
                    "Решётка закрывает примерочную; за ней зеркало.\n"
                    "В книге заказов сказано, что рычаг под раскройным столом, а ручка — в конторе Орлова.", {})]}

setup = player_setup()
setup["components"][0].update({"Ultra": "Quality/UltraOnly", "High": "Quality/HighAndUp"})
setup["_comment"] += " From High up, dust over the counter; at Ultra, threads drifting in the fitting room."
quality = {"name": "Quality", "_comment": "Quality-dependent content, switched by the player's GlobalSettingsG.",
           "children": [{"name": "HighAndUp", "children": [
                            {"name": "Dust", "position": [2, 2.4, 6], "rotation": [90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 5, "lifetime": 7, "startSpeed": 0.12, "startSize": 0.03,
                                             "startColor": [0.8, 0.75, 0.65, 0.5], "spreadAngle": 80, "gravity": 0.01,
                                             "additive": False, "maxParticles": 50}]}]},
                        {"name": "UltraOnly", "children": [
                            {"name": "Threads", "position": [4, 2.6, 19], "rotation": [90, 0, 0],
                             "components": [{"type": "ParticleSystem", "rate": 2, "lifetime": 6, "startSpeed": 0.1, "startSize": 0.02,
                                             "startColor": [0.9, 0.9, 0.95, 0.6], "spreadAngle": 60, "gravity": 0.005,
                                             "additive": False, "maxParticles": 20}]}]}]}
player = player_block((0, 0, 1.6), 0)
player["components"] = [{"type": "PlayerHealth", "health": 100}]

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 8 before the first frame.", "components": [{"type": "PrefLevel8"}]},
    {"name": "Environment", "_comment": "A closed shop at dawn: a flickering ceiling lamp, the street lamp outside, the cold mirror.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.2, 0.19, 0.18, 1], "fog": True,
                     "fogColor": [0.04, 0.035, 0.03, 1], "fogDensity": 0.05},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.4, "spatial": False,
                                         "pitch": 1.1}],
     "children": [{"name": "Fitting", "position": [4, 1.5, 21],
                   "components": [{"type": "AudioSource", "clip": "tape_noise", "loop": True, "volume": 0.4,
                                   "minDistance": 2, "maxDistance": 10, "rolloff": "linear"}]}]},
    player, setup,
    {"name": "Level", "_comment": "The greybox: the shop floor, the workroom and the fitting room.", "children": W.objects},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors + [elis_door]},
    grille,
    {"name": "Story", "children": story},
    {"name": "StartUp", "_comment": "The captions 7.5 s after the start, as the film gives control back.",
     "components": [{"type": "TimeActObj", "TimeOBJ": 7.5, "OBJ": "HUD/Captions"}]},
    quality, ai, film, hud,
] + level_tail("LevelWin7", {"Player": "Player", "PlayerNGUI": "HUD"}, "ExLevel7", "ExitLevel7", "Level8",
               "NextLevel of her attack (the screen already dark): the camera saved, 2 s, Load8.")
save = objects.pop([o.get("name") for o in objects if isinstance(o, dict)].index("SaveCamera"))
save["active"] = True
objects[[o.get("name") for o in objects].index("LevelEnd")]["children"] = [save]

# Orlov and the apprentice walk round the walls, through the doors that stand open and not through the
# grille until it is raised; the street door leads off the map.
block_nav(objects, skip=("ShopDoor",))

write_scene("Level7", "The tailor's shop in town (docs/story.md). Written by tools/levels/level7.py.", objects)
