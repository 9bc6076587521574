#!/usr/bin/env python3
"""The reading half of tools/xboard_match.sh: checks an opening suite, and
turns what xboard left in each job's folder (its PGN, its debug log, the exit
statuses of the two engines) into one PGN and the summary of the match.

  match_report.py openings FILE
      prints the suite's positions as FEN, one a line; exit 2 on a bad line.
  match_report.py report --games N --pgn OUT [--engine E] [--opponent O] JOB...
      merges the jobs' games into OUT (their logs into OUT.log), prints the
      summary; exit 0 clean, 1 a fault of the engine or a game missing,
      3 the match stopped at its time limit without a fault of the engine.

A job folder holds one game under its own xboard: `job` ("round N",
"engine white|black"), `games.pgn`, `xboard.log`, `engine.status` and
`opponent.status` ("code epoch" per exit of that engine) and, when the run was
stopped at the limit (or never started), `limit` with the epoch of that
moment.
"""
import argparse
import math
import os
import re
import sys

RESULTS = ("1-0", "0-1", "1/2-1/2")
LIMIT_STATUS = 3

# The kinds of fault, in the order the summary lists them.
ILLEGAL, TIME, CLAIM, DISCONNECT, CRASH, OUT_OF_TURN = (
    "illegal move", "time forfeit", "false claim", "disconnect", "crash",
    "move out of turn")
KINDS = (ILLEGAL, TIME, CLAIM, DISCONNECT, CRASH, OUT_OF_TURN)


# --- opening suites ---------------------------------------------------------

class SuiteError(Exception):
    pass


def _check_placement(placement):
    ranks = placement.split("/")
    if len(ranks) != 8:
        return False
    for rank in ranks:
        if not re.fullmatch(r"[1-8pnbrqkPNBRQK]+", rank):
            return False
        if sum(int(c) if c.isdigit() else 1 for c in rank) != 8:
            return False
    return placement.count("K") == 1 and placement.count("k") == 1


def position_fen(line):
    """The FEN of one EPD or FEN line. Only the fields are passed on, never the
    rest of the line, so nothing but a position reaches xboard."""
    fields = line.split()
    if len(fields) < 4:
        raise SuiteError("fewer than four fields")
    placement, side, castling, ep = fields[:4]
    if not _check_placement(placement):
        raise SuiteError("bad piece placement %r" % placement)
    if side not in ("w", "b"):
        raise SuiteError("bad side to move %r" % side)
    if not re.fullmatch(r"-|K?Q?k?q?", castling) or castling == "":
        raise SuiteError("bad castling field %r" % castling)
    if not re.fullmatch(r"-|[a-h][36]", ep):
        raise SuiteError("bad en-passant field %r" % ep)
    rest = fields[4:]
    if len(rest) >= 2 and rest[0].isdigit() and rest[1].isdigit():
        clocks = (int(rest[0]), int(rest[1]))
    else:
        ops = " ".join(rest)
        hmvc = re.search(r"(?:^|;)\s*hmvc\s+(\d+)\s*;", ops)
        fmvn = re.search(r"(?:^|;)\s*fmvn\s+(\d+)\s*;", ops)
        clocks = (int(hmvc.group(1)) if hmvc else 0, int(fmvn.group(1)) if fmvn else 1)
    return "%s %s %s %s %d %d" % (placement, side, castling, ep, clocks[0], max(clocks[1], 1))


def read_suite(lines):
    """The FEN of every position; blank lines and lines starting with # are
    skipped. A bad line raises SuiteError naming its number."""
    fens = []
    for number, line in enumerate(lines, 1):
        text = line.strip()
        if not text or text.startswith("#"):
            continue
        try:
            fens.append(position_fen(text))
        except SuiteError as error:
            raise SuiteError("line %d: %s" % (number, error))
    if not fens:
        raise SuiteError("no positions")
    return fens


# --- games ------------------------------------------------------------------

