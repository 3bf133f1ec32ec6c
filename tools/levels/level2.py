#!/usr/bin/env python3
"""Writes data/scenes/Level2.json: the sanatorium "Veresk" (story and map: docs/story.md, "Level2").

Run it after changing the layout: python3 tools/levels/level2.py
"""
import math

from levelkit import *  # noqa: F401,F403
import levelkit

levelkit.MESSAGES_ABOVE = True  # messages and captions clear of the move stick and the run button

W = Walls("S", wall_tex="intro_plaster", wall_color=(0.62, 0.66, 0.62, 1))
OUT = ("intro_plaster", (0.55, 0.55, 0.52, 1))
METAL = (0.3, 0.31, 0.33, 1)

# ---------------------------------------------------------------------------------------------
# The courtyard (z -4..16) and the building (x -12..12, z 16..36).
ground(W.objects, "CourtyardGround", -12, 12, -4, 16)
fence(W.objects, "FenceWest", -12, -4, -12, 16, height=2.2)
fence(W.objects, "FenceEast", 12, -4, 12, 16, height=2.2)
fence(W.objects, "FenceSouthWest", -12, -4, -2, -4, height=2.2)
fence(W.objects, "FenceSouthEast", 2, -4, 12, -4, height=2.2)
W.floor("Reception", -4, 4, 16, 24, tex="intro_tiles", color=(0.6, 0.62, 0.6, 1))
W.floor("Office", -12, -4, 16, 24)
W.floor("Records", 4, 12, 16, 24)
W.floor("Corridor", -12, 12, 24, 28, tex="intro_tiles", color=(0.55, 0.57, 0.55, 1))
W.floor("Ward", -12, 12, 28, 36, tex="intro_tiles", color=(0.6, 0.62, 0.6, 1))
W.wall_z(16, -12, 12, gaps=[(-0.55, 0.55)], tex=OUT[0], color=OUT[1])
W.wall_z(36, -12, 12, gaps=[(7.47, 8.53)], tex=OUT[0], color=OUT[1])
W.wall_x(-12, 16, 36, tex=OUT[0], color=OUT[1])
W.wall_x(12, 16, 36, tex=OUT[0], color=OUT[1])
W.wall_x(-4, 16, 24)
W.wall_x(4, 16, 24)
W.wall_z(24, -12, 12, gaps=[(-8.53, -7.47), (-1.5, 1.5), (7.47, 8.53)])
W.wall_z(28, -12, 12, gaps=[(-0.55, 0.55)])

edges = [blocker("BehindCellar", (8, 1.5, 36.4), (1.4, 3, 0.2), comment="Nothing behind the cellar door but its stairs."),
         blocker("GateGap", (0, 1.5, -4), (4, 3, 0.2), comment="The gate Max came in by has fallen shut.")]

