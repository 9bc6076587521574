#!/usr/bin/env python3
"""Writes an EPD suite whose best moves are legal moves in standard notation.

Positions come from random legal games; each record's bm is one legal move
of its position, written by the chess library, with pawn moves of the upper of
two doubled pawns and promotions (=Q, =N, ...) chosen whenever the position
has one, so the suite tests what a standard-notation reader must accept.

  PYTHONPATH=/path/to/python-chess tools/san_suite.py COUNT SEED > suite.epd
"""
import random
import sys

import chess


def upper_doubled_pawn_moves(board):
    """Pawn pushes from a pawn that has an own pawn ahead of it on its file."""
    moves = []
    for move in board.legal_moves:
        if board.piece_type_at(move.from_square) != chess.PAWN or board.is_capture(move):
            continue
        file = chess.square_file(move.from_square)
        rank = chess.square_rank(move.from_square)
        ahead = range(rank + 1, 8) if board.turn == chess.WHITE else range(rank - 1, -1, -1)
        if any(board.piece_at(chess.square(file, r)) == chess.Piece(chess.PAWN, board.turn) for r in ahead):
            moves.append(move)
    return moves


def pick_best(board, rng):
    legal = list(board.legal_moves)
    promotions = [m for m in legal if m.promotion]
    doubled = upper_doubled_pawn_moves(board)
    if promotions and rng.random() < 0.8:
        return rng.choice(promotions)
    if doubled and rng.random() < 0.8:
        return rng.choice(doubled)
    return rng.choice(legal)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10000
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    written = 0
    game = 0
    while written < count:
        game += 1
        board = chess.Board()
        while written < count and not board.is_game_over() and board.ply() < 300:
            if board.ply() >= 6 and rng.random() < 0.12:
                best = pick_best(board, rng)
                written += 1
                print(board.epd(bm=best, id="san.%d" % written))
            board.push(rng.choice(list(board.legal_moves)))


if __name__ == "__main__":
    main()
