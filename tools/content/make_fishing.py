#!/usr/bin/env python3
"""Writes the fishing content: the lure's look, the special-bullet refill
panel and its bullet pictures. Run from the repository root:

    python3 tools/content/make_fishing.py

Its output is committed; the build never runs it. tests/assets checks the
shipped scenes that use it.
"""

import json
import math
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_content import ASSETS, obj, ps, transform, write_json  # noqa: E402

UI_LAYER = 5

# --- interface document helpers ----------------------------------------------


def rt(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None, rot=None):
    """A RectTransform; `amax` defaults to `amin` (a point anchor)."""
    c = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax if amax else amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        c["pivot"] = list(pivot)
    if rot:
        c["rotation"] = [0, 0, rot]
    return c


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "offsetMin": [inset, inset], "offsetMax": [-inset, -inset]}


def image(colour, sprite=None, touch=False, sliced=False):
    c = {"type": "Image", "color": colour, "raycastTarget": touch}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "sliced"
    return c


# The fixed labels of the fishing screens by their Chinese text, and their text ids in
# Datas/LanguageData.csv: a label written with one of these texts carries its id.
TEXT_IDS = {
    "点击水面喂食": "5001", "鱼缸容量": "5002", "产出效率": "5003", "收益上限": "5004", "已满级": "5005",
    "查看 ›": "5006", "管理 / 出售": "5007", "累计收益": "5008", "点击领取": "5009", "捕获成功！": "5010",
    "已收集": "5011", "鱼缸里的鱼一直在为你赚钱": "5012", "新的鱼入住鱼缸": "5013", "放入鱼缸": "5014",
    "鱼缸里还没有鱼：在关卡中捕获鱼类，它们就会来到这里。": "5015", "‹ 鱼缸": "5016",
}


def text(value, size=28, colour="#FFFFFF", align="center", key=None, overflow=True):
    key = key or TEXT_IDS.get(value)
    c = [{"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align,
          "raycastTarget": False}]
    if overflow:
        c[0]["horizontalOverflow"] = "overflow"
    if key:
        c.append({"type": "mTextAdd", "m_key": key})
    return c


def ui(name, components, children=(), active=None):
    return obj(name, components, children, layer=UI_LAYER, active=active)


def label(name, value, rect, size=28, colour="#FFFFFF", align="center", key=None, overflow=True):
    return ui(name, [rect] + text(value, size, colour, align, key, overflow))


def button(name, rect, colour, caption=None, size=32, key=None, sprite="ui/round40", children=()):
    kids = [ui("shade", [rt((0, 0), (1, 0), size=(0, rect["sizeDelta"][1] * 0.45), pivot=(0.5, 0)),
                         image("#00000022", sprite, sliced=True)])]
    if caption is not None:
        kids.append(label("label", caption, stretch(), size, key=key))
    kids.extend(children)
    return ui(name, [rect, image(colour, sprite, touch=True, sliced=True), {"type": "Button"}], kids)


def close_button(name="close", pos=(-18, -18)):
    cross = [ui(f"x{i}", [rt(size=(6, 30), rot=angle), image("#EAF4FF", "ui/round3", sliced=True)])
             for i, angle in ((1, 45), (2, -45))]
    return ui(name, [rt((1, 1), pos=pos, size=(56, 56)), image("#0B2236", "ui/circle", touch=True),
                     {"type": "Button"}], cross)


def header(title, colour, key=None, height=86):
    return ui("header", [rt((0, 1), (1, 1), size=(0, height), pivot=(0.5, 1)),
                         image(colour, "ui/round32", sliced=True)],
              [ui("square", [rt((0, 0), (1, 0), size=(0, 32), pivot=(0.5, 0)), image(colour, "ui/white")]),
               label("title", title, stretch(), 38, "#10263A", key=key)])


def popup(name, panel, content_size, children, backdrop="#020E1AC8", bg_button=False):
    """A pop-up panel: root (the panel component), a full-screen backdrop, the animated content."""
    bg_components = [stretch(), image(backdrop, touch=True)]
    if bg_button:
        bg_components.append({"type": "Button"})
    content = ui("content", [rt(size=content_size), image("#12324F", "ui/round32", sliced=True)], children)
    return ui(name, [stretch(), panel], [ui("bg", bg_components, [content])])


# --- pictures -------------------------------------------------------------------


