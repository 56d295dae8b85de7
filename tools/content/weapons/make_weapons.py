#!/usr/bin/env python3
"""Writes one weapon template per row of assets/Datas/WeaponData.csv into
assets/Prefabs/Weapons/<prefab_name>.json.

Run by hand after changing the weapon table or the look of a gun class; the
output is checked in and the build never runs this.

    python3 tools/content/weapons/make_weapons.py [--assets DIR]

Every template has the same rig:
  <prefab_name>          CameraControl (yaw)
    Arms                 pitch
      MainCamera         the scene, seen from the stand
      GunCamera          the gun layer only, drawn over the scene
      Gun                WeaponScript, Animator, gun mesh
        redpoint         red dot; its projection aims non-sniper guns
        jian             bullet model (first child: the alternative mesh)
        FirePoint        muzzle flash
        Pellets/Pellet*  shotgun pellet spawn points
"""

import argparse
import csv
import json
import math
import os
import sys

GUN_LAYER = 8
GUN_MASK = 1 << GUN_LAYER
ALL_BUT_GUN = 0xFFFFFFFF & ~GUN_MASK

# Where the gun hangs in front of the gun camera, in Arms space.
GUN_POSITION = [0.3, -0.3, 1.05]
# The red dot sits this far ahead of the cameras, on the view axis.
AIM_DISTANCE = 6.0
# The muzzle of the "Gun" mesh, in mesh units.
MUZZLE = [0.0, 0.02, 0.9]

# Look and handling per weapon class.
CLASSES = {
    "SR": {"scale": [0.85, 0.85, 1.25], "jian": "Bullet_Sniper", "aimFOV": 20.0,
           "bullet": "Prefabs/Bullet_Prefab_SR", "flash": "#bfe8ffff"},
    "ShotGun": {"scale": [1.15, 1.15, 0.85], "jian": "Bullet_Slug", "aimFOV": 34.0,
                "bullet": "Prefabs/Bullet_Prefab", "flash": "#ffd27fff"},
    "Pistol": {"scale": [0.8, 0.8, 0.55], "jian": "Bullet_Pistol", "aimFOV": 35.0,
               "bullet": "Prefabs/Bullet_Prefab", "flash": "#ffe6a0ff"},
    "SMG": {"scale": [0.9, 0.9, 0.75], "jian": "Bullet_Standard", "aimFOV": 33.0,
            "bullet": "Prefabs/Bullet_Prefab", "flash": "#fff0b0ff"},
    "BULLET": {"scale": [0.8, 0.8, 0.55], "jian": "Bullet_Standard", "aimFOV": 35.0,
               "bullet": "Prefabs/Bullet_Prefab", "flash": "#ffe6a0ff"},
}

# The gun mesh of each class: "Gun#<class x 10 + rank>" gives every gun its own silhouette and
# finish (engine/render/SceneryMeshes.cpp).
MESH_CLASS = {"SR": 1, "ShotGun": 2, "Pistol": 3, "SMG": 4}

# The layer the menu's gun previews are drawn on, by their own cameras, into textures.
SHOWCASE_LAYER = 12


# Ammunition is shown as its own round, in the table's order (engine/render/ContentMeshes.cpp),
# lying across the preview at a size that fills it as a gun does.
AMMO_MESHES = ["Bullet_Standard", "Bullet_ArmorPiercing", "Bullet_HollowPoint", "Bullet_HighExplosive",
               "Bullet_Tungsten", "Bullet_Electromagnetic"]
AMMO_PREVIEW_SCALE = [1.7, 1.7, 1.7]


def gun_mesh(cls, rank):
    return f"Gun#{MESH_CLASS[cls] * 10 + rank}" if cls in MESH_CLASS else "Gun"


def preview_mesh(cls, rank):
    if cls == "BULLET":
        return AMMO_MESHES[rank % len(AMMO_MESHES)]
    return gun_mesh(cls, rank)


def round3(values):
    return [round(v, 4) for v in values]


def muzzle_flash(color):
    return {
        "type": "ParticleSystem",
        "duration": 0.2,
        "loop": False,
        "playOnAwake": False,
        "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 14}],
        "startLifetime": [0.05, 0.12],
        "startSpeed": [0.5, 1.5],
        "startSize": [0.03, 0.08],
        "startColor": color,
        "simulationSpace": "Local",
        "shape": "Cone",
        "shapeAngle": 12,
        "shapeRadius": 0.02,
        "maxParticles": 20,
    }


