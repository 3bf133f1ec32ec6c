#!/usr/bin/env python3
"""Writes data/scenes/END.json: the epilogue, dawn on Vereskovaya Street (story: docs/story.md, "END").

Run it after changing the film: python3 tools/levels/end.py
"""
import math

from levelkit import *  # noqa: F401,F403

W = Walls("H", wall_tex="intro_wallpaper", wall_color=(0.46, 0.44, 0.42, 1))


def look(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 1), round(math.degrees(math.atan2(dx, dz)), 1), 0]


# The house seen from the street: its front wall with the door and the windows, the roof, the yard.
house = [
    box("FrontWall", (0, 2.9, 10), (12, 5.8, 0.3), (0.42, 0.4, 0.37, 1), "intro_plaster", (6, 3), layer="Walls"),
    box("SideWallW", (-6, 2.9, 15), (0.3, 5.8, 10), (0.4, 0.38, 0.35, 1), "intro_plaster", (5, 3), layer="Walls"),
    box("SideWallE", (6, 2.9, 15), (0.3, 5.8, 10), (0.4, 0.38, 0.35, 1), "intro_plaster", (5, 3), layer="Walls"),
    box("Roof", (0, 6.4, 15), (13, 0.4, 11), (0.2, 0.17, 0.16, 1), "intro_wood", (6, 5), layer="Walls"),
    box("Gable", (0, 7.2, 10.05), (8, 1.6, 0.25), (0.22, 0.18, 0.16, 1), "intro_wood", (4, 1), layer="Walls"),
    box("FrontDoor", (-0.95, 1.05, 9.3), (0.08, 2.1, 1.1), (0.32, 0.24, 0.19, 1), "intro_wood", (1, 2),
        comment="The front door that slammed behind Max that night; it stands open now."),
    box("DoorDark", (0, 1.05, 9.83), (1.1, 2.1, 0.02), (0.02, 0.02, 0.02, 1), collider=False),
    box("Step", (0, 0.1, 9.4), (2.2, 0.2, 0.8), (0.38, 0.37, 0.35, 1), "intro_plaster", (1, 0.4)),
]
for i, (x, y) in enumerate([(-3.6, 1.6), (3.6, 1.6), (-3.6, 4.4), (3.6, 4.4), (0, 4.4)]):
    house.append(prop("Window%d" % i, "window", (x, y - 0.7, 9.82)))
    house.append(box("Pane%d" % i, (x, y, 9.84), (1.0, 1.2, 0.02), (0.08, 0.09, 0.11, 1), collider=False,
                     emission=(0.05, 0.05, 0.07, 1) if i != 4 else (0.16, 0.13, 0.09, 1)))

yard = []
ground(yard, "Yard", -14, 14, -2, 30, color=(0.3, 0.32, 0.26, 1))
ground(yard, "Street", -40, 40, -12, -2, color=(0.26, 0.26, 0.27, 1), tex="intro_tiles")
yard.append(box("Path", (0, 0.01, 4.5), (1.4, 0.02, 9), (0.45, 0.43, 0.4, 1), "intro_tiles", (1, 5), collider=False))
for x0, x1 in ((-14, -1.2), (1.2, 14)):
    fence(yard, "Fence%d" % len(yard), x0, -1.8, x1, -1.8)
yard.append(box("GatePost1", (-1.25, 0.8, -1.8), (0.15, 1.6, 0.15), (0.2, 0.18, 0.16, 1)))
yard.append(box("GatePost2", (1.25, 0.8, -1.8), (0.15, 1.6, 0.15), (0.2, 0.18, 0.16, 1)))
yard.append({"name": "Gate", "position": [1.2, 0, -1.8], "rotation": [0, -100, 0],
             "_comment": "The garden gate, open",
             "children": [box("Leaf", (-1.1, 0.7, 0), (2.2, 1.2, 0.06), (0.2, 0.16, 0.13, 1), "intro_wood", (2, 1))]})
for i, (x, z, h) in enumerate([(-9, 6, 7), (-11, 18, 8.5), (9.5, 4, 6.5), (11, 20, 8), (-7, 26, 7.5), (20, -14, 7), (-22, -15, 8)]):
    yard.append(tree("Tree%d" % i, x, z, h))
yard.append({"name": "StreetLamp", "position": [-5, 0, -3.2],
             "children": [box("Post", (0, 2.2, 0), (0.12, 4.4, 0.12), (0.15, 0.15, 0.16, 1)),
                          box("Head", (0, 4.45, 0), (0.4, 0.15, 0.4), (0.2, 0.2, 0.2, 1), collider=False,
                              emission=(0.35, 0.3, 0.18, 1))]})
