#!/usr/bin/env python3
"""Engine-against-engine matches over UCI or xboard through python-chess,
several games at a time, on an honest clock, with a summary and a PGN.

  tools/match.py --engine ENGINE --engine ENGINE (--tc TC | --depth N) [options]

ENGINE is comma-separated key=value fields (quote a value that has a comma):
  name=q4              the name in the summary and the PGN (default e1, e2)
  cmd="build/quorvath" the command line (split like a shell does)
  proto=uci|xboard     the protocol (default uci)
  opt.NAME=VALUE       an engine option, e.g. opt.Threads=4
  cpus=0-3             pinning through taskset -c; see --concurrency
  dir=PATH             the engine's working folder

TC is BASE+INC in seconds (10+0.1, 60+1) or MOVES/BASE[+INC] (40/60): a side
that takes longer than its clock (plus --tolerance) loses on time, unless the
other side cannot mate. The clock runs from the request to the answer (wall
clock), which is what the engine sees. With --depth N every move is a
fixed-depth search and no clock is kept.

Games go in pairs from each opening, colours reversed. The openings are the
named lines of tools/openings/build_suite.py (the positions of balanced.epd),
played as moves from the initial position: engines without xboard's setboard
(Quorvath, Fairy-Max) can then take part, as nothing else needs a FEN.

Concurrency: K games at once, each game in its own slot. An engine's cpus is
either one group per slot, separated by '/' (cpus=14/13: slot 0 on core 14,
slot 1 on core 13), or one group whose cores are split evenly between the
slots (cpus=0-7 with K=2: slot 0 on 0-3, slot 1 on 4-7). Give both engines
the same cores when they do not ponder: they never think at once.

Exit status 0 when every game was played, 1 when the match was cut short,
2 for bad usage (or python-chess missing).
"""
import argparse
import asyncio
import datetime
import logging
import os
import shlex
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "openings"))

import build_suite  # noqa: E402
import match_report  # noqa: E402

DEFAULT_LIBRARY = os.path.join(HERE, "..", "..", "shared", "clients", "python-chess")

# Faults by kind, in the order the summary lists them.
TIME, ILLEGAL, CRASH, ERROR = "time losses", "illegal moves", "crashes/disconnects", "protocol errors"
FAULTS = (TIME, ILLEGAL, CRASH, ERROR)

chess = None  # python-chess, loaded by load_chess


class UsageError(Exception):
    pass


# --- engines, clocks and openings ------------------------------------------

def split_fields(entry):
    """Splits at commas outside quotes and drops the quotes."""
    fields, current, quote = [], "", None
    for c in entry:
        if quote:
            if c == quote:
                quote = None
            else:
                current += c
        elif c in "\"'":
            quote = c
        elif c == ",":
            fields.append(current)
            current = ""
        else:
            current += c
    if quote:
        raise UsageError("unclosed quote in %r" % entry)
    fields.append(current)
    return [f for f in fields if f]


def parse_cores(text):
    cores = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        if not low.isdigit() or (high and not high.isdigit()) or int(high or low) < int(low):
            raise UsageError("bad cpu list %r" % text)
        cores.extend(range(int(low), int(high or low) + 1))
    return cores


def cpu_slots(text, slots):
    """The taskset list of each game slot, or None for each without pinning."""
    if not text:
        return [None] * slots
    groups = text.split("/")
    for group in groups:
        parse_cores(group)
    if len(groups) > 1:
        if len(groups) != slots:
            raise UsageError("cpus=%s has %d groups for %d concurrent games" % (text, len(groups), slots))
        return groups
    if slots == 1:
        return [text]
    cores = parse_cores(text)
    if len(cores) % slots:
        raise UsageError("cpus=%s cannot be split evenly between %d concurrent games" % (text, slots))
    size = len(cores) // slots
    return [",".join(map(str, cores[i * size:(i + 1) * size])) for i in range(slots)]