class Game:
    def __init__(self, tags, movetext):
        self.tags = tags
        self.movetext = movetext
        self.result = tags.get("Result", "*")
        # The comment just before the result: how xboard says the game ended.
        end = re.search(r"\{([^{}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$", movetext)
        self.comment = end.group(1) if end else ""
        self.round = None
        self.side = None

    def text(self):
        tags = "".join('[%s "%s"]\n' % (k, v) for k, v in self.tags.items())
        return tags + "\n" + self.movetext.strip() + "\n\n"


def parse_pgn(text):
    games, tags, moves = [], None, []
    for line in text.splitlines():
        tag = re.match(r'\[(\w+)\s+"(.*)"\]\s*$', line)
        if tag:
            if tags is not None and moves:
                games.append(Game(tags, "\n".join(moves)))
                tags, moves = None, []
            if tags is None:
                tags = {}
            tags[tag.group(1)] = tag.group(2)
        elif tags is not None:
            moves.append(line)
    if tags is not None:
        games.append(Game(tags, "\n".join(moves)))
    return games


def fault_of(comment):
    """The kind of fault xboard's closing comment names, or None."""
    c = comment.lower()
    if c.startswith("xboard exit"):
        return None  # xboard itself was stopped: the game is only unfinished
    if "illegal move" in c or "invalid move" in c:
        return ILLEGAL
    if "on time" in c or "flag fell" in c or "flag-fell" in c:
        return TIME
    if re.search(r"false.*claim", c):
        return CLAIM
    if "disconnect" in c:
        return DISCONNECT
    if re.search(r"exit|crash|terminat|died|killed", c):
        return CRASH
    return None


def blamed_side(result, comment):
    """The side a fault comment blames: the loser, or for a drawn or
    unfinished game the colour the comment names."""
    if result == "1-0":
        return "black"
    if result == "0-1":
        return "white"
    for side in ("white", "black"):
        if comment.lower().startswith(side):
            return side
    return "both"


# --- jobs -------------------------------------------------------------------

def _read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def _exits(path, before):
    """The non-zero exit statuses in a status file, leaving out those of
    engines that ended after `before` (stopped with xboard at the limit)."""
    codes = []
    for line in _read(path).splitlines():
        words = line.split()
        if not words or not words[0].isdigit() or words[0] == "0":
            continue
        when = int(words[1]) if len(words) > 1 and words[1].isdigit() else 0
        if before is None or when < before:
            codes.append(int(words[0]))
    return codes


class Job:
    """One game under one xboard. The engine under test is xboard's first
    engine when it plays white and its second when it plays black."""

    def __init__(self, folder):
        self.folder = folder
        settings = dict(line.split(None, 1) for line in _read(os.path.join(folder, "job")).splitlines()
                        if len(line.split(None, 1)) == 2)
        self.round = int(settings.get("round", "1"))
        self.side = settings.get("engine", "white").strip()
        self.which = "first" if self.side == "white" else "second"
        limit = _read(os.path.join(folder, "limit")).split()
        self.limit_at = int(limit[0]) if limit and limit[0].isdigit() else None
        self.log = _read(os.path.join(folder, "xboard.log"))
        self.games = parse_pgn(_read(os.path.join(folder, "games.pgn")))
        for number, game in enumerate(self.games):
            game.round = self.round + number
            game.side = self.side
            game.tags["Round"] = str(game.round)
        self.engine_exits = _exits(os.path.join(folder, "engine.status"), self.limit_at)
        self.opponent_exits = _exits(os.path.join(folder, "opponent.status"), self.limit_at)

    def log_count(self, pattern):
        """Lines of xboard's log about the engine under test."""
        return len(re.findall(pattern.replace("ENGINE", self.which), self.log, re.MULTILINE))


# --- the summary ------------------------------------------------------------

def elo(score):
    if score <= 0:
        return -math.inf
    if score >= 1:
        return math.inf
    return -400 * math.log10(1 / score - 1)


def elo_estimate(won, drawn, lost):
    """Elo difference, its 95% interval (from the spread of the game scores)
    and the likelihood of superiority; None without a game."""
    n = won + drawn + lost
    if n == 0:
        return None
    score = (won + drawn / 2) / n
    variance = (won * (1 - score) ** 2 + drawn * (0.5 - score) ** 2 + lost * score ** 2) / n
    margin = 1.959964 * math.sqrt(variance / n)
    low, high = elo(score - margin), elo(score + margin)
    los = 0.5 if won + lost == 0 else 0.5 * (1 + math.erf((won - lost) / math.sqrt(2 * (won + lost))))
    return elo(score), low, high, los