def write_rgba_png(path, width, height, pixel):
    """`pixel(x, y)` gives (r, g, b, a) in 0..1 for the centre of each pixel, y from the top."""
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            # Four samples a pixel, so edges come out smooth.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                r, g, b, a = pixel(x + sx, y + sy)
                acc[0] += r * a
                acc[1] += g * a
                acc[2] += b * a
                acc[3] += a
            a = acc[3] / 4
            colour = [c / acc[3] if acc[3] > 0 else 0 for c in acc[:3]]
            row += bytes(max(0, min(255, round(v * 255))) for v in colour + [a])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hexf(colour):
    return tuple(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def bullet_capture(x, y, size):
    """A round net: a blue disc with a diagonal mesh and a bright rim."""
    cx = cy = size / 2
    r = math.hypot(x - cx, y - cy) / (size / 2)
    if r > 0.96:
        return (0, 0, 0, 0)
    u, v = (x - cx) / size * 7, (y - cy) / size * 7
    line = min(abs((u + v) % 1 - 0.5), abs((u - v) % 1 - 0.5))
    mesh = smooth(0.42, 0.47, 0.5 - line) if r < 0.8 else 0
    base = mix(hexf("#1E6FB8"), hexf("#5FD0FF"), 1 - r)
    rgb = mix(base, (0.92, 0.98, 1.0), max(mesh, smooth(0.8, 0.86, r)))
    return rgb + (1 - smooth(0.9, 0.96, r),)


def bullet_bait(x, y, size):
    """A glowing capsule of bait with a soft halo."""
    cx, cy = size / 2, size / 2
    u, v = (x - cx) / (size / 2), (y - cy) / (size / 2)
    # A capsule along the diagonal.
    a, b = (u + v) / math.sqrt(2), (u - v) / math.sqrt(2)
    d = math.hypot(max(abs(a) - 0.38, 0), b) - 0.26
    halo = max(0.0, 1 - math.hypot(u, v) / 0.95) ** 1.6
    if d < 0:
        shine = smooth(-0.26, 0.0, -math.hypot(a + 0.2, b + 0.08) + 0.1)
        rgb = mix(hexf("#FF8A2A"), hexf("#FFE9A6"), shine)
        return rgb + (1 - smooth(-0.03, 0.0, d),)
    return hexf("#FFC45A") + (halo * 0.55,)


def bullet_blast(x, y, size):
    """A burst: an eight-pointed star of orange around a hot centre."""
    cx = cy = size / 2
    u, v = (x - cx) / (size / 2), (y - cy) / (size / 2)
    r = math.hypot(u, v)
    angle = math.atan2(v, u)
    spikes = 0.62 + 0.3 * abs(math.cos(angle * 4)) ** 3
    if r > spikes:
        return (0, 0, 0, 0)
    rgb = mix(hexf("#FFF3B0"), hexf("#E8491E"), smooth(0.0, spikes, r))
    return rgb + (1 - smooth(spikes - 0.05, spikes, r),)


BULLET_PICTURES = {"bullet_capture": bullet_capture, "bullet_bait": bullet_bait, "bullet_blast": bullet_blast}


def write_pictures():
    size = 128
    for name, draw in BULLET_PICTURES.items():
        write_rgba_png(ASSETS / "Sprites" / "Fishing" / f"{name}.png", size, size,
                       lambda x, y, draw=draw: draw(x, y, size))


# --- the lure ---------------------------------------------------------------------


def lure():
    """Where a bait shot lies: a glowing capsule that sways, a halo and a trail of sparks."""
    capsule = obj("capsule", [transform(rot=(0, 0, 60), scale=(0.3, 0.3, 0.6)),
                              {"type": "MeshFilter", "mesh": "Capsule"},
                              {"type": "MeshRenderer", "shader": "Unlit", "color": "#FFB347"}])
    halo = obj("halo", [transform(scale=(1.6, 1.6, 1.6)), {"type": "MeshFilter", "mesh": "Sphere"},
                        {"type": "MeshRenderer", "shader": "Additive", "color": "#FF9F4350"}])
    sparks = obj("sparks", [transform(), ps(playOnAwake=True, loop=True, duration=2, rateOverTime=14,
                                            startLifetime=[1.2, 2.2], startSpeed=[0.1, 0.45],
                                            startSize=[0.08, 0.2], startColor=["#FFE27AE0", "#FF9F43C0"],
                                            gravityModifier=-0.04, shapeRadius=0.25, maxParticles=40)])
    sway = obj("sway", [transform(), {"type": "huang", "movev3": [0, 0.25, 0]}], [capsule, halo])
    return obj("Lure", [transform()], [sway, sparks])


# --- the refill panel ---------------------------------------------------------------


def show_arrow():
    panel = {"type": "ShowArrow", "defaultFocus": "bg/content/adbut", "adbut": "bg/content/adbut", "close": "bg/content/close",
             "arrowImage": "bg/content/stage/arrowImage", "arrowname": "bg/content/header/title",
             "talkname": "bg/content/talk",
             "SpriteList": [f"Sprites/Fishing/{n}" for n in BULLET_PICTURES],
             "NameIdList": ["2001", "2002", "2003"], "TalkIdList": ["2101", "2102", "2103"]}
    stage = ui("stage", [rt(pos=(0, 62), size=(220, 220))],
               [ui("glow", [rt(size=(220, 220)), image("#5FD0FF30", "ui/circle")]),
                ui("arrowImage", [rt(size=(180, 180)), image("#FFFFFF", "Sprites/Fishing/bullet_capture")]),
                ui("count", [rt((1, 0), pos=(-6, 18), size=(96, 52)), image("#FFC93C", "ui/round26", sliced=True)],
                   [label("value", "×3", stretch(), 34, "#3B2500")])])
    children = [
        header("捕获弹", "#5FD0FF"),
        stage,
        label("talk", "击中鱼类即可将它收进鱼缸。", rt(pos=(-0, -90), size=(460, 70)), 26, "#CFE8FF",
              overflow=False),
        label("offer", "观看广告获得3发特殊子弹", rt(pos=(0, -138), size=(460, 36)), 24, "#ABF359", key="1045"),
        button("adbut", rt((0.5, 0), pos=(0, 26), size=(320, 80), pivot=(0.5, 0)), "#37B868", "观看广告",
               key="1046"),
        close_button(),
    ]
    return popup("ShowArrow", panel, (560, 540), children)



# --- the fish bowl ---------------------------------------------------------------------
# Its scene stands far from every stage, drawn by its own camera on layer 15;
# render stations and the sell screen's model stages stand deep below, on the
# showcase layer 14 that only their own cameras see.

BOWL_LAYER = 15
SHOWCASE_LAYER = 14
FISH_SENSOR_LAYER = 9
BOWL_AT = (6000, 0, 0)
STATIONS_AT = (0, -3000, 0)
# The swimming box: fish swim within its centre ± 2.5 × its scale.
BOX_AT = (0, 1.35, 0)
BOX_SCALE = (1.4, 0.55, 0.6)


def mesh(name, mesh_name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), shader="Lit", colour="#FFFFFF",
         layer=BOWL_LAYER, palette=None, **renderer):
    mf = {"type": "MeshFilter", "mesh": mesh_name}
    if palette:
        mf["palette"] = palette
    mr = {"type": "MeshRenderer", "shader": shader, "color": colour}
    mr.update(renderer)
    return obj(name, [transform(pos, rot, scale), mf, mr], layer=layer)


def controller(states, transitions, parameters):
    return {"parameters": parameters,
            "layers": [{"name": "Base Layer", "defaultState": states[0]["name"], "states": states,
                        "transitions": transitions}]}


