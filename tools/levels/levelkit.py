"""Small builders for the story levels' scene files (data/scenes/LevelN.json).

A level script (tools/levels/levelN.py) describes its rooms, doors, lights and story objects with
these helpers and writes the scene file; the written JSON is the shipped data, readable and editable
like any hand-made scene. Units are metres, +Z is north, floors have their top at y = 0.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))

TEXT = [0.93, 0.91, 0.86, 1]
# Where the HUD's messages go (the place Intro uses, clear of the touch controls at every aspect).
# A level script that has been laid out for it sets `levelkit.MESSAGES_ABOVE = True`; the others keep
# their messages low in the picture until they are checked against the controls.
MESSAGES_ABOVE = False
MESSAGE_PLACE = (0, -40)
WALL_H = 2.8
DOOR_H = 2.1
T = 0.2  # wall thickness


def mesh(mesh="Cube", color=(0.5, 0.5, 0.5, 1), tex=None, tscale=None, emission=None, shader=None):
    c = {"type": "MeshRenderer", "mesh": mesh, "color": list(color)}
    if tex:
        c["mainTexture"] = tex
    if tscale:
        c["mainTextureScale"] = list(tscale)
    if emission:
        c["emissionColor"] = list(emission)
    if shader:
        c["shader"] = shader
    return c


def box(name, pos, scale, color=(0.5, 0.5, 0.5, 1), tex=None, tscale=None, collider=True, layer="Props",
        nav=False, mesh_name="Cube", emission=None, rotation=None, comment=None, extra=None, hidden=False):
    """A primitive; `hidden` keeps its collider but draws nothing (a generated model stands there)."""
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale]}
    if rotation:
        o["rotation"] = list(rotation)
    comps = [mesh(mesh_name, color, tex, tscale, emission)]
    if hidden:
        comps[0]["enabled"] = False
    if collider:
        comps.append({"type": "BoxCollider"})
    if nav:
        comps.append({"type": "NavMeshSource"})
    if extra:
        comps += extra
    o["components"] = comps
    if layer:
        o["layer"] = layer
    if comment:
        o["_comment"] = comment
    return o


def blocker(name, pos, size, comment=None):
    """An invisible wall: a collider alone (the edge of the forest, a dark gap)."""
    o = {"name": name, "position": list(pos), "layer": "Walls",
         "components": [{"type": "BoxCollider", "size": list(size)}]}
    if comment:
        o["_comment"] = comment
    return o


class Walls:
    """Walls, floors and ceilings of a greybox, with openings left for doors."""

    def __init__(self, prefix, wall_tex="intro_wallpaper", wall_color=(0.72, 0.7, 0.62, 1)):
        self.objects = []
        self.prefix = prefix
        self.wall_tex = wall_tex
        self.wall_color = wall_color
        self.n = 0

    def _name(self, base):
        self.n += 1
        return "%s%s%d" % (self.prefix, base, self.n)

    def floor(self, name, x0, x1, z0, z1, tex="intro_planks", color=(0.8, 0.75, 0.7, 1), ceiling=True,
              ceiling_tex="intro_plaster", height=WALL_H):
        w, d = x1 - x0, z1 - z0
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        self.objects.append(box(name + "Floor", (cx, -0.1, cz), (w, 0.2, d), color, tex, (w / 2, d / 2),
                                layer="Walls", nav=True))
        if ceiling:
            self.objects.append(box(name + "Ceiling", (cx, height + 0.1, cz), (w, 0.2, d), (0.62, 0.62, 0.6, 1),
                                    ceiling_tex, (w / 2.5, d / 2.5), layer="Walls"))

    def _piece(self, x, z, w, d, y0, y1, tex=None, color=None):
        h = y1 - y0
        if w <= 0.01 or d <= 0.01 or h <= 0.01:
            return
        tex = tex or self.wall_tex
        color = color or self.wall_color
        # Long walls are cut into pieces of at most 6 m: a piece is lit by the few lights nearest its
        # centre, so one 24 m piece would take its light from the two strongest lamps of the level.
        along_x = w >= d
        long = w if along_x else d
        n = max(1, int(math.ceil(long / 6.0)))
        seg = long / n
        for i in range(n):
            off = -long / 2 + seg * (i + 0.5)
            px, pz = (x + off, z) if along_x else (x, z + off)
            sw, sd = (seg, d) if along_x else (w, seg)
            self.objects.append(box(self._name("Wall"), (px, y0 + h / 2, pz), (sw, h, sd), color, tex,
                                    (seg / 1.4, h / 1.4), layer="Walls"))

    def wall_x(self, x, z0, z1, gaps=(), height=WALL_H, tex=None, color=None):
        """A wall along Z at X = x, from z0 to z1, with door gaps [(za, zb)] 2.1 m high."""
        cuts = sorted(gaps)
        cur = z0 - T / 2
        for (a, b) in cuts:
            self._piece(x, (cur + a) / 2, T, a - cur, 0, height, tex, color)
            self._piece(x, (a + b) / 2, T, b - a, DOOR_H, height, tex, color)
            cur = b
        end = z1 + T / 2
        self._piece(x, (cur + end) / 2, T, end - cur, 0, height, tex, color)

    def wall_z(self, z, x0, x1, gaps=(), height=WALL_H, tex=None, color=None):
        """A wall along X at Z = z, from x0 to x1, with door gaps [(xa, xb)]."""
        cuts = sorted(gaps)
        cur = x0 - T / 2
        for (a, b) in cuts:
            self._piece((cur + a) / 2, z, a - cur, T, 0, height, tex, color)
            self._piece((a + b) / 2, z, b - a, T, DOOR_H, height, tex, color)
            cur = b
        end = x1 + T / 2
        self._piece((cur + end) / 2, z, end - cur, T, 0, height, tex, color)


def knobs(width):
    k = []
    for name, z in (("Knob", 0.06), ("KnobBack", -0.06)):
        k.append({"name": name, "position": [round(width - 0.14, 3), 1.0, z], "scale": [0.066, 0.07, 0.07],
                  "components": [mesh("Sphere", (0.55, 0.57, 0.6, 1))]})
    return k


def door(name, hinge, yaw, width=1.06, color=(0.42, 0.32, 0.26, 1), comment=None, active=True):
    """A `level_door` in its frame: the frame sits at the hinge, its +X along the opening, its +Z
    the side the door opens to; the clips turn the hinge inside from 0 to -95 degrees."""
    o = {"name": name, "position": list(hinge), "rotation": [0, yaw, 0],
         "children": [{"prefab": "level_door", "name": "Leaf", "scale": [width, 1, 1],
                       "overrides": {"Panel": {"MeshRenderer": {"mainTexture": "intro_wood", "color": list(color),
                                                                 "mainTextureScale": [1, 2]}}},
                       "children": knobs(1.0)}]}
    if not active:
        o["active"] = False
    if comment:
        o["_comment"] = comment
    return o


def toggle_door(name, hinge, yaw, kind="DoorOpLevel", width=1.06, color=(0.42, 0.32, 0.26, 1), comment=None,
                parent="Doors", active=True, extra=None):
    """A door of one of the toggling kinds on its own hinge (`kind`: DoorOpen_1, DoorOpLevel, DoorOpenM_1),
    built out like `locked_door`; `extra` adds fields (DoorOpenM_1's second motion and its sound)."""
    path = parent + "/" + name
    fields = {"type": kind, "Door": path + "/Leaf", "DoorO": path + "/Leaf/Panel", "DoorOpen": "level_DoorOpen",
              "DoorClose": "level_DoorClose", "openSound": "door_creak", "closeSound": "door_slam"}
    fields.update(extra or {})
    o = {"name": name, "position": list(hinge), "rotation": [0, yaw, 0],
         "children": [{"name": "Leaf", "components": [
             {"type": "Animation", "playAutomatically": False},
             {"type": "AudioSource", "playOnAwake": False, "volume": 0.9, "minDistance": 2, "maxDistance": 25}],
             "children": [{"name": "Panel", "position": [width / 2, 1.05, 0], "scale": [width, 2.08, 0.06],
                           "layer": "Interactable",
                           "components": [mesh("Cube", color, "intro_wood", (1, 2)), {"type": "BoxCollider"}, fields,
                                          {"type": "TapBinding", "onTapped": [{"op": "opendoor"}]}]}] + knobs(width)}]}
    if not active:
        o["active"] = False
    if comment:
        o["_comment"] = comment
    return o


def locked_door(name, hinge, yaw, message, width=1.06, color=(0.42, 0.32, 0.26, 1), comment=None, parent="Doors"):
    """A door that will not open: a tap rattles it and shows `message` for 4 s (DoorExitCloseL10)."""
    path = parent + "/" + name
    o = {"name": name, "position": list(hinge), "rotation": [0, yaw, 0],
         "components": [{"type": "DoorExitCloseL10", "SMS": message, "DoorO": path + "/Leaf/Panel"}],
         "children": [{"name": "Leaf", "components": [
             {"type": "Animation", "playAutomatically": False, "clip": "level_DoorOpen", "clips": ["level_DoorClose"]},
             {"type": "AudioSource", "playOnAwake": False, "minDistance": 2, "maxDistance": 25, "clip": "door_locked"}],
             "children": [{"name": "Panel", "position": [width / 2, 1.05, 0], "scale": [width, 2.08, 0.06],
                           "layer": "Interactable",
                           "components": [mesh("Cube", color, "intro_wood", (1, 2)), {"type": "BoxCollider"},
                                          {"type": "TapBinding", "onTapped": [
                                              {"target": path, "op": "picap"},
                                              {"target": path + "/Leaf", "op": "playSound"}]}]}] + knobs(width)}]}
    if comment:
        o["_comment"] = comment
    return o


def light(name, pos, intensity, color=(1.0, 0.78, 0.52, 1), rng=6.0, bulb=True, extra=None, kind=None,
          rotation=None, comment=None, active=True):
    c = {"type": "Light", "intensity": intensity, "color": list(color), "range": rng}
    if kind:
        c["kind"] = kind
    o = {"name": name, "position": list(pos), "components": [c] + (extra or [])}
    if rotation:
        o["rotation"] = list(rotation)
    if bulb:
        o["children"] = [{"name": "Bulb", "scale": 0.1,
                          "components": [mesh("Sphere", (1, 0.95, 0.8, 1), emission=(0.9, 0.8, 0.55, 1))]}]
    if comment:
        o["_comment"] = comment
    if not active:
        o["active"] = False
    return o


def flicker(name, pos, intensity, rng=7, color=(1.0, 0.78, 0.52, 1), comment=None):
    o = {"prefab": "lamp_flicker", "name": name, "position": list(pos),
         "overrides": {".": {"Light": {"intensity": intensity, "color": list(color), "range": rng},
                             "Lamp": {"minFlickerSpeed": 0.03, "maxFlickerSpeed": 0.35,
                                      "minLightIntensity": intensity * 0.5, "maxLightIntensity": intensity * 1.1}}}}
    if comment:
        o["_comment"] = comment
    return o


def label(text, size=(940, 90), font=30, offset=(0, 250), depth=24, bold=False, color=TEXT, align=1, anchor=None):
    c = {"type": "UILabel", "text": text, "fontSize": font, "size": list(size), "color": list(color),
         "offset": list(offset), "depth": depth}
    if bold:
        c["bold"] = True
    if align != 1:
        c["align"] = align
    if anchor:
        c["anchor"] = list(anchor)
    return c


def pair(name, path, eng, ru, active=True, extra=None, comment=None, **kw):
    """A text in both languages: `ENG` and `RU` children picked by RUSENG. `path` is the object's
    own path in the scene."""
    o = {"name": name,
         "components": [{"type": "RUSENG", "thisObjectENG": path + "/ENG", "thisObjectRU": path + "/RU"}] + (extra or []),
         "children": [{"name": "ENG", "components": [label(eng, **kw)]},
                      {"name": "RU", "active": False, "components": [label(ru, **kw)]}]}
    if not active:
        o["active"] = False
    if comment:
        o["_comment"] = comment
    return o


def message(name, path, eng, ru, seconds=None, active=False, comment=None, **kw):
    """A message of the HUD, shown by the story; with `seconds` it hides itself after that long."""
    extra = []
    if seconds:
        extra.append({"type": "Sparks05", "Vrema": seconds, "OBJFalse": path, "Vrema1": 0, "OBJTrue": path})
    if not MESSAGES_ABOVE:
        kw.setdefault("font", 30)
        return pair(name, path, eng, ru, active=active, extra=extra, comment=comment, **kw)
    # Messages share one place above the centre, narrow enough to stay between the move stick and
    # the record button on a 4:3 tablet (a long one wraps onto more lines); the newest replaces the
    # one shown there (UIMessage).
    kw.setdefault("font", 24)
    kw.setdefault("size", (540, 170))
    kw.setdefault("offset", MESSAGE_PLACE)
    at_place = tuple(kw["offset"]) == MESSAGE_PLACE
    if at_place:
        extra.insert(0, {"type": "UIMessage"})
    return pair(name, path, eng, ru, active=active, extra=extra, comment=comment, **kw)


def trigger(name, pos, size, comps, comment=None, active=True):
    o = {"name": name, "position": list(pos), "layer": "Ignore Raycast",
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}] + comps}
    if comment:
        o["_comment"] = comment
    if not active:
        o["active"] = False
    return o


