#!/usr/bin/env python3
"""Random command sessions against the engine, checked against a move oracle.

Both front ends are fuzzed, a front end chosen per session.

xboard: random legal moves in force mode mixed with "white", "black",
"undo", "remove", "legal", searches under "sd 0", "sd -1", small depths and
"st" with huge or tiny clocks from "time", and "load"/"test" of FIFOs,
devices and regular files. The chess library keeps the position the engine
must have: after every step "legal" must list exactly its legal moves, every
"move" the engine plays must be legal there, every "ping" must be answered,
and every thinking line must have a non-negative node count. A search under
"sd" must show a thinking line; under "st" the book may answer without one.

UCI: good and refused "position" commands, "go" with small, huge, negative
and unusable limits, "go infinite" and "go ponder" ended by "stop" or
"ponderhit", options in and out of range, "isready", "ucinewgame" and
unknown words. Every go must give one bestmove, legal in the last good
position (0000 only without a legal move), a legal ponder move and legal pv
lines; every go after a refused position must say so.

The engine runs in a folder with a FIFO named like its book, which it must
skip, so that it finds its installed book as it does by default.

  PYTHONPATH=/path/to/python-chess tools/session_fuzz.py ENGINE SESSIONS SEED [SECONDS]

With SECONDS, no new session starts once that many seconds have gone.
"""
import os
import queue
import random
import re
import subprocess
import sys
import tempfile
import threading
import time

import chess

TIMEOUT = float(os.environ.get("FUZZ_TIMEOUT", "120"))
# FUZZ_FIFO_BOOK=0 leaves the FIFO book out (an engine that hangs on it tells nothing else).
FIFO_BOOK = os.environ.get("FUZZ_FIFO_BOOK", "1") != "0"
THINKING = re.compile(r"^(\d+) (-?\d+) (-?\d+) (-?\d+) ")


