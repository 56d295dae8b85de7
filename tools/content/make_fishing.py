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


def text(value, size=28, colour="#FFFFFF", align="center", key=None, overflow=True):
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
    panel = {"type": "ShowArrow", "adbut": "bg/content/adbut", "close": "bg/content/close", "bg": "bg",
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


def patch_menu():
    path = ASSETS / "Scenes" / "Menu.json"
    menu = json.loads(path.read_text(encoding="utf-8"))
    canvas = next(o for o in menu["objects"] if o["name"] == "UICanvas")
    write_json(path, menu)


if __name__ == "__main__":
    write_pictures()
    write_json(ASSETS / "Prefabs" / "Particle" / "Lure.json", lure())
    write_json(ASSETS / "Prefabs" / "UI" / "ShowArrow.json", show_arrow())