def read_note(name, pos, title_en, body_en, title_ru, body_ru, yaw=0, comment=None):
    o = {"prefab": "note_read", "name": name, "position": list(pos), "rotation": [0, yaw, 0],
         "overrides": {"Open/ENG/Title": {"UILabel": {"text": title_en}},
                       "Open/ENG/Body": {"UILabel": {"text": body_en}},
                       "Open/RU/Title": {"UILabel": {"text": title_ru}},
                       "Open/RU/Body": {"UILabel": {"text": body_ru}}}}
    if comment:
        o["_comment"] = comment
    return o


def figure(name, pos, color=(0.05, 0.05, 0.06, 1), eyes=(1, 0.1, 0.05, 1), yaw=0, height=1.8, comment=None,
           components=None, active=True, children=None):
    """A standing figure of primitives: body, head and two glowing eyes (until the look engineer's
    figures take their place)."""
    s = height / 1.8
    o = {"name": name, "position": list(pos), "rotation": [0, yaw, 0],
         "children": [
             {"name": "Body", "position": [0, 0.75 * s, 0], "scale": [0.5 * s, 0.75 * s, 0.32 * s],
              "components": [mesh("Capsule", color)]},
             {"name": "Head", "position": [0, 1.62 * s, 0], "scale": [0.24 * s, 0.28 * s, 0.24 * s],
              "components": [mesh("Sphere", color)]},
             {"name": "EyeL", "position": [-0.05 * s, 1.65 * s, 0.11 * s], "scale": 0.035 * s,
              "components": [mesh("Sphere", eyes, emission=eyes)]},
             {"name": "EyeR", "position": [0.05 * s, 1.65 * s, 0.11 * s], "scale": 0.035 * s,
              "components": [mesh("Sphere", eyes, emission=eyes)]}] + (children or [])}
    if components:
        o["components"] = components
    if comment:
        o["_comment"] = comment
    if not active:
        o["active"] = False
    return o


