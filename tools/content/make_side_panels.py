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
                    label("x", ICON_CLOSE, (0, 0), (56, 56), 40),
                ])


def card(size, title, key, children, pos=(0, 0), title_width=320):
    """The animated content: a dark card with the orange title pill across its top edge. The card
    takes the presses that miss its controls (a press goes to the nearest handler above what it
    meets), so only a press beside it reaches the dimmed background that closes many of these."""
    w, h = size
    return node("content", rect(pos, size), [image(CARD, "ui/round32", raycast=True),
                                             {"type": "Button", "transition": 0}], [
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


# --- prize wheels ----------------------------------------------------------------------------

WHEEL_COLOURS = ["#2E86DE", "#1B4F8A", "#10AC84", "#0B6E54", "#8E44AD", "#5B2C6F", "#F0932B"]


def wheel(name, base, slots, diameter, components=(), label_font=30):
    """A prize wheel: one wedge per slot, clockwise from the top, each with its amount.

    `slots` are (first degree clockwise from the top, degrees); the wheel turns
    anticlockwise, so the slot under a pointer at the top is the one at the wheel's
    own angle. Returns the wheel and the paths of its amount texts.
    """
    radius = diameter / 2
    children = [node("rim", rect((0, 0), (diameter + 24, diameter + 24)), [image("#F7C948", "ui/circle")])]
    labels = []
    for i, (first, degrees) in enumerate(slots):
        colour = WHEEL_COLOURS[i % len(WHEEL_COLOURS)]
        children.append(node(f"slot{i}", rect((0, 0), (diameter, diameter), rotation=[0, 0, -first]),
                             [image(colour, "ui/circle", imageType="filled", fillMethod="radial360",
                                    fillOrigin=2, fillClockwise=True, fillAmount=degrees / 360.0)]))
    for i, (first, degrees) in enumerate(slots):
        middle = first + degrees / 2
        children.append(node(f"spoke{i}", rect((0, 0), (10, 10), rotation=[0, 0, -middle]), [], [
            label("amount", "", (0, radius * 0.66), (150, 50), label_font, color=WHITE),
        ]))
        labels.append(f"{base}/spoke{i}/amount")
    children.append(node("hub", rect((0, 0), (96, 96)), [image("#F7C948", "ui/circle")], [
        node("inner", rect((0, 0), (74, 74)), [image(CARD, "ui/circle")]),
        label("star", "★", (0, 2), (70, 70), 44, color=GOLD),
    ]))
    return node(name, rect((0, 0), (diameter, diameter)), list(components), children), labels


def pointer(pos):
    """The fixed pointer over a wheel's top: a gold drop pointing down."""
    return node("arrow", rect(pos, (64, 64)), [], [
        label("shadow", "▼", (0, -3), (64, 64), 56, color="#00000060"),
        label("tip", "▼", (0, 0), (64, 64), 56, color=GOLD),
    ])


def lucky_wheel_panel():
    base = "bg/content/wheelArea/tr_Wheel"
    slots = [(51.42 * i, 51.42) for i in range(7)]
    spinner, labels = wheel("tr_Wheel", base, slots, 420)
    area = node("wheelArea", rect((-150, -30), (460, 460)), [], [spinner, pointer((0, 226))])
    content = card((820, 600), "幸运转盘", "1041", [
        area,
        label("result", "", (230, 130), (360, 80), 32, color=GOLD),
        pill_button("btn_Again", "再转一次", (230, 10), (240, 84), ORANGE, key="3004"),
        pill_button("btn_AD", "领取", (230, -110), (240, 84), GREEN, key="1021"),
        close_button(),
    ])
    return panel("LuckyWheelPanel",
                 {"type": "LuckyWheelPanel", "AutoPop": True, "btn_Again": "bg/content/btn_Again",
                  "btn_AD": "bg/content/btn_AD", "btn_Close": "bg/content/btn_Close",
                  "tr_Wheel": base, "text_Result": "bg/content/result", "list_WheelText": labels},
                 content)


def turntable_panel():
    """The prize turntable: a pop-up in the menu scene, shown by its side button."""
    base = "panel/wheelArea/turntable"
    slots = [(-3, 54)] + [(51 * i, 51) for i in range(1, 7)]
    spinner, labels = wheel("turntable", base, slots, 400,
                            [{"type": "Turntable_table", "arrow": "panel/wheelArea/arrow",
                              "moneylist": [100, 200, 300, 500, 800, 1200, 2000],
                              # Full speed for most of the budget, then slowing to a stop.
                              "animcurve": [[0, 1.0], [0.55, 0.9], [0.85, 0.35], [1.0, 0.05]]}])
    next(c for c in spinner["components"] if c["type"] == "Turntable_table")["taglist"] = labels
    area = node("wheelArea", rect((0, 10), (440, 440)), [], [spinner, pointer((0, 216))])
    return {"name": "TurntablePanel", "layer": 5, "active": False,
            "components": [stretch(), {"type": "TurntablePanel", "but_yes": "panel/but_yes",
                                       "getout": "panel/getout", "bg": "bg",
                                       "turntable": base}],
            "children": [
                node("bg", stretch(), [image(DIM, raycast=True), {"type": "Button", "transition": 0}]),
                # The card takes the presses that miss its buttons; only one beside it reaches bg.
                node("panel", rect((0, 0), (620, 680)), [image(CARD, "ui/round32", raycast=True)], [
                    node("header", rect((0, 332), (320, 76)), [image(ORANGE, "ui/round32")], [
                        label("title", "转盘抽奖", (0, 0), (300, 66), 36, key="3005"),
                    ]),
                    area,
                    pill_button("but_yes", "看广告转一次", (110, -280), (300, 84), GREEN, key="3006", font=28),
                    pill_button("getout", "离开", (-180, -280), (180, 84), GREY, key="1057"),
                ]),
            ]}


# --- timed rewards ----------------------------------------------------------------------------

def big_icon(name, glyph, colour, pos, size=120):
    return node(name, rect(pos, (size, size)), [image(colour, "ui/circle")], [
        node("ring", rect((0, 0), (size + 14, size + 14)), [image("#FFFFFF30", "ui/circle")]),
        label("glyph", glyph, (0, 0), (size, size), int(size * 0.6)),
    ])


def online_revenue_panel():
    content = card((620, 440), "在线奖励", "3011", [
        big_icon("coin", ICON_PAID, "#E6A817", (-170, 40)),
        label("text_Money", "0", (80, 60), (300, 70), 56, "MiddleLeft", GOLD),
        label("hint", "在线时间越长，奖励越多", (80, 4), (300, 40), 22, "MiddleLeft", PALE, key="3012"),
        # The double collect shows only with the test switch: the row centres what it holds.
        node("buttons", rect((0, -140), (560, 84)),
             [{"type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": "MiddleCenter"}], [
                 pill_button("btn_No", "领取", (0, 0), (220, 80), GREEN, key="1021"),
                 pill_button("btn_AD", "双倍领取", (0, 0), (220, 80), ORANGE, key="3013"),
             ]),
        close_button(),
    ])
    return panel("OnlineRevenuePanel",
                 {"type": "OnlineRevenuePanel", "AutoPop": True, "btn_AD": "bg/content/buttons/btn_AD",
                  "btn_No": "bg/content/buttons/btn_No", "btn_Close": "bg/content/btn_Close",
                  "text_Money": "bg/content/text_Money"},
                 content)


def get_strength_panel():
    content = card((620, 440), "获取体力", "3014", [
        big_icon("bolt", ICON_BOLT, "#35C2A0", (0, 70)),
        label("plus", "+10", (140, 70), (120, 60), 44, "MiddleLeft", GOLD),
        label("titel", "体力不够用？", (0, -30), (560, 40), 28, key="3016"),
        label("tex", "观看一段广告，获得10点体力", (0, -70), (560, 40), 24, color=PALE, key="3015"),
        pill_button("yes", "观看广告", (0, -155), (260, 80), GREEN, key="1046"),
        close_button("close"),
    ])
    doc = panel("GetStrengthPanel",
                {"type": "GetStrengthPanel", "close": "bg/content/close", "yes": "bg/content/yes", "bg": "bg",
                 "titel": "bg/content/titel", "tex": "bg/content/tex"},
                content)
    # The dimmed background is a button of its own: a tap beside the card closes it.
    doc["children"][0]["components"].append({"type": "Button", "transition": 0})
    return doc


# --- onboarding and prompts ------------------------------------------------------------------

def rookie_panel():
    stage = node("stage", rect((0, 60), (440, 240)), [image(CARD_DARK, "ui/round32")], [
        node("glow", rect((0, 0), (420, 220)), [image("#2E86DE40", "ui/circle")]),
        node("rawImage_Weapon", rect((0, 0), (420, 220)), [{"type": "RawImage", "raycastTarget": False}]),
    ])
    content = card((760, 560), "新手礼包", "3019", [
        stage,
        label("text_Name", "", (0, -92), (500, 50), 34, color=GOLD),
        label("text_Bullet", "", (-110, -140), (220, 40), 26, "MiddleLeft", supportRichText=True),
        label("text_Power", "", (110, -140), (220, 40), 26, "MiddleLeft", supportRichText=True),
        node("buttons", rect((0, -218), (640, 84)),
             [{"type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": "MiddleCenter"}], [
                 pill_button("btn_No", "不用了", (0, 0), (220, 80), GREY, key="3020"),
                 pill_button("btn_AdFree", "免费领取", (0, 0), (240, 80), GREEN, key="3021"),
             ]),
    ])
    return panel("RookiePanel",
                 {"type": "RookiePanel", "btn_No": "bg/content/buttons/btn_No",
                  "btn_AdFree": "bg/content/buttons/btn_AdFree",
                  "rawImage_Weapon": "bg/content/stage/rawImage_Weapon", "text_Bullet": "bg/content/text_Bullet",
                  "text_Power": "bg/content/text_Power", "text_Name": "bg/content/text_Name"},
                 content)


def rate_panel():
    stars = node("stars", rect((0, 70), (360, 64)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 8, "childAlignment": "MiddleCenter"}],
                 [label(f"star{i}", ICON_STAR, (0, 0), (64, 64), 56, color=GOLD) for i in range(5)])
    ask = node("RateObj", stretch(), [], [
        stars,
        label("question", "喜欢这款游戏吗？", (0, -10), (540, 50), 32, key="1031"),
        pill_button("btn_No", "以后再说", (-130, -130), (220, 80), GREY, key="1033"),
        pill_button("btn_Yes", "好的", (130, -130), (220, 80), GREEN, key="1032"),
    ])
    thanks = node("RewardObj", stretch(), [], [
        big_icon("heart", ICON_THUMB_UP, "#E0524A", (-150, 50), 110),
        label("thanks", "感谢你的评价！", (60, 80), (320, 50), 30, "MiddleLeft", key="3022"),
        label("amount", "+2000", (60, 30), (320, 50), 40, "MiddleLeft", GOLD),
        pill_button("btn_Get", "领取", (0, -130), (240, 80), GREEN, key="1021"),
    ], active=False)
    content = card((620, 440), "评价游戏", "1030", [ask, thanks])
    return panel("RatePanel",
                 {"type": "RatePanel", "btn_Yes": "bg/content/RateObj/btn_Yes",
                  "btn_No": "bg/content/RateObj/btn_No", "btn_Get": "bg/content/RewardObj/btn_Get",
                  "RateObj": "bg/content/RateObj", "RewardObj": "bg/content/RewardObj"},
                 content)


def daily_gift_panel():
    received = node("obj_Received", rect((0, -130), (300, 80)), [image("#0B2239", "ui/round40")], [
        label("label", "已领取", (0, 12), (280, 40), 28, color=PALE, key="1029"),
        label("hint", "明天再来", (0, -18), (280, 30), 20, color=PALE, key="3023"),
    ], active=False)
    gift = node("obj_MoneyTween", rect((200, 70), (160, 60), pivot=(0.5, 0.5)),
                text("+0", 40, color=GOLD) + [{"type": "closetime", "lasttime": 1.5}], active=False)
    content = card((620, 460), "每日免费礼包", "1028", [
        big_icon("gift", ICON_GIFTCARD, "#E0524A", (-170, 50)),
        label("amount", "+300", (70, 70), (260, 60), 48, "MiddleLeft", GOLD),
        label("hint", "每天都可以领取一次", (70, 20), (300, 40), 22, "MiddleLeft", PALE, key="3026"),
        gift,
        node("buttons", rect((0, -130), (560, 84)),
             [{"type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": "MiddleCenter"}], [
                 pill_button("btn_Free", "领取", (0, 0), (220, 80), GREEN, key="1021"),
                 pill_button("btn_AdFree", "幸运礼包", (0, 0), (220, 80), ORANGE, key="3024"),
             ]),
        received,
        label("text_Yes", "领取成功", (0, -190), (300, 30), 20, color=GREEN, key="3027"),
        label("text_No", "今天已经领过了", (0, -190), (300, 30), 20, color=PALE, key="3028"),
        close_button(),
    ])
    return panel("DailyGiftPanel",
                 {"type": "ShopPanel", "AutoPop": True, "btn_Free": "bg/content/buttons/btn_Free",
                  "btn_AdFree": "bg/content/buttons/btn_AdFree", "btn_Close": "bg/content/btn_Close",
                  "obj_Received": "bg/content/obj_Received", "obj_MoneyTween": "bg/content/obj_MoneyTween",
                  "text_Yes": "bg/content/text_Yes", "text_No": "bg/content/text_No"},
                 content)


def juhua_panel():
    """The busy spinner, over everything; it lets touches through."""
    return {"name": "JuHuaPanel", "layer": 5, "active": False,
            "components": [stretch(), {"type": "JuHuaPanel", "JuHua": "box/JuHua"}],
            "children": [
                node("box", rect((0, 0), (180, 180)), [image("#020E1AB0", "ui/round32")], [
                    node("JuHua", rect((0, 16), (96, 96)), [], [
                        label("ring", ICON_AUTORENEW, (0, 0), (96, 96), 88, color=GOLD),
                    ]),
                    label("label", "加载中…", (0, -58), (170, 36), 22, color=PALE, key="3025"),
                ]),
            ]}


# --- settings --------------------------------------------------------------------------------

def slider(name, pos, base, value=1.0, width=360):
    """A slider: the track, the gold fill up to the value, the round handle."""
    path = f"{base}/{name}"
    return node(name, rect(pos, (width, 44)),
                [image("#00000001", raycast=True),
                 {"type": "Slider", "fillRect": f"{path}/fillArea/fill", "handleRect": f"{path}/handleArea/handle",
                  "targetGraphic": f"{path}/handleArea/handle", "value": value}], [
                    node("track", stretch(0, offsetMin=[0, 14], offsetMax=[0, -14]), [image(CARD_DARK, "ui/round8")]),
                    node("fillArea", stretch(0, offsetMin=[0, 14], offsetMax=[0, -14]), [], [
                        node("fill", stretch(), [image(GOLD, "ui/round8")]),
                    ]),
                    node("handleArea", stretch(0, offsetMin=[18, 0], offsetMax=[-18, 0]), [], [
                        # The slider stretches the handle over its area's height: only its width is set.
                        node("handle", rect((0, 0), (44, 0)), [image(WHITE, "ui/circle")]),
                    ]),
                ])


def check_box(name, pos, base):
    """An on/off box: the gold check shows while it is on."""
    path = f"{base}/{name}"
    return node(name, rect(pos, (52, 52)),
                [image(CARD_DARK, "ui/round12", raycast=True), {"type": "Toggle", "graphic": f"{path}/check"}], [
                    label("check", ICON_CHECK, (0, 0), (52, 52), 44, color=GOLD),
                ])


def setting_panel():
    """The settings card: one row per setting (its label on the left, its control on the right) in
    two columns, the sound, aim, controller, language and window on the left, the options for more
    hands on the right; the developer's buttons (shown only with devKeys) hang below it. A new
    setting is one more entry in `rows` or `more_rows`: the card grows to hold it."""
    base = "bg/content"
    row_height = 70
    shift = -230  # the first column's centre, left of the card's
    control_x = 120 + shift  # the centre of a 360-wide control; the labels end 20 to its left
    second_x = 300  # where the second column's labels end; its controls start 20 to the right

    def language_dropdown(y):
        return node("dropdown_Language", rect((80 + shift, y), (240, 56)),
                    [image(CARD_DARK, "ui/round20", raycast=True),
                     {"type": "Dropdown", "options": ["中文", "English"], "captionText": f"{base}/dropdown_Language/Label",
                      "template": f"{base}/languageList", "itemText": f"{base}/languageList/Item/Item Label",
                      "itemHeight": 56, "itemFontSize": 28}], [
                        label("Label", "中文", (-16, 0), (190, 50), 28, "MiddleLeft"),
                        label("arrow", "\ue5c5", (-8, 0), (40, 40), 36, anchor=(1, 0.5), pivot=(1, 0.5)),
                    ])

    def valued_slider(name, value, shown):
        # A shorter track, with the value it stands at beside it.
        return lambda y: [slider(f"{name}Slider", (control_x - 30, y), base, value, 300),
                          label(f"{name}Value", shown, (control_x + 170, y), (90, 40), 26, "MiddleLeft", GOLD)]

    def second_check(name):
        return lambda y: check_box(name, (second_x + 46, y), base)

    def stepper(name, shown):
        # Two round buttons with the value between them: a click each, no drag to hold.
        def made(y):
            def step(which, glyph, x):
                return node(f"{name}{which}", rect((x, y), (52, 52)),
                            [image(CARD_DARK, "ui/circle", raycast=True), {"type": "Button"}], [
                                label("t", glyph, (0, 0), (52, 52), 34, color=GOLD),
                            ])
            return [step("Down", "\u2212", second_x + 46),
                    label(f"{name}Value", shown, (second_x + 126, y), (96, 40), 26, color=GOLD),
                    step("Up", "+", second_x + 206)]
        return made

    # (label node, caption, text id, the control(s) at a row's height y)
    rows = [
        ("musicLabel", "音乐", "1012", lambda y: slider("musicSlider", (control_x, y), base)),
        ("effectLabel", "音效", "1013", lambda y: slider("effectSlider", (control_x, y), base)),
        ("sensitivityLabel", "瞄准灵敏度", "3031", valued_slider("sensitivity", 1.0, "1.00x")),
        ("padDeadZoneLabel", "摇杆死区", "3101", valued_slider("padDeadZone", 0.15, "15%")),
        ("padSpeedLabel", "摇杆速度", "3102", valued_slider("padSpeed", 1.0, "1.00x")),
        ("languageLabel", "语言", "1011", language_dropdown),
        ("fullscreenLabel", "全屏", "3032", lambda y: check_box("fullscreenToggle", (-14 + shift, y), base)),
    ]
    more_rows = [
        ("toggleAimLabel", "单击瞄准", "3301", second_check("toggleAimToggle")),
        ("colourSafeLabel", "色盲友好配色", "3302", second_check("colourSafeToggle")),
        ("captionsLabel", "声音字幕", "3303", second_check("captionsToggle")),
        ("uiScaleLabel", "界面大小", "3304", stepper("uiScale", "100%")),
    ]
    height = max(len(rows), len(more_rows)) * row_height + 100
    top = height // 2 - 115  # the first row just below the title pill
    children = []
    ys = []
    for column, label_x, label_w, font in ((rows, -200 + shift, 220, 30), (more_rows, second_x - 125, 250, 26)):
        for i, (name, caption, key, control) in enumerate(column):
            y = top - i * row_height
            if column is rows:
                ys.append(y)
            children.append(label(name, caption, (label_x, y), (label_w, 50), font, "MiddleRight", PALE, key=key))
            made = control(y)
            children.extend(made if isinstance(made, list) else [made])
    debug = node("debug", rect((0, -height // 2 - 46), (640, 60)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": "MiddleCenter"}], [
                     pill_button("addmoney", "+100000", (0, 0), (190, 56), "#8E44AD", font=24),
                     pill_button("jump", "解锁关卡", (0, 0), (190, 56), "#8E44AD", font=24),
                     pill_button("cline", "清除存档", (0, 0), (190, 56), RED, font=24),
                 ])
    language_y = ys[[r[0] for r in rows].index("languageLabel")]
    # The open list of languages, copied from this (inactive) template over everything below it.
    language_list = node("languageList", rect((80 + shift, language_y - 30), (240, 124), pivot=(0.5, 1)),
                         [image("#0B2239F0", "ui/round20")], [
                             node("Item", rect((0, -34), (228, 56), (0.5, 1), (0.5, 0.5)),
                                  [image(ROW, "ui/round12", raycast=True), {"type": "Button"}], [
                                      label("Item Label", "", (0, 0), (200, 50), 28, "MiddleLeft"),
                                  ]),
                         ], active=False)
    content = card((1120, height), "设置", "1005", children + [debug, close_button("close"), language_list])
    doc = panel("Setting",
                {"type": "SettingPanel", "musicSlider": f"{base}/musicSlider", "effectSlider": f"{base}/effectSlider",
                 "dropdown_Language": f"{base}/dropdown_Language",
                 "sensitivitySlider": f"{base}/sensitivitySlider", "sensitivityValue": f"{base}/sensitivityValue",
                 "padDeadZoneSlider": f"{base}/padDeadZoneSlider", "padDeadZoneValue": f"{base}/padDeadZoneValue",
                 "padSpeedSlider": f"{base}/padSpeedSlider", "padSpeedValue": f"{base}/padSpeedValue",
                 "fullscreenToggle": f"{base}/fullscreenToggle",
                 "toggleAimToggle": f"{base}/toggleAimToggle",
                 "colourSafeToggle": f"{base}/colourSafeToggle", "captionsToggle": f"{base}/captionsToggle",
                 "uiScaleDown": f"{base}/uiScaleDown", "uiScaleValue": f"{base}/uiScaleValue",
                 "uiScaleUp": f"{base}/uiScaleUp",
                 "close": f"{base}/close", "closeBG": "bg",
                 "addmoney": f"{base}/debug/addmoney", "jump": f"{base}/debug/jump", "cline": f"{base}/debug/cline"},
                content)
    doc["children"][0]["components"].append({"type": "Button", "transition": 0})
    return doc


# --- the home screen's side buttons ------------------------------------------------------------

# Material Design icons (the interface font's fallback face), by their code points.
ICON_CASINO = "\ueb40"
ICON_CELEBRATION = "\uea65"
ICON_REDEEM = "\ue8b1"
ICON_SCHEDULE = "\ue8b5"
ICON_GIFTCARD = "\ue8f6"
ICON_CLOSE = "\ue5cd"
ICON_PAID = "\uf041"
ICON_BOLT = "\uea0b"
ICON_STAR = "\ue838"
ICON_THUMB_UP = "\ue8dc"
ICON_AUTORENEW = "\ue863"
ICON_CHECK = "\ue5ca"


def side_button(name, glyph, colour, caption, key):
    """A round button in the row under the stage page's bullet counters."""
    return node(name, rect((0, 0), (88, 88)), [image("#0B2A40D9", "ui/round20", raycast=True), {"type": "Button"}], [
        node("icon", rect((0, 10), (50, 50)), [image(colour, "ui/circle")]),
        label("glyph", glyph, (0, 10), (46, 46), 32),
        node("name", rect((0, 4), (0, 24), (0, 0), (0.5, 0), anchor_max=(1, 0)),
             text(caption, 18, color="#CFE8FF", key=key)),
    ])


SIDE_BUTTONS = [
    # (field, glyph, colour, caption, text id)
    ("btn_LuckyWheel", ICON_CASINO, "#8E44AD", "幸运转盘", "3034"),
    ("btn_Turntable", ICON_CELEBRATION, "#F0932B", "转盘", "3007"),
    ("btn_OnlineRevenue", ICON_SCHEDULE, "#2E86DE", "在线奖励", "3033"),
    ("btn_DailyGift", ICON_GIFTCARD, "#E0524A", "每日礼包", "3008"),
    ("btn_Airdrop", ICON_REDEEM, "#3DBE8B", "新手礼包", "3035"),
]


def side_bar():
    # References in the scene are paths from the canvas, the object they live under.
    base = "bg/SideBar"
    buttons = [side_button(*b) for b in SIDE_BUTTONS]
    fields = {"type": "SideButtons", "row": base + "/row", "turntable": "bg/TurntablePanel"}
    for b in SIDE_BUTTONS:
        fields[b[0]] = f"{base}/row/{b[0]}"
    return node("SideBar", stretch(), [fields], [
        node("row", rect((-28, -276), (88 * 5 + 12 * 4, 88), (1, 1), (1, 1)),
             [{"type": "HorizontalLayoutGroup", "spacing": 12, "childAlignment": "UpperRight"}], buttons),
    ])


def find(obj, name):
    if obj.get("name") == name:
        return obj
    for child in obj.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def add_stamina_clock(canvas):
    """Under the stamina count, the time left to the next point."""
    spirit = find(canvas, "btn_spirit")
    spirit["children"] = [c for c in spirit["children"] if c["name"] != "StrengthTime"]
    count = find(spirit, "Strength")
    count["components"][0]["anchoredPosition"] = [62, 9]
    count["components"][0]["sizeDelta"] = [110, 34]
    spirit["children"].append(node("StrengthTime", rect((62, -15), (110, 22), (0, 0.5), (0, 0.5)),
                                   text("", 17, "MiddleLeft", PALE)))
    controller = next(c for c in canvas["components"] if c["type"] == "UIController")
    controller["StrengthTime"] = "bg/TopBar/btn_spirit/StrengthTime"


def patch_menu():
    """Puts the side buttons and the turntable pop-up into the menu scene, before the pop-up parent."""
    path = os.path.join("assets", "Scenes", "Menu.json")
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    canvas = next(o for o in doc["objects"] if o["name"] == "UICanvas")
    bg = canvas["children"][0]
    kept = [c for c in bg["children"] if c.get("name") not in ("SideBar", "TurntablePanel", "JuHuaPanel")]
    at = next(i for i, c in enumerate(kept) if c.get("name") == "PopPanel")
    kept[at:at] = [side_bar(), {"prefab": "Prefabs/UI/TurntablePanel", "name": "TurntablePanel", "active": False}]
    # The spinner draws over the black fade, so it comes last.
    kept.append({"prefab": "Prefabs/UI/JuHuaPanel", "name": "JuHuaPanel", "active": False})
    bg["children"] = kept
    add_stamina_clock(canvas)
    # Home page 5 is the settings, as a page of the menu (the gear opens them as a pop-up).
    homes = find(canvas, "Homes")
    homes["children"] = [{"prefab": "Prefabs/UI/Setting", "name": "SettingPanel"} if c.get("name") == "SettingPanel"
                         else c for c in homes["children"]]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
    print("wrote", path)


def main():
    for make in (rank_panel, player_info_panel, lucky_wheel_panel, turntable_panel, online_revenue_panel,
                 get_strength_panel, rookie_panel, rate_panel, daily_gift_panel, juhua_panel, setting_panel):
        write(make())
    patch_menu()


if __name__ == "__main__":
    main()
