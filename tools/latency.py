#!/usr/bin/env python3
"""How long the engine takes to answer, as a GUI's clock sees it.

1. The time from sending "go wtime 5 btime 5" to reading its bestmove, over
   the opening suite's positions (median and worst).
2. Fast games of the engine against itself (two processes) from the suite:
   sudden death of 50, 100 and 200 ms and 60 ms for 40 moves. The script
   keeps the clock itself, charging each side the time from sending "go" to
   reading "bestmove", and counts the games lost on time.

  tools/latency.py ENGINE [--samples 100] [--games 20] [--opponent ENGINE]

Pin it for steady figures: taskset -c 12,13 tools/latency.py build/quorvath.
With python-chess importable games end at mate, stalemate and the draw
rules; without it at "bestmove 0000" or after --max-plies.
"""
import argparse
import os
import queue
import statistics
import subprocess
import threading
import time

try:
    import chess
except ImportError:
    chess = None

SUITE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openings", "balanced.epd")
TIMEOUT = 30.0


class Engine:
    def __init__(self, path):
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.send("uci")
        self.until("uciok")

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put((time.monotonic(), line.rstrip("\n")))
        self.lines.put((time.monotonic(), None))

    def send(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def until(self, prefix):
        while True:
            at, line = self.lines.get(timeout=TIMEOUT)
            if line is None:
                raise RuntimeError("engine ended")
            if line.startswith(prefix):
                return at, line

    def ready(self):
        self.send("isready")
        self.until("readyok")

    def go(self, position, go):
        """The bestmove's move and the seconds from sending go to reading it."""
        self.send(position)
        self.ready()
        sent = time.monotonic()
        self.send(go)
        at, line = self.until("bestmove ")
        return line.split()[1], at - sent

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()


def suite_fens():
    fens = []
    with open(SUITE) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 4:
                fens.append(" ".join(fields[:4]) + " 0 1")
    return fens


def go_latency(path, samples):
    e = Engine(path)
    fens = suite_fens()
    times = []
    for i in range(samples):
        e.send("ucinewgame")
        _, took = e.go("position fen " + fens[i % len(fens)], "go wtime 5 btime 5")
        times.append(took * 1000)
    e.close()
    return statistics.median(times), max(times)


def play(engines, fen, base_ms, moves_per_control, max_plies):
    """Plays one game; the index of the side that lost on time, or None."""
    clocks = [float(base_ms), float(base_ms)]
    board = chess.Board(fen) if chess else None
    moves = []
    side = 0  # the suite's positions are white to move; engines[0] is white
    made = [0, 0]
    for e in engines:
        e.send("ucinewgame")
    while True:
        position = "position fen %s%s" % (fen, " moves " + " ".join(moves) if moves else "")
        go = "go wtime %d btime %d" % (max(clocks[0], 0), max(clocks[1], 0))
        if moves_per_control:
            go += " movestogo %d" % (moves_per_control - made[side] % moves_per_control)
        move, took = engines[side].go(position, go)
        clocks[side] -= took * 1000
        if clocks[side] < 0:
            return side
        if move == "0000":
            return None
        moves.append(move)
        if board is not None:
            board.push_uci(move)
        made[side] += 1
        if moves_per_control and made[side] % moves_per_control == 0:
            clocks[side] += base_ms
        if board is not None and board.is_game_over(claim_draw=True):
            return None
        if len(moves) >= max_plies:
            return None
        side = 1 - side


def games(path, opponent, control, count, max_plies):
    base_ms, per_control = control
    fens = suite_fens()
    played = losses = 0
    for i in range(count):
        engines = [Engine(path), Engine(opponent)]
        # Each opening once with each colour when the opponent differs.
        if i % 2:
            engines.reverse()
        try:
            lost = play(engines, fens[(i // 2) % len(fens)], base_ms, per_control, max_plies)
        finally:
            for e in engines:
                e.close()
        played += 1
        if lost is not None:
            losses += 1
    return played, losses


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("engine")
    ap.add_argument("--samples", type=int, default=100)
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--opponent", help="the other engine (UCI); the engine itself by default")
    ap.add_argument("--max-plies", type=int, default=300)
    args = ap.parse_args()
    opponent = args.opponent or args.engine
    median, worst = go_latency(args.engine, args.samples)
    print("go wtime 5 btime 5 -> bestmove over %d: median %.2f ms, worst %.2f ms" % (args.samples, median, worst))
    for control, name in [((50, 0), "50 ms sudden death"), ((100, 0), "100 ms sudden death"),
                          ((200, 0), "200 ms sudden death"), ((60, 40), "60 ms for 40 moves")]:
        played, losses = games(args.engine, opponent, control, args.games, args.max_plies)
        print("%-20s games %d, lost on time %d" % (name, played, losses), flush=True)


if __name__ == "__main__":
    main()