# ---------------------------------------------------------------------------------------------
furniture = [
    # the courtyard
    {"name": "Gate", "position": [0, 0, -4], "children": [
        box("Bar%d" % i, (x, 1.3, 0), (0.06, 2.6, 0.06), METAL, collider=False, layer=None)
        for i, x in enumerate([-1.8, -1.4, -1.0, -0.6, -0.2, 0.2, 0.6, 1.0, 1.4, 1.8])] +
        [box("Rail", (0, 2.4, 0), (3.8, 0.08, 0.08), METAL, collider=False, layer=None)]},
    box("Fountain", (0, 0.4, 8), (3, 0.8, 3), (0.45, 0.45, 0.43, 1), "intro_plaster", (2, 1), mesh_name="Cylinder"),
    box("FountainFigure", (0, 1.5, 8), (0.4, 1.2, 0.4), (0.4, 0.4, 0.38, 1), "intro_plaster", (1, 2), mesh_name="Capsule"),
    box("BenchWest", (-7, 0.25, 6), (0.6, 0.5, 2.0), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 2)),
    box("BenchEast", (7, 0.25, 10), (0.6, 0.5, 2.0), (0.3, 0.22, 0.15, 1), "intro_wood", (1, 2)),
    box("Sign", (-3, 2.4, 15.85), (3.2, 0.5, 0.05), (0.2, 0.25, 0.2, 1), collider=False,
        comment="\"Sanatorium Veresk\", its letters long gone."),
    # the reception
    box("Counter", (0, 0.55, 20.5), (4, 1.1, 0.7), (0.4, 0.3, 0.22, 1), "intro_wood", (3, 1)),
    box("WaitingBench", (-3.3, 0.25, 18), (0.6, 0.5, 2.4), (0.3, 0.22, 0.15, 1)),
    box("Plant", (3.3, 0.6, 17), (0.5, 1.2, 0.5), (0.15, 0.22, 0.12, 1), mesh_name="Cylinder"),
    box("KeyBoard", (0, 1.6, 23.85), (1.2, 0.8, 0.05), (0.35, 0.25, 0.18, 1), collider=False),
    # the doctor's office
    box("DoctorDesk", (-9.5, 0.4, 19.5), (2.0, 0.8, 1.0), (0.35, 0.24, 0.16, 1), "intro_wood", (2, 1)),
    box("DoctorChair", (-9.5, 0.25, 18.6), (0.5, 0.5, 0.5), (0.2, 0.14, 0.1, 1)),
    box("Cabinet", (-5, 1.0, 16.5), (1.6, 2.0, 0.5), (0.5, 0.52, 0.5, 1), hidden=True),
    prop("CabinetModel", "wardrobe", (-5, 0, 16.5)),
    box("Couch", (-6, 0.35, 23.2), (2.2, 0.7, 0.8), (0.35, 0.12, 0.1, 1), hidden=True),
    prop("CouchModel", "sofa", (-6, 0, 23.2), yaw=180, scale=(1.15, 1.0, 0.93)),
    prop("OfficeBookshelf", "bookshelf", (-11.75, 0, 17.4), yaw=90),
    # the records room
    box("RecordsShelf1", (6, 1.1, 18), (0.5, 2.2, 3.5), (0.4, 0.32, 0.22, 1), "intro_wood", (2, 2)),
    box("RecordsShelf2", (8.5, 1.1, 18), (0.5, 2.2, 3.5), (0.4, 0.32, 0.22, 1), "intro_wood", (2, 2)),
    box("RecordsShelf3", (11.5, 1.1, 20), (0.5, 2.2, 6), (0.4, 0.32, 0.22, 1), "intro_wood", (2, 2)),
    box("Files", (10, 0.45, 22.5), (1.2, 0.9, 0.8), (0.7, 0.65, 0.5, 1)),
    # the corridor
    box("Wheelchair", (-10.5, 0.45, 26.8), (0.7, 0.9, 0.8), METAL, rotation=(0, 30, 0)),
    box("Trolley", (10.5, 0.45, 25.2), (1.0, 0.9, 0.6), METAL),
] + [box("Bed%d" % i, (x, 0.3, z), (0.95, 0.6, 2.0), (0.78, 0.78, 0.74, 1), hidden=True) for i, (x, z) in
     enumerate([(-10, 33.5), (-7, 33.5), (-4, 33.5), (4, 33.5), (7, 33.5), (10, 33.5), (-10, 30.2), (10, 30.2)])] + [
    prop("BedModel%d" % i, "bed", (x, 0, z)) for i, (x, z) in
     enumerate([(-10, 33.5), (-7, 33.5), (-4, 33.5), (4, 33.5), (7, 33.5), (10, 33.5), (-10, 30.2), (10, 30.2)])] + [
    box("BedTable", (5.6, 0.35, 34.4), (0.5, 0.7, 0.5), (0.4, 0.3, 0.22, 1)),
    box("WardWindow1", (-6, 1.7, 35.88), (1.4, 1.0, 0.04), (0.5, 0.6, 0.8, 1), collider=False, emission=(0.15, 0.2, 0.35, 1)),
    box("WardWindow2", (2, 1.7, 35.88), (1.4, 1.0, 0.04), (0.5, 0.6, 0.8, 1), collider=False, emission=(0.15, 0.2, 0.35, 1)),
]

