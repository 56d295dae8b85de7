#!/usr/bin/env python3
"""Writes the promotion widget's templates: assets/Cross/CrossCanvas.json (one
layout per screen orientation) and assets/Cross/GifItem.json (one icon of the
strip). Run from the repository root after changing a layout; commit the output."""

import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
OUT = os.path.join(ROOT, "assets", "Cross")

PANEL = "#12324F"
ACCENT = "#F5A623"
PALE = "#8FC7FF"


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(margin=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "offsetMin": [margin, margin], "offsetMax": [-margin, -margin]}


def node(name, components, children=(), active=None):
    o = {"name": name, "layer": 5, "components": list(components), "children": list(children)}
    if active is not None:
        o["active"] = active
    return o


def image(color, sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color="#FFFFFF", align="middleCenter", key=None):
    out = [{"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False}]
    if key:
        out.append({"type": "mTextAdd", "m_key": key})
    return out


def countdown(pos):
    # A pie that empties as the seconds go, a hole that makes it a ring, the seconds in it.
    ring = node("countdown", [rect(pos, (72, 72)),
                              image(ACCENT, "ui/circle", imageType="filled", fillMethod="radial360",
                                    fillOrigin=2, fillClockwise=False)],
                [node("hole", [rect((0, 0), (58, 58)), image(PANEL, "ui/circle")],
                      [node("seconds", [stretch()] + text("5", 30))])])
    close = node("close", [rect(pos, (72, 72)), image("#2A4F73", "ui/circle", raycast=True),
                           {"type": "Button", "targetGraphic": "@close"}],
                 [node("x", [stretch()] + text("×", 44))], active=False)
    return ring, close


def download(pos, size):
    return node("download", [rect(pos, size), image(ACCENT, "ui/round24", raycast=True, imageType="sliced"),
                             {"type": "Button", "targetGraphic": "@download"}],
                [node("label", [stretch()] + text("下载", 38, "#3A2200", key="3202"))])


def video(pos, size, root):
    return node("video", [rect(pos, size), image("#000000"),
                          {"type": "VideoPlayer", "targetTexture": root + "/video/screen"},
                          {"type": "AudioSource"}],
                [node("screen", [stretch(), {"type": "RawImage", "raycastTarget": False}]),
                 node("mask", [stretch(), image("#0B2236")],
                      [node("text", [stretch()] + text("加载中…", 30, PALE, key="3203"))])])


def horizontal():
    root = "Horizontal/panel"
    ring, close = countdown((536, 276))
    panel = node("panel", [rect((0, 0), (1160, 640)), image(PANEL, "ui/round32", imageType="sliced")], [
        node("label", [rect((40, -26), (600, 34), (0, 1), pivot=(0, 1))] + text("更多游戏", 26, PALE, "middleLeft", "3201")),
        node("title", [rect((40, -62), (760, 56), (0, 1), pivot=(0, 1))] + text("", 42, "#FFFFFF", "middleLeft")),
        video((-150, -40), (800, 450), root),
        node("icons", [rect((420, 40), (220, 420)),
                       {"type": "VerticalLayoutGroup", "spacing": 18, "childAlignment": "upperCenter"}]),
        download((420, -246), (220, 84)),
        ring, close,
    ])
    return node("Horizontal", [stretch()], [panel], active=False)


def vertical():
    root = "Vertical/panel"
    ring, close = countdown((286, 456))
    panel = node("panel", [rect((0, 0), (680, 1000)), image(PANEL, "ui/round32", imageType="sliced")], [
        node("label", [rect((36, -30), (500, 34), (0, 1), pivot=(0, 1))] + text("更多游戏", 26, PALE, "middleLeft", "3201")),
        node("title", [rect((36, -66), (520, 60), (0, 1), pivot=(0, 1))] + text("", 42, "#FFFFFF", "middleLeft")),
        video((0, 170), (640, 360), root),
        node("icons", [rect((0, -120), (640, 150)),
                       {"type": "HorizontalLayoutGroup", "spacing": 28, "childAlignment": "middleCenter"}]),
        download((0, -360), (420, 100)),
        ring, close,
    ])
    return node("Vertical", [stretch()], [panel], active=False)


def canvas():
    refs = {}
    for side, prefix in (("Ver", "Vertical/panel"), ("Hor", "Horizontal/panel")):
        whole = "Vertical" if side == "Ver" else "Horizontal"
        refs.update({
            whole + "Prefab": whole,
            side + "Video": prefix + "/video",
            side + "VideoMask": prefix + "/video/mask",
            "Image_" + side + "CountDown": prefix + "/countdown",
            "Text_" + side + "CountDown": prefix + "/countdown/hole/seconds",
            "btn_" + side + "Close": prefix + "/close",
            side + "Content": prefix + "/icons",
            "text_" + side + "Title": prefix + "/title",
            "btn_" + side + "Download": prefix + "/download",
        })
    root = node("CrossCanvas", [
        stretch(),
        {"type": "Canvas", "sortingOrder": 60},
        {"type": "CanvasScaler", "uiScaleMode": "scaleWithScreenSize", "referenceResolution": [1280, 720],
         "matchWidthOrHeight": 1},
        dict({"type": "CrossPrefab"}, **refs),
    ], [node("bg", [stretch(), image("#020E1AE6", raycast=True)]), horizontal(), vertical()])
    return root


def gif_item():
    return node("GifItem", [rect((0, 0), (128, 128)),
                            {"type": "LayoutElement", "preferredWidth": 128, "preferredHeight": 128},
                            {"type": "CrossGifItem", "btn_Click": "btn", "Icon": "btn/icon", "Select": "btn/select"}],
                [node("btn", [stretch(), image("#1D4466", "ui/round24", raycast=True, imageType="sliced"),
                              {"type": "Button", "targetGraphic": "btn"}],
                      [node("select", [stretch(-7), image(ACCENT, "ui/round28", imageType="sliced")], active=False),
                       node("icon", [stretch(5), {"type": "RawImage", "raycastTarget": False}], active=False)],
                      active=False)])


def fix_self_refs(o, path=""):
    # "@name" in a Button's targetGraphic: the object's own path, filled in here.
    me = o["name"] if not path else path + "/" + o["name"]
    for c in o["components"]:
        for k, v in list(c.items()):
            if isinstance(v, str) and v.startswith("@"):
                c[k] = me.split("/", 1)[1] if "/" in me else ""
    for child in o["children"]:
        fix_self_refs(child, me)


def write(name, document):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(document, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    widget = canvas()
    fix_self_refs(widget)
    write("CrossCanvas.json", widget)
    write("GifItem.json", gif_item())