def _signed(value):
    if math.isinf(value):
        return "+inf" if value > 0 else "-inf"
    return "%+.1f" % (round(value, 1) + 0.0)  # + 0.0: no "-0.0"


def elo_lines(won, drawn, lost):
    estimate = elo_estimate(won, drawn, lost)
    if estimate is None:
        return ["Elo difference: none (no game finished)"]
    diff, low, high, los = estimate
    if math.isinf(low) or math.isinf(high):
        line = "Elo difference: %s (95%% interval %s to %s)" % (_signed(diff), _signed(low), _signed(high))
    elif high - low < 0.05:
        # Every game ended alike: their spread is nil and says nothing.
        line = "Elo difference: %s (too few games for an interval)" % _signed(diff)
    else:
        # The interval is centred on the estimate only at an even score: give
        # its two sides, and one "+/-" only where they agree.
        below, above = round(diff - low, 1), round(high - diff, 1)
        spread = "+/- %.1f" % above if below == above else "-%.1f/+%.1f" % (below, above)
        line = "Elo difference: %s %s (95%% interval %s to %s)" % (_signed(diff), spread, _signed(low), _signed(high))
    return [line, "Likelihood of superiority: %.1f%%" % (100 * los)]


class Tally:
    def __init__(self):
        self.by_side = {side: {"won": 0, "drawn": 0, "lost": 0} for side in ("white", "black")}

    def add(self, side, result):
        if result == "1/2-1/2":
            self.by_side[side]["drawn"] += 1
        elif (result == "1-0") == (side == "white"):
            self.by_side[side]["won"] += 1
        else:
            self.by_side[side]["lost"] += 1

    def total(self, key):
        return sum(s[key] for s in self.by_side.values())


class Faults:
    """Faults by kind, each with the colour it was made with where known."""

    def __init__(self):
        self.items = []

    def add(self, kind, side=None):
        self.items.append((kind, side))

    def lines(self, whose):
        if not self.items:
            return []
        out = []
        for kind in KINDS:
            sides = [side for k, side in self.items if k == kind]
            if not sides:
                continue
            detail = ", ".join("%d as %s" % (sides.count(c), c) for c in ("white", "black") if c in sides)
            if None in sides:
                detail += (", " if detail else "") + "%d outside a game" % sides.count(None)
            out.append("  %s %s: %d (%s)" % (whose, kind, len(sides), detail))
        return out


