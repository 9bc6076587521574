"""The match report on what xboard stored: games, logs and engine exits of
real runs (tests/scripts/fixtures/match/<case>/), and the opening suite."""
import io
import math
import os
import shutil
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FIXTURES = os.path.join(SOURCE, "tests", "scripts", "fixtures", "match")
sys.path.insert(0, os.path.join(SOURCE, "tools"))

import match_report as mr  # noqa: E402


class ReportCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)

    def job(self, case, round_=None):
        """A copy of a fixture job, as game round_ of the match if given."""
        folder = tempfile.mkdtemp(prefix=case, dir=self.tmp)
        shutil.rmtree(folder)
        shutil.copytree(os.path.join(FIXTURES, case), folder)
        if round_ is not None:
            with open(os.path.join(folder, "job")) as f:
                side = [l for l in f if l.startswith("engine")]
            with open(os.path.join(folder, "job"), "w") as f:
                f.write("round %d\n" % round_ + "".join(side))
        return folder

    def run_report(self, *cases_or_folders, games=None):
        folders = [c if os.path.isdir(c) else self.job(c) for c in cases_or_folders]
        jobs = [mr.Job(f) for f in folders]
        wanted = games if games is not None else len(jobs)
        out = io.StringIO()
        self.pgn = os.path.join(self.tmp, "match.pgn")
        status = mr.report(jobs, wanted, self.pgn, "engine", "opponent", 600, out=out)
        return status, out.getvalue()


class Verdicts(ReportCase):
    def test_each_stored_run_gets_its_verdict(self):
        # case, exit status, lines that must appear, text that must not
        table = [
            (("clean", "clean_black"), 0, ["Games: 2 of 2, score 0.5/2 = 25.0% (+0 -1 =1)",
                          "as white: +0 -1 =0", "as black: +0 -0 =1",
                          "Faults: 0 of the engine, 0 of the opponent"], "FAULT"),
            ("illegal", 1, ["Game 1: FAULT of the engine playing white: illegal move",
                            "engine illegal move: 1 (1 as white)"], "Limit"),
            ("time", 1, ["Game 1: FAULT of the engine playing white: time forfeit"], "Limit"),
            ("claim", 1, ["Game 1: FAULT of the engine playing white: false claim"], "Limit"),
            ("crash", 1, ["FAULT: the engine exited with status 3",
                          "engine crash: 1 (1 outside a game)"], "Limit"),
            ("out_of_turn", 1, ["FAULT: 1 move(s) of the engine for the wrong side",
                                "engine move out of turn: 1"], "Limit"),
            # Fairymax crashed and lost on time: reported, never the engine's.
            ("opponent_crash", 0, ["The opponent exited with status 139",
                                   "Game 1: fault of the opponent: time forfeit",
                                   "Faults: 0 of the engine, 2 of the opponent"], "FAULT"),
            # Stopped mid-game by the script: xboard's "xboard exit" comment
            # and the engines' deaths after the limit are no crash.
            ("limit", 3, ["Game 1: stopped at the time limit",
                          "Limit reached: the match was stopped at its time limit of 600 s with 1 game(s)",
                          "Faults: 0 of the engine, 0 of the opponent"], "FAULT"),
        ]
        for case, status, lines, absent in table:
            with self.subTest(case=case):
                got, text = self.run_report(*(case if isinstance(case, tuple) else (case,)))
                self.assertEqual(got, status, text)
                for line in lines:
                    self.assertIn(line, text)
                self.assertNotIn(absent, text)

    def test_a_crash_before_the_limit_still_counts(self):
        folder = self.job("limit")
        with open(os.path.join(folder, "engine.status"), "w") as f:
            f.write("134 1766335500\n143 1766335601\n")
        status, text = self.run_report(folder)
        self.assertEqual(status, 1)
        self.assertIn("FAULT: the engine exited with status 134", text)
        self.assertNotIn("status 143", text)

    def test_games_not_started_before_the_limit(self):
        unstarted = os.path.join(self.tmp, "unstarted")
        os.mkdir(unstarted)
        with open(os.path.join(unstarted, "job"), "w") as f:
            f.write("round 2\nengine black\n")
        with open(os.path.join(unstarted, "limit"), "w") as f:
            f.write("1766335600\n")
        status, text = self.run_report(self.job("clean", 1), unstarted)
        self.assertEqual(status, 3, text)
        self.assertIn("time limit of 600 s with 1 game(s) unfinished or not played", text)
        self.assertNotIn("Match unfinished", text)

    def test_a_game_missing_without_a_limit_is_unfinished(self):
        status, text = self.run_report("clean", games=2)
        self.assertEqual(status, 1)
        self.assertIn("Match unfinished: 1 game(s) missing", text)

    def test_games_merge_in_round_order_with_the_engine_on_its_side(self):
        status, text = self.run_report(self.job("clean", 3), self.job("clean_black", 2),
                                       self.job("illegal", 1))
        self.assertEqual(status, 1)
        self.assertIn("Game 1: FAULT of the engine playing white", text)
        self.assertIn("as black: +0 -0 =1", text)
        with open(self.pgn) as f:
            merged = f.read()
        games = mr.parse_pgn(merged)
        self.assertEqual([g.tags["Round"] for g in games], ["1", "2", "3"])
        self.assertEqual([g.tags["White"] for g in games],
                         ["Faulty", "HoiChess 0.22.0-3-debian", "Quorvath 1.31"])
        self.assertIn("[FEN ", merged)
        self.assertTrue(os.path.getsize(self.pgn + ".log") > 0)


