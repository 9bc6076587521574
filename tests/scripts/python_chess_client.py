"""The engine under python-chess: handshake, analysis, play on a clock with
pondering, and the xboard driver's refusal. Argument: the engine binary."""
import os
import sys
import unittest

import chess
import chess.engine

ENGINE = sys.argv[1] if len(sys.argv) > 1 else "build/quorvath"
# Sanitizer builds run many times slower; only a hang may fail a test.
SCALE = int(os.environ.get("QUORVATH_WAIT_SCALE", "1"))
TIMEOUT = 60 * SCALE


class PythonChessUci(unittest.TestCase):
    def setUp(self):
        self.engine = chess.engine.SimpleEngine.popen_uci(ENGINE, timeout=TIMEOUT)
        # The library's own timeouts: a bestmove must come, however slow the build.
        self.engine.timeout = TIMEOUT

    def tearDown(self):
        self.engine.quit()

    def test_identifies_itself_with_its_options(self):
        self.assertEqual(self.engine.id["name"], "Quorvath 1.31")
        for name in ("Hash", "Clear Hash", "Ponder", "OwnBook", "BookFile", "Move Overhead"):
            self.assertIn(name, self.engine.options)
        self.engine.configure({"Hash": 8, "Move Overhead": 50, "OwnBook": False})

    def test_analysis_reports_legal_lines_and_mates(self):
        board = chess.Board("r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 2 3")
        info = self.engine.analyse(board, chess.engine.Limit(depth=4))
        # A mate ends the search before the depth limit.
        self.assertLessEqual(info["depth"], 4)
        self.assertEqual(info["score"].white(), chess.engine.Mate(1))
        self.assertEqual(info["pv"][0], chess.Move.from_uci("h5f7"))
        # An open-ended analysis, stopped by the library.
        with self.engine.analysis(chess.Board()) as analysis:
            depths = []
            for info in analysis:
                if "depth" in info and "pv" in info:
                    replay = chess.Board()
                    for move in info["pv"]:
                        self.assertIn(move, replay.legal_moves)
                        replay.push(move)
                    depths.append(info["depth"])
                if len(depths) >= 4:
                    break
        self.assertEqual(depths[:4], [1, 2, 3, 4])

    def test_plays_on_a_clock_with_pondering(self):
        # The library sets Ponder itself when it is asked to ponder.
        self.engine.configure({"OwnBook": False})
        board = chess.Board()
        clock = {chess.WHITE: 3.0, chess.BLACK: 3.0}
        ponders = 0
        for _ in range(16):
            limit = chess.engine.Limit(white_clock=clock[chess.WHITE], black_clock=clock[chess.BLACK],
                                       white_inc=0.1, black_inc=0.1)
            result = self.engine.play(board, limit, ponder=True)
            self.assertIn(result.move, board.legal_moves)
            board.push(result.move)
            if result.ponder is not None:
                self.assertIn(result.ponder, board.legal_moves)
                ponders += 1
            if board.is_game_over():
                break
        self.assertGreater(ponders, 0)


class PythonChessXboard(unittest.TestCase):
    def test_xboard_driver_refuses_for_want_of_setboard(self):
        with self.assertRaises(chess.engine.EngineError) as refused:
            engine = chess.engine.SimpleEngine.popen_xboard(ENGINE, timeout=TIMEOUT)
            engine.quit()
        self.assertIn("setboard", str(refused.exception))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
