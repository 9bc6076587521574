"""The match tool's own arithmetic: engine fields, CPU slots, time controls,
the clock, and the summary with its Elo interval. No engine is run."""
import math
import os
import sys
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools"))

import match  # noqa: E402


class EngineFields(unittest.TestCase):
    def test_fields_options_and_quoted_values(self):
        entry = match.EngineEntry('name=q4,cmd=build/quorvath,proto=uci,opt.Threads=4,'
                                'opt.OwnBook=false,cpus=0-3', "e1")
        self.assertEqual((entry.name, entry.proto, entry.cpus), ("q4", "uci", "0-3"))
        self.assertEqual(entry.options, {"Threads": "4", "OwnBook": "false"})
        fairy = match.EngineEntry('name=fairy,cmd=setarch -R /usr/games/fairymax,proto=xboard,cpus="4,5"', "e2")
        self.assertEqual(fairy.command("4,5"), ["taskset", "-c", "4,5", "setarch", "-R", "/usr/games/fairymax"])
        self.assertEqual(match.EngineEntry("cmd=./e", "e2").command(None), ["./e"])

    def test_mistakes_are_named(self):
        for text in ("name=x", "cmd=e,proto=cecp", "cmd=e,colour=white", "cmd=e,threads", 'cmd="e'):
            with self.subTest(text=text), self.assertRaises(match.UsageError):
                match.EngineEntry(text, "e1")

    def test_cpus_by_slot(self):
        table = [
            ("", 2, [None, None]),
            ("0-3", 1, ["0-3"]),
            ("14/13", 2, ["14", "13"]),
            ("0-7", 2, ["0,1,2,3", "4,5,6,7"]),
            ("1,3,5,7", 4, ["1", "3", "5", "7"]),
        ]
        for text, slots, expected in table:
            with self.subTest(text=text, slots=slots):
                self.assertEqual(match.cpu_slots(text, slots), expected)
        for text, slots in (("14", 2), ("0-2", 2), ("1/2/3", 2), ("3-1", 1), ("a", 1)):
            with self.subTest(text=text, slots=slots), self.assertRaises(match.UsageError):
                match.cpu_slots(text, slots)


class Clocks(unittest.TestCase):
    def test_time_controls(self):
        table = [("10+0.1", 0, 10, 0.1, "10+0.1"), ("60+1", 0, 60, 1, "60+1"),
                 ("40/60", 40, 60, 0, "40/60"), ("40/120+2", 40, 120, 2, "40/120+2"), ("5", 0, 5, 0, "5")]
        for text, moves, base, inc, tag in table:
            with self.subTest(text=text):
                tc = match.TimeControl(text)
                self.assertEqual((tc.moves, tc.base, tc.inc, tc.pgn()), (moves, base, inc, tag))
        for text in ("", "abc", "10+", "0/60", "/60", "0+1", "-5+1", "10+-1"):
            with self.subTest(text=text), self.assertRaises(match.UsageError):
                match.TimeControl(text)

    def test_increment_and_the_flag(self):
        clock = match.Clock(match.TimeControl("10+0.5"))
        self.assertTrue(clock.spend(4))
        self.assertAlmostEqual(clock.left, 6.5)
        self.assertIsNone(clock.remaining_moves())
        self.assertFalse(clock.spend(6.6))
        late = match.Clock(match.TimeControl("1+0"))
        self.assertTrue(late.spend(1.2, tolerance=0.25))
        self.assertFalse(match.Clock(match.TimeControl("1+0")).spend(1.3, tolerance=0.25))

    def test_sessions_of_moves_refill_the_clock(self):
        clock = match.Clock(match.TimeControl("2/10"))
        self.assertEqual(clock.remaining_moves(), 2)
        clock.spend(3)
        self.assertEqual(clock.remaining_moves(), 1)
        clock.spend(3)
        self.assertEqual((clock.remaining_moves(), clock.left), (2, 14))
        self.assertFalse(clock.spend(15))


class Summary(unittest.TestCase):
    def games(self, results):
        """Games of a against b, a white in the odd ones; results from a's side."""
        games = []
        for number, (points, fault) in enumerate(results, 1):
            a_white = number % 2 == 1
            game = match.Game(number, "line", *(("a", "b") if a_white else ("b", "a")))
            won = {1: "a", 0: "b"}.get(points)
            result = "1/2-1/2" if won is None else "1-0" if (won == "a") == a_white else "0-1"
            loser = {"a": "b", "b": "a"}.get(won)
            game.finish(result, "", fault, loser if fault else None)
            games.append(game)
        return games

    def test_scores_colours_and_faults(self):
        results = [(1, None), (1, match.TIME), (0.5, None), (0, match.CRASH), (1, match.ILLEGAL)]
        lines = match.summary(self.games(results), "a", "b", 6)
        self.assertEqual(lines[:7], [
            "Games: 5 of 6",
            "a: score 3.5/5 = 70.0% (+3 -1 =1)", "  as white: +2 -0 =1", "  as black: +1 -1 =0",
            "b: score 1.5/5 = 30.0% (+1 -3 =1)", "  as white: +1 -1 =0", "  as black: +0 -2 =1"])
        faults = {line.split("  ")[1].strip(): line.split()[-2:] for line in lines if line.startswith("  ") and
                  line.split("  ")[1].strip() in match.FAULTS}
        self.assertEqual(faults, {match.TIME: ["0", "1"], match.ILLEGAL: ["0", "1"],
                                  match.CRASH: ["1", "0"], match.ERROR: ["0", "0"]})

    def test_elo_and_its_interval_from_the_game_scores(self):
        # 30 wins, 40 draws, 30 losses: score 0.5, spread sqrt(0.15) a game,
        # so the 95% bounds are 0.5 -/+ 1.96 sqrt(0.15 / 100) in score.
        results = [(1, None)] * 30 + [(0.5, None)] * 40 + [(0, None)] * 30
        margin = 1.959964 * math.sqrt(0.15 / 100)
        high = -400 * math.log10(1 / (0.5 + margin) - 1)
        lines = match.summary(self.games(results), "a", "b", 100)
        self.assertIn("  Elo difference: +0.0 +/- %.1f (95%% interval -%.1f to +%.1f)" % (high, high, high), lines)
        # A 3:1 score is +190.8 Elo; the other side is the mirror image.
        lopsided = self.games([(1, None)] * 30 + [(0, None)] * 10)
        self.assertIn("  Elo difference: +190.8", match.summary(lopsided, "a", "b", 40)[8])
        self.assertIn("  Elo difference: -190.8",
                      match.summary(lopsided, "b", "a", 40)[8])

    def test_no_game_finished(self):
        game = match.Game(1, "line", "a", "b")
        lines = match.summary([game], "a", "b", 1)
        self.assertEqual(lines[0], "Games: 0 of 1")
        self.assertIn("  Elo difference: none (no game finished)", lines)


class Openings(unittest.TestCase):
    def test_the_suite_lines_in_the_order_of_the_epd_file(self):
        names = [name for name, _ in match.default_openings()]
        with open(os.path.join(SOURCE, "tools", "openings", "balanced.epd")) as f:
            self.assertEqual(names, [line.split('c0 "')[1].split('"')[0] for line in f])


if __name__ == "__main__":
    unittest.main()