class EngineEntry:
    def __init__(self, entry, default_name):
        self.name, self.cmd, self.proto, self.cpus, self.dir = default_name, None, "uci", "", None
        self.options = {}
        for field in split_fields(entry):
            key, sep, value = field.partition("=")
            if not sep:
                raise UsageError("engine field %r is not key=value" % field)
            if key.startswith("opt.") and len(key) > 4:
                self.options[key[4:]] = value
            elif key in ("name", "cmd", "proto", "cpus", "dir"):
                setattr(self, key, value)
            else:
                raise UsageError("unknown engine field %r" % key)
        if not self.cmd:
            raise UsageError("engine %s has no cmd" % self.name)
        if self.proto not in ("uci", "xboard"):
            raise UsageError("engine %s: proto must be uci or xboard, not %r" % (self.name, self.proto))
        self.argv = shlex.split(self.cmd)

    def command(self, cpus):
        return (["taskset", "-c", cpus] if cpus else []) + self.argv


class TimeControl:
    def __init__(self, text):
        session, _, inc = text.partition("+")
        moves, slash, base = session.rpartition("/")
        try:
            self.moves = int(moves) if moves else 0
            self.base = float(base)
            self.inc = float(inc) if inc else 0.0
        except ValueError:
            raise UsageError("bad time control %r (e.g. 10+0.1 or 40/60)" % text) from None
        if self.base <= 0 or self.inc < 0 or self.moves < 0 or (slash and not self.moves) or text.endswith("+"):
            raise UsageError("bad time control %r (e.g. 10+0.1 or 40/60)" % text)

    def pgn(self):
        tag = ("%d/" % self.moves if self.moves else "") + "%g" % self.base
        return tag + ("+%g" % self.inc if self.inc else "")


class Clock:
    """One side's time: spent per move, with the increment after each move
    and the base again after each session of moves."""

    def __init__(self, tc):
        self.tc, self.left, self.moves = tc, tc.base, 0

    def remaining_moves(self):
        return self.tc.moves - self.moves % self.tc.moves if self.tc.moves else None

    def spend(self, seconds, tolerance=0.0):
        """Takes a move's time off; False when the flag fell."""
        self.left -= seconds
        if self.left < -tolerance:
            return False
        self.moves += 1
        self.left += self.tc.inc
        if self.tc.moves and self.moves % self.tc.moves == 0:
            self.left += self.tc.base
        return True


def default_openings():
    """(name, moves) of each suite line, in the order of balanced.epd."""
    return [(name, line.split()) for name, line in build_suite.interleaved(build_suite.LINES)]


def read_openings(path):
    """One opening a line: coordinate moves from the initial position,
    optionally after a name and a colon ("Ruy Lopez: e2e4 e7e5 ...")."""
    openings = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#")[0].strip()
            if not line:
                continue
            name, _, moves = line.rpartition(":")
            openings.append((name.strip() or "%s:%d" % (os.path.basename(path), number), moves.split()))
    if not openings:
        raise UsageError("no opening in %s" % path)
    return openings


# --- results and the summary -----------------------------------------------

class Game:
    """What the summary needs of one game: who had which colour, the PGN
    result, and whose fault ended it (None for a normal end)."""

    def __init__(self, number, opening, white, black):
        self.number, self.opening, self.white, self.black = number, opening, white, black
        self.result, self.reason, self.fault, self.faulty = "*", "", None, None
        self.moves, self.times = [], []

    def finish(self, result, reason, fault=None, faulty=None):
        self.result, self.reason, self.fault, self.faulty = result, reason, fault, faulty

    def points(self, name):
        if self.result == "1/2-1/2":
            return 0.5
        won = "1-0" if name == self.white else "0-1"
        return 1.0 if self.result == won else 0.0


class Tally:
    def __init__(self, name):
        self.name = name
        self.counts = {"white": [0, 0, 0], "black": [0, 0, 0]}  # won, drawn, lost
        self.faults = dict.fromkeys(FAULTS, 0)

    def add(self, game):
        if game.result == "*":
            return
        colour = "white" if game.white == self.name else "black"
        self.counts[colour][{1.0: 0, 0.5: 1, 0.0: 2}[game.points(self.name)]] += 1
        if game.faulty == self.name:
            self.faults[game.fault] += 1

    def total(self):
        return [w + b for w, b in zip(self.counts["white"], self.counts["black"])]


