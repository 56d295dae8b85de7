#!/usr/bin/env python3
"""Runs every benchmark in one sitting, with the first-frame and memory measurements of the game
itself, and writes the figures beside their targets into bench/README.md (between the
"bench-table" markers). Each figure is the median of the repetitions, with their range.

    bench/run_all.py [--build-dir build/release] [--repetitions 3] [--cores 4,5,6] [--no-write]

Build the release preset first (scripts/run does, or cmake --build --preset release). The software
rasteriser runs 2 threads (LP_NUM_THREADS), as the targets assume; --cores pins every run to those
cores with taskset. The machine's load (uptime) before and after is written with the table: on a
shared machine the figures drift with it.
"""

import argparse
import datetime
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
README = ROOT / "bench" / "README.md"
BEGIN = "<!-- bench-table begin -->"
END = "<!-- bench-table end -->"

PROGRAMS = [
    "reef_bench_frame",
    "reef_bench_physics",
    "reef_bench_tween",
    "reef_bench_data",
    "reef_bench_save",
    "reef_bench_net",
    "reef_bench_ui",
    "reef_bench_battle",
    "reef_bench_render",
    "reef_bench_game_render",
]

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load():
    try:
        return open("/proc/loadavg").read().split()[:3]
    except OSError:
        return ["?", "?", "?"]


def pinned(cmd, cores):
    return (["taskset", "-c", cores] if cores else []) + cmd


