#!/usr/bin/env python3
"""Checks that the code stays layered: engine/ includes nothing from src/ or
app/; each engine module and each game subsystem includes only itself and the
ones listed before it in engine/CMakeLists.txt and src/CMakeLists.txt (so
there is no include cycle between them); the bot in app/autoplay includes
nothing else of app/. Prints every breach as file:line and exits 1 on any."""

import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def listed(cmake_file, pattern):
    text = (ROOT / cmake_file).read_text()
    match = re.search(pattern, text)
    if not match:
        sys.exit(f"{cmake_file}: cannot find the ordered list ({pattern})")
    return match.group(1).split()


def sources(folder):
    for path in sorted((ROOT / folder).rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            yield path


def includes(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def check_layers(top, order, breaches):
    rank = {name: i for i, name in enumerate(order)}
    for name in order:
        if not (ROOT / top / name).is_dir():
            breaches.append(f"{top}/{name}: listed but missing")
            continue
        for path in sources(f"{top}/{name}"):
            rel = path.relative_to(ROOT)
            for number, target in includes(path):
                parts = target.split("/")
                if parts[0] in ("src", "app") and top == "engine":
                    breaches.append(f"{rel}:{number}: engine code includes {target}")
                    continue
                if parts[0] != top or len(parts) < 3:
                    continue
                other = parts[1]
                if other not in rank:
                    breaches.append(f"{rel}:{number}: {target} is in no listed {top} folder")
                elif rank[other] > rank[name]:
                    breaches.append(
                        f"{rel}:{number}: {top}/{name} includes {target}, which builds on {top}/{name}")


def main():
    breaches = []
    engine = listed("engine/CMakeLists.txt", r"foreach\(module ([^)]*)\)")
    game = listed("src/CMakeLists.txt", r"set\(REEF_SUBSYSTEMS ([^)]*)\)")
    check_layers("engine", engine, breaches)
    check_layers("src", game, breaches)
    for path in sources("app/autoplay"):
        for number, target in includes(path):
            if target.startswith("app/") and not target.startswith("app/autoplay/"):
                breaches.append(f"{path.relative_to(ROOT)}:{number}: the bot includes {target}")
    for line in breaches:
        print(line)
    if breaches:
        print(f"{len(breaches)} include(s) break the layers")
        return 1
    print(f"layers hold: engine {' < '.join(engine)}; src {' < '.join(game)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