for i, (x, z) in enumerate([(-16, -8), (16, -8)]):
    yard.append(box("NeighbourHouse%d" % i, (x + (-6 if x < 0 else 6), 3, z - 14), (14, 6, 8), (0.3, 0.3, 0.32, 1),
                    "intro_plaster", (6, 3), layer="Walls"))

lights = [
    {"name": "Dawn", "position": [0, 20, 0], "rotation": [18, -35, 0],
     "_comment": "A low grey dawn from the east, behind the street",
     "components": [{"type": "Light", "kind": "Directional", "intensity": 0.65, "color": [0.85, 0.75, 0.7, 1]}]},
    light("StreetLampLight", (-5, 4.3, -3.2), 1.3, color=(1.0, 0.8, 0.5, 1), rng=9, bulb=False,
          comment="The street lamp, still on at dawn"),
    light("YardSky", (0, 9, 2), 1.0, color=(0.65, 0.7, 0.85, 1), rng=22, bulb=False),
    light("HallGlow", (0, 1.6, 11), 0.9, color=(1.0, 0.75, 0.45, 1), rng=4, bulb=False,
          comment="The hall lamp, seen through the open front door"),
]

# The film: 52 s from the end of the street to the gate, Max and Alice coming out, and up to the window.
shots = [(0, (14, 2.2, -9), (0, 3, 10)), (10, (6, 1.9, -7), (0, 2.2, 10)), (20, (1.6, 1.7, -5.2), (0, 1.4, 8)),
         (34, (0.8, 1.6, -4.4), (0, 1.5, 1)), (44, (0.5, 1.6, -5.5), (0, 2.6, 8)), (52, (0.3, 1.7, -5.0), (0, 4.4, 9.8))]
write_clip("end_Flight", 52, [
    {"property": "position", "keys": [{"t": t, "v": list(p)} for t, p, _ in shots]},
    {"property": "rotation", "keys": [{"t": t, "v": look(p, q)} for t, p, q in shots]}])
write_clip("end_MaxWalk", 52, [
    {"property": "position", "keys": [{"t": 0, "v": [-0.35, 0, 11.6]}, {"t": 16.5, "v": [-0.35, 0, 11.6]},
                                      {"t": 30, "v": [-0.35, 0, 1.0]}, {"t": 38, "v": [-0.35, 0, -3.0]},
                                      {"t": 52, "v": [-9.0, 0, -6.5]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [0, 180, 0]}, {"t": 36, "v": [0, 180, 0]},
                                      {"t": 39, "v": [0, 250, 0]}, {"t": 52, "v": [0, 250, 0]}]}])
write_clip("end_AliceWalk", 52, [
    {"property": "position", "keys": [{"t": 0, "v": [0.35, 0, 11.8]}, {"t": 17.1, "v": [0.35, 0, 11.8]},
                                      {"t": 30.6, "v": [0.35, 0, 1.2]}, {"t": 38.6, "v": [0.3, 0, -3.3]},
                                      {"t": 52, "v": [-8.4, 0, -7.0]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [0, 180, 0]}, {"t": 36.6, "v": [0, 180, 0]},
                                      {"t": 39.6, "v": [0, 250, 0]}, {"t": 52, "v": [0, 250, 0]}]}])


def walker(name, clip, start, color):
    """A person of the film: the generated humanoid walking (its own clip) along the film's path (the parent's)."""
    return {"name": name, "position": list(start), "rotation": [0, 180, 0],
            "components": [{"type": "Animation", "clip": clip}],
            "children": [{"name": "Figure", "components": [{"type": "SkinnedMeshRenderer", "mesh": "humanoid", "color": list(color)},
                                                           {"type": "Animation", "clip": "humanoid#Walk", "wrapMode": "loop"}]}]}


actors = [
    walker("Max", "end_MaxWalk", (-0.35, 0, 11.6), (0.8, 0.82, 0.9, 1)),
    dict(walker("Alice", "end_AliceWalk", (0.35, 0, 11.8), (1.0, 0.72, 0.62, 1)), scale=[0.93, 0.93, 0.93]),
]