lights = [
    {"name": "Moonlight", "position": [0, 20, 0], "rotation": [50, 20, 0],
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.5, "color": [0.55, 0.62, 0.85, 1]}]},
    light("MoonCourtyard", (0, 10, 6), 1.3, color=(0.55, 0.62, 0.9, 1), rng=18, bulb=False),
    light("DoorLamp", (1.3, 2.6, 15.6), 2.0, rng=9),
    flicker("ReceptionLamp", (0, 2.55, 19), 1.6, rng=7),
    light("DeskLamp", (-9.9, 1.1, 19.7), 1.8, rng=7),
    light("RecordsLamp", (8, 2.5, 21), 0.9, color=(0.8, 0.85, 1.0, 1), rng=6),
    light("CorridorLampWest", (-7, 2.5, 26), 1.3, rng=6),
    light("CorridorLampEast", (7, 2.5, 26), 1.3, rng=6, comment="Put out when the hound comes."),
    light("WardMoon", (-2, 2.4, 34.5), 1.1, color=(0.55, 0.65, 0.95, 1), rng=10, bulb=False),
    light("WardLamp", (6, 2.5, 33), 1.0, rng=6),
]

doors = [
    door("FrontDoor", (-0.53, 0, 16), 0, comment="The sanatorium's door; opens into the reception."),
    door("OfficeDoor", (-7.47, 0, 24), 180, comment="Corridor to the doctor's office; opens into the office."),
    door("RecordsDoor", (8.53, 0, 24), 180, comment="Corridor to the records room."),
    door("WardDoor", (-0.53, 0, 28), 0, comment="Corridor to the ward, behind the grate."),
    locked_door("WardGrate", (-0.53, 0, 27.8), 0, "HUD/Messages/GrateLocked", color=METAL,
                comment="A grate chained across the ward's door; the call's end removes it (BlocSwicher)."),
    locked_door("CellarLocked", (7.47, 0, 36), 0, "HUD/Messages/CellarLocked",
                comment="The cellar door while the tape is not found; the tape's pickup removes it (BlocSwicher)."),
    {"name": "CellarDoor", "active": False, "position": [8, 1.05, 36], "scale": [1.06, 2.08, 0.08], "layer": "Interactable",
     "_comment": "The cellar door once the tape is found: a tap leaves the level (CameraQest picap2).",
     "components": [mesh("Cube", (0.3, 0.22, 0.16, 1), "intro_wood", (1, 2)), {"type": "BoxCollider"},
                    {"type": "TapBinding", "onTapped": [{"target": "Story/TapeQuest", "op": "picap2"}]}]},
]

# ---------------------------------------------------------------------------------------------
# The intro film (StartCameraIntro): the camera goes round Max at the gate, then looks where he looks.
def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 1), round(yaw, 1), 0]


MAX = (0, 1.2, 1.5)
orbit = [(0, (-4, 2.6, -1.5), MAX), (4, (-3, 1.8, 5), MAX), (8, (3.5, 1.7, 4.5), MAX), (13.5, (0.5, 1.8, -0.8), (0, 2, 16))]
write_clip("level2_IntroOrbit", 13.5, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in orbit]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in orbit]}])

film = {"name": "Film",
        "_comment": "The intro film (StartCameraIntro): frozen, 12 s round Max at the gate, then control and the captions.",
        "components": [{"type": "StartCameraIntro", "CamIntro": "Film/CamIntro", "Max": "Film/Max", "Freez": "Film/Freeze",
                        "UnFreez": "Film/Unfreeze", "PlayerCamera1": "Player/Camera", "PlayerCamera2": "Player/Camera",
                        "Pause": "Player/NGUI/Pause"}],
        "children": [
            {"name": "CamIntro", "active": False,
             "components": [{"type": "Camera", "depth": 10, "fieldOfView": 55},
                            {"type": "Animation", "clip": "level2_IntroOrbit"}]},
            figure("Max", (0, 0, 1.5), color=(0.22, 0.24, 0.28, 1), eyes=(0.1, 0.08, 0.07, 1), active=False,
                   comment="Max himself, seen from outside in the film: out of breath at the gate."),
            {"name": "Freeze", "active": False, "components": [{"type": "Freeze"}]},
            {"name": "Unfreeze", "active": False,
             "components": [{"type": "Unfreeze"}, {"type": "TimeActObj", "TimeOBJ": 0.5, "OBJ": "HUD/Captions"}]}]}

# ---------------------------------------------------------------------------------------------
NOTE3 = ("Note 3 (Dr. Orlov's journal, 1994): \"Pavel's night walks are Orlov's own.\"",
         "Записка 3 (журнал доктора Орлова, 1994): «Ночные прогулки Павла — мои».")
