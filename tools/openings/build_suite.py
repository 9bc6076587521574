#!/usr/bin/env python3
"""Writes balanced.epd: the position after the main line of each named opening
below. Every line is first played through the engine's own move input in force
mode, so a mistyped move is refused there instead of giving a wrong position.

Usage: tools/openings/build_suite.py [path/to/quorvath]   (default build/quorvath)
"""
import os
import subprocess
import sys

# (name, moves in coordinates). Every line has an even number of plies, so
# white is to move: xboard sets black-to-move positions up with a dummy move.
# xboard passes a position on through "edit", which says nothing about
# castling rights; so in every position each side either keeps both rights or
# has castled, and no king can walk back to a right it has lost.
LINES = [
    ("Ruy Lopez, Closed", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8"),
    ("Ruy Lopez, Open", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f6e4 d2d4 b7b5 a4b3 d7d5 d4e5 c8e6"),
    ("Ruy Lopez, Exchange", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6 d7c6 e1g1 f7f6 d2d4 e5d4 f3d4 c6c5"),
    ("Italian, Giuoco Pianissimo", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d3 d7d6 e1g1 e8g8"),
    ("Two Knights, 4.d3", "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8e7 e1g1 e8g8 f1e1 d7d6"),
    ("Scotch, Mieses", "e2e4 e7e5 g1f3 b8c6 d2d4 e5d4 f3d4 g8f6 d4c6 b7c6 e4e5 d8e7 d1e2 f6d5"),
    ("Petrov, Classical", "e2e4 e7e5 g1f3 g8f6 f3e5 d7d6 e5f3 f6e4 d2d4 d6d5 f1d3 b8c6 e1g1 f8e7"),
    ("Four Knights, Spanish", "e2e4 e7e5 g1f3 b8c6 b1c3 g8f6 f1b5 f8b4 e1g1 e8g8 d2d3 d7d6"),
    ("Philidor, Hanham", "e2e4 d7d6 d2d4 g8f6 b1c3 e7e5 g1f3 b8d7 f1c4 f8e7 e1g1 e8g8"),
    ("Sicilian, Najdorf 6.Be2", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6 f1e2 e7e5 d4b3 f8e7"),
    ("Sicilian, Dragon Yugoslav", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 g7g6 c1e3 f8g7 f2f3 e8g8 d1d2 b8c6"),
    ("Sicilian, Scheveningen", "e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 g8f6 b1c3 d7d6 f1e2 f8e7 e1g1 e8g8"),
    ("Sicilian, Sveshnikov", "e2e4 c7c5 g1f3 b8c6 d2d4 c5d4 f3d4 g8f6 b1c3 e7e5 d4b5 d7d6 c1g5 a7a6 b5a3 b7b5"),
    ("Sicilian, Taimanov", "e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 b8c6 b1c3 d8c7 f1e2 a7a6 e1g1 g8f6"),
    ("Sicilian, Kan", "e2e4 c7c5 g1f3 e7e6 d2d4 c5d4 f3d4 a7a6 f1d3 g8f6 e1g1 d8c7 d1e2 d7d6"),
    ("Sicilian, Rossolimo", "e2e4 c7c5 g1f3 b8c6 f1b5 g7g6 e1g1 f8g7 f1e1 e7e5 c2c3 g8e7"),
    ("Sicilian, Alapin", "e2e4 c7c5 c2c3 g8f6 e4e5 f6d5 d2d4 c5d4 g1f3 b8c6 c3d4 d7d6"),
    ("French, Winawer", "e2e4 e7e6 d2d4 d7d5 b1c3 f8b4 e4e5 c7c5 a2a3 b4c3 b2c3 g8e7"),
    ("French, Steinitz", "e2e4 e7e6 d2d4 d7d5 b1c3 g8f6 e4e5 f6d7 f2f4 c7c5 g1f3 b8c6 c1e3 c5d4 f3d4 f8c5"),
    ("French, Tarrasch open", "e2e4 e7e6 d2d4 d7d5 b1d2 c7c5 e4d5 e6d5 g1f3 b8c6 f1b5 f8d6"),
    ("French, Advance", "e2e4 e7e6 d2d4 d7d5 e4e5 c7c5 c2c3 b8c6 g1f3 d8b6 a2a3 c5c4"),
    ("Caro-Kann, Classical", "e2e4 c7c6 d2d4 d7d5 b1c3 d5e4 c3e4 c8f5 e4g3 f5g6 h2h4 h7h6 g1f3 b8d7"),
    ("Caro-Kann, Advance", "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5 g1f3 e7e6 f1e2 c6c5 c1e3 b8d7"),
    ("Caro-Kann, Exchange", "e2e4 c7c6 d2d4 d7d5 e4d5 c6d5 f1d3 b8c6 c2c3 g8f6 c1f4 c8g4"),
    ("Scandinavian, 3...Qa5", "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 g8f6 g1f3 c7c6 f1c4 c8f5"),
    ("Pirc, Classical", "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6 g1f3 f8g7 f1e2 e8g8 e1g1 c7c6"),
    ("Alekhine, Modern", "e2e4 g8f6 e4e5 f6d5 d2d4 d7d6 g1f3 c8g4 f1e2 e7e6 e1g1 f8e7"),
    ("Modern Defence", "e2e4 g7g6 d2d4 f8g7 b1c3 d7d6 g1f3 a7a6 f1e2 b7b5 e1g1 c8b7"),
    ("Queen's Gambit Declined, Orthodox", "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7"),
    ("Queen's Gambit Declined, Exchange", "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c4d5 e6d5 c1g5 c7c6 e2e3 f8e7 f1d3 b8d7"),
    ("Queen's Gambit Accepted, Classical", "d2d4 d7d5 c2c4 d5c4 g1f3 g8f6 e2e3 e7e6 f1c4 c7c5 e1g1 a7a6"),
    ("Slav, Czech", "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6 b1c3 d5c4 a2a4 c8f5 e2e3 e7e6 f1c4 f8b4"),
    ("Semi-Slav, Meran", "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6 b1c3 e7e6 e2e3 b8d7 f1d3 d5c4 d3c4 b7b5 c4d3 c8b7"),
    ("Tarrasch Defence, Classical", "d2d4 d7d5 c2c4 e7e6 b1c3 c7c5 c4d5 e6d5 g1f3 b8c6 g2g3 g8f6 f1g2 f8e7"),
    ("Nimzo-Indian, Rubinstein", "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 e2e3 e8g8 f1d3 d7d5 g1f3 c7c5"),
    ("Nimzo-Indian, Classical", "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4 d1c2 e8g8 a2a3 b4c3 c2c3 b7b6"),
    ("Queen's Indian, 4...Ba6", "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6 g2g3 c8a6 b2b3 f8b4 c1d2 b4e7"),
    ("Bogo-Indian, 4...Qe7", "d2d4 g8f6 c2c4 e7e6 g1f3 f8b4 c1d2 d8e7 g2g3 b8c6 f1g2 b4d2 b1d2 d7d6"),
    ("Catalan, Open", "d2d4 g8f6 c2c4 e7e6 g2g3 d7d5 f1g2 f8e7 g1f3 e8g8 e1g1 d5c4 d1c2 a7a6"),
    ("King's Indian, Classical", "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6 g1f3 e8g8 f1e2 e7e5 e1g1 b8c6"),
    ("King's Indian, Fianchetto", "d2d4 g8f6 c2c4 g7g6 g1f3 f8g7 g2g3 e8g8 f1g2 d7d6 e1g1 b8d7 b1c3 e7e5"),
    ("Grunfeld, Exchange", "d2d4 g8f6 c2c4 g7g6 b1c3 d7d5 c4d5 f6d5 e2e4 d5c3 b2c3 f8g7 g1f3 c7c5 c1e3 d8a5"),
    ("Modern Benoni", "d2d4 g8f6 c2c4 c7c5 d4d5 e7e6 b1c3 e6d5 c4d5 d7d6 e2e4 g7g6 g1f3 f8g7 f1e2 e8g8"),
    ("Dutch, Stonewall", "d2d4 e7e6 c2c4 f7f5 g2g3 g8f6 f1g2 d7d5 g1f3 c7c6 e1g1 f8d6"),
    ("Dutch, Leningrad", "d2d4 f7f5 g2g3 g8f6 f1g2 g7g6 g1f3 f8g7 e1g1 e8g8 c2c4 d7d6"),
    ("London System", "d2d4 d7d5 c1f4 g8f6 e2e3 e7e6 g1f3 c7c5 c2c3 b8c6 b1d2 f8d6"),
    ("English, Symmetrical", "c2c4 c7c5 b1c3 b8c6 g2g3 g7g6 f1g2 f8g7 g1f3 g8f6 e1g1 e8g8"),
    ("English, Reversed Sicilian", "c2c4 e7e5 b1c3 g8f6 g1f3 b8c6 g2g3 d7d5 c4d5 f6d5 f1g2 d5b6"),
    ("Reti, Neo-Catalan", "g1f3 d7d5 c2c4 e7e6 g2g3 g8f6 f1g2 f8e7 e1g1 e8g8 b2b3 c7c5"),
    ("King's Indian Attack", "g1f3 d7d5 g2g3 g8f6 f1g2 e7e6 e1g1 f8e7 d2d3 e8g8 b1d2 c7c5"),
]

START = [
    "RNBQKBNR", "PPPPPPPP", "........", "........",
    "........", "........", "pppppppp", "rnbqkbnr",
]


class Board:
    """Just enough chess to follow a line of legal moves and write its FEN."""

    def __init__(self):
        self.sq = {}
        for rank, row in enumerate(START):
            for file, piece in enumerate(row):
                if piece != ".":
                    self.sq[(file, rank)] = piece
        self.white = True
        self.castling = "KQkq"
        self.ep = None
        self.halfmoves = 0
        self.fullmove = 1

    def play(self, move):
        f0, r0 = ord(move[0]) - 97, int(move[1]) - 1
        f1, r1 = ord(move[2]) - 97, int(move[3]) - 1
        piece = self.sq.pop((f0, r0))
        captured = self.sq.pop((f1, r1), None)
        if piece in "Pp" and (f1, r1) == self.ep:
            captured = self.sq.pop((f1, r0))
        if piece in "Kk" and abs(f1 - f0) == 2:
            rook_from, rook_to = (7, 5) if f1 == 6 else (0, 3)
            self.sq[(rook_to, r0)] = self.sq.pop((rook_from, r0))
        self.sq[(f1, r1)] = piece if len(move) == 4 else move[4].upper() if self.white else move[4]
        self.ep = (f0, (r0 + r1) // 2) if piece in "Pp" and abs(r1 - r0) == 2 else None
        for square, rights in (((4, 0), "KQ"), ((7, 0), "K"), ((0, 0), "Q"),
                               ((4, 7), "kq"), ((7, 7), "k"), ((0, 7), "q")):
            if square in ((f0, r0), (f1, r1)):
                self.castling = "".join(c for c in self.castling if c not in rights)
        self.halfmoves = 0 if piece in "Pp" or captured else self.halfmoves + 1
        if not self.white:
            self.fullmove += 1
        self.white = not self.white

    def ep_field(self):
        # Named only when a pawn can take: the form most readers expect.
        if self.ep is None:
            return "-"
        f, r = self.ep
        pawn, rank = ("P", 4) if self.white else ("p", 3)
        if any(self.sq.get((f + d, rank)) == pawn for d in (-1, 1)):
            return chr(97 + f) + str(r + 1)
        return "-"

    def rights_are_plain(self):
        for king, home, rights in (("K", 0, "KQ"), ("k", 7, "kq")):
            square = next(sq for sq, piece in self.sq.items() if piece == king)
            kept = all(r in self.castling for r in rights)
            castled = square[1] == home and square[0] in (2, 6)
            if not (kept or castled):
                return False
        return True

    def epd(self):
        rows = []
        for rank in range(7, -1, -1):
            row, empty = "", 0
            for file in range(8):
                piece = self.sq.get((file, rank))
                if piece is None:
                    empty += 1
                    continue
                row += (str(empty) if empty else "") + piece
                empty = 0
            rows.append(row + (str(empty) if empty else ""))
        return "%s %s %s %s" % ("/".join(rows), "w" if self.white else "b",
                                self.castling or "-", self.ep_field())


def interleaved(lines):
    """The lines in turns by their first two moves (1.e4 e5, 1.e4 c5, 1.d4 d5,
    ...), so that the first positions of the file, which a short match plays,
    are already varied."""
    groups = {}
    for name, line in lines:
        groups.setdefault(tuple(line.split()[:2]), []).append((name, line))
    queues = list(groups.values())
    out = []
    while any(queues):
        for queue in queues:
            if queue:
                out.append(queue.pop(0))
    return out


def refused_moves(engine, moves):
    """The engine's complaints about a line played in force mode."""
    script = "xboard\nforce\n" + "\n".join(moves) + "\nquit\n"
    out = subprocess.run([engine], input=script, capture_output=True, text=True,
                         timeout=60).stdout
    return [line for line in out.splitlines() if line.startswith("Illegal move")]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    engine = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "build", "quorvath")
    lines_out = []
    for name, line in interleaved(LINES):
        moves = line.split()
        assert len(moves) % 2 == 0, name
        refused = refused_moves(engine, moves)
        if refused:
            sys.exit("%s: %s" % (name, refused[0]))
        board = Board()
        for move in moves:
            board.play(move)
        if not board.rights_are_plain():
            sys.exit("%s: a king has lost its rights without castling" % name)
        lines_out.append('%s hmvc %d; fmvn %d; c0 "%s";' % (
            board.epd(), board.halfmoves, board.fullmove, name))
    if len(set(l.split(" hmvc")[0] for l in lines_out)) != len(lines_out):
        sys.exit("two lines reach the same position")
    with open(os.path.join(here, "balanced.epd"), "w") as out:
        out.write("\n".join(lines_out) + "\n")
    print("%d positions written" % len(lines_out))


if __name__ == "__main__":
    main()