class Engine:
    def __init__(self, path, folder):
        self.proc = subprocess.Popen([path], cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.pings = 0

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def until(self, done):
        got = []
        while True:
            line = self.lines.get(timeout=TIMEOUT)
            if line is None:
                raise RuntimeError("engine ended; last lines: %r" % got[-5:])
            m = THINKING.match(line)
            if m and int(m.group(4)) < 0:
                raise RuntimeError("negative node count: " + line)
            got.append(line)
            if done(line):
                return got

    def sync(self):
        self.pings += 1
        pong = "pong %d" % self.pings
        self.send("ping %d" % self.pings)
        return self.until(lambda l: l == pong)[:-1]


def legal_set(board):
    return {m.uci() for m in board.legal_moves}


def check(cond, what):
    if not cond:
        raise RuntimeError(what)


class Session:
    def __init__(self, engine, rng, folder):
        self.e, self.rng, self.folder = engine, rng, folder
        self.board = chess.Board()
        self.record = []  # moves the engine can take back, with the model board before each
        self.moves_checked = 0

    def play(self, move):
        self.record.append(self.board.copy())
        self.board.push(move)

    def step_move(self):
        if self.board.is_game_over():
            return
        move = self.rng.choice(list(self.board.legal_moves))
        self.e.send(move.uci())
        check(self.e.sync() == [], "typed move %s answered" % move.uci())
        self.play(move)

    def step_side(self):
        colour = self.rng.choice([chess.WHITE, chess.BLACK])
        self.e.send("white" if colour == chess.WHITE else "black")
        self.e.send("force")
        if self.board.turn != colour:
            self.board.turn = colour
            self.board.ep_square = None
            self.board.clear_stack()
            self.record = []
        self.e.sync()

    def step_takeback(self):
        word = self.rng.choice(["undo", "remove"])
        self.e.send(word)
        said = self.e.sync()
        n = 1 if word == "undo" else 2
        if not self.record:
            check("Takeback not possible" in said, word + " with an empty record: %r" % said)
        for _ in range(n):
            if self.record:
                self.board = self.record.pop()

    def step_legal(self):
        self.e.send("legal")
        listed = {l for l in self.e.sync() if re.fullmatch(r"[a-h][1-8][a-h][1-8][qrbn]?", l)}
        want = legal_set(self.board)
        check(listed == want, "legal differs in %s: extra %s missing %s" %
              (self.board.fen(), sorted(listed - want), sorted(want - listed)))

    def step_search(self):
        if self.board.is_game_over() or self.board.can_claim_draw():
            return
        limit = self.rng.choice([["sd 0"], ["sd -1"], ["sd 1"], ["sd 2"],
                                 ["st 0", "time 99999999999"], ["st 1", "time 5"], ["st 0", "time -50"]])
        book_may_answer = limit[0].startswith("st")
        for c in limit:
            self.e.send(c)
        self.e.send("go")
        out = self.e.until(lambda l: l.startswith("move "))
        self.e.send("force")
        self.e.sync()
        move = chess.Move.from_uci(out[-1][5:])
        check(move in self.board.legal_moves, "illegal engine move %s in %s" % (move, self.board.fen()))
        check(book_may_answer or any(THINKING.match(l) for l in out), "a move under sd without a thinking line")
        self.moves_checked += 1
        self.play(move)

    def step_file(self):
        name = self.rng.choice(["fifo.epd", "fifo.fen", "zero.epd", "zero.fen", "dir.fen", "good.fen"])
        command = self.rng.choice(["load", "test"]) if name != "good.fen" else "load"
        if command == "test":
            # A suite needs force mode off: naming the side to move ends it
            # and, with pondering off under "sd", starts no search.
            self.e.send("sd 1")
            self.e.send("white" if self.board.turn == chess.WHITE else "black")
        self.e.send("%s %s" % (command, os.path.join(self.folder, name)))
        self.e.send("force")
        said = self.e.sync()
        if name == "good.fen":
            if command == "load":
                check(said and said[-1].startswith("Position loaded"), "load good.fen: %r" % said[-1:])
                self.board = chess.Board(GOOD_FEN)
                self.record = []
            return
        check(said == ["Could not open file%s for reading" % os.path.join(self.folder, name)],
              "%s %s: %r" % (command, name, said))

    def run(self, steps):
        self.e.send("new")
        self.e.send("force")
        self.e.sync()
        actions = [self.step_move] * 6 + [self.step_side] * 2 + [self.step_takeback] * 2 + \
                  [self.step_legal] * 2 + [self.step_search] * 2 + [self.step_file]
        for _ in range(steps):
            self.rng.choice(actions)()
        self.step_legal()


BAD_POSITIONS = ["position fen 8/8/8/8 w - - 0 1", "position startpos moves e2e5", "position startpos e2e4",
                 "position fen 7k/8/5QK1/8/8/8/8/8 w - - 0 1", "position", "position fen"]
UCI_LIMITS = ["depth 1", "depth 2", "depth 3", "depth -1", "depth 0", "nodes 1", "nodes 3000", "movetime 1",
              "movetime 30", "mate 0", "mate -3", "mate 2", "wtime 200 btime 200", "wtime 5 btime 5",
              "wtime 2000 btime 2000 winc 50 binc 50 movestogo 3", "wtime -9223372036854775808 btime -1",
              "nodes 99999999999999999999 movetime 20", "depth 2 searchmoves e2e4 fast"]


class UciSession:
    """One UCI session: the model is the last position the engine took."""

    def __init__(self, engine, rng):
        self.e, self.rng = engine, rng
        self.board = chess.Board()
        self.refused = False
        self.moves_checked = 0

    def ready(self):
        self.e.send("isready")
        return self.e.until(lambda l: l == "readyok")[:-1]

    def step_position(self):
        if self.rng.random() < 0.25:
            self.e.send(self.rng.choice(BAD_POSITIONS))
            said = self.ready()
            check(len(said) == 1 and said[0].startswith("info string position ignored"), "refused: %r" % said)
            self.refused = True
            return
        board = chess.Board() if self.rng.random() < 0.3 else self.board.copy()
        for _ in range(self.rng.randint(0, 6)):
            if board.is_game_over():
                break
            board.push(self.rng.choice(list(board.legal_moves)))
        moves = [m.uci() for m in board.move_stack]
        start = board.root()
        if start.fen() == chess.STARTING_FEN and self.rng.random() < 0.5:
            command = "position startpos"
        else:
            command = "position fen " + start.fen()
        self.e.send(command + (" moves " + " ".join(moves) if moves else ""))
        said = self.ready()
        check(said == [], "%s answered %r" % (command, said))
        self.board = board
        self.refused = False

    def check_search(self, out):
        bests = [l for l in out if l.startswith("bestmove ")]
        check(len(bests) == 1, "one bestmove per go: %r" % bests)
        check(not self.refused or any(kRefused in l for l in out), "no refusal notice")
        for l in out:
            words = l.split()
            if l.startswith("info depth"):
                nodes = int(words[words.index("nodes") + 1])
                check(nodes >= 0, "negative node count: " + l)
                b = self.board.copy()
                for w in words[words.index("pv") + 1:]:
                    m = chess.Move.from_uci(w)
                    check(m in b.legal_moves, "illegal pv move %s in %s: %s" % (w, b.fen(), l))
                    b.push(m)
        words = bests[0].split()
        if not any(self.board.legal_moves):
            check(words[1] == "0000", "a move without a legal move: " + bests[0])
            return
        b = self.board.copy()
        for w in words[1::2]:
            m = chess.Move.from_uci(w)
            check(m in b.legal_moves, "illegal %s in %s: %s" % (w, b.fen(), bests[0]))
            b.push(m)
        self.moves_checked += 1

    def step_go(self):
        kind = self.rng.choice(["limit"] * 6 + ["infinite", "ponder"])
        early = []
        if kind == "limit":
            self.e.send("go " + self.rng.choice(UCI_LIMITS))
        else:
            # Searches that wait: nothing but their info before the end.
            if kind == "infinite":
                self.e.send("go infinite")
            else:
                self.e.send("go ponder " + self.rng.choice(["movetime 20", "wtime 300 btime 300", "depth 2"]))
            early = self.ready()
            self.e.send("stop" if kind == "infinite" else self.rng.choice(["stop", "ponderhit"]))
        self.check_search(early + self.e.until(lambda l: l.startswith("bestmove ")))
        said = self.ready()
        check(not any(l.startswith("bestmove") for l in said), "a second bestmove: %r" % said)

    def step_option(self):
        name, value = self.rng.choice([("Hash", "1"), ("Hash", "8"), ("Hash", "0"), ("OwnBook", "false"),
                                       ("OwnBook", "true"), ("Move Overhead", "99999"), ("Move Overhead", "10"),
                                       ("Ponder", "true"), ("Clear Hash", None), ("Bogus", "1")])
        self.e.send("setoption name %s%s" % (name, "" if value is None else " value " + value))
        said = self.ready()
        check(all(l.startswith("info string ") for l in said), "setoption answered %r" % said)

    def step_other(self):
        word = self.rng.choice(["ucinewgame", "stop", "ponderhit", "joho debug on", "debug off", "uci"])
        self.e.send(word)
        said = self.ready()
        check(not any(l.startswith("bestmove") for l in said), "%s gave a bestmove: %r" % (word, said))
        if word == "ucinewgame":
            self.board = chess.Board()
            self.refused = False

    def run(self, steps):
        self.e.send("uci")
        self.e.until(lambda l: l == "uciok")
        actions = [self.step_position] * 3 + [self.step_go] * 4 + [self.step_option, self.step_other]
        for _ in range(steps):
            self.rng.choice(actions)()


kRefused = "the last position command was refused"
GOOD_FEN = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"


def make_folder():
    folder = tempfile.mkdtemp(prefix="quorvath-fuzz-")
    for name in ("fifo.epd", "fifo.fen"):
        os.mkfifo(os.path.join(folder, name))
    for name in ("zero.epd", "zero.fen"):
        os.symlink("/dev/zero", os.path.join(folder, name))
    os.mkdir(os.path.join(folder, "dir.fen"))
    with open(os.path.join(folder, "good.fen"), "w") as f:
        f.write(GOOD_FEN + "\n")
    if FIFO_BOOK:
        os.mkfifo(os.path.join(folder, "Quorvath.obk"))  # the book too
    return folder


def main():
    engine_path, sessions, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    seconds = float(sys.argv[4]) if len(sys.argv) > 4 else None
    folder = make_folder()
    findings = 0
    moves = 0
    started = time.monotonic()
    run = 0
    for n in range(sessions):
        if seconds is not None and time.monotonic() - started > seconds:
            break
        run += 1
        rng = random.Random(seed * 100003 + n)
        e = Engine(engine_path, folder)
        uci = rng.random() < 0.5
        s = UciSession(e, rng) if uci else Session(e, rng, folder)
        try:
            e.sync()
            s.run(rng.randint(10, 60))
            e.send("quit")
            status = e.proc.wait(timeout=TIMEOUT)
            check(status == 0, "exit status %d" % status)
        except (RuntimeError, queue.Empty, subprocess.TimeoutExpired) as err:
            findings += 1
            print("session %d (seed %d, %s): %s" % (n, seed, "uci" if uci else "xboard",
                                                   str(err) or "no answer within %.0f s" % TIMEOUT), flush=True)
            e.proc.kill()
            e.proc.wait()
        moves += s.moves_checked
    print("sessions %d, engine moves checked %d, findings %d" % (run, moves, findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
