#!/usr/bin/env python3
"""Retunes the stage goals (`scorebasescale` of assets/Datas/ScendData.csv)
from a balance sitting, so that the saver's win rate follows its target curve.

    # what each kind of player owns and earns by each stage, at the tables as they are
    python3 tools/content/tune_stages.py ladder [--policy saver|ads|starter]

    # measure, then move the goals of stages 4-60 towards the target
    reefhunt --headless --balance --policy saver --runs 20 --data-dir /tmp/sit
    python3 tools/content/tune_stages.py tune /tmp/sit/balance_runs.csv --stages 4-60 [--write]

    # the sitting against the target: per stage, pooled with its neighbours, the steps
    python3 tools/content/tune_stages.py report /tmp/sit/balance_runs.csv

Run from the repository root; standard library only. `tune` must be given runs
measured at the tables as they are now (it reads the goals and guns from them).

How it moves a stage: a battle is won at its third mark (80 % of the goal)
and otherwise lost when the bullets are out or the player dies. So the share of
its goal each run could reach (a lost run its score; a won one, which ended at
the mark with bullets left, its score carried on at the rate of the bullets it
fired) tells how many of those runs a goal k times as high would still win; the
tool picks for each stage the k that leaves its target won. The runs of the two
neighbours on either side fought with the same gun and ammunition count a
quarter each, which damps the noise of a few runs. A new goal changes what a win
pays and so when the saver buys: the ledger is replayed with the new goals (a
run fought with more firepower taken to reach proportionally further) until they
settle. Stages the factor cannot move far enough in one pass (`--most`) need
another sitting.
"""

import argparse
import csv
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DATAS = ROOT / "assets" / "Datas"
WEAPONS = ROOT / "assets" / "Prefabs" / "Weapons"

# What a new record holds (the shop's first-start grant and the coins of a new save).
FIRST_GUN, FIRST_AMMO, FIRST_COINS = 1, 1001, 1000
ADS_PER_STAGE = 2
SCALE_LIMITS = (0.2, 2.0)