NOTE4 = ("Note 4 (a patient's drawing): a staircase under the ward, and eyes.",
         "Записка 4 (рисунок пациента): лестница под палатой и глаза.")

C = "HUD/Computer/"
story = [
    world_board("Board", (-11.88, 1.6, 20), 90, comment="Dr. Orlov's board in the office: a tap opens it on screen."),
    collectable("Note3", 3, (-9.1, 0.81, 19.3), "Story/Note3", "HUD/Messages/Note3Read",
                comment="Note 3, a page of the doctor's journal on his desk."),
    collectable("Note4", 4, (-7.0, 0.61, 33.3), "Story/Note4", "HUD/Messages/Note4Read",
                comment="Note 4, a patient's drawing left on a ward bed."),
    {"prefab": "battery_pickup", "name": "Battery", "position": [10, 0.96, 22.4],
     "_comment": "A battery on the records room's file boxes.",
     "components": [{"type": "ShowHide", "target": "HUD/Messages/Battery"}, {"type": "TapBinding", "onTapped": [{"op": "Show"}]}]},
    {"prefab": "level_computer", "name": "Computer", "position": [-9.8, 1.03, 19.7], "rotation": [0, 180, 0],
     "scale": [0.55, 0.45, 0.45],
     "_comment": "The doctor's computer (PCEnergy): it asks for the data disk, and with it shows where Patient 14 went. "
                 "Its texts are the level's own pairs under HUD/Computer.",
     "overrides": {".": {"PCEnergy": {"DiskColider": "/Story/Disk/Disk", "Dialog1START": "/" + C + "Start",
                                      "Dialog1STOP": "/" + C + "Stop", "Dialog1Disk": "/" + C + "Final",
                                      "ZametkaRU": "/HUD/TaskDisk", "ZametkaENG": "/HUD/TaskDisk",
                                      "ZametkaRU1": "/HUD/TaskWard", "ZametkaENG1": "/HUD/TaskWard",
                                      "RasRU": "/" + C + "Entry", "RasENG": "/" + C + "Entry"}},
                   "DiskLogo": {"UISprite": {"anchor": [0, 0], "offset": [60, 160]}},
                   "DiskLogoEND": {"UISprite": {"anchor": [0, 0], "offset": [60, 160]}}}},
    {"prefab": "level_disk", "name": "Disk", "position": [8.5, 1.42, 18.8],
     "_comment": "The data disk on the middle records shelf; it takes taps once the computer has asked for it. Its signs sit under the tasks.",
     "overrides": {"LogoOn": {"UISprite": {"anchor": [0, 0], "offset": [110, 160]}},
                   "LogoOff": {"UISprite": {"anchor": [0, 0], "offset": [110, 160]}}}},
    {"prefab": "level_telephone", "name": "Phone", "position": [0.8, 1.12, 20.5], "active": False,
     "_comment": "The reception's telephone, ringing once the computer has spoken: the call (TelefonQest, 35 s) is Alice's.",
     "overrides": {"Call": {"TelefonQest": {"Text1": "/HUD/Call/Text1", "Text2": "/HUD/Call/Text2", "Text3": "/HUD/Call/Text3",
                                            "Text4": "/HUD/Call/Text4", "Text5": "/HUD/Call/Text5",
                                            "BookZapR": "/HUD/TaskTape", "BookZapE": "/HUD/TaskTape",
                                            "Qest": "/Story/AfterCall", "Pause": "/Player/NGUI/Pause",
                                            "CameraQest": "/Story/TapeQuest", "BlocSwicher": "/Doors/WardGrate"}}}},
    {"name": "AfterCall", "active": False,
     "_comment": "Qest of the call: the hound is loose in the corridor, the east lamp dies, the task is the ward.",
     "components": [{"type": "Sparks05", "Vrema": 0.2, "OBJFalse": "Lights/CorridorLampEast", "Vrema1": 0.1,
                     "OBJTrue": "HUD/Messages/Hound"},
                    {"type": "AudioSource", "clip": "hound_growl", "spatial": False, "volume": 0.9}],
     "children": []},
    {"prefab": "level_camera_pickup", "name": "TapeQuest", "position": [5.6, 0.75, 34.4], "active": False,
     "_comment": "Grandfather's camera with its tape on the ward's bedside table (CameraQest): picking it up opens the cellar door.",
     "overrides": {".": {"CameraQest": {"CameraONOFF": "/HUD/OldCam", "NextLevel": "/LevelEnd",
                                        "BlocSwicher": "/Doors/CellarLocked", "DoorExitPicap": "/Doors/CellarDoor",
                                        "InsTXT": "/HUD/Messages/TapeHint"}}}},
    {"name": "OldTape", "_comment": "What Grandfather's camera shows while it plays (CameraONOF's Camera1..4): the boy "
                                    "of 1994 at the cellar door, his small footprints to it, the door standing open, a cold light.",
     "children": [figure("Boy", (7.4, 0, 35.3), yaw=180, height=1.2, color=(0.75, 1.0, 0.75, 1), eyes=(0.05, 0.1, 0.05, 1), active=False),
                  {"name": "Prints", "active": False,
                   "children": [box("Print%d" % i, (x, 0.015, z), (0.14, 0.01, 0.26), (0.7, 1.0, 0.7, 1), collider=False, layer=None,
                                    emission=(0.5, 1.0, 0.5, 1)) for i, (x, z) in enumerate([(4.6, 33.2), (5.4, 33.8), (6.2, 34.2),
                                                                                              (6.9, 34.8), (7.6, 35.3)])]},
                  dict(box("DoorOpen", (8, 1.05, 35.95), (1.06, 2.08, 0.02), (0.1, 0.25, 0.1, 1), collider=False, layer=None,
                           emission=(0.05, 0.3, 0.05, 1), comment="the cellar door standing open, as it was in 1994"), active=False),
                  light("Light", (7.5, 2.2, 34.5), 1.4, color=(0.6, 1.0, 0.7, 1), rng=6, bulb=False, active=False)]},
    trigger("WardTrigger", (0, 1, 29.2), (6, 2, 1),
            [{"type": "setActiveOnTriggerEnterI", "objectsToSet": ["Story/WardWhisper"], "active": True, "selfDestroy": True}],
            comment="Into the ward: a whisper, and the beds are not all empty on tape."),
    {"name": "WardWhisper", "active": False, "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.6},
                                                            {"type": "Sparks04", "Vrema": 1.0, "OBJ": "HUD/Messages/Ward"}]},
    {"name": "OnTape", "active": False,
     "_comment": "Shown by the camera while it records: the patients still lying in the ward's beds.",
     "children": [dict(figure("Patient%d" % i, (x, 0.72, z), color=(0.7, 0.75, 0.7, 1), eyes=(0.6, 1.0, 0.6, 1), height=1.5),
                       rotation=[90, 0, 0])
                  for i, (x, z) in enumerate([(-10, 32.7), (-4, 32.7), (7, 32.7), (10, 29.4)])]},
]