def write_controllers():
    folder = ASSETS / "Animators"
    # The collect shell: open while half the cap or more waits.
    write_json(folder / "BowlShell.json", controller(
        [{"name": "closed", "length": 1.0, "loop": True}, {"name": "open", "length": 1.0, "loop": True}],
        [{"from": "closed", "to": "open", "conditions": [{"parameter": "isopen", "mode": "if"}]},
         {"from": "open", "to": "closed", "conditions": [{"parameter": "isopen", "mode": "ifNot"}]}],
        [{"name": "isopen", "type": "bool", "default": False}]))
    # A caught fish's pop-up: shown once per "again", its end event lets it go.
    write_json(folder / "CatchPopup.json", controller(
        [{"name": "idle", "length": 1.0, "loop": True},
         {"name": "show", "length": 1.8, "loop": False, "events": [{"time": 1.0, "function": "end"}]}],
        [{"from": "*", "to": "show", "conditions": [{"parameter": "again", "mode": "if"}]}],
        [{"name": "again", "type": "trigger"}]))
    # A fish dropped into the bowl: its drop-in ends with the event "end".
    write_json(folder / "BowlFishDrop.json", controller(
        [{"name": "drop", "length": 2.0, "loop": False, "events": [{"time": 1.0, "function": "end"}]}],
        [], []))


def decorations():
    """The floor's groups: group 0 is always there, group i grows in at capacity level i."""
    looks = [
        [("rockA", "Rock#11", (-2.9, 0.0, 1.6), (0, 30, 0), 1.5), ("coralA", "Coral#3", (-1.9, 0.0, 1.9), (0, 10, 0), 1.8),
         ("kelpA", "Kelp#2", (-3.4, 0.0, 2.0), (0, 60, 0), 0.8), ("rockB", "Rock#4", (3.1, 0.0, 1.7), (0, 80, 0), 1.1),
         ("kelpB", "Kelp#5", (3.5, 0.0, 2.1), (0, 20, 0), 0.75), ("coralB", "Coral#6", (2.2, 0.0, 2.2), (0, 200, 0), 1.4)],
        [("coral1", "Coral#8", (1.1, 0.0, 2.1), (0, 140, 0), 1.5)],
        [("kelp2", "Kelp#7", (-0.7, 0.0, 2.3), (0, 90, 0), 0.8), ("rock2", "Rock#9", (-0.3, 0.0, 1.9), (0, 0, 0), 0.8)],
        [("coral3", "Coral#12", (-3.4, 0.0, 0.4), (0, 200, 0), 1.3)],
        [("kelp4", "Kelp#9", (0.6, 0.0, 2.3), (0, 10, 0), 0.7), ("coral4", "Coral#5", (0.2, 0.0, 1.6), (0, 70, 0), 1.1)],
        [("rock5", "Rock#14", (3.3, 0.0, 0.5), (0, 110, 0), 0.8), ("coral5", "Coral#14", (2.9, 0.0, 0.9), (0, 40, 0), 1.1)],
        [("kelp6", "Kelp#11", (-2.5, 0.0, 0.2), (0, 150, 0), 0.6)],
        [("coral7", "Coral#17", (-1.3, 0.0, 0.6), (0, 300, 0), 0.9), ("rock7", "Rock#17", (-1.7, 0.0, 0.3), (0, 0, 0), 0.6)],
        [("kelp8", "Kelp#13", (1.8, 0.0, 0.4), (0, 250, 0), 0.6), ("coral8", "Coral#19", (1.4, 0.0, 0.1), (0, 20, 0), 0.9)],
        [("coral9", "Coral#21", (-0.2, 0.0, 0.2), (0, 90, 0), 1.0)],
    ]
    groups = []
    for i, items in enumerate(looks):
        children = [mesh(n, m, pos, rot, (sc, sc, sc)) for n, m, pos, rot, sc in items]
        groups.append(obj(f"group{i}", [transform()], children, layer=BOWL_LAYER, active=i == 0))
    return obj("scene_flower", [transform()], groups, layer=BOWL_LAYER)


def sparkle(name, colours, count, radius, active=False, **extra):
    fields = dict(playOnAwake=True, bursts=[{"time": 0, "count": count}], startLifetime=[0.6, 1.4],
                  startSpeed=[0.3, 1.2], startSize=[0.05, 0.14], startColor=colours, gravityModifier=-0.03,
                  shapeRadius=radius, maxParticles=count + 8)
    fields.update(extra)
    return obj(name, [transform(), ps(**fields)], layer=BOWL_LAYER, active=active)


def shell():
    """The collect shell: a clam whose lid tilts back on its hinge to show a pearl and coins."""
    lower = mesh("lower", "Sphere", (0, 0.1, 0), scale=(0.95, 0.24, 0.75), colour="#F2B9A6")
    lip = mesh("lip", "Cylinder", (0, 0.13, 0), scale=(0.9, 0.01, 0.7), colour="#FFE3D6")
    pearl = obj("pearl", [transform((0, 0.26, -0.05))], [
        mesh("glow", "Sphere", scale=(0.34, 0.34, 0.34), shader="Additive", colour="#FFF1C238"),
        mesh("core", "Sphere", scale=(0.22, 0.22, 0.22), colour="#FFFDF4", emission="#6A6050"),
        mesh("coin1", "Cylinder", (0.22, -0.06, 0.05), (10, 0, 20), (0.14, 0.012, 0.14), colour="#FFC93C",
             emission="#5A4010"),
        mesh("coin2", "Cylinder", (-0.2, -0.07, 0.1), (-15, 0, -10), (0.13, 0.012, 0.13), colour="#FFC93C",
             emission="#5A4010")], layer=BOWL_LAYER, active=False)
    upper = mesh("upper", "Sphere", (0, 0.04, -0.36), scale=(0.95, 0.22, 0.75), colour="#E8A48F")
    hinge = obj("hinge", [transform((0, 0.14, 0.36))], [upper], layer=BOWL_LAYER)
    return obj("shell", [transform((1.55, 0.0, -1.5), (0, -25, 0)),
                         {"type": "Animator", "controller": "Animators/BowlShell"},
                         {"type": "BowlShell", "anima": "BowlScene/shell", "lid": "BowlScene/shell/hinge",
                          "pearl": "BowlScene/shell/pearl"}],
               [lower, lip, pearl, hinge], layer=BOWL_LAYER)