CAP = dict(font=28, size=(940, 110), offset=(0, -230))  # high over the sky and roof, as the films' captions are
cards = {"name": "Cards", "layer": "UI",
         "_comment": "What Prolog shows and hides: the captions (L2, then L1), the woman in the window (Mon), the glass (Steklo).",
         "children": [
             {"name": "L2", "_comment": "The epilogue's captions, one at a time from the start (NGUITextL1); Prolog hides them at 49 s.",
              "components": [{"type": "NGUITextL1", "Text0": "Cards/L2/Text0", "Text1": "Cards/L2/Text1",
                              "Text2": "Cards/L2/Text2", "Text3": "Cards/L2/Text3"}],
              "children": [pair("Text%d" % i, "Cards/L2/Text%d" % i, e, r, active=False, **CAP) for i, (e, r) in enumerate([
                  ("October 15th, 8:41 am. / Vereskovaya Street, 9.", "15 октября, 8:41. / Вересковая улица, дом 9."),
                  ("The night is over. / The lights of the house have gone out at last.",
                   "Ночь кончилась. / В доме наконец погас свет."),
                  ("Alice does not remember the mirror. / She remembers only that I came.",
                   "Алиса не помнит зеркала. / Она помнит только, что я пришёл."),
                  ("Grandfather did not come back. / His name is still on the niche.",
                   "Дедушка не вернулся. / Его имя всё ещё на нише.")])]},
             dict(pair("L1", "Cards/L1", "The tape ran out at 8:46. / I have not watched it since.",
                       "Плёнка кончилась в 8:46. / С тех пор я её не смотрел.", active=False, bold=True, **CAP),
                  _comment="The last caption, shown by Prolog at 35 s and hidden at 49 s"),
         ]}

mon = {"name": "Mon", "active": False, "position": [0, 0, 9.62],
       "_comment": "Shown by Prolog at 49 s: the pale woman in the upstairs window, watching them go; the window lights cold behind her.",
       "components": [{"type": "AudioSource", "clip": "scare_sting", "spatial": False, "volume": 0.7}],
       "children": [{"name": "Woman", "position": [0, 3.05, 0.05], "rotation": [0, 180, 0], "scale": [0.85, 0.85, 0.85],
                     "components": [{"type": "SkinnedMeshRenderer", "mesh": "pale_woman"}]},
                    box("Sill", (0, 3.35, -0.12), (1.3, 0.95, 0.1), (0.42, 0.4, 0.37, 1), "intro_plaster", (1, 0.5),
                        collider=False, comment="the wall under the window, in front of her"),
                    box("ColdPane", (0, 4.4, 0.2), (1.0, 1.2, 0.02), (0.5, 0.6, 0.8, 1), collider=False,
                        emission=(0.35, 0.45, 0.65, 1)),
                    light("WindowCold", (0, 4.4, -0.8), 1.6, color=(0.6, 0.7, 1.0, 1), rng=3, bulb=False)]}
steklo = {"name": "Steklo", "active": False, "position": [0, 4.4, 9.55],
          "_comment": "Shown 0.25 s after her: the window's glass cracks across, and the film ends.",
          "components": [{"type": "AudioSource", "clip": "glass_break", "spatial": False}],
          "children": [box("Crack%d" % i, (0, 0, 0), (1.1, 0.025, 0.01), (0.9, 0.92, 1.0, 1), collider=False,
                           rotation=(0, 0, a), emission=(0.6, 0.62, 0.7, 1)) for i, a in enumerate((28, -37, 71, -8, 115))]}

objects = [
    {"name": "Fader", "components": [{"type": "FadeInOut", "fadeOutTexture": "black"}]},
    {"name": "Epilogue", "_comment": "The film (Prolog): captions, the last caption at 35 s, the woman and the glass at 49 s, "
                                     "the screen darkening at 0.3 and the main menu 52.25 s after the start.",
     "components": [{"type": "Prolog", "L1": "Cards/L1", "L2": "Cards/L2", "Mon": "Mon", "Steklo": "Steklo"}]},
    {"name": "Environment", "_comment": "Dawn: grey light, a low mist over the street.",
     "components": [{"type": "RenderEnvironment", "ambientColor": [0.32, 0.33, 0.37, 1], "fog": True,
                     "fogColor": [0.42, 0.43, 0.47, 1], "fogDensity": 0.035}]},
    {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "ambience_wind", "loop": True, "volume": 0.35, "spatial": False}],
     "children": [{"name": "Raven", "position": [9.5, 5, 4],
                   "components": [{"type": "AudioSource", "clip": "raven_caw", "volume": 0.5, "minDistance": 3, "maxDistance": 40}]}]},
    {"name": "FilmCamera", "position": list(shots[0][1]), "rotation": look(shots[0][1], shots[0][2]),
     "components": [{"type": "Camera", "isMain": True, "fieldOfView": 55}, {"type": "AudioListener"},
                    {"type": "Animation", "clip": "end_Flight"},
                    {"type": "NoiseAndScratches", "grainIntensityMin": 0.05, "grainIntensityMax": 0.12}]},
    {"name": "House", "children": W.objects + house},
    {"name": "Yard", "children": yard},
    {"name": "Lights", "children": lights},
    {"name": "Actors", "children": actors},
    mon, steklo, cards,
]


split_lines(objects)

write_scene("END", "The epilogue: dawn on Vereskovaya Street (docs/story.md). Written by tools/levels/end.py.", objects)
