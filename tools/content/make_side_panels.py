#!/usr/bin/env python3
"""Writes the templates of the menu's side panels under assets/Prefabs/UI/.

The ranking, the profile, the prize wheels, the timed rewards, the starter
offer, the rating prompt, the daily gift, the spinner and the settings: one
function per template, built from the helpers below so the panels share one
look (the dark blue card, the orange title pill, the round buttons). Run from
the repository root and commit what it writes; the build never runs it.
"""

import json
import math
import os

OUT = os.path.join("assets", "Prefabs", "UI")

# The house colours.
CARD = "#12324F"
CARD_DARK = "#0B2239"
ROW = "#1B4468"
ROW_ALT = "#163A5A"
ORANGE = "#F0932B"
GOLD = "#F7C948"
GREEN = "#3DBE8B"
RED = "#E0524A"
GREY = "#5F7A8C"
WHITE = "#FFFFFF"
PALE = "#9FC3DF"
DIM = "#020E1AC8"


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None, **extra):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    r.update(extra)
    return r


def stretch(inset=0, **extra):
    r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "offsetMin": [inset, inset], "offsetMax": [-inset, -inset]}
    r.update(extra)
    return r


def image(color=WHITE, sprite=None, raycast=False, sliced=None, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        if sliced is None:
            sliced = sprite.startswith("ui/round")
        if sliced:
            c["imageType"] = "sliced"
    c.update(extra)
    return c


def text(value="", size=28, align="MiddleCenter", color=WHITE, key=None, **extra):
    c = [{"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color}]
    c[0].update(extra)
    if key:
        c.append({"type": "mTextAdd", "m_key": key})
    return c


def node(name, rect_, components=(), children=(), active=None):
    n = {"name": name, "layer": 5, "components": [rect_] + list(components)}
    if children:
        n["children"] = list(children)
    if active is not None:
        n["active"] = active
    return n


def label(name, value, pos, size, font=28, align="MiddleCenter", color=WHITE, key=None, anchor=(0.5, 0.5),
          pivot=(0.5, 0.5), **extra):
    return node(name, rect(pos, size, anchor, pivot), text(value, font, align, color, key, **extra))


def pill_button(name, caption, pos, size, color, key=None, font=30, anchor=(0.5, 0.5), extra_components=()):
    """A raised round button: a shade below, the face, the caption."""
    w, h = size
    return node(name, rect(pos, size, anchor),
                [image(color, "ui/round40", raycast=True), {"type": "Button"}] + list(extra_components), [
                    node("shade", rect((0, -4), size), [image("#00000030", "ui/round40")]),
                    node("face", rect((0, 2), (w, h - 4)), [image(color, "ui/round40")]),
                    label("label", caption, (0, 2), (w - 16, h - 8), font, key=key),
                ])


def close_button(name="btn_Close", pos=(-14, -14)):
    """The round ✕ at a card's top-right corner."""
    return node(name, rect(pos, (64, 64), (1, 1), (1, 1)),
                [image(RED, "ui/circle", raycast=True), {"type": "Button"}], [
                    label("x", "✕", (0, 2), (56, 56), 32),
                ])


def card(size, title, key, children, pos=(0, 0), title_width=320):
    """The animated content: a dark card with the orange title pill across its top edge."""
    w, h = size
    return node("content", rect(pos, size), [image(CARD, "ui/round32")], [
        node("header", rect((0, h / 2 - 8), (title_width, 76)), [image(ORANGE, "ui/round32")], [
            label("title", title, (0, 0), (title_width - 20, 66), 36, key=key),
        ]),
    ] + list(children))


def panel(name, component, content, extra_components=(), dim=DIM, children_after=()):
    """A pop-up of the panel stack: the root, the dimmed background, the content."""
    return {"name": name, "layer": 5,
            "components": [stretch(), component] + list(extra_components),
            "children": [node("bg", stretch(), [image(dim, raycast=True)], [content])] + list(children_after)}


def write(doc):
    path = os.path.join(OUT, doc["name"] + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
    print("wrote", path)


# --- ranking ---------------------------------------------------------------------------------

def rank_row(name, base, own=False):
    """A ranking row, 960 x 80 in the board's units: place, flag, name, stars. `base` is its path."""
    back = GOLD if own else ROW
    ink = "#2B1B00" if own else WHITE
    children = [
        node("bg", stretch(4), [image(back, "ui/round20")]),
        label("rank", "NO.1", (24, 0), (250, 70), 34, "MiddleLeft", ink, anchor=(0, 0.5), pivot=(0, 0.5)),
        node("flag", rect((300, 0), (56, 56), (0, 0.5)), [image(WHITE, "ui/circle")]),
        label("name", "", (350, 0), (360, 70), 34, "MiddleLeft", ink, anchor=(0, 0.5), pivot=(0, 0.5)),
        node("star", rect((-150, 0), (44, 44), (1, 0.5)), [image("#8A5A00" if own else GOLD,
                                                                "Sprites/BattlePanel/star")]),
        label("stars", "0", (-24, 0), (100, 70), 34, "MiddleRight", ink, anchor=(1, 0.5), pivot=(1, 0.5)),
    ]
    fields = {"type": "RankItem", "image_Country": base + "/flag", "text_Name": base + "/name",
              "text_Rank": base + "/rank", "text_Star": base + "/stars"}
    if own:
        children += [
            node("badge", rect((-212, 0), (100, 52), (1, 0.5)), [image(GREEN, "ui/round26")], [
                label("up", "+0", (0, 0), (96, 48), 28),
            ]),
        ]
        fields.update({"image_Rank": base + "/badge", "text_Up": base + "/badge/up"})
    return node(name, rect((0, 0), (960, 80)), [fields], children)


def rank_panel():
    # The board is laid out in the units the own row's heights are given in (rows of 80,
    # the player's row five rows up at 400, the top one at 700), and shown at 0.66.
    board = node("board", rect((0, -30), (1000, 780), scale=[0.66, 0.66, 1]), [], [
        node("list", stretch(), [image(CARD_DARK, "ui/round32"), {"type": "RectMask2D"},
                                 {"type": "ListView", "arrangement": "bottomToTop", "itemSize": 80,
                                  "snapAnchor": 40 / 780, "snapSpeed": 6, "scrollEnabled": False}],
             [rank_row("item_Rank", "bg/content/board/list/item_Rank")]),
        rank_row("MyRank", "bg/content/board/MyRank", own=True),
    ])
    # The own row stands on the board's bottom edge, raised by its height over the list.
    board["children"][1]["components"][0] = rect((20, 400), (960, 80), (0, 0), (0, 0))
    content = card((720, 640), "排行榜", "1006", [board, close_button()])
    return panel("RankPanel",
                 {"type": "RankPanel", "AutoPop": True, "RankContent": "bg/content/board/list",
                  "rankListView": "bg/content/board/list", "MyRank": "bg/content/board/MyRank",
                  "btn_Close": "bg/content/btn_Close",
                  # Ticks speed up from 5 to 30 a second over the count, then hold.
                  "curve": [[0, 0.5], [1.2, 3.0], [1.5, 3.0]]},
                 content, [{"type": "CanvasGroup"}])


# --- profile ---------------------------------------------------------------------------------

def player_info_panel():
    field = node("nameInputField", rect((40, 110), (440, 72)),
                 [image("#0B2239", "ui/round20", raycast=True),
                  {"type": "InputField", "textComponent": "bg/content/nameInputField/text",
                   "placeholder": "bg/content/nameInputField/placeholder", "characterLimit": 16}], [
                     label("text", "", (0, 0), (400, 64), 32, "MiddleLeft"),
                     label("placeholder", "Player", (0, 0), (400, 64), 32, "MiddleLeft", PALE, key="3002"),
                 ])
    flag_item = node("btn_item_Country", rect((0, 0), (60, 60)),
                     [image("#FFFFFF20", "ui/circle", raycast=True), {"type": "Button"}], [
                         node("flag", rect((0, 0), (52, 52)), [image(WHITE, "ui/circle")]),
                     ])
    flags = node("countryContent", rect((0, -50), (640, 140)),
                 [{"type": "GridLayoutGroup", "cellSize": [60, 60], "spacing": 16, "constraintCount": 8,
                   "childAlignment": "UpperCenter"}],
                 [flag_item])
    frame = node("tr_Selected", stretch(-6), [image(GOLD, "Sprites/BattlePanel/ring")])
    content = card((720, 500), "玩家信息", "1009", [
        label("nameLabel", "名字", (-270, 110), (140, 60), 30, "MiddleRight", PALE, key="3001"),
        field,
        label("flagLabel", "旗帜", (0, 45), (300, 40), 26, color=PALE, key="3003"),
        flags,
        frame,
        pill_button("btn_OK", "确定", (0, -185), (220, 76), GREEN, key="1055"),
        close_button(),
    ])
    return panel("PlayerInfoPanel",
                 {"type": "PlayerInfoPanel", "AutoPop": True, "btn_OK": "bg/content/btn_OK",
                  "btn_Close": "bg/content/btn_Close", "countryContent": "bg/content/countryContent",
                  "nameInputField": "bg/content/nameInputField",
                  "btn_item_Country": "bg/content/countryContent/btn_item_Country",
                  "tr_Selected": "bg/content/tr_Selected"},
                 content, [{"type": "CanvasGroup"}])


def main():
    for make in (rank_panel, player_info_panel):
        write(make())


if __name__ == "__main__":
    main()