def load(name):
    with open(DATAS / f"{name}.csv", encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def target(stage):
    """The saver's target win rate, the line the balance chart draws."""
    if stage <= 30:
        return 0.95 + (0.40 - 0.95) * (stage - 1) / 29
    return 0.40 + (0.15 - 0.40) * (stage - 30) / 30


def shots_per_release(gun):
    if gun["Type"] not in ("ShotGun", "SMG"):
        return 1
    doc = json.loads((WEAPONS / f"{gun['prefab_name']}.json").read_text(encoding="utf-8"))
    found = []

    def walk(node):
        if isinstance(node, dict):
            if node.get("type") == "WeaponScript":
                found.append(node)
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(doc)
    if not found:
        return 1
    script = found[0]
    if gun["Type"] == "ShotGun":
        return max(1, len(script.get("shotGunBulletPosList", [])))
    return max(1, int(script.get("autoFireNum", 1)))


class Tables:
    def __init__(self):
        self.stages = load("ScendData")
        self.enemies = load("EnemyData")
        self.weapons = load("WeaponData")
        self.trophies = {int(t["Id"]): int(t["Money"]) for t in load("TrophyData")}
        self.by_id = {int(w["Id"]): w for w in self.weapons}
        self.shots = {int(w["Id"]): shots_per_release(w) for w in self.weapons}

    def firepower(self, gun, ammo):
        g, a = self.by_id[gun], self.by_id[ammo]
        return int(g["Bullet"]) * float(g["Power"]) * self.shots[gun] * float(a["Power"])

    def species(self, stage):
        atk = int(self.stages[stage - 1]["ATKMax"])
        return [e for e in self.enemies if int(e["bird"]) == 1 and int(e["ATK"]) <= atk]

    def health(self, stage):
        """Mean health of the creatures a stage admits, with the tripling every 20 stages."""
        el = self.species(stage)
        return sum(int(e["Hp"]) for e in el) / len(el) * 3 ** ((stage - 1) // 20)


def round_to(percent, total, unit):
    """ShareToNearest: percent of total to the nearest unit, halves to even."""
    step = 100 * unit
    units, rest = divmod(percent * total, step)
    if 2 * rest > step or (2 * rest == step and units % 2 == 1):
        units += 1
    return units * unit


def goal_marks(total):
    if total <= 0:
        return [0, 0, 0]
    marks = [round_to(20 * i + 40, total, 10) for i in range(3)]
    if 0 < marks[0] < marks[1] < marks[2]:
        return marks
    out, last = [], 0
    for i in range(3):
        last = max(round_to(20 * i + 40, total, 1), last + 1)
        out.append(last)
    return out


def win_reward(t, stage, scale):
    el = t.species(stage)
    mean = sum(int(e["money"]) for e in el) / len(el)
    goal = int(int(t.stages[stage - 1]["Count"]) * mean * scale)
    return goal_marks(goal)[2] + int(mean / 2)


def ledger(t, scales, policy="saver"):
    """What the balance runs' prepared save holds at the start of each stage:
    {stage: (gun, ammo, firepower, coins, bought)}."""
    coins, guns, ammo, ads = FIRST_COINS, [FIRST_GUN], [FIRST_AMMO], 0
    out = {}

    def best():
        top = None
        for g in guns:
            for a in ammo:
                f = t.firepower(g, a)
                if top is None or f > top[0]:
                    top = (f, g, a)
        return top

    def buy():
        nonlocal coins
        bought = []
        while True:
            f, g, a = best()
            pick, pick_f = None, f
            for w in t.weapons:
                wid = int(w["Id"])
                if int(w["Adget"]) != 0 or int(w["Money"]) > coins or wid in guns or wid in ammo:
                    continue
                nf = t.firepower(g, wid) if w["Type"] == "BULLET" else t.firepower(wid, a)
                if nf > pick_f or (pick is not None and nf == pick_f and int(w["Money"]) < int(pick["Money"])):
                    pick, pick_f = w, nf
            if pick is None:
                return bought
            coins -= int(pick["Money"])
            (ammo if pick["Type"] == "BULLET" else guns).append(int(pick["Id"]))
            bought.append(int(pick["Id"]))

    for stage in range(1, len(t.stages) + 1):
        bought = buy() if policy != "starter" else []
        f, g, a = best()
        out[stage] = (g, a, f, coins, bought)
        row = t.stages[stage - 1]
        pay = win_reward(t, stage, scales[stage]) * (3 if policy == "ads" else 1)
        pay += t.trophies.get(int(row["TrophyLevel"]), 0)
        coins += pay
        if policy == "ads":
            for _ in range(ADS_PER_STAGE):
                ads += 1
                for w in t.weapons:
                    if 0 < int(w["Adget"]) <= ads:
                        owned = guns if w["Type"] != "BULLET" else ammo
                        if int(w["Id"]) not in owned:
                            owned.append(int(w["Id"]))
    return out


def parse_range(text):
    a, _, b = text.partition("-")
    return int(a), int(b or a)


def read_runs(paths, policy="saver", replace=False):
    """The runs of a policy per stage; with `replace`, a stage a later file holds replaces
    that stage of the earlier ones (a stage measured again), otherwise the runs add up."""
    runs = {}
    for path in paths:
        here = {}
        with open(path, encoding="utf-8", newline="") as f:
            for r in csv.DictReader(f):
                if r["policy"] == policy:
                    here.setdefault(int(r["stage"]), []).append(r)
        for stage, rs in here.items():
            runs[stage] = rs if replace else runs.get(stage, []) + rs
    return runs


def win_rate(reach, k):
    """The share of runs still won with every goal k times as high: a run is won at the third
    mark (80 % of the goal), so a run that could reach a share r of its goal wins while
    r >= 0.8 k. Interpolated between runs, so that a small move of the goal moves the rate a
    little rather than a whole run at once."""
    if not reach:
        return 0.0
    total = 0.0
    for r, weight in reach:
        q = r / 0.8
        # Won in full from k on; in part within a twentieth below it.
        total += weight * min(1.0, max(0.0, (q - 0.95 * k) / (0.05 * k)))
    return total / sum(w for _, w in reach)


def reach_of(run):
    """The share of its goal a run could reach. A lost battle ran out of bullets (or the player
    died), so its score is all it had; a won one ended at the third mark with bullets left,
    which would have scored at the rate of those it fired."""
    share = int(run["score"]) / max(1, int(run["goal"]))
    shots, left = int(run["shots"]), int(run["bullets"])
    if int(run["won"]) and shots > 0:
        share *= (shots + left) / shots
    return share


def settle(reach, aim, limit):
    """The goal factor k at which win_rate(reach, k) == aim (bisection; the rate falls with k)."""
    lo, hi = 0.3, limit
    if win_rate(reach, hi) >= aim:
        return hi
    if win_rate(reach, lo) <= aim:
        return lo
    for _ in range(50):
        mid = (lo + hi) / 2
        if win_rate(reach, mid) > aim:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def tune(args):
    t = Tables()
    scales = {s: float(t.stages[s - 1]["scorebasescale"]) for s in range(1, len(t.stages) + 1)}
    runs = read_runs(args.runs)
    first, last = parse_range(args.stages)
    now = ledger(t, scales)
    for s, rs in runs.items():
        gun = int(rs[0]["gun"])
        if gun != now[s][0]:
            sys.exit(f"stage {s}: the runs were played with gun {gun}, the tables give the saver gun {now[s][0]}; "
                     "measure again at these tables")
    reached = {s: [reach_of(r) for r in rs] for s, rs in runs.items()}

    new = dict(scales)
    for _ in range(8):
        lad = ledger(t, new)
        for s in range(first, last + 1):
            if s not in reached:
                continue
            # Runs of the neighbours fought with the same setup count half: the correction of
            # a stage is damped towards theirs, which 20 runs a stage need.
            reach = []
            for k in (s - 2, s - 1, s, s + 1, s + 2):
                if k in reached and now[k][:2] == now[s][:2]:
                    gain = lad[s][2] / now[k][2]  # more firepower than measured reaches further
                    weight = 1.0 if k == s else 0.25
                    reach += [(r * gain, weight) for r in reached[k]]
            factor = settle(reach, target(s), args.most)
            new[s] = round(min(max(scales[s] * factor, SCALE_LIMITS[0]), SCALE_LIMITS[1]), 2)
    lad = ledger(t, new)
    print("stage  won/runs  target  scale -> new   gun ammo firepower")
    for s in range(1, len(t.stages) + 1):
        rs = runs.get(s, [])
        w = sum(int(r["won"]) for r in rs)
        print(f"{s:5d}  {w:3d}/{len(rs):<4d}  {target(s):6.2f}  {scales[s]:5.2f} -> {new[s]:4.2f}"
              f"  {lad[s][0]:3d} {lad[s][1]:4d} {lad[s][2]:9.0f}" + ("  (gun changes)" if lad[s][:2] != now[s][:2] else ""))
    if args.write:
        path = DATAS / "ScendData.csv"
        with open(path, encoding="utf-8", newline="") as f:
            lines = f.read().split("\n")
        header = lines[0].split(",")
        col = header.index("scorebasescale")
        for i, line in enumerate(lines[1:], start=1):
            if not line:
                continue
            cells = line.split(",")
            cells[col] = f"{new[int(cells[0])]:g}"
            lines[i] = ",".join(cells)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("\n".join(lines))
        print(f"wrote {path}")


def show_ladder(args):
    t = Tables()
    scales = {s: float(t.stages[s - 1]["scorebasescale"]) for s in range(1, len(t.stages) + 1)}
    lad = ledger(t, scales, args.policy)
    names = {int(w["Id"]): w["Name"] for w in t.weapons}
    earned = 0
    print(f"policy {args.policy}: stage, setup at its start (gun, ammunition, firepower), coins, bought before it")
    for s, (g, a, f, coins, bought) in lad.items():
        print(f"{s:3d}  {g:3d} {a:4d} {f:7.0f}  {coins:7d}  " + " ".join(f"{b}:{names[b]}" for b in bought))
        earned += win_reward(t, s, scales[s])
    trophies = sum(t.trophies.get(int(r["TrophyLevel"]), 0) for r in t.stages)
    coin_shop = sum(int(w["Money"]) for w in t.weapons if int(w["Adget"]) == 0)
    print(f"one win of every stage pays {earned} coins, the trophies {trophies}; the coin shop costs {coin_shop}")


def report(args):
    """A policy's win rate per stage of a sitting against the saver's target, its steps, and the
    README's table."""
    runs = read_runs(args.runs, args.policy, replace=True)
    rate = {s: sum(int(r["won"]) for r in rs) / len(rs) for s, rs in runs.items()}
    n = {s: len(rs) for s, rs in runs.items()}
    stages = sorted(rate)
    steps = [(abs(rate[b] - rate[a]), a, b) for a, b in zip(stages, stages[1:]) if b == a + 1]
    # Pooled over the stage and its neighbours: three times the runs, a third of the noise in a step.
    pooled = {}
    for s in stages:
        near = [k for k in (s - 1, s, s + 1) if k in rate]
        pooled[s] = sum(rate[k] * n[k] for k in near) / sum(n[k] for k in near)
    psteps = [(abs(pooled[b] - pooled[a]), a, b) for a, b in zip(stages, stages[1:]) if b == a + 1]
    if steps:
        big = max(steps)
        print(f"largest step between neighbours: {big[0] * 100:.0f} points (stage {big[1]} to {big[2]})")
        big = max(psteps)
        print(f"over each stage and its two neighbours: {big[0] * 100:.0f} points (stage {big[1]} to {big[2]})")
        over = sum(1 for d, _, _ in steps if d > 0.15)
        print(f"neighbour steps above 15 points: {over} of {len(steps)}")
    for lo in range(1, 61, 10):
        block = [s for s in stages if lo <= s < lo + 10]
        if block:
            won = sum(rate[s] * n[s] for s in block) / sum(n[s] for s in block)
            aim = sum(target(s) for s in block) / len(block)
            print(f"stages {lo}-{lo + 9}: {won * 100:.0f} % (target {aim * 100:.0f} %)")
    print("\n| stages | saver | pooled with neighbours | target |\n|---|---|---|---|")
    for lo in range(1, 61, 5):
        block = [s for s in range(lo, lo + 5) if s in rate]
        if block:
            cells = [" ".join(f"{v[s] * 100:.0f}" for s in block) for v in (rate, pooled)]
            aims = " ".join(f"{target(s) * 100:.0f}" for s in block)
            print(f"| {block[0]}–{block[-1]} | {cells[0]} | {cells[1]} | {aims} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("tune", help="move stage goals towards the target from measured runs")
    p.add_argument("runs", nargs="+", help="balance_runs.csv files measured at the current tables")
    p.add_argument("--stages", default="4-60", help="stages to move, A-B (default 4-60)")
    p.add_argument("--write", action="store_true", help="write the new goals into ScendData.csv")
    p.add_argument("--most", type=float, default=1.8, help="the largest factor one pass moves a goal by")
    p.set_defaults(func=tune)
    p = sub.add_parser("report", help="the saver's win rates of a sitting against the target")
    p.add_argument("runs", nargs="+", help="balance_runs.csv files; a stage in a later one replaces it")
    p.add_argument("--policy", default="saver", choices=["saver", "ads", "starter"])
    p.set_defaults(func=report)
    p = sub.add_parser("ladder", help="what a player of a policy owns and earns per stage")
    p.add_argument("--policy", default="saver", choices=["saver", "ads", "starter"])
    p.set_defaults(func=show_ladder)
    args = parser.parse_args()
    args.func(args)


if __name__ == "__main__":
    main()