def gun_object(row, cls, rank):
    style = CLASSES[cls]
    scale = style["scale"]
    # The red dot lands on the view axis at AIM_DISTANCE once the gun is raised.
    red = [(0 - GUN_POSITION[i]) / scale[i] for i in range(2)]
    red.append((AIM_DISTANCE - GUN_POSITION[2]) / scale[2])
    children = [
        {"name": "redpoint", "layer": GUN_LAYER,
         "components": [{"type": "Transform", "position": round3(red), "scale": round3([0.02 / s for s in scale])},
                        {"type": "MeshFilter", "mesh": "Sphere"},
                        {"type": "MeshRenderer", "shader": "Unlit", "color": "#ff2020ff"}]},
        {"name": "jian", "layer": GUN_LAYER,
         "components": [{"type": "Transform", "position": [0, 0.13, 0.1], "rotation": [0, 0, 0], "scale": [0.15, 0.15, 0.15]},
                        {"type": "MeshFilter", "mesh": style["jian"]},
                        {"type": "MeshRenderer", "shader": "Lit", "color": "#ffffffff"}],
         "children": [{"name": "mesh", "layer": GUN_LAYER, "active": False,
                       "components": [{"type": "MeshFilter", "mesh": style["jian"]},
                                      {"type": "MeshRenderer", "shader": "Lit", "color": "#ffffffff"}]}]},
        {"name": "FirePoint", "layer": GUN_LAYER,
         "components": [{"type": "Transform", "position": MUZZLE}, muzzle_flash(style["flash"])]},
    ]
    pellets = []
    if cls == "ShotGun":
        count = 5 + rank
        points = []
        for i in range(count):
            # A small ring around the muzzle; the first pellet flies straight.
            offset = 0.0 if i == 0 else 0.03
            angle = 6.2831853 * i / max(1, count - 1)
            points.append({"name": f"Pellet{i}",
                           "components": [{"type": "Transform",
                                           "position": round3([MUZZLE[0] + offset * math.cos(angle),
                                                               MUZZLE[1] + offset * math.sin(angle), MUZZLE[2]])}]})
            pellets.append(f"Arms/Gun/Pellets/Pellet{i}")
        children.append({"name": "Pellets", "children": points})
    weapon = {
        "type": "WeaponScript",
        "jian": "Arms/Gun/jian",
        "gunCamera": "Arms/GunCamera",
        "maincamera": "Arms/MainCamera",
        "fovSpeed": 15,
        "defaultFov": 40,
        "aimFOVLerp": True,
        "aimFOV": round(style["aimFOV"] - (2.0 * rank if cls == "SR" else 0.0), 2),
        "weaponSway": False,
        "fireParticle": "Arms/Gun/FirePoint",
        "autoFireNum": 3 + rank if cls == "SMG" else 0,
        "item_bullet": {"asset": style["bullet"]},
        "shotGunBulletPosList": pellets,
        "redpoint": "Arms/Gun/redpoint",
    }
    return {
        "name": "Gun",
        "layer": GUN_LAYER,
        "components": [
            {"type": "Transform", "position": GUN_POSITION, "scale": scale},
            {"type": "Animator", "controller": "Animators/Weapon"},
            {"type": "MeshFilter", "mesh": gun_mesh(cls, rank)},
            {"type": "MeshRenderer", "shader": "Lit", "color": "#ffffffff"},
            weapon,
        ],
        "children": children,
    }


def template(row, cls, rank):
    return {
        "name": row["prefab_name"],
        "components": [{"type": "CameraControl", "arms": "Arms", "recoverTime": 5}],
        "children": [{
            "name": "Arms",
            "children": [
                {"name": "MainCamera", "tag": "MainCamera",
                 "components": [{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 1000,
                                 "clearFlags": 1, "cullingMask": ALL_BUT_GUN, "depth": 0}]},
                # Starts behind the stand; the game manager slides it to 0 when the gun is shown.
                {"name": "GunCamera",
                 "components": [{"type": "Transform", "position": [0, 0, -0.5]},
                                {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.01, "farClipPlane": 50,
                                 "clearFlags": 2, "cullingMask": GUN_MASK, "depth": 1}]},
                gun_object(row, cls, rank),
            ],
        }],
    }