def prop(name, model, pos, yaw=0, scale=1.0):
    """A generated model (docs/assets.md: data/models/), drawn only; colliders stay with the primitives."""
    o = {"name": name, "position": list(pos), "layer": "Props",
         "components": [{"type": "SkinnedMeshRenderer", "mesh": model}]}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if scale != 1.0:
        o["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale, scale, scale]
    return o


def tree(name, x, z, h=7.0, r=0.45):
    """A dead tree: the generated model, and a trunk collider."""
    return {"name": name, "position": [x, 0, z], "layer": "Props",
            "components": [{"type": "SkinnedMeshRenderer", "mesh": "tree"},
                           {"type": "BoxCollider", "size": [r * 2, h, r * 2], "center": [0, h / 2, 0]}],
            "rotation": [0, (x * 37 + z * 53) % 360, 0], "scale": [h / 5.0, h / 5.0, h / 5.0]}


def write_clip(name, length, tracks, wrap="once", events=None):
    clip = {"name": name, "wrap": wrap, "length": length, "tracks": tracks}
    if events:
        clip["events"] = events
    path = os.path.join(DATA, "clips", name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(clip, ensure_ascii=False) + "\n")


def split_lines(o):
    """Our texts mark a line break with " / " (as docs/story.md quotes them); on screen it is a new line."""
    if isinstance(o, dict):
        if o.get("type") == "UILabel" and isinstance(o.get("text"), str):
            o["text"] = o["text"].replace(" / ", "\n")
        for v in o.values():
            split_lines(v)
    elif isinstance(o, list):
        for v in o:
            split_lines(v)


def write_scene(name, comment, objects):
    scene = {"scene": name, "_comment": comment, "objects": objects}
    path = os.path.join(DATA, "scenes", name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
    print("wrote", path)


def player_block(start, yaw, death_exit="/DeathExit", exit_carrier="NotebookExit", on_tape=None):
    """The shipped player with the camera overlay, the death exit and the pause menu's exit."""
    overlay = {"CineCamera": {"PlayerCamera": "/Player/Camera"}}
    if on_tape:
        overlay["CineCamera"]["OBJCamera3"] = on_tape
    return {"prefab": "player", "position": list(start), "rotation": [0, yaw, 0],
            "overrides": {".": {"DamageHandler": {"deathExit": death_exit}},
                          "NGUI": {"PauseMenu": {"exitCarrier": exit_carrier}}},
            "children": [{"prefab": "camera_overlay", "overrides": {".": overlay}}]}


def player_setup():
    return {"name": "PlayerSetup",
            "_comment": "What every level gives its player: the stored quality's looks on its camera, the stored look "
                        "sensitivity, and running limited by stamina (blur and breath when spent).",
            "components": [
                {"type": "GlobalSettingsG", "PlayerCamera": "Player/Camera"},
                {"type": "MouseLookPref", "Player": "Player"},
                {"type": "StaminaRun", "PlayerCamera": "Player/Camera", "SaundEffect": "PlayerSetup",
                 "Zvuk": "breath_exhausted"},
                {"type": "AudioSource", "spatial": False, "playOnAwake": False}]}


def dim():
    """The dark veil under a document on screen: it takes every finger that misses the document's buttons,
    so the world, the move stick and the camera's button are not touched while it is read."""
    return {"name": "Dim", "components": [{"type": "UISprite", "stretch": True, "color": [0, 0, 0, 0.55], "depth": 38},
                                          {"type": "UIButton", "stretch": True, "depth": 38}]}


def sheet(width, height, color=(0.74, 0.6, 0.42, 1)):
    return {"name": "Sheet", "components": [{"type": "UISprite", "size": [width, height], "color": list(color), "depth": 40}]}


def case_board(behaviour, title_en, title_ru, tabs, path="HUD/CaseBoard"):
    """An investigation board on screen: `behaviour` (NGULevel1Za, NGUILevel2Za, ...) on an always
    active carrier, so its set-up hides the tabs as the scene starts; the visible `Panel` is shown by
    the world board's tap. `tabs`: [(tab en, tab ru, text en, text ru)]."""
    panel = path + "/Panel"
    n = len(tabs)
    width = 900
    step = (width - 200) / n  # the tabs keep clear of the close button at the top right
    fields = {"ZamOK%d" % (i + 1): panel + "/ZamOK%d" % (i + 1) for i in range(n)}
    children = [pair("Title", panel + "/Title", title_en, title_ru, size=(600, 50), font=30, offset=(-40, -225), depth=42,
                     bold=True, color=(0.12, 0.1, 0.09, 1))]
    for i, (te, tr, xe, xr) in enumerate(tabs):
        k = i + 1
        x = -width / 2 + 60 + step * (i + 0.5)
        tp = panel + "/Tab%d" % k
        children.append({"name": "Tab%d" % k,
                         "components": [{"type": "UIButton", "offset": [round(x), -150], "size": [round(step - 20), 84],
                                         "color": [0.3, 0.22, 0.15, 0.9], "depth": 41,
                                         "onClick": [{"target": path, "op": "Z%d" % k}]},
                                        {"type": "RUSENG", "thisObjectENG": tp + "/ENG", "thisObjectRU": tp + "/RU"}],
                         "children": [{"name": "ENG", "components": [label(te, size=(step - 20, 84), font=22, offset=(0, 0), depth=42)]},
                                      {"name": "RU", "active": False, "components": [label(tr, size=(step - 20, 84), font=22, offset=(0, 0), depth=42)]}]})
    for i, (te, tr, xe, xr) in enumerate(tabs):
        zp = panel + "/ZamOK%d" % (i + 1)
        children.append({"name": "ZamOK%d" % (i + 1), "children": [
            pair("Text", zp + "/Text", xe, xr, size=(780, 190), font=24, offset=(0, -5), depth=42,
                 color=(0.12, 0.1, 0.09, 1), align=0)]})
    children.append({"name": "Close",
                     "components": [{"type": "UIButton", "offset": [398, -208], "size": [84, 84],
                                     "color": [0.3, 0.22, 0.15, 0.9], "depth": 41,
                                     "onClick": [{"target": panel + "/Close", "op": "Hide"}]},
                                    {"type": "ShowHide", "target": panel}],
                     "children": [{"name": "X", "components": [label("X", size=(84, 84), font=32, offset=(0, 0), depth=42, bold=True)]}]})
    comp = {"type": behaviour, "touchSound": "page_turn", "Sound": path}
    comp.update(fields)
    return {"name": path.split("/")[-1],
            "_comment": "The board on screen (%s): %d tabs, one shown at a time." % (behaviour, n),
            "components": [comp, {"type": "AudioSource", "spatial": False, "playOnAwake": False}],
            "children": [{"name": "Panel", "active": False, "children": [dim(), sheet(width, 510)] + children}]}


def world_board(name, pos, yaw, path="HUD/CaseBoard", comment=None):
    """The board on a wall: a tap opens the on-screen board on its first tab."""
    o = {"name": name, "position": list(pos), "rotation": [0, yaw, 0], "layer": "Interactable",
         "components": [{"type": "BoxCollider", "size": [2.0, 1.2, 0.3]},
                        {"type": "ShowHide", "target": path + "/Panel"},
                        {"type": "TapBinding", "onTapped": [{"op": "Show"}, {"target": path, "op": "Z1"}]}],
         "children": [
             {"name": "Cork", "scale": [2.0, 1.2, 0.05], "components": [mesh("Cube", (0.5, 0.36, 0.22, 1))]},
             {"name": "Paper1", "position": [-0.6, 0.25, -0.04], "scale": [0.3, 0.38, 0.01], "components": [mesh("Cube", (0.85, 0.84, 0.8, 1), emission=(0.1, 0.1, 0.1, 1))]},
             {"name": "Paper2", "position": [-0.1, 0.3, -0.04], "scale": [0.28, 0.34, 0.01], "components": [mesh("Cube", (0.8, 0.8, 0.78, 1), emission=(0.1, 0.1, 0.1, 1))]},
             {"name": "Paper3", "position": [0.45, 0.2, -0.04], "scale": [0.3, 0.4, 0.01], "components": [mesh("Cube", (0.82, 0.8, 0.76, 1), emission=(0.1, 0.1, 0.1, 1))]},
             {"name": "Map", "position": [0.2, -0.3, -0.04], "scale": [0.9, 0.45, 0.01], "components": [mesh("Cube", (0.75, 0.72, 0.55, 1), emission=(0.08, 0.08, 0.05, 1))]},
             {"name": "String", "position": [0, 0.05, -0.05], "rotation": [0, 0, 20], "scale": [1.3, 0.015, 0.01], "components": [mesh("Cube", (0.7, 0.05, 0.05, 1), emission=(0.3, 0.0, 0.0, 1))]}]}
    if comment:
        o["_comment"] = comment
    return o


def collectable(name, n, pos, path, read_msg, notebook="HUD/Notebook", comment=None):
    """Collectable note N: picked up (ZapiskaN), its entry on the notebook's board, its text read on screen."""
    entry = notebook + "/Book/Board/ZamOK3/Zapiska%d" % n
    o = {"prefab": "note_collectable", "name": name, "position": list(pos),
         "components": [{"type": "Zapiska%d" % n, "ZP": path, "RasZPRU": entry, "RasZPENG": entry,
                         "touchSound": "page_turn", "Sound": notebook},
                        {"type": "ShowHide", "target": read_msg}],
         "overrides": {".": {"TapBinding": {"onTapped": [{"op": "Show"}, {"op": "Picap"}]}}}}
    if comment:
        o["_comment"] = comment
    return o


def ground(objects, name, x0, x1, z0, z1, color=(0.34, 0.35, 0.28, 1), tex="#noise"):
    w, d = x1 - x0, z1 - z0
    objects.append(box(name, ((x0 + x1) / 2, -0.1, (z0 + z1) / 2), (w, 0.2, d), color, tex, (w / 6, d / 6),
                       layer="Walls", nav=True))


def fence(objects, name, x0, z0, x1, z1, height=1.4):
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = max(abs(x1 - x0), 0.12), max(abs(z1 - z0), 0.12)
    objects.append({"name": name, "position": [cx, height / 2, cz], "scale": [w, height, d], "layer": "Walls",
                    "components": [mesh("Cube", (0.18, 0.15, 0.12, 1), "intro_wood", (max(w, d) / 2, 1)),
                                   {"type": "BoxCollider", "size": [1, 2.6 / height, 1], "center": [0, (2.6 / height - 1) / 2, 0]}]})


# The NPC AI's kinds that hunt the player, by prefab: the behaviour whose sight a closed door blocks.
HUNTER_PREFABS = {"ai_enemy": "AdvancedAiEnemy", "ai_enemy_mixed": "AdvancedAiEnemy", "ai_enemy_ranged": "AdvancedAiEnemy",
                  "ai_npc_aggressive": "AdvancedAiNpcAggressive"}


def block_nav(objects, skip=(), _doors=True):
    """Walls, fences and invisible edges (layer "Walls", a solid collider, not a floor) also block the
    navigation mesh, so a hunter walks round them and through the door gaps; without this only the
    floors are built and agents cut through walls. Door leaves (tap, toggling and locked doors) get a
    `NavMeshDoorway`, so a hunter goes through a doorway only while its door stands open; the NPC AI's
    hunters (enemies, the aggressive NPC) see through closed doors ("Interactable") no more than through
    walls. A level with NPC AI enemies or monsters that walk calls it on its objects. `skip` names doors
    to leave alone: those
    that lead off the map (a street door barred from outside, with no floor beyond it to close) and those
    the level gives a doorway of its own (a leaf that stands open as the scene opens)."""
    for o in objects:
        comps = o.get("components", [])
        solid = any(c.get("type") == "BoxCollider" and not c.get("isTrigger") for c in comps)
        source = any(c.get("type") == "NavMeshSource" for c in comps)
        doors = _doors and o.get("name") not in skip
        # Doors: the leaf's floor is a doorway, shut while the door is (its behaviour opens it).
        # A gate or bars in "Walls" that carry one are that doorway, not a wall: a wall's block is
        # built once and would keep the way shut after they open.
        doorway = any(c.get("type") == "NavMeshDoorway" for c in comps)
        if o.get("layer") == "Walls" and solid and not source and not doorway:
            comps.append({"type": "NavMeshSource", "walkable": False})
        if doors and o.get("name") == "Panel" and o.get("layer") == "Interactable" and solid and not doorway:
            comps.append({"type": "NavMeshDoorway"})
        # The hunters of the player see no more through a shut door than they walk through it.
        hunter_type = HUNTER_PREFABS.get(o.get("prefab"))
        if hunter_type:
            fields = o.setdefault("overrides", {}).setdefault(".", {}).setdefault(hunter_type, {})
            fields.setdefault("layers", {}).setdefault("viewObstructionLayer", ["Walls", "Interactable"])
        if doors and o.get("prefab") == "level_door" and not doorway:
            o.setdefault("components", []).append(
                {"type": "NavMeshDoorway", "fromCollider": False, "size": [1, 2.1, 0.08], "center": [0.5, 1.05, 0]})
        block_nav(o.get("children", []), skip, doors)


def hunter(name, pos, yaw, way, points, comment=None, speed=4.0, patrol=1.5, extra=None, prefab="ai_enemy"):
    """An NPC AI enemy (the `ai_enemy` prefab, or `prefab`) walking a circuit of waypoints: a group object `way`
    with one child a point, walked in order. Returns [the waypoint group, the enemy]."""
    # Closed doors (their panels are "Interactable") hide the player as walls do.
    fields = {"patrolMode": 2, "waypointsGroup": way,
              "navigationRanges": {"chasingSpeed": speed, "patrolSpeed": patrol},
              "generalParameters": {"canHear": True},
              "layers": {"viewObstructionLayer": ["Walls", "Interactable"]}}
    if extra:
        for k, v in extra.items():
            if isinstance(v, dict):
                fields.setdefault(k, {}).update(v)
            else:
                fields[k] = v
    group = {"name": way, "_comment": "%s's round, walked in child order." % name,
             "children": [{"name": "WP%d" % i, "position": list(p)} for i, p in enumerate(points)]}
    enemy = {"prefab": prefab, "name": name, "position": list(pos), "rotation": [0, yaw, 0],
             "overrides": {".": {"AdvancedAiEnemy": fields}}}
    if comment:
        enemy["_comment"] = comment
    return [group, enemy]


def shadow(name, clip, pos, comment):
    """A stand-in threat: a dark figure on a looping round whose touch takes half the player's health."""
    return figure(name, pos, comment=comment, components=[
        {"type": "Animation", "clip": clip, "wrapMode": "loop"},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 2, 1.1], "center": [0, 1, 0]},
        {"type": "TriggerBinding", "onEnter": [{"target": "/Player", "op": "Damage", "arg": 0.5},
                                               {"op": "playSound"}]},
        {"type": "AudioSource", "clip": "hit_thud", "playOnAwake": False, "spatial": False}])