def run_program(path, repetitions, cores, env):
    """{benchmark name: {"ms": [..], counter: [..]}} over the repetitions."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        cmd = pinned([str(path), f"--benchmark_repetitions={repetitions}",
                      f"--benchmark_out={out.name}", "--benchmark_out_format=json"], cores)
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            print(f"{path.name} failed ({done.returncode}):\n{done.stderr[-2000:]}", file=sys.stderr)
        try:
            report = json.load(open(out.name))
        except (OSError, json.JSONDecodeError):
            return {}
    figures = {}
    for b in report.get("benchmarks", []):
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        entry = figures.setdefault(name, {"ms": []})
        entry["ms"].append(b["real_time"] * UNIT_MS[b.get("time_unit", "ns")])
        skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads",
                "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                "per_family_instance_index", "aggregate_name", "aggregate_unit", "label"}
        for key, value in b.items():
            if key not in skip and isinstance(value, (int, float)):
                entry.setdefault(key, []).append(float(value))
    return figures


def first_frames(game, runs, cores, env, cold):
    """Milliseconds from starting the game to its first home-screen frame shown, one per run."""
    times = []
    for i in range(runs + (0 if cold else 1)):  # a warm run's shader cache is filled by one before
        data = tempfile.mkdtemp(prefix="reef_first_frame_")
        run_env = dict(env)
        cache = None
        if cold:
            cache = tempfile.mkdtemp(prefix="reef_shader_cache_")
            run_env["MESA_SHADER_CACHE_DIR"] = cache
        start = time.monotonic()
        proc = subprocess.Popen(pinned([str(game), "--frames", "1", "--data-dir", data], cores),
                                env=run_env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        shown = None
        for line in proc.stdout:
            if line.startswith("first_frame=shown"):
                shown = (time.monotonic() - start) * 1e3
        proc.wait()
        shutil.rmtree(data, ignore_errors=True)
        if cache:
            shutil.rmtree(cache, ignore_errors=True)
        if shown is None:
            print(f"{game.name} showed no first frame (exit {proc.returncode})", file=sys.stderr)
        elif cold or i > 0:
            times.append(shown)
    return times


def peak_memory(game, runs, cores, env):
    """Peak resident megabytes of a windowed stage-1 run of ten seconds, one per run."""
    peaks = []
    for _ in range(runs):
        data = tempfile.mkdtemp(prefix="reef_memory_")
        cmd = pinned(["/usr/bin/time", "-f", "maxrss_kb=%M", str(game), "--stage", "1", "--frames", "500",
                      "--data-dir", data], cores)
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        shutil.rmtree(data, ignore_errors=True)
        found = re.findall(r"maxrss_kb=(\d+)", done.stderr)
        if done.returncode != 0 or not found:
            print(f"the memory run failed ({done.returncode}):\n{done.stderr[-2000:]}", file=sys.stderr)
            continue
        peaks.append(int(found[-1]) / 1024.0)
    return peaks


def spread(values, fmt):
    if not values:
        return "not measured"
    med = statistics.median(values)
    if len(values) == 1:
        return fmt.format(med)
    return f"{fmt.format(med)} ({fmt.format(min(values))}–{fmt.format(max(values))})"


def pick(figures, name, key="ms"):
    return figures.get(name, {}).get(key, [])


def verdict(values, limit, below=True):
    if not values:
        return "—"
    med = statistics.median(values)
    return "met" if (med <= limit if below else med >= limit) else "not met"


def growth(figures, small, large):
    """Per-creature cost of the larger crowd over the smaller, per repetition."""
    a = pick(figures, f"BM_BattleFrame/{small}")
    b = pick(figures, f"BM_BattleFrame/{large}")
    return [(y / large) / (x / small) for x, y in zip(a, b) if x > 0]


def table(figures, first_warm, first_cold, memory):
    rows = []

    def row(what, values, fmt, target, limit=None, below=True):
        rows.append(f"| {what} | {spread(values, fmt)} | {target} | "
                    f"{verdict(values, limit, below) if limit is not None else ''} |")

    stage = "BM_RenderGameFrame/stage:{}/adaptive:{}/manual_time"
    for number, label in [(1, "stage 1"), (21, "stage 21"), (41, "stage 41"), (0, "home screen")]:
        name = stage.format(number, 0)
        row(f"{label} frame at the shipped scale, ms", pick(figures, name), "{:.1f}", "")
        row(f"{label} frame / clear-only frame", pick(figures, name, "ratio_to_clear"), "{:.2f}", "≤ 5", 5)
    adaptive = stage.format(1, 1)
    row("stage 1, view adapting: frame, ms", pick(figures, adaptive), "{:.1f}", "≤ 20 (50 fps)", 20)
    row("stage 1, view adapting: share of frames inside 20 ms", pick(figures, adaptive, "in_budget"),
        "{:.2f}", "≥ 0.9", 0.9, below=False)
    row("stage 1, view adapting: scale it settled on", pick(figures, adaptive, "scene_scale"), "{:.2f}",
        "0.5–1")
    fixture = "BM_RenderBattleFrame/0/manual_time"
    row("render fixture frame / clear-only frame", pick(figures, fixture, "ratio_to_clear"), "{:.2f}", "≤ 5", 5)
    row("first home-screen frame, warm shader cache, ms", first_warm, "{:.0f}", "≤ 250", 250)
    row("first home-screen frame, cold shader cache, ms", first_cold, "{:.0f}", "≤ 400", 400)
    for n, limit in [(15, None), (100, None), (1000, 2.0), (10000, 25.0)]:
        row(f"battle frame, {n:,} creatures, ms", pick(figures, f"BM_BattleFrame/{n}"), "{:.2f}",
            f"≤ {limit:g}" if limit else "", limit)
    row("per-creature cost, 1,000 over 100", growth(figures, 100, 1000), "{:.2f}", "≤ 1.3", 1.3)
    row("per-creature cost, 10,000 over 1,000", growth(figures, 1000, 10000), "{:.2f}", "≤ 1.5", 1.5)
    row("windowed stage 1, peak resident MB", memory, "{:.0f}", "≤ 150", 150)
    head = ["| figure | median (range) | target | |", "|---|---|---|---|"]

    others = ["| benchmark | median ms (range) |", "|---|---|"]
    for name in sorted(figures):
        others.append(f"| `{name}` | {spread(figures[name]['ms'], '{:.3g}')} |")
    return head + rows, others


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=str(ROOT / "build" / "release"))
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--cores", default="", help="taskset core list for every run, e.g. 4,5,6")
    parser.add_argument("--no-write", action="store_true", help="print the table, leave README.md alone")
    args = parser.parse_args()

    build = Path(args.build_dir)
    game = build / "app" / "reefhunt"
    missing = [p for p in [game] + [build / "bench" / n for n in PROGRAMS] if not p.exists()]
    if missing:
        sys.exit("missing (build the release preset first): " + ", ".join(str(p) for p in missing))

    env = dict(os.environ)
    env.setdefault("LP_NUM_THREADS", "2")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    if "DISPLAY" not in env:
        env.setdefault("SDL_VIDEODRIVER", "offscreen")

    before = load()
    started = datetime.datetime.now(datetime.timezone.utc)
    figures = {}
    for name in PROGRAMS:
        print(f"running {name}", file=sys.stderr)
        figures.update(run_program(build / "bench" / name, args.repetitions, args.cores, env))
    print("running the first frames and the memory runs", file=sys.stderr)
    runs = max(3, args.repetitions)
    first_warm = first_frames(game, runs, args.cores, env, cold=False)
    first_cold = first_frames(game, runs, args.cores, env, cold=True)
    memory = peak_memory(game, args.repetitions, args.cores, env)
    after = load()

    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    targets, others = table(figures, first_warm, first_cold, memory)
    block = [
        BEGIN,
        f"Run of {started:%Y-%m-%d %H:%M} UTC on commit {commit}, {args.repetitions} repetitions, "
        f"LP_NUM_THREADS={env['LP_NUM_THREADS']}, cores {args.cores or 'not pinned'}, "
        f"{os.cpu_count()} cores; load average {' '.join(before)} before, {' '.join(after)} after.",
        "",
        *targets,
        "",
        *others,
        END,
    ]
    text = "\n".join(block)
    print(text)
    if args.no_write:
        return
    readme = README.read_text()
    if BEGIN in readme and END in readme:
        readme = readme[: readme.index(BEGIN)] + text + readme[readme.index(END) + len(END):]
    else:
        readme = readme.rstrip("\n") + "\n\n## Figures\n\n" + text + "\n"
    README.write_text(readme)


if __name__ == "__main__":
    main()
