#include "book/gametext.h"

#include <cctype>
#include <cstring>

#include "board/notation.h"
#include "moves/moveinput.h"

namespace {

// Longer words are no moves; they are kept cut so that they stay illegal.
const std::size_t kLongestWord = 256;
// Characters from one game's end to the next: far beyond any annotated game,
// and the end of reading an endless file such as /dev/zero.
const long kLongestGame = 4L << 20;

bool isResult(const std::string& w) { return w == "1-0" || w == "0-1" || w == "1/2-1/2" || w == "*"; }

class Scanner {
 public:
  Scanner(FILE* file, GameListener& listener) : file_(file), listener_(listener) {}

  bool run() {
    bool lineStart = true;
    for (int c = next(); c != EOF; c = next()) {
      if (lineStart && c == '%' && (c = skipLine()) == EOF) break;
      lineStart = c == '\n';
      if (std::isspace(c)) {
        endWord();
        if (c == '\n') endLine();
      } else if (c == '{') {
        endWord();
        skipComment();
      } else if (c == ';') {
        endWord();
        lineStart = skipLine() == '\n';
        endLine();
      } else if (c == '(' || c == ')') {
        endWord();
        if (c == '(') ++depth_;
        else if (depth_ > 0) --depth_;
      } else if (c == '[') {
        endWord();
        readTag();
      } else if (word_.size() < kLongestWord) {
        word_.push_back(char(c));
      }
    }
    endWord();
    endGame();
    return !std::ferror(file_) && !tooLong_;
  }

 private:
  // Every character goes through here; past the bound the file reads as ended.
  int next() {
    if (gameLength_ >= kLongestGame) {
      tooLong_ = true;
      return EOF;
    }
    ++gameLength_;
    return std::getc(file_);
  }

  int skipLine() {
    int c;
    while ((c = next()) != EOF && c != '\n') {
    }
    return c;
  }

  void skipComment() {
    int c;
    while ((c = next()) != EOF && c != '}') {
    }
  }

  // A tag pair always begins a game's header, so it also closes a variation
  // left open by a damaged game. Brackets inside the quoted value are kept.
  void readTag() {
    if (hasMoves_) endGame();
    depth_ = 0;
    std::string name;
    bool quoted = false, valueSeen = false;
    int c;
    while ((c = next()) != EOF) {
      if (quoted && c == '\\') {
        if (next() == EOF) break;
      } else if (c == '"') {
        quoted = !quoted;
        valueSeen = true;
      } else if (!quoted && (c == ']' || c == '\n')) {
        break;
      } else if (!valueSeen && !std::isspace(c)) {
        name.push_back(char(c));
      }
    }
    if (name == "FEN") listener_.setUpTag();
  }

  void endWord() {
    std::string w;
    w.swap(word_);
    if (w.empty() || depth_ > 0) return;
    if (isResult(w)) {
      endGame();
      return;
    }
    std::size_t digits = 0;
    while (digits < w.size() && std::isdigit((unsigned char)w[digits])) ++digits;
    std::size_t dots = digits;
    while (dots < w.size() && w[dots] == '.') ++dots;
    if (digits > 0 && dots > digits) {  // "12." "12..." "1.e4"
      numbered_ = true;
      w.erase(0, dots);
    }
    while (!w.empty() && std::strchr("+#!?", w.back())) w.pop_back();
    if (w.empty() || w[0] == '$') return;
    hasMoves_ = true;
    listener_.move(w);
  }

  // A line of moves without move numbers is a game of its own.
  void endLine() {
    if (hasMoves_ && !numbered_ && depth_ == 0) endGame();
  }

  void endGame() {
    gameLength_ = 0;
    listener_.gameEnd();
    hasMoves_ = false;
    numbered_ = false;
  }

  FILE* file_;
  GameListener& listener_;
  std::string word_;
  int depth_ = 0;
  bool hasMoves_ = false;
  bool numbered_ = false;
  long gameLength_ = 0;
  bool tooLong_ = false;
};

}  // namespace

bool scanGames(FILE* file, GameListener& listener) { return Scanner(file, listener).run(); }

Move* findGameMove(const std::string& word, BitBoard* board) {
  std::string w = word;
  while (!w.empty() && std::strchr("+#!?", w.back())) w.pop_back();
  char text[300];
  if (w.size() >= sizeof text) return nullptr;
  std::strcpy(text, w.c_str());
  std::size_t n = w.size();
  char promotion = '\0';
  // "e8=Q" or "e8Q": a piece letter after the last rank; "e8=K" is none.
  const bool equals = n >= 3 && text[n - 2] == '=';
  if (n >= 3 && (equals || std::isdigit((unsigned char)text[n - 2])) && std::strchr("QRBN", text[n - 1])) {
    promotion = promotionLetter(pieceFromLetter(text[n - 1]));
    text[equals ? n - 2 : n - 1] = '\0';
  } else if (equals) {
    return nullptr;
  }
  return findMove(text, board, promotion, true);
}