def summary(games, first, second, wanted):
    tallies = [Tally(first), Tally(second)]
    for game in games:
        for tally in tallies:
            tally.add(game)
    played = sum(tallies[0].total())
    lines = ["Games: %d of %d" % (played, wanted)]
    for tally in tallies:
        won, drawn, lost = tally.total()
        score = won + drawn / 2
        percent = 100 * score / played if played else 0
        lines.append("%s: score %g/%d = %.1f%% (+%d -%d =%d)" % (tally.name, score, played, percent, won, lost, drawn))
        for colour in ("white", "black"):
            w, d, l = tally.counts[colour]
            lines.append("  as %s: +%d -%d =%d" % (colour, w, l, d))
    lines.append("%s against %s:" % (first, second))
    lines.extend("  " + line for line in match_report.elo_lines(*tallies[0].total()))
    width = max(len(kind) for kind in FAULTS)
    lines.append("Faults:%s  %s  %s" % (" " * (width - 6), first, second))
    for kind in FAULTS:
        lines.append("  %-*s  %*d  %*d" % (width, kind, len(first), tallies[0].faults[kind],
                                           len(second), tallies[1].faults[kind]))
    return lines


# --- playing ---------------------------------------------------------------

def load_chess(folder):
    """Imports python-chess from folder, PYTHONPATH or beside the tree."""
    global chess
    for path in ([folder] if folder else []) + [None, DEFAULT_LIBRARY]:
        if path:
            sys.path.insert(0, path)
        try:
            import chess as library
            import chess.engine  # noqa: F401
            import chess.pgn  # noqa: F401
        except ImportError:
            continue
        chess = library
        # Its warnings (odd engine lines) would drown the games' lines.
        logging.getLogger("chess.engine").setLevel(logging.CRITICAL)
        return
    raise UsageError("python-chess not found: give --python-chess DIR or set PYTHONPATH "
                     "(tried %s)" % ", ".join(p for p in (folder, "PYTHONPATH", DEFAULT_LIBRARY) if p))


def xboard_protocol():
    class Protocol(chess.engine.XBoardProtocol):
        """The library refuses engines without setboard, which it only needs
        for a game that does not start from the initial position; every game
        here does, so the feature is let through."""

        def _line_received(self, line):
            if line.startswith("feature") and "setboard=0" in line:
                line = line.replace("setboard=0", "setboard=1")
            super()._line_received(line)
    return Protocol


async def start_engine(entry, cpus, timeout):
    protocol = chess.engine.UciProtocol if entry.proto == "uci" else xboard_protocol()
    transport, engine = await asyncio.wait_for(
        protocol.popen(entry.command(cpus), cwd=entry.dir, stderr=asyncio.subprocess.DEVNULL), timeout)
    try:
        await asyncio.wait_for(engine.initialize(), timeout)
        if entry.options:
            await asyncio.wait_for(engine.configure(entry.options), timeout)
    except BaseException:
        transport.kill()
        transport.close()
        raise
    return transport, engine


async def stop_engine(transport, engine, timeout):
    try:
        await asyncio.wait_for(engine.quit(), timeout)
    except Exception:
        pass
    finally:
        try:
            transport.kill()
        except ProcessLookupError:
            pass
        transport.close()


def fault_kind(error):
    if isinstance(error, chess.engine.EngineTerminatedError):
        return CRASH, "crashed or disconnected"
    if "illegal" in str(error).lower():
        return ILLEGAL, "illegal move: %s" % error
    return ERROR, "protocol error: %s" % error