def bowl_scene():
    box = obj("box", [transform(BOX_AT, scale=BOX_SCALE)], layer=BOWL_LAYER)
    camera = obj("BowlCamera", [transform((0, 1.3, -6.4), (3, 0, 0)),
                                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 40,
                                 "clearFlags": 0, "backgroundColor": "#0B3A55", "cullingMask": 1 << BOWL_LAYER,
                                 "depth": 5}], layer=BOWL_LAYER)
    sun = obj("Sun", [transform(rot=(58, 25, 0)), {"type": "Light", "lightType": 0, "color": "#FFF2D8",
                                                  "intensity": 0.95}], layer=BOWL_LAYER)
    floor = mesh("sand", "Seabed#3", (0, -0.08, -0.6), scale=(0.085, 0.025, 0.055), colour="#F3E3BE", grain=0.25)
    backdrop = mesh("backdrop", "Quad", (0, 2.2, 2.6), scale=(16, 7.5, 1), shader="Unlit",
                    texture="Sprites/Fishing/bowl_backdrop")
    bubbler = obj("bubbler", [transform((-2.9, 0.0, 0.9)),
                              ps(playOnAwake=True, loop=True, duration=3, rateOverTime=7, startLifetime=[2.0, 3.2],
                                 startSpeed=[0.5, 0.9], startSize=[0.05, 0.13], startColor=["#E8F8FFB0", "#BFE9FF90"],
                                 gravityModifier=-0.02, shape="Cone", shapeAngle=8, shapeRadius=0.05,
                                 maxParticles=30)], layer=BOWL_LAYER)
    food = obj("food", [transform(scale=(0.1, 0.1, 0.1)), {"type": "MeshFilter", "mesh": "Sphere"},
                        {"type": "MeshRenderer", "shader": "Lit", "color": "#7ED957", "emission": "#1A3010"},
                        {"type": "foodbasic"}], layer=BOWL_LAYER, active=False)
    bubbles = obj("paopao", [transform(), ps(playOnAwake=False, loop=True, duration=2, rateOverTime=18,
                                             startLifetime=[0.8, 1.6], startSpeed=[0.3, 0.8],
                                             startSize=[0.04, 0.1], startColor="#EAF8FFC0", gravityModifier=-0.05,
                                             shapeRadius=0.3, maxParticles=40)], layer=BOWL_LAYER, active=False)
    sensor = obj("touchs", [transform(), {"type": "SphereCollider", "radius": 2.0}], layer=FISH_SENSOR_LAYER)
    fish = obj("fish", [transform(), {"type": "Animator", "controller": "Animators/BowlFishDrop"},
                        {"type": "show_fish", "paopao": "BowlScene/fish/paopao", "touchmodel": "BowlScene/fish/touchs"}],
               [sensor, bubbles], layer=BOWL_LAYER, active=False)
    effects = obj("effects", [transform()], [
        sparkle("partic1", ["#9BFF8AE0", "#E8FFB0D0"], 40, 2.5, startSpeed=[0.2, 0.8]),
        obj("partic2", [transform((0, 1.4, 0)), ps(playOnAwake=False, bursts=[{"time": 0, "count": 50}],
                                                   startLifetime=[0.8, 1.6], startSpeed=[0.4, 1.4],
                                                   startSize=[0.05, 0.14], startColor=["#7FE8FFE0", "#FFFFFFD0"],
                                                   gravityModifier=-0.02, shapeRadius=2.2, maxParticles=60)],
            layer=BOWL_LAYER),
        obj("partic3", [transform((1.55, 0.3, -1.5)), ps(playOnAwake=False, bursts=[{"time": 0, "count": 36}],
                                                          startLifetime=[0.6, 1.2], startSpeed=[0.8, 2.0],
                                                          startSize=[0.06, 0.14],
                                                          startColor=["#FFD34DF0", "#FFF3B0E0"],
                                                          gravityModifier=0.05, shapeRadius=0.3, maxParticles=44)],
            layer=BOWL_LAYER),
        sparkle("grow", ["#C8FF9AE0", "#FFFFFFC0"], 16, 0.25),
    ], layer=BOWL_LAYER)
    return obj("BowlScene", [transform(BOWL_AT), {"type": "BowlWater"},
                             {"type": "RenderSettings", "fog": True, "fogMode": 2, "fogDensity": 0.03,
                              "fogColor": "#0D4763", "fogColorTop": "#3A9DBE", "ambientLight": "#52808F",
                              "caustics": 0.55, "surfaceHeight": 4}],
               [camera, sun, box, floor, backdrop, decorations(), shell(), bubbler, effects, food, fish],
               layer=BOWL_LAYER)


def station():
    """One render station: a camera looking at where the fish is built, into its own texture."""
    cam = obj("cam", [transform((0, 0.72, -4.6)),
                      {"type": "Camera", "fieldOfView": 32, "nearClipPlane": 0.1, "farClipPlane": 10,
                       "clearFlags": 0, "backgroundColor": "#0E3A58", "cullingMask": 1 << SHOWCASE_LAYER,
                       "depth": -9, "targetSize": [512, 512]}], layer=SHOWCASE_LAYER)
    spot = obj("fishposition", [transform((0, 0.619, -1.717), (0, -90, 0))], layer=SHOWCASE_LAYER)
    return obj("Station", [transform(), {"type": "showfish", "cam": "cam", "fishposition": "fishposition",
                                         "anmmodel": "Animators/SeaCreature"}], [cam, spot], layer=SHOWCASE_LAYER)


def row_stage():
    """A sell-screen row's model stage: its camera first, as the row expects."""
    cam = obj("cam", [transform((0, 0.65, -5.2)),
                      {"type": "Camera", "fieldOfView": 26, "nearClipPlane": 0.1, "farClipPlane": 10,
                       "clearFlags": 0, "backgroundColor": "#0E3A58", "cullingMask": 1 << SHOWCASE_LAYER,
                       "depth": -9, "targetSize": [300, 150]}], layer=SHOWCASE_LAYER)
    return obj("RowStage", [transform()], [cam], layer=SHOWCASE_LAYER)


def coin(name, rect, size=30):
    return ui(name, [rect, image("#FFC93C", "ui/circle")], [label("s", "$", stretch(), size, "#7A4B00")])


