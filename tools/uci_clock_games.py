#!/usr/bin/env python3
"""Self-play games on a UCI clock, to see how an engine spends its time.

One engine process plays both sides of a game from the start position; the
script keeps each side's clock honestly (wall time from sending "go" to
reading "bestmove", less nothing) and adds the increment after each move.
For each control it prints the clock left at the end of the game, the
lowest clock, the mean time a move, the mean depth of the last info line of
each search, and whether a side lost on time.

  tools/uci_clock_games.py ENGINE [--moves 150] [--overhead MS] [--control NAME]...

Controls: 1+0.01, 2+0.02, 10+0.1, 60+0, 40/10 (seconds). Only the standard
library is needed.
"""
import argparse
import subprocess
import sys
import time

CONTROLS = {
    "1+0.01": (1000, 10, 0),
    "2+0.02": (2000, 20, 0),
    "10+0.1": (10000, 100, 0),
    "60+0": (60000, 0, 0),
    "40/10": (10000, 0, 40),
}


class Engine:
    def __init__(self, command, options):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.send("uci")
        self.until(lambda l: l == "uciok")
        for name, value in options.items():
            self.send(f"setoption name {name} value {value}")
        self.send("isready")
        self.until(lambda l: l == "readyok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def until(self, done):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the engine ended")
            line = line.strip()
            lines.append(line)
            if done(line):
                return lines

    def quit(self):
        self.send("quit")
        self.proc.wait(timeout=10)


def depth_of(lines):
    for line in reversed(lines):
        words = line.split()
        if words[:2] == ["info", "depth"]:
            return int(words[2])
    return 0


def play(engine, control, moves_each):
    base, inc, per_control = CONTROLS[control]
    clock = [base, base]
    lowest = [base, base]
    spent, depths, moves = [], [], []
    flagged = None
    engine.send("ucinewgame")
    for ply in range(2 * moves_each):
        side = ply % 2
        engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))
        go = f"go wtime {clock[0]} btime {clock[1]} winc {inc} binc {inc}"
        if per_control:
            go += f" movestogo {per_control - (ply // 2) % per_control}"
        start = time.monotonic()
        engine.send(go)
        lines = engine.until(lambda l: l.startswith("bestmove"))
        used = round((time.monotonic() - start) * 1000)
        best = lines[-1].split()[1]
        clock[side] -= used
        lowest[side] = min(lowest[side], clock[side])
        if clock[side] < 0 and flagged is None:
            flagged = ply // 2 + 1
        clock[side] += inc
        if per_control and (ply // 2) % per_control == per_control - 1:
            clock[side] += base
        spent.append(used)
        depths.append(depth_of(lines))
        if best == "0000":
            break
        moves.append(best)
    return {
        "end": min(clock), "lowest": min(lowest), "moves": len(spent) // 2,
        "mean_ms": sum(spent) / len(spent), "mean_depth": sum(depths) / len(depths), "flagged": flagged,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("engine")
    parser.add_argument("--moves", type=int, default=150, help="moves a side (default 150)")
    parser.add_argument("--overhead", type=int, help="Move Overhead in ms (default: the engine's)")
    parser.add_argument("--control", action="append", choices=sorted(CONTROLS), help="default: all")
    args = parser.parse_args()
    options = {"OwnBook": "false"}
    if args.overhead is not None:
        options["Move Overhead"] = args.overhead
    print(f"{'control':10} {'moves':>5} {'end ms':>8} {'lowest':>8} {'mean ms':>8} {'depth':>6}  flagged")
    for control in args.control or list(CONTROLS):
        engine = Engine([args.engine], options)
        r = play(engine, control, args.moves)
        engine.quit()
        print(f"{control:10} {r['moves']:5} {r['end']:8} {r['lowest']:8} {r['mean_ms']:8.1f} {r['mean_depth']:6.2f}  "
              f"{'move ' + str(r['flagged']) if r['flagged'] else 'no'}")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
