#!/usr/bin/env python3
"""Writes the stage content: creature templates and bodies, particle effects
and the three stage scenes. Run from the repository root:

    python3 tools/content/make_content.py

Its output is committed; the build never runs it. Creature rows come from
assets/Datas/EnemyData.csv, so a new row needs a look in SPECIES below.
"""

import csv
import json
import math
import random
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"

FISH_LAYER = 9

# --- small document helpers -------------------------------------------------


def transform(pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"type": "Transform", "position": [round(v, 4) for v in pos],
            "rotation": [round(v, 3) for v in rot], "scale": [round(v, 4) for v in scale]}


def obj(name, components=(), children=(), tag=None, layer=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def write_json(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(document, ensure_ascii=False, indent=1)
    path.write_text(text + "\n", encoding="utf-8")


def write_png(path, pixels):
    """An RGB texture, `pixels` a list of rows of (r, g, b)."""
    width, height = len(pixels[0]), len(pixels)
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


def skin_texture(seed, accent):
    """The albedo of a body: near white, so the body keeps the colours it is painted with, with
    rows of scales and a faint speckle in the species' accent colour. u runs round the body
    (the texture's width), v along it (its height)."""
    import random
    rng = random.Random(seed)
    width, height = 64, 32
    across, along = rng.choice([8, 10, 12, 16]), rng.choice([6, 8, 10])
    tint = [c / 255 for c in accent]
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            # Staggered cells; each scale is bright at its centre and darkens to its rim.
            cy = y * along / height
            shift = 0.5 if int(cy) % 2 else 0.0
            cx = x * across / width + shift
            # Round scales overlapping downward: distance from the top middle of each cell.
            dx, dy = cx - int(cx) - 0.5, cy - int(cy)
            r = min(1.0, (dx * dx + dy * dy) ** 0.5 / 0.75)
            value = 1.0 - 0.2 * r ** 4 - 0.04 * rng.random()
            speck = 0.12 if rng.random() < 0.02 else 0.0
            row.append(tuple(max(0, min(255, round(255 * (value * (1 - speck) + speck * t)))) for t in tint))
        rows.append(row)
    return rows


def hex_rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


# --- particle effects ---------------------------------------------------------
# Each returns a ParticleSystem component; the same systems are written as
# templates under Prefabs/Particle/ and built into the creatures that use them.


def ps(**fields):
    base = {"type": "ParticleSystem", "playOnAwake": False, "loop": False, "duration": 1.0,
            "rateOverTime": 0, "simulationSpace": "World", "shape": "Sphere", "shapeRadius": 0.2}
    base.update(fields)
    return base


EFFECTS = {
    # A puff of bubbles and a pink cloud where a creature is struck.
    "FishHit": lambda: ps(bursts=[{"time": 0, "count": 16}], startLifetime=[0.4, 0.9], startSpeed=[0.8, 2.6],
                          startSize=[0.08, 0.26], startColor=["#FFFFFFB0", "#FF7A8AB0"], gravityModifier=-0.04,
                          maxParticles=32),
    # A squid's ink: a dark violet cloud that hangs in the water.
    "InkCloud": lambda: ps(bursts=[{"time": 0, "count": 24}], startLifetime=[1.2, 2.2], startSpeed=[0.3, 1.2],
                           startSize=[0.5, 1.2], startColor=["#3A2A5A90", "#20183880"], shapeRadius=0.35,
                           maxParticles=40),
    # Sand kicked up where a diving eel reaches the floor.
    "SandPuff": lambda: ps(bursts=[{"time": 0, "count": 20}], startLifetime=[0.8, 1.6], startSpeed=[0.5, 1.8],
                           startSize=[0.3, 0.8], startColor=["#C8B88A90", "#9A8A6080"], shape="Cone",
                           shapeAngle=60, gravityModifier=0.02, maxParticles=32),
    # The glow of a jellyfish splitting in two.
    "JellySplit": lambda: ps(bursts=[{"time": 0, "count": 30}], startLifetime=[0.6, 1.4], startSpeed=[0.6, 2.0],
                             startSize=[0.12, 0.34], startColor=["#FF9AE0D0", "#B070FFD0"], maxParticles=40),
    # Bubbles shaken loose when a sunfish sheds a small one.
    "SunfishShed": lambda: ps(bursts=[{"time": 0, "count": 18}], startLifetime=[0.8, 1.5], startSpeed=[0.4, 1.4],
                              startSize=[0.1, 0.3], startColor="#E8F4FFB0", gravityModifier=-0.06, maxParticles=24),
    # The thin stream of bubbles behind a swimming creature.
    "BubbleTrail": lambda: ps(playOnAwake=True, loop=True, duration=2, rateOverTime=3, startLifetime=[1.0, 2.0],
                              startSpeed=[0.05, 0.2], startSize=[0.04, 0.1], startColor="#DFF6FF90",
                              gravityModifier=-0.03, shapeRadius=0.1, maxParticles=8),
}

# Plankton and bubble banks for the cloud layer. The bank moves them by
# whole units per frame and gives them start sizes of 900 to 2499, so the
# template is scaled down to a few units across; the system runs in its own
# space so its particles shrink with it.
CLOUD_SCALE = 0.0006


def cloud(colours, rate, speed):
    return [transform(scale=(CLOUD_SCALE,) * 3),
            {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "duration": 4, "rateOverTime": rate,
             "startLifetime": [3.0, 5.0], "startSpeed": [speed * 0.3, speed], "startSize": 1500,
             "startColor": colours, "simulationSpace": "Local", "shape": "Sphere", "shapeRadius": 6000,
             "gravityModifier": 0, "maxParticles": int(rate * 5) + 4},
            {"type": "cloud_self", "speed": 0.05}]


CLOUDS = {
    "PlanktonCloud1": lambda glow: cloud(["#9FE8D820", "#E8F8C818"] if not glow else ["#40E0FF30", "#7A60FF28"], 12, 400),
    "PlanktonCloud2": lambda glow: cloud(["#D8F0FF18", "#A0D0E818"] if not glow else ["#60FFC830", "#30A0FF28"], 14, 300),
    "BubbleCloud": lambda glow: cloud(["#FFFFFF22", "#C8ECFF1C"] if not glow else ["#B0E0FF26", "#80C0FF20"], 10, 600),
}


def effect_template(name):
    return obj(name, [transform(), EFFECTS[name]()])


# --- creatures ----------------------------------------------------------------
# Collider layouts in mesh units (the mesh is about one unit long, nose at +z):
# head = (centre, radius); body = list of (name, shape, centre, size); core = a
# small sphere inside the body for the neighbour query, never the first thing a
# shot from outside meets.

LAYOUTS = {
    "Fish": {"head": ((0, 0.02, 0.3), 0.15),
             "body": [("torso", "box", (0, 0, -0.12), (0.2, 0.44, 0.56)),
                      ("tail", "box", (0, 0, -0.58), (0.04, 0.4, 0.3))],
             "core": (0, 0, -0.12)},
    "Shark": {"head": ((0, 0, 0.36), 0.1),
              "body": [("torso", "capsule", (0, 0, -0.08), (0.11, 0.7)),
                       ("tail", "box", (0, 0.05, -0.58), (0.04, 0.4, 0.24))],
              "core": (0, 0, -0.08)},
    "Hammerhead": {"head": ((0, 0, 0.42), 0.12),
                   "body": [("torso", "capsule", (0, 0, -0.08), (0.11, 0.66)),
                            ("tail", "box", (0, 0.05, -0.58), (0.04, 0.4, 0.24))],
                   "core": (0, 0, -0.08)},
    "Swordfish": {"head": ((0, 0, 0.2), 0.09),
                  "body": [("torso", "capsule", (0, 0, -0.22), (0.1, 0.6)),
                           ("tail", "box", (0, 0.05, -0.6), (0.04, 0.36, 0.2))],
                  "core": (0, 0, -0.22)},
    "Ray": {"head": ((0, 0.02, 0.32), 0.1),
            "body": [("wings", "box", (0, 0, -0.075), (0.9, 0.1, 0.55))],
            "core": (0, 0, -0.05)},
    "Eel": {"head": ((0.045, 0.01, 0.42), 0.065),
            "body": [("front", "capsule", (-0.02, 0, 0.1), (0.06, 0.5)),
                     ("rear", "capsule", (0, 0, -0.3), (0.05, 0.45))],
            "core": (-0.02, 0, 0.05)},
    "Jellyfish": {"head": ((0, 0.15, 0), 0.3),
                  "body": [("tentacles", "capsule_y", (0, -0.42, 0), (0.22, 0.8))],
                  "core": (0, -0.4, 0)},
    "Turtle": {"head": ((0, 0.02, 0.58), 0.11),
               "body": [("body", "box", (0, 0, 0), (0.8, 0.3, 0.8)),
                        ("flipperL", "box", (0.5, -0.02, 0.22), (0.5, 0.06, 0.18)),
                        ("flipperR", "box", (-0.5, -0.02, 0.22), (0.5, 0.06, 0.18))],
               "core": (0, 0, 0)},
    # The head and tentacles reach well out of the shell's opening, so a shot
    # from the front or the side can reach them past the shell that takes none.
    "Nautilus": {"head": ((0, -0.05, 0.52), 0.16),
                 "body": [("body", "sphere", (0, 0.06, -0.08), 0.33)],
                 "core": (0, 0.06, -0.08)},
    "Squid": {"head": ((0, 0, 0.17), 0.09),
              "body": [("mantle", "capsule", (0, 0, -0.2), (0.08, 0.6))],
              "core": (0, 0, -0.2)},
    "Puffer": {"head": ((0, 0.02, 0.22), 0.16),
               "body": [("body_ball", "sphere", (0, 0, -0.06), 0.26)],
               "core": (0, 0, -0.06)},
    "Sunfish": {"head": ((0, 0.05, 0.28), 0.14),
                "body": [("torso", "box", (0, 0, -0.05), (0.2, 0.8, 0.45)),
                         ("fins", "box", (0, 0, -0.15), (0.04, 1.6, 0.25))],
                "core": (0, 0, -0.05)},
}

# Species by englishName: body mesh, palette (back, belly, accent), class,
# length in world units at full size, and extras for the renderer.
SPECIES = {
    "Clownfish": ("Fish", ["#FF7A1A", "#FFB070", "#FFFFFF"], "BirdBase", 1.1, {}),
    "Blue Tang": ("Fish", ["#1F5FD0", "#5FA0F0", "#FFD21F"], "BirdBase", 1.3, {}),
    "Yellow Tang": ("Fish", ["#F2D21A", "#FFF3A0", "#FFFFFF"], "BirdBase", 1.3, {}),
    "Sardine": ("Fish", ["#5F86A8", "#E8EEF2", "#A8C0D8"], "BirdBase", 0.9, {}),
    "Butterflyfish": ("Fish", ["#F5E6B0", "#FFFFFF", "#1A1A1A"], "BirdBase", 1.1, {}),
    "Angelfish": ("Fish", ["#2A3FA0", "#F2C230", "#F2D84A"], "BirdBase", 1.5, {}),
    "Herring": ("Fish", ["#4A6A88", "#D8E2EA", "#8AA0B8"], "BirdBase", 1.1, {}),
    "Mackerel": ("Fish", ["#2E6A5A", "#E0E8E0", "#1A3A30"], "BirdBase", 1.5, {}),
    "Parrotfish": ("Fish", ["#28B8A0", "#90E0C8", "#F070B0"], "BirdBase", 1.9, {}),
    "Pufferfish": ("Puffer", ["#C8A24A", "#F4EBC8", "#4A3A1A"], "Fish_Puffer", 1.3, {}),
    "Nautilus": ("Nautilus", ["#F2E6D0", "#FFFFFF", "#A0502A"], "Fish_Nautilus", 1.3, {}),
    "Lionfish": ("Fish", ["#B03A28", "#F4D8C8", "#FFFFFF"], "BirdBase", 1.7, {}),
    "Jellyfish": ("Jellyfish", ["#F2A0D8", "#F8D0F0", "#D070C0"], "Fish_Jellyfish", 1.7,
                  {"color": "#FFFFFFC0", "emission": "#502048"}),
    "Grouper": ("Fish", ["#6A5A3A", "#C8B890", "#3A2A1A"], "BirdBase", 2.4, {}),
    "Squid": ("Squid", ["#E08A70", "#F6D0C0", "#A04030"], "Fish_Squid", 2.2, {}),
    "Barracuda": ("Shark", ["#7A8A98", "#E8EEF0", "#2A3440"], "BirdBase", 2.6, {}),
    "Moray Eel": ("Eel", ["#3C4A2A", "#9AA070", "#C8C060"], "Fish_Eel", 3.0, {}),
    "Stingray": ("Ray", ["#6B5640", "#EDE6D8", "#D8C49A"], "BirdBase", 2.6, {}),
    "Tuna": ("Shark", ["#1E3A6A", "#D8E0E8", "#F2D21A"], "BirdBase", 3.2, {}),
    "Sea Turtle": ("Turtle", ["#4F6A2C", "#D9C98F", "#2A3A18"], "Fish_SeaTurtle", 2.6, {}),
    "Eagle Ray": ("Ray", ["#2A3440", "#F0F0F0", "#FFFFFF"], "BirdBase", 3.4, {}),
    "Reef Shark": ("Shark", ["#5D7385", "#E8ECEF", "#202830"], "BirdBase", 4.2, {}),
    "Ocean Sunfish": ("Sunfish", ["#8A9AA8", "#D8DEE2", "#5A6A78"], "Fish_OceanSunfish", 3.6, {}),
    "Manta Ray": ("Ray", ["#1A2028", "#F4F4F4", "#303840"], "BirdBase", 6.0, {}),
    "Swordfish": ("Swordfish", ["#2A3A5A", "#D8DEE8", "#6A7A98"], "BirdBase", 4.6, {}),
    "Hammerhead Shark": ("Hammerhead", ["#6A7A88", "#E8ECEF", "#4A5A68"], "BirdBase", 5.6, {}),
    "Tiger Shark": ("Shark", ["#6A6A50", "#E8E4D8", "#3A3A28"], "BirdBase", 6.2, {}),
    "Whale Shark": ("Shark", ["#2A3A58", "#E8ECF0", "#F0F0F0"], "BirdBase", 10.0, {}),
    "Great White Shark": ("Shark", ["#6A7480", "#F2F2F2", "#404850"], "BirdBase", 7.0, {}),
}
SMALL_BOOST = 1.35
# The fallback template "0": a plain grey reef fish of any row's size.
FALLBACK = ("Fish", ["#7A8A94", "#E0E4E6", "#B0BCC4"], "BirdBase", 1.4, {})

# Species effects: the class field they fill and the effect built for it.
SPECIES_EFFECT = {"Fish_Eel": ("par", "SandPuff"), "Fish_Jellyfish": ("par", "JellySplit"),
                  "Fish_OceanSunfish": ("par", "SunfishShed"), "Fish_Squid": ("beatk", "InkCloud")}

CONTROLLER = "Animators/SeaCreature"
PUFFER_CONTROLLER = "Animators/SeaCreaturePuffer"


def collider(shape, centre, size, scale):
    c = [round(v * scale, 4) for v in centre]
    if shape == "box":
        return {"type": "BoxCollider", "center": c, "size": [round(v * scale, 4) for v in size]}
    if shape == "sphere":
        return {"type": "SphereCollider", "center": c, "radius": round(size * scale, 4)}
    radius, height = size
    return {"type": "CapsuleCollider", "center": c, "radius": round(radius * scale, 4),
            "height": round(height * scale, 4), "direction": 1 if shape == "capsule_y" else 2}


def read_rows():
    with open(ASSETS / "Datas" / "EnemyData.csv", encoding="utf-8", newline="") as f:
        rows = [r for r in csv.reader(f) if r and any(cell.strip() for cell in r)]
    header, data = rows[0], rows[1:]
    out = []
    for r in data:
        row = dict(zip(header, r))
        out.append({"id": int(row["EnemyID"]), "name": row["Name"], "englishName": row["englishName"],
                    "size": float(row["size"]), "modelsize": float(row["modelsize"]), "skin": row["skin"],
                    "swim": row["swim"], "img": row["img"], "speed": float(row["speed"])})
    return out


def first_part(value):
    return value.split(".", 1)[0]


def collider_top(component):
    """Height of a collider's top above its object's origin."""
    centre_y = component["center"][1]
    if component["type"] == "BoxCollider":
        return centre_y + component["size"][1] / 2
    if component["type"] == "SphereCollider":
        return centre_y + component["radius"]
    half = component["height"] / 2 if component.get("direction") == 1 else component["radius"]
    return centre_y + half


def creature_template(name, look, body_scale, row_size=1.0):
    """The creature the spawner instantiates. `body_scale` turns mesh units into
    the fish's own units (the fish is scaled by its row size at set-up)."""
    mesh, _palette, cls, _length, _extra = look
    layout = LAYOUTS[mesh]
    s = body_scale
    behaviour = {"type": cls, "head": "head", "modelfather": "model", "particle": "fx/hit",
                 "swimaudio": "sounds/swim", "dieaudio": "sounds/die", "fleeSpeed": 2.5,
                 "flyspeedwithflyanispeed": 1,
                 "anmmodel": CONTROLLER, "bloodUI": "BloodCanvas/BloodUI"}
    if cls == "Fish_Puffer":
        behaviour["anm"] = PUFFER_CONTROLLER
    fx_children = [obj("hit", [transform(), EFFECTS["FishHit"]()], layer=FISH_LAYER)]
    if cls in SPECIES_EFFECT:
        field, effect = SPECIES_EFFECT[cls]
        behaviour[field] = "fx/" + effect
        fx_children.append(obj(effect, [transform(), EFFECTS[effect]()], layer=FISH_LAYER))
    head_centre, head_radius = layout["head"]
    body_parts = [obj(part, [transform(), collider(shape, centre, size, s), {"type": "ShootingBase_getparent"}],
                      tag="Bird", layer=FISH_LAYER)
                  for part, shape, centre, size in layout["body"]]
    top = max(collider_top(part["components"][1]) for part in body_parts)
    # The health bar floats just above the body; it is scaled back so it keeps one
    # size whatever the row's size.
    blood = {"prefab": "Prefabs/UI/BloodUI", "name": "BloodCanvas",
             "components": [transform(pos=(0, round(top + 0.45 / row_size, 4), 0),
                                      scale=(round(1 / row_size, 4),) * 3)]}
    return obj(name, [
        transform(),
        behaviour,
        {"type": "SphereCollider", "center": [round(v * s, 4) for v in layout["core"]], "radius": round(0.05 * s, 4)},
        {"type": "AudioSource", "playOnAwake": False},
    ], [
        # First child: removed when the creature dies (a dead fish stops trailing bubbles).
        obj("bubbles", [transform(pos=(0, 0, -0.45 * s)), EFFECTS["BubbleTrail"]()], layer=FISH_LAYER),
        obj("model", [transform()], layer=FISH_LAYER),
        obj("head", [transform(), {"type": "SphereCollider", "center": [round(v * s, 4) for v in head_centre],
                                   "radius": round(head_radius * s, 4)}], layer=FISH_LAYER),
        obj("hitzones", [transform()], body_parts, layer=FISH_LAYER),
        obj("fx", [transform()], fx_children, layer=FISH_LAYER),
        blood,
        # The rush of a speeding fish and its death struggle, each on a source of its own.
        obj("sounds", [transform()], [
            obj("swim", [transform(), {"type": "AudioSource", "clip": "Audio/鱼加速游动", "playOnAwake": False}],
                layer=FISH_LAYER),
            obj("die", [transform(), {"type": "AudioSource", "clip": "Audio/鱼死亡挣扎", "playOnAwake": False}],
                layer=FISH_LAYER),
        ], layer=FISH_LAYER),
    ], tag="Bird", layer=FISH_LAYER)


def body_template(name, look, body_scale, modelsize):
    """The body the fish factory builds under the template's model node. The
    factory sets its scale to the row's modelsize and lowers it by 0.5, so the
    skin undoes both to sit centred on the creature's colliders."""
    mesh, palette, _cls, _length, extra = look
    renderer = {"type": "MeshRenderer", "shader": "Lit", "color": extra.get("color", "#FFFFFF")}
    if "emission" in extra:
        renderer["emission"] = extra["emission"]
    return obj(name, [transform()], [
        obj("skin", [transform(pos=(0, 0.5 / modelsize, 0), scale=(body_scale / modelsize,) * 3),
                     {"type": "MeshFilter", "mesh": mesh, "palette": palette}, renderer, {"type": "SkinnedBody"}],
            layer=FISH_LAYER)
    ], layer=FISH_LAYER)


def write_creatures():
    rows = read_rows()
    examples = ASSETS / "EnemyPrefab" / "My" / "Examples"
    seen = set()
    for row in rows:
        look = SPECIES.get(row["englishName"])
        if look is None:
            raise SystemExit(f"EnemyData row {row['id']}: no look for \"{row['englishName']}\" in SPECIES")
        # Mesh units per fish unit: the fish is scaled by its row size, so this
        # makes the full-size creature `length` world units long. Reef fish are
        # drawn larger than life so they still read at stage distance.
        length = look[3] * (SMALL_BOOST if look[3] < 2.5 else 1.0)
        body_scale = length / row["size"]
        if row["englishName"] not in seen:
            write_json(examples / f"{row['englishName']}.json", creature_template(row["englishName"], look, body_scale, row["size"]))
            seen.add(row["englishName"])
        folder = ASSETS / "EnemyPrefab" / "My" / "fish" / row["name"]
        skin = first_part(row["skin"])
        write_json(folder / f"{skin}.json", body_template(skin, look, body_scale, row["modelsize"]))
        # A swim clip is its length in seconds: slow swimmers beat slowly.
        write_json(folder / f"{first_part(row['swim'])}.json", {"length": round(max(0.6, 1.6 / row["speed"]), 3)})
        palette = look[1]
        write_png(folder / f"{first_part(row['img'])}.png",
                  skin_texture(row["id"], hex_rgb(palette[2] if len(palette) > 2 else palette[0])))
    write_json(examples / "0.json", creature_template("0", FALLBACK, FALLBACK[3]))
    write_json(ASSETS / "EnemyPrefab" / "My" / "aninightvisionmat.json",
               {"name": "aninightvisionmat", "shader": "nightvision", "floats": {"_gain": 2.0}})


def write_controllers():
    def controller(hit_speed):
        return {
            "parameters": [{"name": "flyspeed", "type": "float", "default": 1},
                           {"name": "newswim", "type": "trigger"}, {"name": "hited", "type": "trigger"},
                           {"name": "backtofly", "type": "trigger"}, {"name": "die", "type": "trigger"}],
            "layers": [{
                "name": "Base Layer", "defaultState": "idle",
                "states": [{"name": "idle", "clip": "1", "length": 1.0, "loop": True},
                           {"name": "swim", "clip": "1", "length": 1.0, "loop": True},
                           {"name": "hit", "clip": "2", "length": 1.0, "loop": True, "speed": hit_speed},
                           {"name": "death", "clip": "death", "length": 1.5, "loop": False}],
                "transitions": [
                    {"from": "*", "to": "death", "conditions": [{"parameter": "die", "mode": "if"}],
                     "canTransitionToSelf": False},
                    {"from": "idle", "to": "swim", "conditions": [{"parameter": "newswim", "mode": "if"}]},
                    {"from": "swim", "to": "hit", "conditions": [{"parameter": "hited", "mode": "if"}]},
                    {"from": "idle", "to": "hit", "conditions": [{"parameter": "hited", "mode": "if"}]},
                    {"from": "hit", "to": "swim", "conditions": [{"parameter": "backtofly", "mode": "if"}]}]}]}
    write_json(ASSETS / "Animators" / "SeaCreature.json", controller(2))
    write_json(ASSETS / "Animators" / "SeaCreaturePuffer.json", controller(0.5))


def write_effects():
    particle = ASSETS / "Prefabs" / "Particle"
    for name in EFFECTS:
        write_json(particle / f"{name}.json", effect_template(name))
    for name, build in CLOUDS.items():
        write_json(particle / f"{name}.json", obj(name, build(False)))
        write_json(particle / f"{name}Glow.json", obj(name + "Glow", build(True)))


# --- stage scenes ---------------------------------------------------------------

BULLET_MESHES = ["Bullet_Standard", "Bullet_ArmorPiercing", "Bullet_HollowPoint", "Bullet_HighExplosive",
                 "Bullet_Tungsten", "Bullet_Electromagnetic", "Bullet_Pistol", "Bullet_Magnum", "Bullet_Slug",
                 "Bullet_Sniper", "Bullet_Harpoon", "Bullet_CaptureDart", "Bullet_BlastShell",
                 "Bullet_BaitCapsule"]

# Each scene has stand points of its own at the near end of its swimming
# volume, looking along +z into it; the volume's position is its centre and its
# scale its full extents. It is the room every stage of the scene may use: the
# wave manager cuts from it a band 10 units deep at the stage's distance (Dir)
# ahead of the stand, so its depth holds the farthest Dir of the scene's stages.
STANDS = {
    # The reef: low on the sand between coral heads.
    1: [((0, 3.2, -14), (4, 0, 0)), ((-8, 3.6, -13), (4, 24, 0)), ((8, 3.0, -13), (4, -24, 0))],
    # The kelp forest: in clearings between the stalks, one far to the side.
    2: [((0, 4.0, -16), (3, 0, 0)), ((-11, 3.2, -14), (5, 30, 0)), ((11, 4.4, -15), (2, -22, 0))],
    # The trench: on ledges above the floor, looking down into it.
    3: [((0, 7.0, -18), (-6, 0, 0)), ((-6, 6.0, -17), (-4, 15, 0)), ((6, 8.0, -19), (-8, -12, 0))],
}
VOLUME = {
    1: ((0, 5.0, 6), (44, 7, 44)),
    2: ((0, 6.0, 6), (46, 9, 48)),
    3: ((0, 5.0, 8), (36, 10, 56)),
}


LOOKS = {
    1: {"title": "sunlit coral reef", "seed": 101, "seabed": 3,
        "fog": {"fogDensity": 0.02, "fogColor": "#0E4E5E", "fogColorTop": "#3AA6B8", "ambientLight": "#4C6E76",
                "caustics": 0.6, "surfaceHeight": 16},
        "sun": ("#FFF2D6", 0.95, (62, 24, 0)), "ambient": ("#24505A", 0.35),
        "patches": 16, "coral_per_patch": (5, 9), "kelp_per_patch": (0, 1), "kelp_stretch": (0.8, 1.2),
        "boulders": 10, "scatter": 40, "scatter_kelp": 0.15, "glow": False, "walls": False},
    2: {"title": "kelp forest", "seed": 202, "seabed": 11,
        "fog": {"fogDensity": 0.03, "fogColor": "#0C3A2C", "fogColorTop": "#3F8058", "ambientLight": "#36543F",
                "caustics": 0.32, "surfaceHeight": 20},
        "sun": ("#E4F2C8", 0.65, (70, -30, 0)), "ambient": ("#1C4030", 0.3),
        "patches": 14, "coral_per_patch": (0, 2), "kelp_per_patch": (4, 8), "kelp_stretch": (1.4, 2.6),
        "boulders": 14, "scatter": 50, "scatter_kelp": 0.85, "glow": False, "walls": False},
    3: {"title": "deep trench", "seed": 303, "seabed": 7,
        "fog": {"fogDensity": 0.028, "fogColor": "#061840", "fogColorTop": "#103070", "ambientLight": "#2C4078",
                "caustics": 0.08, "surfaceHeight": 45},
        "sun": ("#9CB4FF", 0.4, (75, 10, 0)), "ambient": ("#1A2C60", 0.55),
        "patches": 12, "coral_per_patch": (3, 6), "kelp_per_patch": (0, 0), "kelp_stretch": (1, 1),
        "boulders": 6, "scatter": 30, "scatter_kelp": 0.0, "glow": True, "walls": True},
}


def scenery(look, number):
    """Rocks, coral and kelp in patches: low reef patches may sit in front of
    the stands and under the creatures, tall rocks only outside the line of fire."""
    rng = random.Random(look["seed"])
    items = []
    glow = look["glow"]

    stands = STANDS[number]
    (vx, _vy, vz), (vw, _vh, vd) = VOLUME[number]
    near = min(st[0][2] for st in stands) - 1
    far = vz + vd / 2

    # Where tall scenery must not stand: the line of fire from the stands into the volume.
    def in_line_of_fire(x, z):
        return abs(x - vx) < vw / 2 - 4 and near < z < far - 8

    def clear_of_stands(x, z):
        return all(math.hypot(x - st[0][0], z - st[0][2]) > 3.5 for st in stands)

    def rock(x, z, k, tall=1.0):
        items.append(obj(f"Rock{len(items)}", [
            transform((x, 0.1, z), (0, rng.uniform(0, 360), 0), (k, k * rng.uniform(0.8, 1.2) * tall, k)),
            {"type": "MeshFilter", "mesh": f"Rock#{rng.randint(1, 90)}"},
            {"type": "MeshRenderer", "shader": "Lit", "color": "#FFFFFF" if not glow else "#8494B8"},
            {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [1.0, 0.6, 0.9]}], tag="rock"))

    def coral(x, z, k):
        renderer = {"type": "MeshRenderer", "shader": "Lit", "color": "#FFFFFF"}
        if glow:
            renderer["emission"] = rng.choice(["#2AA0C0", "#8040C0", "#20B070", "#C04090", "#40C0FF"])
        items.append(obj(f"Coral{len(items)}", [
            transform((x, 0.05, z), (0, rng.uniform(0, 360), 0), (k, k, k)),
            {"type": "MeshFilter", "mesh": f"Coral#{rng.randint(1, 60)}"}, renderer,
            {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [0.7, 0.7, 0.7]}], tag="sceneobj"))

    def kelp(x, z, k, stretch):
        items.append(obj(f"Kelp{len(items)}", [
            transform((x, 0, z), (0, rng.uniform(0, 360), 0), (k, k * stretch, k)),
            {"type": "MeshFilter", "mesh": f"Kelp#{rng.randint(1, 60)}"},
            {"type": "MeshRenderer", "shader": "Lit", "color": "#FFFFFF"}], tag="sceneobj"))

    # Reef patches: a rock or two with coral and weed around them.
    patches = []
    while len(patches) < look["patches"]:
        x, z = rng.uniform(-42, 42), rng.uniform(-12, 50)
        if clear_of_stands(x, z) and all(math.hypot(x - px, z - pz) > 7 for px, pz in patches):
            patches.append((x, z))
    # The foreground: a patch to each side just in front of the stands.
    patches += [(-4.5, -9.0), (4.5, -9.5), (-15, -6), (16, -6)]
    for px, pz in patches:
        central = in_line_of_fire(px, pz)
        rock(px, pz, rng.uniform(1.5, 3.0) if central else rng.uniform(3.0, 6.5))
        for _ in range(rng.randint(*look["coral_per_patch"])):
            x, z = px + rng.uniform(-3.5, 3.5), pz + rng.uniform(-3.0, 3.0)
            if clear_of_stands(x, z):
                # Low in the line of fire, so the reef frames the creatures instead of hiding them.
                coral(x, z, rng.uniform(0.8, 1.5) if central else rng.uniform(1.2, 2.6))
        for _ in range(rng.randint(*look["kelp_per_patch"])):
            x, z = px + rng.uniform(-4, 4), pz + rng.uniform(-4, 4)
            if clear_of_stands(x, z):
                kelp(x, z, rng.uniform(0.9, 1.6), rng.uniform(*look["kelp_stretch"]))
    # Big boulders framing the view, beyond the creatures' reach.
    for _ in range(look["boulders"]):
        while True:
            x, z = rng.uniform(-60, 60), rng.uniform(-20, 75)
            if not in_line_of_fire(x, z) and clear_of_stands(x, z) and (abs(x) > vw / 2 or z > far - 2):
                break
        rock(x, z, rng.uniform(5, 11), rng.uniform(0.9, 1.6))
    if look["walls"]:
        # The trench: two ridges of tall rock close in on both sides and behind.
        for side in (-1, 1):
            for i in range(10):
                z = -26 + i * 10 + rng.uniform(-2, 2)
                x = side * (23 + rng.uniform(0, 5) + max(0, z - 30) * 0.1)
                k = rng.uniform(9, 14)
                items.append(obj(f"Wall{'L' if side < 0 else 'R'}{i}", [
                    transform((x, -1, z), (0, rng.uniform(0, 360), 0), (k, k * rng.uniform(2.4, 3.4), k)),
                    {"type": "MeshFilter", "mesh": f"Rock#{rng.randint(91, 140)}"},
                    {"type": "MeshRenderer", "shader": "Lit", "color": "#7A8CB4"},
                    {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [1.0, 0.6, 0.9]}], tag="rock"))
    # Scattered single corals and weed on the open sand.
    for _ in range(look["scatter"]):
        x, z = rng.uniform(-40, 40), rng.uniform(-10, 45)
        if clear_of_stands(x, z):
            if rng.random() < look["scatter_kelp"]:
                kelp(x, z, rng.uniform(0.8, 1.5), rng.uniform(*look["kelp_stretch"]))
            else:
                coral(x, z, rng.uniform(0.9, 1.8))
    return obj("Scenery", [transform()], items)


def marine_snow(glow):
    colours = ["#FFFFFF30", "#D8F0FF20"] if not glow else ["#50E8FF40", "#A070FF38"]
    return {"type": "ParticleSystem", "playOnAwake": True, "loop": True, "duration": 8, "rateOverTime": 30 if not glow else 50,
            "startLifetime": [6, 10], "startSpeed": [0.05, 0.25], "startSize": [0.05, 0.14] if not glow else [0.1, 0.3],
            "startColor": colours, "simulationSpace": "World", "shape": "Box",
            "shapeBoxSize": [70, 16, 60], "gravityModifier": 0.002, "maxParticles": 320}


HIT_EFFECT = "Prefabs/Particle/hitfx"


def hit_effect():
    # The scenery-hit effect the bullets move to where a shot strikes rock or sand.
    return {"prefab": HIT_EFFECT, "name": "hitfx"}


def stage_scene(number):
    look = LOOKS[number]
    glow = look["glow"]
    stands = STANDS[number]
    (p1, r1) = stands[0]
    centre, extents = VOLUME[number]
    suffix = "Glow" if glow else ""
    objects = [
        obj("RenderSettings", [transform(), dict({"type": "RenderSettings", "fog": True, "fogMode": 2}, **look["fog"])]),
        obj("GameObjectPool", [{"type": "GameObjectPool"}]),
        obj("LoadData", [{"type": "LoadData", "Meshlist": BULLET_MESHES}]),
        obj("GameManager", [transform(), {"type": "GameManager", "sceneCamera": "SceneCamera", "isceshi_": False}], [
            obj("BulletPool", [transform(), {"type": "AudioSource", "playOnAwake": False}]),
            # The player's eye, moved to the stand. It has no children of its own: the weapon made
            # under it becomes its first child, whose cameras the scene then renders through and
            # whose yaw the bullets read.
            obj("SceneCamera", [transform(p1, r1), {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1,
                                                    "farClipPlane": 220, "clearFlags": 1, "depth": 0},
                                {"type": "CameraNightVisionManager"}],
                tag="MainCamera"),
        ]),
        obj("WaveManager", [transform(), {
            "type": "WaveManager", "lights": ["Lights/MainLight", "Lights/AmbientLight"],
            "mainLight": "Lights/MainLight", "ground": "Ground", "sh": "Haze", "scenesize": "SceneSize"}, {
            "type": "PlayerPointReset", "transforms": [f"Points/Point{i + 1}" for i in range(len(stands))]}], [
            obj("Lights", [transform()], [
                obj("MainLight", [transform(rot=look["sun"][2]),
                                  {"type": "Light", "lightType": 0, "color": look["sun"][0], "intensity": look["sun"][1]}]),
                obj("AmbientLight", [transform(), {"type": "Light", "lightType": 1, "color": look["ambient"][0],
                                                   "intensity": look["ambient"][1]}]),
            ]),
            obj("SceneSize", [transform(centre, (0, 0, 0), extents)]),
            obj("Points", [transform()], [obj(f"Point{i + 1}", [transform(p, r)]) for i, (p, r) in enumerate(stands)]),
            obj("Ground", [transform(), {"type": "MeshFilter", "mesh": f"Seabed#{look['seabed']}"},
                           {"type": "MeshRenderer", "shader": "Lit", "color": "#FFFFFF" if not glow else "#6A7890",
                            "grain": 0.2},
                           {"type": "BoxCollider", "center": [0, -0.6, 0], "size": [160, 1, 160]}], tag="sceneobj"),
            obj("Haze", [transform((0, 6, 14)), marine_snow(glow)]),
        ]),
        scenery(look, number),
        obj("Clouds", [transform((-30, 0, -6)), {
            "type": "cloud_behav", "cloud_1": {"asset": f"Prefabs/Particle/PlanktonCloud1{suffix}"},
            "cloud_2": {"asset": f"Prefabs/Particle/PlanktonCloud2{suffix}"},
            "cloud_3": {"asset": f"Prefabs/Particle/BubbleCloud{suffix}"},
            "clusterx": 60, "clustery": 12, "clusterz": 36, "cloud_count_max": 10, "spawn_interval": 3}]),
        obj("ShowModelLight", [transform()], [hit_effect()]),
    ]
    return {"name": f"场景{number}", "objects": objects}


def write_scenes():
    for number in LOOKS:
        write_json(ASSETS / "Scenes" / f"场景{number}.json", stage_scene(number))


if __name__ == "__main__":
    write_controllers()
    write_effects()
    write_creatures()
    write_scenes()