async def play_game(game, entries, cpus, opening, args):
    """Plays one game; entries and cpus by colour (True white)."""
    board = chess.Board()
    for move in opening:
        board.push_uci(move)
    engines = {}
    try:
        for colour in (chess.WHITE, chess.BLACK):
            try:
                engines[colour] = await start_engine(entries[colour], cpus[colour], args.timeout)
            except (asyncio.TimeoutError, chess.engine.EngineError, OSError) as error:
                game.finish("0-1" if colour else "1-0", "%s did not start" % entries[colour].name,
                            CRASH, entries[colour].name)
                return
        clocks = {c: Clock(args.tc) for c in (chess.WHITE, chess.BLACK)} if args.tc else None
        while True:
            outcome = board.outcome()
            if outcome:
                game.finish(outcome.result(), outcome.termination.name.lower().replace("_", " "))
                return
            # Drawn the moment the rules allow a claim, by whoever's move it is.
            if board.is_repetition(3) or board.halfmove_clock >= 100:
                game.finish("1/2-1/2", "threefold repetition" if board.is_repetition(3) else "fifty moves")
                return
            if board.ply() >= args.move_cap:
                game.finish("1/2-1/2", "move cap of %d plies" % args.move_cap)
                return
            side, mover = board.turn, entries[board.turn]
            loss = "0-1" if side else "1-0"
            if clocks:
                limit = chess.engine.Limit(white_clock=max(0.0, clocks[True].left),
                                           black_clock=max(0.0, clocks[False].left),
                                           white_inc=args.tc.inc, black_inc=args.tc.inc,
                                           remaining_moves=clocks[side].remaining_moves(), clock_id=game)
                wait = clocks[side].left + args.tolerance + 0.05
            else:
                limit = chess.engine.Limit(depth=args.depth)
                wait = args.move_timeout
            started = time.monotonic()
            try:
                played = await asyncio.wait_for(engines[side][1].play(board, limit, game=game), wait)
            except asyncio.TimeoutError:
                played = None
            except chess.engine.EngineError as error:
                kind, reason = fault_kind(error)
                game.finish(loss, "%s: %s" % (mover.name, reason), kind, mover.name)
                return
            spent = time.monotonic() - started
            if played is None or (clocks and not clocks[side].spend(spent, args.tolerance)):
                if board.has_insufficient_material(not side):
                    game.finish("1/2-1/2", "%s lost on time, but the other side cannot mate" % mover.name)
                else:
                    game.finish(loss, "%s lost on time" % mover.name, TIME, mover.name)
                return
            if played.resigned:
                game.finish(loss, "%s resigns" % mover.name)
                return
            if played.move is None or played.move not in board.legal_moves:
                game.finish(loss, "%s: illegal move %s" % (mover.name, played.move), ILLEGAL, mover.name)
                return
            board.push(played.move)
            game.moves.append(played.move)
            game.times.append(spent)
    finally:
        game.board = board
        await asyncio.gather(*(stop_engine(t, e, args.timeout) for t, e in engines.values()))


def pgn_game(game, board, args, opening_plies):
    pgn = chess.pgn.Game.from_board(board)
    pgn.headers.update({
        "Event": "Quorvath match", "Site": os.uname().nodename,
        "Date": datetime.date.today().strftime("%Y.%m.%d"), "Round": str(game.number),
        "White": game.white, "Black": game.black, "Result": game.result,
        "TimeControl": args.tc.pgn() if args.tc else "depth %d" % args.depth,
        "Opening": game.opening, "Termination": game.reason or "unterminated",
    })
    nodes = list(pgn.mainline())
    for node, spent in zip(nodes[opening_plies:], game.times):
        add_comment(node, "[%%emt %.3f]" % spent)
    if opening_plies:
        add_comment(nodes[opening_plies - 1], "book")
    add_comment(nodes[-1] if nodes else pgn, game.reason)
    return pgn


def add_comment(node, text):
    if hasattr(node, "comments"):  # python-chess 1.999 on
        node.comments.append(text)
    else:
        node.comment = (node.comment + " " + text).strip()