def report(jobs, games_wanted, pgn_out, engine="", opponent="", limit=None, out=sys.stdout):
    """Prints the verdicts and the summary, writes the merged PGN and log;
    returns the exit status."""
    say = lambda text: print(text, file=out)
    tally, engine_faults, opponent_faults = Tally(), Faults(), Faults()
    played = unfinished = unstarted_at_limit = 0
    limit_hit = any(job.limit_at is not None for job in jobs)
    games = []
    for job in jobs:
        games.extend(job.games)
        for game in job.games:
            played += 1
            if game.result in RESULTS:
                tally.add(game.side, game.result)
            elif job.limit_at is None:
                unfinished += 1
                say("Game %d: unfinished (%s) {%s}" % (game.round, game.result, game.comment))
            else:
                say("Game %d: stopped at the time limit {%s}" % (game.round, game.comment))
            kind = fault_of(game.comment)
            if kind is None:
                continue
            blamed = blamed_side(game.result, game.comment)
            if blamed in (game.side, "both"):
                engine_faults.add(kind, game.side)
                say("Game %d: FAULT of the engine playing %s: %s {%s}" % (game.round, game.side, kind, game.comment))
            else:
                opponent_faults.add(kind, "black" if game.side == "white" else "white")
                say("Game %d: fault of the opponent: %s {%s}" % (game.round, kind, game.comment))
        for code in job.engine_exits:
            engine_faults.add(CRASH)
            say("FAULT: the engine exited with status %d" % code)
        for code in job.opponent_exits:
            opponent_faults.add(CRASH)
            say("The opponent exited with status %d" % code)
        # A move out of turn during a game is forfeited as invalid (in the
        # PGN), but where xboard drops one without a word only its log tells.
        # Extra moves across a game's end (the engine moved before it read
        # "result" or "force") are a race of the protocol and only counted.
        for _ in range(job.log_count(r"Ignoring move out of turn by ENGINE")):
            engine_faults.add(OUT_OF_TURN)
        late = job.log_count(r"extra move from ENGINE")
        refused = job.log_count(r"<ENGINE ?: (?:Illegal move|Error)")
        if job.limit_at is not None and not job.games:
            unstarted_at_limit += 1
        if late:
            say("Note: %d move(s) of the engine arrived after game %d had ended" % (late, job.round))
        if refused:
            say("Note: the engine answered %d line(s) of xboard with an error (see %s.log)" % (refused, pgn_out))
    out_of_turn = sum(1 for kind, _ in engine_faults.items if kind == OUT_OF_TURN)
    if out_of_turn:
        say("FAULT: %d move(s) of the engine for the wrong side (see %s.log)" % (out_of_turn, pgn_out))

    with open(pgn_out, "w") as f:
        f.write("".join(game.text() for game in sorted(games, key=lambda g: g.round)))
    with open(pgn_out + ".log", "w") as f:
        for job in jobs:
            f.write("==== game %d, the engine %s (%s)\n" % (job.round, job.side, job.folder))
            f.write(job.log)

    won, drawn, lost = tally.total("won"), tally.total("drawn"), tally.total("lost")
    finished = won + drawn + lost
    points = won + drawn / 2
    share = " = %.1f%%" % (100 * points / finished) if finished else ""
    if engine:
        say("Engine: %s" % engine)
    if opponent:
        say("Opponent: %s" % opponent)
    say("Games: %d of %d, score %.1f/%d%s (+%d -%d =%d)" % (finished, games_wanted, points, finished, share, won, lost, drawn))
    for side in ("white", "black"):
        s = tally.by_side[side]
        say("  as %s: +%d -%d =%d, score %.1f/%d" % (side, s["won"], s["lost"], s["drawn"],
                                                    s["won"] + s["drawn"] / 2, s["won"] + s["lost"] + s["drawn"]))
    for line in elo_lines(won, drawn, lost):
        say(line)
    say("Faults: %d of the engine, %d of the opponent" % (len(engine_faults.items), len(opponent_faults.items)))
    for line in engine_faults.lines("engine") + opponent_faults.lines("opponent"):
        say(line)
    say("PGN: %s" % pgn_out)

    missing = games_wanted - played - unstarted_at_limit
    status = 0
    if limit_hit:
        say("Limit reached: the match was stopped at its time limit%s with %d game(s) unfinished or not played"
            % (" of %d s" % limit if limit else "", games_wanted - finished))
        status = LIMIT_STATUS
    if unfinished or missing > 0:
        say("Match unfinished: %d game(s) missing or without result" % (unfinished + max(missing, 0)))
        status = 1
    if engine_faults.items:
        status = 1
    return status


def main(argv):
    parser = argparse.ArgumentParser(prog="match_report.py")
    sub = parser.add_subparsers(dest="command", required=True)
    suite = sub.add_parser("openings")
    suite.add_argument("file")
    rep = sub.add_parser("report")
    rep.add_argument("--games", type=int, required=True)
    rep.add_argument("--pgn", required=True)
    rep.add_argument("--engine", default="")
    rep.add_argument("--opponent", default="")
    rep.add_argument("--limit", type=int, help="the time limit in seconds, for the verdict")
    rep.add_argument("jobs", nargs="+")
    args = parser.parse_args(argv)
    if args.command == "openings":
        try:
            with open(args.file, errors="replace") as f:
                fens = read_suite(f)
        except (OSError, SuiteError) as error:
            print("%s: %s" % (args.file, error), file=sys.stderr)
            return 2
        print("\n".join(fens))
        return 0
    jobs = [Job(folder) for folder in args.jobs]
    return report(jobs, args.games, args.pgn, args.engine, args.opponent, args.limit)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