# the hound: the monster hall's hound, on the ward's corridor and the reception
hound = {"prefab": "monsters_hound", "name": "Hound", "position": [10, 0, 26],
         "_comment": "The hound (Infernal_Dog_AI): patrols the corridor and the reception, chases what its volume senses; "
                     "each bite takes half the player's health while he stands in its jaws.",
         "overrides": {".": {"Infernal_Dog_AI": {"patrolWayPoints": ["Story/AfterCall/Way1", "Story/AfterCall/Way2",
                                                                     "Story/AfterCall/Way3"],
                                                 "patrolSpeed": 2.2, "chaseSpeed": 4.2}},
                       "Jaws": {"HoundJaws": {"damage": 0.5}}}}
story[[o.get("name") for o in story].index("AfterCall")]["children"] = [
    hound, {"name": "Way1", "position": [-10, 0, 26]}, {"name": "Way2", "position": [10, 0, 26]},
    {"name": "Way3", "position": [0, 0, 19]}]

# ---------------------------------------------------------------------------------------------
M = "HUD/Messages/"
messages = {"name": "Messages", "children": [
    message("GrateLocked", M + "GrateLocked", "A grate, chained from the other side.", "Решётка, заперта с той стороны."),
    message("CellarLocked", M + "CellarLocked", "The cellar door. The lock on it is new.", "Дверь в подвал. Замок на ней новый."),
    message("Battery", M + "Battery", "A battery for the camera.", "Батарея для камеры.", seconds=5),
    message("Note3Read", M + "Note3Read",
            "Dr. Orlov's journal, October 1994: \"Pavel saw them in the chapel. I told him it was the fever.\nIt was not. I have moved Patient 14 to the ward downstairs.\"",
            "Журнал доктора Орлова, октябрь 1994: «Павел видел их в часовне. Я сказал ему, что это жар.\nЭто был не жар. Пациента 14 я перевёл в палату внизу».",
            seconds=10),
    message("Note4Read", M + "Note4Read",
            "A child's drawing: the ward, a staircase under it, and a hundred eyes in the dark.",
            "Детский рисунок: палата, лестница под ней и сотня глаз в темноте.", seconds=8),
    message("Hound", M + "Hound", "Something is growling in the corridor.", "В коридоре что-то рычит.", seconds=5),
    message("Ward", M + "Ward", "The beds are empty. So why does the camera hum?",
            "Кровати пусты. Почему же гудит камера?", seconds=6),
    message("TapeFound", M + "TapeFound", "Grandfather's camera. The tape inside is marked \"October 1994\".",
            "Дедушкина камера. На кассете внутри написано «Октябрь 1994».", seconds=6),
    message("TapeHint", M + "TapeHint", "On the tape: the cellar door, open, and somebody going down. The lock has just come undone.",
            "На плёнке — дверь в подвал, открытая, и кто-то спускается вниз. Замок только что поддался.", seconds=8),
]}

