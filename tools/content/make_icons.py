#!/usr/bin/env python3
"""Draws the interface's pictures that are not icon-font glyphs: the trophy badge
(assets/Sprites/Icons/trophy.png), the icon font's trophy on a gold medal.

Needs ImageMagick's `convert` and Debian's fonts-material-design-icons-iconfont. Run by
hand after changing a picture and commit the PNGs; the build never runs this.

    python3 tools/content/make_icons.py [--assets DIR]
"""

import argparse
import os
import subprocess

ICON_FONT = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"


def run(args):
    subprocess.run(args, check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    out = parser.parse_args().assets
    icons = os.path.join(out, "Sprites", "Icons")
    os.makedirs(icons, exist_ok=True)
    run(["convert", "-size", "96x96", "xc:none", "-fill", "#FFD34D", "-draw", "circle 48,48 48,3",
         "-fill", "#FFF2B0", "-draw", "circle 48,48 48,10", "-fill", "#FFD34D", "-draw", "circle 48,48 48,13",
         "-font", ICON_FONT, "-pointsize", "60", "-fill", "#8A5A00", "-gravity", "center",
         "-annotate", "+0+2", "\uea23", "-strip", os.path.join(icons, "trophy.png")])
    print(f"wrote the trophy badge to {icons}")


if __name__ == "__main__":
    main()