def upgrade_card(index, title, key, y):
    n = index + 1
    prefix = f"bg/left/card{n}"
    button = ui(f"update{n}", [rt((1, 0), pos=(-14, 14), size=(112, 52), pivot=(1, 0)),
                              image("#FFFFFF", f"Sprites/Fishing/upgrade{index}", touch=True), {"type": "Button"}],
                [label("label", "升级", stretch(), 26, "#FFFFFF", key="1034"),
                 ui(f"canttouch{n}", [stretch(), image("#00000000")], active=False)])
    # The price shows below the top level, "full" at it; the button stays, so a tap says the level is full.
    show = ui(f"showlever{n}", [stretch()], [
        coin("coin", rt((0, 0), pos=(30, 40), size=(30, 30)), 20),
        label(f"UsetMoney{n}", "0", rt((0, 0), pos=(54, 40), size=(120, 34), pivot=(0, 0.5)), 26, "#FFE27A", "left")])
    maxed = ui(f"maxlever{n}", [stretch()], [
        label("full", "已满级", rt((0, 0), pos=(18, 40), size=(140, 40), pivot=(0, 0.5)), 28, "#FFC93C", "left")],
        active=False)
    card = ui(f"card{n}", [rt((0, 1), pos=(20, y), size=(300, 146), pivot=(0, 1)),
                          image("#0B2A40D8", "ui/round20", sliced=True)], [
        label("title", title, rt((0, 1), pos=(18, -26), size=(180, 36), pivot=(0, 0.5)), 28, "#FFFFFF", "left",
              key=key),
        ui("levelbg", [rt((1, 1), pos=(-14, -26), size=(78, 34), pivot=(1, 0.5)), image("#2A9BD8", "ui/round17",
                                                                                         sliced=True)],
           [label(f"lever{n}", "Lv0", stretch(), 24, "#FFFFFF")]),
        label(f"Data{n}", "", rt((0, 1), pos=(18, -66), size=(270, 32), pivot=(0, 0.5)), 23, "#CFE8FF", "left"),
        show, maxed, button])
    return card, prefix


def bowl_page():
    """The bowl's home page: upgrades on the left, its numbers on the right, the water between."""
    cards, refs = [], {}
    for index, (title, key) in enumerate((("鱼缸容量", None), ("产出效率", None), ("收益上限", None))):
        card, prefix = upgrade_card(index, title, key, -96 - index * 158)
        cards.append(card)
        n = index + 1
        refs[f"update{n}"] = f"{prefix}/update{n}"
        refs[f"canttouch{n}"] = f"{prefix}/update{n}/canttouch{n}"
        refs[f"lever{n}"] = f"{prefix}/levelbg/lever{n}"
        refs[f"UsetMoney{n}"] = f"{prefix}/showlever{n}/UsetMoney{n}"
        refs[f"Data{n}"] = f"{prefix}/Data{n}"
        refs[f"showlever{n}"] = f"{prefix}/showlever{n}"
        refs[f"maxlever{n}"] = f"{prefix}/maxlever{n}"
    left = ui("left", [stretch()], cards)
    info = ui("info", [rt((1, 1), pos=(-20, -96), size=(290, 186), pivot=(1, 1)),
                       image("#0B2A40D8", "ui/round20", sliced=True)], [
        label("getmoney", "", rt((0, 1), pos=(18, -30), size=(260, 34), pivot=(0, 0.5)), 25, "#FFFFFF", "left"),
        label("fishnumber", "", rt((0, 1), pos=(18, -70), size=(260, 34), pivot=(0, 0.5)), 25, "#FFFFFF", "left"),
        ui("catalogue", [rt((0, 0), (1, 0), pos=(0, 14), size=(-28, 58), pivot=(0.5, 0)),
                         image("#123E5C", "ui/round16", touch=True, sliced=True), {"type": "Button"}], [
            # The caption and the count in a row as wide as their texts, in any language.
            ui("names", [rt((0, 0), (1, 1), pos=(-12, 0), size=(-56, 0)),
                         {"type": "HorizontalLayoutGroup", "childAlignment": "middleLeft", "spacing": 10,
                          "childControlWidth": True, "childForceExpandWidth": False}], [
                label("caption", "图鉴", rt((0, 0.5), size=(80, 34), pivot=(0, 0.5)), 24, "#CFE8FF", "left",
                      key="1007"),
                label("illtext", "0/0", rt((0, 0.5), size=(110, 34), pivot=(0, 0.5)), 26, "#ABF359", "left")]),
            label("open", "查看 ›", rt((1, 0.5), pos=(-14, 0), size=(100, 34), pivot=(1, 0.5)), 24, "#FFE27A",
                  "right")])])
    manager = button("FishBowlManagerbut", rt((1, 1), pos=(-20, -296), size=(290, 84), pivot=(1, 1)), "#2A9BD8",
                     children=[label("FishBowlManagerText", "鱼缸(0/5)", rt((0.5, 1), pos=(0, -28), size=(260, 36)),
                                     30, "#FFFFFF"),
                               label("sub", "管理 / 出售", rt((0.5, 0), pos=(0, 18), size=(260, 28)), 22, "#E6F5FF")])
    collect = ui("collect", [rt((1, 0), pos=(-20, 110), size=(290, 128), pivot=(1, 0)),
                             image("#0B2A40D8", "ui/round20", sliced=True)], [
        label("caption", "累计收益", rt((0, 1), pos=(18, -24), size=(160, 30), pivot=(0, 0.5)), 22, "#CFE8FF", "left"),
        coin("coin", rt((0, 1), pos=(34, -64), size=(36, 36)), 24),
        label("money", "0", rt((0, 1), pos=(60, -64), size=(160, 40), pivot=(0, 0.5)), 32, "#FFE27A", "left"),
        button("getmoneybut2", rt((1, 0), pos=(-14, 14), size=(120, 56), pivot=(1, 0)), "#37B868", "领取", 28,
               key="1021")])
    hint = button("getmoneybut", rt((1, 0), pos=(-86, 250), size=(170, 54), pivot=(0.5, 0)), "#FF8A3C", "点击领取", 24,
                  children=[ui("tail", [rt((0.5, 0), pos=(0, -6), size=(18, 18), rot=45),
                                        image("#FF8A3C", "ui/round3", sliced=True)])])
    water = ui("BgInput", [stretch(), image("#00000000", touch=True), {"type": "Button"}])
    feed = ui("feedhint", [rt((0.5, 0), pos=(0, 140), size=(260, 44)), image("#0B2A4099", "ui/round22", sliced=True)],
              [label("t", "点击水面喂食", stretch(), 24, "#E6F5FF")])
    page = ui("bg", [stretch(), {"type": "TrophyPanel_texture", "trop": ""}],
              [water, feed, left, info, manager, collect, hint], active=False)
    refs.update({"BgInput": "bg/BgInput", "FishBowlManagerbut": "bg/FishBowlManagerbut",
                 "FishBowlManagerText": "bg/FishBowlManagerbut/FishBowlManagerText",
                 "getmoneybut": "bg/getmoneybut", "getmoneybut2": "bg/collect/getmoneybut2",
                 "money": "bg/collect/money", "illtext": "bg/info/catalogue/names/illtext",
                 "getmoney": "bg/info/getmoney", "fishnumber": "bg/info/fishnumber", "catalogue": "bg/info/catalogue"})
    return page, refs