computer = {"name": "Computer", "children": [
    message("Start", C + "Start", "SYSTEM: data disk required.\nInsert the disk to read the patient files.",
            "СИСТЕМА: нужен диск с данными.\nВставьте диск, чтобы открыть карты пациентов.", seconds=6, offset=(0, -120),
            comment="PCEnergy's first dialog."),
    message("Stop", C + "Stop", "NO DISK. ACCESS DENIED.", "НЕТ ДИСКА. ДОСТУП ЗАПРЕЩЁН.", offset=(0, -120),
            comment="PCEnergy's stop message; it hides it after 4 s."),
    message("Final", C + "Final", "Disk read. Patient 14, Alice Voronova, admitted October 5th.\nMoved to the ward. Status: \"sleeps with her eyes open\".",
            "Диск прочитан. Пациент 14, Алиса Воронова, поступила 5 октября.\nПереведена в палату. Состояние: «спит с открытыми глазами».",
            seconds=9, offset=(0, -120), size=(1100, 110),
            comment="PCEnergy's final dialog; 3 s later the reception's phone starts to ring."),
    pair("Entry", C + "Entry", "Patient 14: Alice. The ward.", "Пациент 14: Алиса. Палата.", active=False,
         size=(520, 34), font=20, offset=(300, 150), anchor=(0, 0), align=0, depth=22,
         comment="PCEnergy's investigation entry (RasRU / RasENG): stays on screen under the task."),
]}
computer["children"][2]["components"].append({"type": "TimeActObj", "TimeOBJ": 3, "OBJ": "Story/Phone"})

call = {"name": "Call", "_comment": "The call's five lines (TelefonQest: 5, 9, 5, 13 and 3 s).", "children": [
    pair("Text%d" % (i + 1), "HUD/Call/Text%d" % (i + 1), e, r, active=False, font=24, size=(580, 150), offset=(0, -40), depth=26)
    for i, (e, r) in enumerate([
        ("— Max? Max, it's me. Don't talk, just listen.", "— Макс? Макс, это я. Не говори ничего, слушай."),
        ("— They keep me under the ward. Grandfather filmed them here in '94.\nHis camera is still in the ward, by the window.",
         "— Меня держат под палатой. Дедушка снимал их здесь в девяносто четвёртом.\nЕго камера до сих пор в палате, у окна."),
        ("— The tape shows the way down.", "— Плёнка покажет дорогу вниз."),
        ("— There is a dog in the corridor now. It is not a dog.\nDon't let it see you, and don't stop running.",
         "— Теперь в коридоре собака. Это не собака.\nНе попадайся ей на глаза и не останавливайся."),
        ("— Hurry.", "— Скорее."),
    ])]}