async def run_match(args, entries, openings):
    slots = asyncio.Queue()
    for slot in range(args.concurrency):
        slots.put_nowait(slot)
    pinning = [cpu_slots(entry.cpus, args.concurrency) for entry in entries]
    for entry, cpus in zip(entries, pinning):
        # A wrong command or option is a mistake of the match, not a game lost.
        try:
            await stop_engine(*await start_engine(entry, cpus[0], args.timeout), args.timeout)
        except (asyncio.TimeoutError, chess.engine.EngineError, OSError) as error:
            raise UsageError("engine %s does not start: %s" % (entry.name, error or "no answer")) from None
    games = []

    async def one(number):
        opening_name, opening = openings[(number - 1) // 2 % len(openings)]
        first_white = number % 2 == 1
        white, black = (entries[0], entries[1]) if first_white else (entries[1], entries[0])
        game = Game(number, opening_name, white.name, black.name)
        games.append(game)
        slot = await slots.get()
        try:
            cpus = {True: pinning[entries.index(white)][slot], False: pinning[entries.index(black)][slot]}
            await play_game(game, {True: white, False: black}, cpus, opening, args)
        finally:
            slots.put_nowait(slot)
        print("Game %d (%s): %s - %s %s (%s)" % (number, opening_name, game.white, game.black,
                                                 game.result, game.reason), flush=True)
        game.pgn = pgn_game(game, game.board, args, len(opening))

    try:
        await asyncio.gather(*(one(n) for n in range(1, args.games + 1)))
    finally:
        games.sort(key=lambda g: g.number)
        if args.pgn:
            with open(args.pgn, "w") as out:
                for game in games:
                    if hasattr(game, "pgn"):
                        print(game.pgn, file=out, end="\n\n")
    return games


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog=__doc__.split("\n", 2)[2])
    parser.add_argument("--engine", action="append", default=[], help="an engine (twice)")
    parser.add_argument("--tc", help="time control: BASE+INC or MOVES/BASE[+INC] seconds")
    parser.add_argument("--depth", type=int, help="fixed search depth instead of a clock")
    parser.add_argument("--games", type=int, default=2, help="games (default 2)")
    parser.add_argument("--concurrency", type=int, default=1, help="games at once (default 1)")
    parser.add_argument("--openings", help="file of opening move lines (default: the suite's lines)")
    parser.add_argument("--pgn", help="PGN file of all games")
    parser.add_argument("--tolerance", type=float, default=0.0, help="seconds over the clock forgiven (default 0)")
    parser.add_argument("--move-cap", type=int, default=300, help="plies after which a game is drawn (default 300)")
    parser.add_argument("--move-timeout", type=float, default=60.0,
                        help="seconds a fixed-depth move may take before it is a loss on time (default 60)")
    parser.add_argument("--timeout", type=float, default=10.0,
                        help="seconds for an engine to start, take its options or quit (default 10)")
    parser.add_argument("--python-chess", metavar="DIR", help="folder holding python-chess's chess package")
    args = parser.parse_args(argv)
    if len(args.engine) != 2:
        parser.error("give exactly two --engine")
    if (args.tc is None) == (args.depth is None):
        parser.error("give either --tc or --depth")
    if args.games < 1 or args.concurrency < 1 or (args.depth is not None and args.depth < 1):
        parser.error("games, concurrency and depth must be positive")
    return args


def main(argv):
    try:
        args = parse_args(argv)
        args.tc = TimeControl(args.tc) if args.tc else None
        entries = [EngineEntry(text, "e%d" % (i + 1)) for i, text in enumerate(args.engine)]
        if entries[0].name == entries[1].name:
            entries[1].name += "'"
        for entry in entries:
            cpu_slots(entry.cpus, args.concurrency)
        openings = read_openings(args.openings) if args.openings else default_openings()
        load_chess(args.python_chess)
        games = asyncio.run(run_match(args, entries, openings))
    except (UsageError, OSError) as error:
        print("match.py: %s" % error, file=sys.stderr)
        return 2
    print("\n".join(summary(games, entries[0].name, entries[1].name, args.games)))
    if args.pgn:
        print("PGN: %s" % args.pgn)
    return 0 if all(g.result != "*" for g in games) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