def preview_rig(texture, cls, rank, size):
    """A camera looking at the gun from its side, drawing it into `texture`."""
    return [
        {"name": "Camera", "layer": SHOWCASE_LAYER,
         "components": [{"type": "Transform", "position": [0, 0.05, -2.6]},
                        {"type": "Camera", "fieldOfView": 30, "nearClipPlane": 0.1, "farClipPlane": 6, "clearFlags": 0,
                         "backgroundColor": [0, 0, 0, 0], "cullingMask": 1 << SHOWCASE_LAYER, "depth": -10,
                         "targetTexture": texture, "targetSize": size}]},
        {"name": "Model", "layer": SHOWCASE_LAYER,
         "components": [{"type": "Transform", "rotation": [-8, -65, -8],
                         "scale": AMMO_PREVIEW_SCALE if cls == "BULLET" else CLASSES[cls]["scale"]},
                        {"type": "MeshFilter", "mesh": preview_mesh(cls, rank)},
                        {"type": "MeshRenderer", "shader": "Lit", "color": "#ffffffff"}]},
    ]


def find(node, path):
    for part in path.split("/"):
        node = next((c for c in node.get("children", []) if c["name"] == part), None)
        if node is None:
            return None
    return node


def update_previews(assets, guns):
    """The weapon shop's preview models and the stage page's gun card show each gun's own mesh."""
    shop_path = os.path.join(assets, "Prefabs", "UI", "WeaponPanel.json")
    with open(shop_path, encoding="utf-8") as f:
        shop = json.load(f)
    content = find(shop, "WeaponContent")
    for model in content["children"]:
        if model["name"] in guns:
            cls, rank = guns[model["name"]]
            rig = preview_rig(model["name"], cls, rank, [384, 256])
            model["children"] = [rig[0] if c["name"] == "Camera" else rig[1] if c["name"] == "Model" else c
                                 for c in model["children"]]
    stage_path = os.path.join(assets, "Prefabs", "UI", "StagePanel.json")
    with open(stage_path, encoding="utf-8") as f:
        stage = json.load(f)
    models = find(stage, "bg/content/WeaponCard/Models")
    for model in models["children"]:
        if model["name"] not in guns:
            continue
        cls, rank = guns[model["name"]]
        texture = "stage_" + model["name"]
        name = next(c for c in model["children"] if c["name"] == "name")
        picture = {"name": "picture", "layer": 5,
                   "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                   "offsetMin": [6, 36], "offsetMax": [-6, -4]},
                                  {"type": "RawImage", "renderTextureName": texture, "raycastTarget": False}]}
        preview = {"name": "Preview", "layer": SHOWCASE_LAYER, "components": [{"type": "Transform"}],
                   "children": preview_rig(texture, cls, rank, [384, 200])}
        model["children"] = [picture, preview, name]
    for path, doc in ((shop_path, shop), (stage_path, stage)):
        with open(path, "w", encoding="utf-8") as out:
            json.dump(doc, out, ensure_ascii=False, indent=1)
            out.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "..", "assets")))
    args = parser.parse_args()
    table = os.path.join(args.assets, "Datas", "WeaponData.csv")
    out_dir = os.path.join(args.assets, "Prefabs", "Weapons")
    os.makedirs(out_dir, exist_ok=True)
    ranks = {}
    guns = {}
    written = 0
    with open(table, encoding="utf-8-sig", newline="") as f:
        for line, row in enumerate(csv.DictReader(f), start=2):
            cls = row.get("Type", "")
            name = row.get("prefab_name", "")
            if cls not in CLASSES or not name:
                print(f"{table}:{line}: row {row.get('Id')} has Type {cls!r} / prefab_name {name!r}; skipped",
                      file=sys.stderr)
                continue
            rank = ranks.get(cls, 0)
            ranks[cls] = rank + 1
            guns[name] = (cls, rank)
            with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8") as out:
                json.dump(template(row, cls, rank), out, ensure_ascii=False, indent=1)
                out.write("\n")
            written += 1
    update_previews(args.assets, guns)
    print(f"wrote {written} weapon templates to {out_dir} and their previews in the shop and the stage page")


if __name__ == "__main__":
    main()