captions = {"name": "Captions", "active": False,
            "_comment": "The captions after the film, one at a time for 4.5, 7, 6 and 6 s (shown by Film/Unfreeze).",
            "components": [{"type": "NGUITextL1", "Text0": "HUD/Captions/Text0", "Text1": "HUD/Captions/Text1",
                            "Text2": "HUD/Captions/Text2", "Text3": "HUD/Captions/Text3"}],
            "children": [pair("Text%d" % i, "HUD/Captions/Text%d" % i, e, r, active=False, font=30, size=(940, 110),
                              offset=(0, -170)) for i, (e, r) in enumerate([
                ("October 15th, 1:02 am.\nThe path came out at the old sanatorium.", "15 октября, 1:02.\nТропа вывела к старому санаторию."),
                ("Sanatorium \"Veresk\". Closed since 1994.\nGrandfather was its doctor's friend.",
                 "Санаторий «Вереск». Закрыт с 1994 года.\nДедушка дружил с его врачом."),
                ("The shadows did not follow me past the gate.", "Тени не пошли за мной за ворота."),
                ("If Alice is anywhere, her name is in their files.", "Если Алиса где-то здесь, её имя есть в их картах.")])]}

oldcam = {"name": "OldCam", "active": False,
          "_comment": "Shown by picking up Grandfather's camera (CameraQest's CameraONOFF): its own button plays its 1994 tape over "
                      "the picture (CameraONOF: a dip to black, night vision, what the tape shows) and stops it again.",
          "components": [{"type": "CameraONOF", "Sound": "HUD/OldCam", "Point": "HUD/OldCam/Rec", "Camera1": "Story/OldTape/Boy",
                          "Camera2": "Story/OldTape/Prints", "Camera3": "Story/OldTape/DoorOpen", "Camera4": "Story/OldTape/Light",
                          "CameraOnSaund": "record_start", "CameraOffSaund": "record_stop", "PlayerCamera": "Player/Camera",
                          "CameraPlay": "HUD/OldCam/Button/Stop", "CameraStop": "HUD/OldCam/Button/Play"},
                         {"type": "AudioSource", "spatial": False, "playOnAwake": False}],
          "children": [{"name": "Say", "components": [{"type": "TimeActObj", "TimeOBJ": 0, "OBJ": "HUD/Messages/TapeFound"}]},
                       {"name": "Button",
                        "components": [{"type": "UIButton", "anchor": [1, 0], "offset": [-360, 64], "size": [230, 88],
                                        "color": [0.3, 0.1, 0.08, 0.85], "depth": 21, "onClick": [{"target": "HUD/OldCam", "op": "CameraONOFF"}]}],
                        "children": [pair("Play", "HUD/OldCam/Button/Play", "1994 tape ▶", "Плёнка 1994 ▶", size=(230, 88), font=24,
                                          offset=(0, 0), depth=22, bold=True),
                                     pair("Stop", "HUD/OldCam/Button/Stop", "Stop ■", "Стоп ■", active=False, size=(230, 88), font=24,
                                          offset=(0, 0), depth=22, bold=True)]},
                       {"name": "Rec", "active": False,
                        "components": [label("● 14.10.1994", size=(300, 40), font=24, offset=(0, 40), anchor=(0.5, 0), depth=22,
                                             color=(0.9, 0.15, 0.1, 1))]}]}