def notebook(notes_en, notes_ru, entries, exit_target="/NotebookExit"):
    """The notebook with the level's notes page and its note entries' texts: entries {n: (en, ru)}."""
    ov = {"Book/ExitPanel/Yes": {"ShowHide": {"target": exit_target}},
          "Book/Notes/Text/ENG": {"UILabel": {"text": notes_en}},
          "Book/Notes/Text/RU": {"UILabel": {"text": notes_ru}}}
    for n, (en, ru) in entries.items():
        ov["Book/Board/ZamOK3/Zapiska%d/ENG" % n] = {"UILabel": {"text": en}}
        ov["Book/Board/ZamOK3/Zapiska%d/RU" % n] = {"UILabel": {"text": ru}}
    return {"prefab": "notebook", "overrides": ov}


def level_tail(win_type, win_fields, menu_exit, death_exit, next_name, comment_win):
    """The level's exits: its win (with the camera saved beside it), the notebook's way to the menu, and
    the death exit to "Dead"."""
    return [
        {"name": "LevelEnd", "active": False, "_comment": comment_win,
         "components": [dict({"type": win_type}, **win_fields),
                        {"type": "AudioSource", "clip": "raven_caw", "spatial": False, "volume": 0.8}]},
        {"name": "SaveCamera", "active": False,
         "_comment": "Shown with LevelEnd: keeps the camera's batteries and time for %s." % next_name,
         "components": [{"type": "SaveData"}]},
        {"name": "NotebookExit", "active": False,
         "_comment": "The notebook's exit panel (and the pause menu's exit): the way to the main menu.",
         "components": [{"type": menu_exit, "Play": "Player", "NGUI": "HUD"}]},
        {"name": "DeathExit", "active": False, "tag": "DeathExit",
         "_comment": "Shown by the player's death: the way to the game-over scene.",
         "components": [{"type": death_exit}]},
    ]