class Comments(unittest.TestCase):
    def test_fault_kinds_and_blame(self):
        table = [
            ("Xboard: Forfeit due to invalid move: e4e6 (e4e6 via `0, `0) res=24", "0-1", mr.ILLEGAL, "white"),
            ("Black wins on time", "0-1", mr.TIME, "white"),
            ("White's flag fell", "0-1", mr.TIME, "white"),
            ("False win claim: 'White mates'", "0-1", mr.CLAIM, "white"),
            ("White disconnects", "*", mr.DISCONNECT, "white"),
            ("Black's engine crashed", "1-0", mr.CRASH, "black"),
            ("xboard exit (Clocks: 21, 19)", "*", None, "both"),
            ("Xboard adjudication: Checkmate", "1-0", None, "black"),
            ("Draw by repetition", "1/2-1/2", None, "both"),
        ]
        for comment, result, kind, side in table:
            with self.subTest(comment=comment):
                self.assertEqual(mr.fault_of(comment), kind)
                self.assertEqual(mr.blamed_side(result, comment), side)


class Elo(unittest.TestCase):
    def test_estimates(self):
        diff, low, high, los = mr.elo_estimate(10, 20, 10)
        self.assertAlmostEqual(diff, 0)
        self.assertAlmostEqual(low, -high)
        self.assertAlmostEqual(los, 0.5)
        diff, low, high, los = mr.elo_estimate(30, 0, 10)
        self.assertAlmostEqual(diff, 190.85, places=1)  # 75%
        self.assertTrue(low < diff < high)
        self.assertAlmostEqual(los, 0.5 * (1 + math.erf(20 / math.sqrt(80))))
        self.assertIsNone(mr.elo_estimate(0, 0, 0))

    def test_lines(self):
        self.assertEqual(mr.elo_lines(10, 20, 10),
                         ["Elo difference: +0.0 +/- 77.4 (95% interval -77.4 to +77.4)",
                          "Likelihood of superiority: 50.0%"])
        self.assertEqual(mr.elo_lines(3, 0, 0)[0], "Elo difference: +inf (95% interval +inf to +inf)")

    def test_interval_off_centre_and_too_few_games(self):
        # Away from an even score the interval is lopsided: both sides are
        # given, and games that all ended alike give no interval at all.
        table = [
            ((30, 0, 10), "Elo difference: +190.8 -108.9/+162.3 (95% interval +82.0 to +353.1)"),
            ((0, 2, 2), "Elo difference: -190.8 -728.5/+187.4 (95% interval -919.4 to -3.5)"),
            ((0, 1, 0), "Elo difference: +0.0 (too few games for an interval)"),
            ((0, 3, 0), "Elo difference: +0.0 (too few games for an interval)"),
        ]
        for games, line in table:
            with self.subTest(games=games):
                self.assertEqual(mr.elo_lines(*games)[0], line)


class Openings(unittest.TestCase):
    def test_lines(self):
        start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -"
        good = [
            (start, start + " 0 1"),
            (start + " 3 12", start + " 3 12"),
            (start + ' hmvc 4; fmvn 9; c0 "x";', start + " 4 9"),
            (start + ' bm e4; id "a";', start + " 0 1"),
        ]
        for line, fen in good:
            with self.subTest(line=line):
                self.assertEqual(mr.position_fen(line), fen)
        bad = [
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq -",        # seven ranks
            "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",  # nine squares
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq -",    # no white king
            start.replace(" w ", " x "),
            start.replace("KQkq", "KX"),
            start + "x",
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ; rm -rf /",
        ]
        for line in bad[:-1]:
            with self.subTest(line=line):
                self.assertRaises(mr.SuiteError, mr.position_fen, line)
        # Only the fields reach xboard, never the rest of a line.
        self.assertEqual(mr.position_fen(bad[-1]), start + " 0 1")

    def test_a_bad_line_is_named(self):
        with self.assertRaisesRegex(mr.SuiteError, "line 3: bad side"):
            mr.read_suite(["# comment", "", "8/8/8/8/8/8/8/K6k ? - -"])

    def test_the_shipped_suite(self):
        with open(os.path.join(SOURCE, "tools", "openings", "balanced.epd")) as f:
            fens = mr.read_suite(f)
        self.assertEqual(len(fens), 50)
        self.assertEqual(len(set(f.split()[0] for f in fens)), 50)
        self.assertTrue(all(f.split()[1] == "w" for f in fens))


if __name__ == "__main__":
    unittest.main()