def catch_popup():
    """The pop-up of a fish just caught: its picture in a glowing frame, then it fades."""
    # Beside the bullet counter, clear of the crosshair and the special-bullet buttons in a battle.
    content = ui("content", [rt((1, 1), pos=(-150, -112), size=(230, 262), pivot=(1, 1))], [
        ui("glow", [rt(pos=(0, 24), size=(250, 250)), image("#7FE8FF30", "ui/circle")]),
        ui("frame", [rt(pos=(0, 24), size=(196, 196)), image("#0E3A58", "ui/round22", sliced=True)],
           [ui("img", [stretch(7), {"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False}])]),
        ui("banner", [rt((0.5, 0), pos=(0, 4), size=(200, 46), pivot=(0.5, 0)),
                      image("#FFC93C", "ui/round23", sliced=True)], [label("t", "捕获成功！", stretch(), 27, "#3B2500")])])
    return ui("getfishanm", [stretch(), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False},
                             {"type": "Animator", "controller": "Animators/CatchPopup"},
                             {"type": "showfishtex", "anm": "popups/getfishanm",
                              "img": "popups/getfishanm/content/frame/img", "content": "popups/getfishanm/content"}],
              [content], active=False)


def shop_panel():
    page, refs = bowl_page()
    popups = ui("popups", [stretch()], [catch_popup()])
    stations = obj("FishStations", [transform(STATIONS_AT),
                                    {"type": "showfishlist", "showmodel": {"asset": "Prefabs/FishBowl/Station"}}],
                   layer=SHOWCASE_LAYER)
    panel = {"type": "FishBowl", "scene": "BowlScene", "scene_flower": "BowlScene/scene_flower",
             "addflower_particle": "BowlScene/effects/grow", "food": "BowlScene/food", "fishFile": "BowlScene/fish",
             "sceneCamer": "BowlScene/BowlCamera", "anima": "BowlScene/shell", "trans": "BowlScene/box",
             "showfishmodel": "FishStations", "anmmodel": "Animators/SeaCreature",
             "updateimg": ["Sprites/Fishing/upgrade0", "Sprites/Fishing/upgrade1", "Sprites/Fishing/upgrade2",
                           "Sprites/Fishing/upgrade_locked"],
             "partic1": "BowlScene/effects/partic1", "partic2": "BowlScene/effects/partic2",
             "partic3": "BowlScene/effects/partic3", "getfishanm": "popups/getfishanm"}
    panel.update(refs)
    return ui("ShopPanel", [stretch(), panel], [page, popups, bowl_scene(), stations])


def write_upgrade_pictures():
    colours = [("#5FD36A", "#2E9E48"), ("#4FB6F0", "#2377C4"), ("#FFB347", "#E07B1A"), ("#8A97A3", "#5D6873")]
    names = ["upgrade0", "upgrade1", "upgrade2", "upgrade_locked"]
    w, h, radius = 224, 104, 30
    for name, (top, bottom) in zip(names, colours):
        def pixel(x, y, top=top, bottom=bottom):
            # A rounded rectangle with a soft vertical gradient and a lighter top edge.
            dx = max(radius - x, x - (w - radius), 0)
            dy = max(radius - y, y - (h - radius), 0)
            d = math.hypot(dx, dy) - radius
            if d > 0.5:
                return (0, 0, 0, 0)
            rgb = mix(hexf(top), hexf(bottom), y / h)
            if y < h * 0.45:
                rgb = mix(rgb, (1, 1, 1), 0.12 * (1 - y / (h * 0.45)))
            return rgb + (1 - smooth(-0.5, 0.5, d),)
        write_rgba_png(ASSETS / "Sprites" / "Fishing" / f"{name}.png", w, h, pixel)


def write_backdrop():
    """The bowl's back wall: deep water getting lighter towards the surface, with soft rays."""
    w, h = 256, 128

    def pixel(x, y):
        t = y / h
        rgb = mix(hexf("#3FA9C9"), hexf("#0B3550"), t ** 0.8)
        ray = 0.0
        for cx, width in ((60, 18), (140, 26), (205, 14)):
            slant = cx + (y - h) * 0.35
            ray += max(0.0, 1 - abs(x - slant) / width) * (1 - t) * 0.22
        return mix(rgb, (0.85, 0.97, 1.0), min(ray, 0.5)) + (1.0,)
    write_rgba_png(ASSETS / "Sprites" / "Fishing" / "bowl_backdrop.png", w, h, pixel)


def cumulative_money_panel():
    panel = {"type": "CumulativeMoneyPanel", "defaultFocus": "bg/content/getmoney", "close": "bg/content/close", "getdouble": "bg/content/getdouble",
             "getmoney": "bg/content/getmoney", "money": "bg/content/money"}
    children = [
        header("累计收益", "#FFC93C"),
        # The sum stands clear below the coin's glow.
        ui("shellglow", [rt(pos=(0, 62), size=(160, 160)), image("#FFE9A630", "ui/circle")]),
        coin("coin", rt(pos=(0, 62), size=(104, 104)), 60),
        label("money", "+0", rt(pos=(0, -50), size=(420, 60)), 52, "#FFE27A"),
        label("note", "鱼缸里的鱼一直在为你赚钱", rt(pos=(0, -100), size=(460, 34)), 24, "#CFE8FF"),
        button("getmoney", rt((0.5, 0), pos=(-130, 28), size=(230, 80), pivot=(0.5, 0)), "#2A9BD8", "领取",
               key="1021"),
        button("getdouble", rt((0.5, 0), pos=(130, 28), size=(230, 80), pivot=(0.5, 0)), "#37B868", "三倍领取",
               key="1022", children=[ui("ad", [rt((1, 1), pos=(-8, -8), size=(46, 28), pivot=(1, 1)),
                                               image("#FF8A3C", "ui/round14", sliced=True)],
                                            [label("t", "AD", stretch(), 18, "#FFFFFF")])]),
        close_button(),
    ]
    return popup("CumulativeMoneyPanel", panel, (560, 500), children)


ROW = "bg/content/list/viewport/content/fishobj"


def bowl_controller():
    """The sell screen: a card per species kept, scrolled sideways."""
    row = ui("fishobj", [rt((0, 0.5), size=(220, 330)), image("#123E5C", "ui/round22", sliced=True),
                         {"type": "LayoutElement", "preferredWidth": 220, "preferredHeight": 330},
                         {"type": "FishBowlManagerBody", "numbertext": ROW + "/count", "money": ROW + "/income",
                          "shopmoney": ROW + "/value/amount", "nametext": ROW + "/name", "shop": ROW + "/shop",
                          "modelimg": ROW + "/picture/img", "showmodel": {"asset": "Prefabs/FishBowl/RowStage"}}], [
        ui("picture", [rt((0.5, 1), pos=(0, -12), size=(200, 100), pivot=(0.5, 1)),
                       image("#0E3A58", "ui/round14", sliced=True)],
           [ui("img", [stretch(4), {"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False}])]),
        label("name", "", rt((0.5, 1), pos=(0, -134), size=(200, 34)), 28, "#FFFFFF"),
        label("count", "", rt((0.5, 1), pos=(0, -170), size=(200, 30)), 22, "#CFE8FF"),
        label("income", "", rt((0.5, 1), pos=(0, -204), size=(200, 30)), 21, "#ABF359"),
        ui("value", [rt((0.5, 1), pos=(0, -240), size=(200, 32))], [
            coin("coin", rt((0.5, 0.5), pos=(-40, 0), size=(26, 26)), 18),
            label("amount", "0", rt((0.5, 0.5), pos=(-22, 0), size=(120, 32), pivot=(0, 0.5)), 26, "#FFE27A",
                  "left")]),
        button("shop", rt((0.5, 0), pos=(0, 12), size=(170, 58), pivot=(0.5, 0)), "#FF8A3C", "出售", 28, key="1036"),
    ], active=False)
    content = ui("content", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                             {"type": "HorizontalLayoutGroup", "childAlignment": "middleLeft", "spacing": 16,
                              "padding": [16, 16, 0, 0], "childForceExpandWidth": False,
                              "childForceExpandHeight": False},
                             {"type": "ContentSizeFitter", "horizontalFit": "preferredSize"}], [row])
    viewport = ui("viewport", [stretch(), image("#FFFFFF01", touch=True), {"type": "RectMask2D"}], [content])
    scroll = ui("list", [rt((0, 0), (1, 1), size=(-40, -150), pos=(0, -20)),
                         {"type": "ScrollRect", "content": "bg/content/list/viewport/content",
                          "viewport": "bg/content/list/viewport", "horizontal": True, "vertical": False}], [viewport])
    children = [
        header("鱼缸(0/5)", "#5FD0FF"),
        scroll,
        label("emptyhint", "鱼缸里还没有鱼：在关卡中捕获鱼类，它们就会来到这里。", rt(pos=(0, -20), size=(760, 40)), 26,
              "#CFE8FF"),
        close_button(),
    ]
    panel = {"type": "FishBowlManager", "close": "bg/content/close", "bg": "bg", "title": "bg/content/header/title",
             "fishobj": "bg/content/list/viewport/content/fishobj", "emptyhint": "bg/content/emptyhint"}
    return popup("BowlController", panel, (900, 520), children, bg_button=True)


def show_new_fish_panel():
    panel = {"type": "ShowNewFishPanel", "defaultFocus": "bg/content/yes", "close": "bg/content/close", "yes": "bg/content/yes",
             "showimg": "bg/content/stage/frame/showimg", "money": "bg/content/money",
             "fishname": "bg/content/fishname"}
    children = [
        header("新的鱼入住鱼缸", "#ABF359"),
        ui("stage", [rt(pos=(0, 56), size=(300, 300))], [
            ui("glow", [rt(size=(320, 320)), image("#ABF35928", "ui/circle")]),
            ui("frame", [rt(size=(250, 250)), image("#0E3A58", "ui/round24", sliced=True)],
               [ui("showimg", [stretch(8), {"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False}])])]),
        label("fishname", "", rt(pos=(0, -100), size=(420, 44)), 36, "#FFFFFF"),
        label("money", "价值:0", rt(pos=(0, -146), size=(420, 36)), 28, "#FFE27A"),
        button("yes", rt((0.5, 0), pos=(0, 26), size=(300, 80), pivot=(0.5, 0)), "#37B868", "放入鱼缸"),
        close_button(),
    ]
    return popup("ShowNewFishPanel", panel, (560, 600), children)


# --- the collection ------------------------------------------------------------------------


def arrow_button(name, rect, pointing):
    glyph = "‹" if pointing < 0 else "›"
    return ui(name, [rect, image("#2A9BD8", "ui/circle", touch=True), {"type": "Button"}],
              [label("glyph", glyph, rt(pos=(0 if pointing < 0 else 3, 5), size=(80, 80)), 64, "#FFFFFF")])


def model_frame(rect, image_path_name="modelImage"):
    """The display stage's picture in a lit frame."""
    return ui("stage", [rect], [
        ui("glow", [stretch(-12), image("#5FD0FF22", "ui/round36", sliced=True)]),
        ui("frame", [stretch(), image("#0E3A58", "ui/round24", sliced=True)],
           [ui(image_path_name, [stretch(8), {"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False}])])])


def illustrated_panel():
    c = "bg/content/"
    panel = {"type": "IllustratedPanel", "defaultFocus": c + "rightbut", "close": c + "close", "leftbut": c + "leftbut", "rightbut": c + "rightbut",
             "Text_Name": c + "Text_Name", "Text_Money": c + "values/Text_Money",
             "Text_Addmoney": c + "values/Text_Addmoney", "ownedBadge": c + "stage/owned",
             "progress": c + "header/progress", "modelImage": c + "stage/frame/modelImage", "pageText": c + "page",
             "anmController": "Animators/SeaCreature"}
    head = header("图鉴", "#E86FA0", key="1007")
    head["children"].append(label("progress", "0/29", rt((1, 0.5), pos=(-90, 0), size=(140, 40), pivot=(1, 0.5)), 30,
                                  "#10263A", "right"))
    stage = model_frame(rt((0.5, 1), pos=(0, -110), size=(400, 300), pivot=(0.5, 1)))
    stage["children"].append(ui("owned", [rt((0, 1), pos=(14, -14), size=(110, 38), pivot=(0, 1)),
                                          image("#37B868", "ui/round19", sliced=True)],
                                [label("t", "已收集", stretch(), 22, "#FFFFFF")], active=False))
    children = [
        head, stage,
        arrow_button("leftbut", rt((0, 0.5), pos=(70, 40), size=(84, 84)), -1),
        arrow_button("rightbut", rt((1, 0.5), pos=(-70, 40), size=(84, 84)), 1),
        label("Text_Name", "????", rt((0.5, 0), pos=(0, 122), size=(600, 50)), 40, "#FFFFFF"),
        ui("values", [rt((0.5, 0), pos=(0, 74), size=(600, 40))], [
            label("Text_Money", "价值：0", rt((0.5, 0.5), pos=(-130, 0), size=(250, 40)), 26, "#FFE27A"),
            label("Text_Addmoney", "收益：0/小时", rt((0.5, 0.5), pos=(130, 0), size=(250, 40)), 26, "#ABF359")]),
        label("page", "1/29", rt((0.5, 0), pos=(0, 30), size=(200, 30)), 22, "#8FB7D6"),
        close_button(),
    ]
    return popup("Illustrated", panel, (820, 580), children)


def hook_panel():
    """The catalogue, home page 4: one species a page, its body turning, its value and description."""
    p = "bg/"
    panel = {"type": "HookPanel", "Button_Left": p + "Button_Left", "Button_Right": p + "Button_Right",
             "Text_Name": p + "Text_Name", "Text_Money": p + "value/Text_Money", "Text_Describe": p + "Text_Describe",
             "text_icon": p + "value/coin", "back": p + "back", "modelImage": p + "stage/frame/modelImage",
             "pageText": p + "page", "anmController": "Animators/SeaCreature"}
    back = button("back", rt((0, 1), pos=(24, -96), size=(170, 56), pivot=(0, 1)), "#123E5C", "‹ 鱼缸", 26,
                  sprite="ui/round28")
    children = [
        # Lighter than the top bar's pills, which stay over this page.
        ui("water", [stretch(), image("#17577C")]),
        back,
        label("title", "图鉴", rt((0.5, 1), pos=(0, -100), size=(300, 50)), 40, "#FFE27A", key="1007"),
        # The stage, the arrows and the texts keep together round the middle at any window shape.
        model_frame(rt(pos=(0, 85), size=(333, 250))),
        arrow_button("Button_Left", rt(pos=(-290, 70), size=(90, 90)), -1),
        arrow_button("Button_Right", rt(pos=(290, 70), size=(90, 90)), 1),
        label("Text_Name", "", rt(pos=(0, -120), size=(700, 70), pivot=(0.5, 0)), 60, "#FFFFFF"),
        ui("value", [rt(pos=(0, -165), size=(300, 40), pivot=(0.5, 0))], [
            coin("coin", rt(pos=(-40, 0), size=(32, 32)), 22),
            label("Text_Money", "0", rt(pos=(-18, 0), size=(160, 40), pivot=(0, 0.5)), 30, "#FFE27A", "left")]),
        label("Text_Describe", "", rt(pos=(0, -240), size=(760, 60), pivot=(0.5, 0)), 24, "#CFE8FF",
              overflow=False),
        label("page", "1/29", rt((1, 1), pos=(-40, -110), size=(160, 40), pivot=(1, 0.5)), 26, "#8FB7D6", "right"),
    ]
    page = ui("bg", [stretch()], children, active=False)
    return ui("HookPanel", [stretch(), panel], [page])


# --- the menu scene -------------------------------------------------------------------


def find_child(node, name):
    for child in node.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(f"{node.get('name')} has no child {name}")


def add_component(node, component):
    """Adds the component unless the object already has one of that type (re-running changes nothing)."""
    node["components"] = [c for c in node["components"] if c.get("type") != component["type"]]
    node["components"].append(component)


def place(node, name, prefab):
    """Replaces `node`'s child `name` by a placement of `prefab` under the same name."""
    children = node["children"]
    index = next(i for i, c in enumerate(children) if c.get("name") == name)
    children[index] = {"prefab": prefab, "name": name}


def patch_menu():
    path = ASSETS / "Scenes" / "Menu.json"
    menu = json.loads(path.read_text(encoding="utf-8"))
    canvas = next(o for o in menu["objects"] if o["name"] == "UICanvas")
    homes = find_child(find_child(canvas, "bg"), "Homes")
    place(homes, "ShopPanel", "Prefabs/UI/ShopPanel")
    place(homes, "HookPanel", "Prefabs/UI/HookPanel")
    write_json(path, menu)


if __name__ == "__main__":
    write_pictures()
    write_json(ASSETS / "Prefabs" / "Particle" / "Lure.json", lure())
    write_json(ASSETS / "Prefabs" / "UI" / "ShowArrow.json", show_arrow())
    write_controllers()
    write_upgrade_pictures()
    write_backdrop()
    write_json(ASSETS / "Prefabs" / "UI" / "ShopPanel.json", shop_panel())
    write_json(ASSETS / "Prefabs" / "UI" / "CumulativeMoneyPanel.json", cumulative_money_panel())
    write_json(ASSETS / "Prefabs" / "UI" / "BowlController.json", bowl_controller())
    write_json(ASSETS / "Prefabs" / "UI" / "ShowNewFishPanel.json", show_new_fish_panel())
    write_json(ASSETS / "Prefabs" / "UI" / "Illustrated.json", illustrated_panel())
    write_json(ASSETS / "Prefabs" / "UI" / "HookPanel.json", hook_panel())
    write_json(ASSETS / "Prefabs" / "FishBowl" / "Station.json", station())
    write_json(ASSETS / "Prefabs" / "FishBowl" / "RowStage.json", row_stage())
    patch_menu()