hud = {"name": "HUD", "layer": "UI",
       "_comment": "The player's interface of this level: captions, messages, the computer's and the call's texts, the tasks, the board and the notebook.",
       "children": [
           captions, messages, computer, call, oldcam,
           pair("Task", "HUD/Task", "Task: find Alice's name in the files", "Задача: найти имя Алисы в картах",
                size=(520, 34), font=20, offset=(300, 88), anchor=(0, 0), align=0, depth=22),
           pair("TaskDisk", "HUD/TaskDisk", "Task: find the data disk", "Задача: найти диск с данными", active=False,
                size=(520, 34), font=20, offset=(300, 118), anchor=(0, 0), align=0, depth=22),
           pair("TaskWard", "HUD/TaskWard", "Task: the ward", "Задача: палата", active=False,
                size=(520, 34), font=20, offset=(300, 118), anchor=(0, 0), align=0, depth=22),
           pair("TaskTape", "HUD/TaskTape", "Task: Grandfather's camera, in the ward by the window",
                "Задача: дедушкина камера, в палате у окна", active=False,
                size=(560, 34), font=20, offset=(320, 180), anchor=(0, 0), align=0, depth=22),
           case_board("NGUILevel2Za", "Dr. Orlov's board", "Доска доктора Орлова", [
               ("Sanatorium", "Санаторий",
                "Sanatorium \"Veresk\", for nervous illnesses. Forty beds.\nClosed in November 1994 \"for repairs\". Never reopened.",
                "Санаторий «Вереск», нервные болезни. Сорок коек.\nЗакрыт в ноябре 1994 года «на ремонт». Так и не открылся."),
               ("Patients", "Пациенты",
                "Every October a patient stops sleeping. Then stops speaking.\nThen the bed is empty in the morning, made, and cold.",
                "Каждый октябрь один пациент перестаёт спать. Потом — говорить.\nПотом утром кровать пуста, заправлена и холодна."),
               ("Pavel", "Павел",
                "Pavel, the caretaker, says they come up from under the ward.\nI have locked the cellar. The key hangs at the reception.",
                "Сторож Павел говорит, что они поднимаются из-под палаты.\nЯ запер подвал. Ключ висит в регистратуре."),
               ("Disk", "Диск",
                "The patient files are on the data disk in the records room.\nThe computer will not open them without it.",
                "Карты пациентов — на диске в архиве.\nБез него компьютер их не откроет.")]),
           notebook("The path came out at the sanatorium \"Veresk\", closed since 1994.\n"
                    "Dr. Orlov kept files on every patient. Alice's name must be there.\n"
                    "His computer asks for a data disk; the records room is across the corridor.",
                    "Тропа вывела к санаторию «Вереск», закрытому с 1994 года.\n"
                    "Доктор Орлов вёл карты всех пациентов. Имя Алисы должно быть там.\n"
                    "Его компьютер просит диск; архив — через коридор.",
                    {3: NOTE3, 4: NOTE4})]}

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "LevelStart", "_comment": "Level 3 before the first frame.", "components": [{"type": "PrefLevel3"}]},
    {"name": "Environment", "_comment": "A clear cold night; the rooms hold a little fog.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.16, 0.17, 0.21, 1], "fog": True,
                     "fogColor": [0.03, 0.035, 0.05, 1], "fogDensity": 0.045},
                    {"type": "NavMeshSettings", "agentRadius": 0.35, "agentHeight": 1.8}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.35, "spatial": False}],
     "children": [{"name": "Building", "position": [0, 1.5, 26],
                   "components": [{"type": "AudioSource", "clip": "ambience_house", "loop": True, "volume": 0.7,
                                   "minDistance": 6, "maxDistance": 20, "rolloff": "linear"}]}]},
    player_block((0, 0, 1.5), 0, on_tape="/Story/OnTape", exit_carrier="NotebookExitKeep"),
    player_setup(),
    {"name": "Level", "_comment": "The greybox: the courtyard and the sanatorium's ground floor.", "children": W.objects + edges},
    {"name": "Furniture", "children": furniture},
    {"name": "Lights", "children": lights},
    {"name": "Doors", "children": doors},
    {"name": "Story", "children": story},
    film,
    hud,
] + level_tail("LevelWin3", {"Player": "Player", "PlayerNGUI": "HUD"}, "ExLevel2", "ExitLevel2", "Level3",
               "Shown by the cellar door (CameraQest picap2): darkens, 2 s, Load3.")
objects.append({"name": "NotebookExitKeep", "active": False,
                "_comment": "The pause menu's exit (ExiteLivel2): notes 3 and 4 forgotten, 2 s, the main menu; the player stays "
                            "until the scene change removes it.",
                "components": [{"type": "ExiteLivel2"}]})
# the camera is saved as the level ends: the carrier is a child of LevelEnd, so showing the one shows the other
save = objects.pop([o.get("name") for o in objects].index("SaveCamera"))
save["active"] = True
objects[[o.get("name") for o in objects].index("LevelEnd")]["children"] = [save]

write_scene("Level2", "The sanatorium \"Veresk\" (docs/story.md). Written by tools/levels/level2.py.", objects)
