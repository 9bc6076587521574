// Playing from Quorvath.obk through the real binary, each run in a folder of
// its own: book moves under the clock and a fixed time, searches everywhere
// else, and damaged books ignored.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "board/boardsetup.h"
#include "interface/session.h"
#include "book/openingbook.h"
#include "book/polyglot.h"
#include "positions/tempdir.h"

namespace {

uint16_t codeOf(const char* text) {
  return uint16_t((text[2] - 'a') | (text[3] - '1') << 3 | (text[0] - 'a') << 6 | (text[1] - '1') << 9);
}

// A book whose only position is the initial one, answered by g1h3 (or the
// move given), a move no search of this engine chooses there.
std::string oneMoveBook(const char* move = "g1h3") {
  std::string bytes;
  appendBookEntry(bytes, {polyglotKey(*initialBoard()), codeOf(move), 1, 0});
  return bytes;
}

// The book the build made beside the engine, where the engine finds it.
std::string ownBookPath() {
  const std::string binary = QUORVATH_BINARY;
  return binary.substr(0, binary.rfind('/')) + "/share/quorvath/Quorvath.obk";
}

// The moves of the engine's own book in the initial position.
Lines ownFirstMoves() {
  OpeningBook book;
  book.choose(ownBookPath());
  Lines moves;
  for (const BookEntry& e : book.entriesFor(polyglotKey(*initialBoard()))) {
    const char text[] = {char('a' + (e.move >> 6 & 7)), char('1' + (e.move >> 9 & 7)), char('a' + (e.move & 7)),
                         char('1' + (e.move >> 3 & 7)), '\0'};
    moves.push_back(std::string("move ") + text);
  }
  return moves;
}

// The engine's first move as white under the clock, and whether it thought.
struct FirstMove {
  std::string move;
  size_t thinkingLines = 0;
};

FirstMove firstMove(Session& s) {
  s.sendAll({"new", "white", "level 0 1 0", "go"});
  Lines out = s.untilMove();
  return {out.empty() ? "" : out.back(), countIf(out, isThinkingLine)};
}

// untilMove's move line; empty when it failed (and reported it).
std::string lastLine(const Lines& lines) { return lines.empty() ? "" : lines.back(); }

// The thinking lines in the lines, with their time column dropped.
Lines thinkingWithoutTimes(const Lines& lines) {
  Lines kept;
  for (const std::string& line : lines) {
    if (!isThinkingLine(line)) continue;
    std::istringstream fields(line);
    std::string depth, score, time, rest;
    fields >> depth >> score >> time;
    std::getline(fields, rest);
    kept.push_back(depth + " " + score + rest);
  }
  return kept;
}

TEST(InterfaceBook, ClockAndFixedTimeTakeTheBookMoveAtOnceAndPonderingGoesOn) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  dir.write("Quorvath.obk", oneMoveBook());
  for (const char* timing : {"level 0 1 0", "st 30"}) {
    SCOPED_TRACE(timing);
    Session s({}, dir.path());
    ASSERT_TRUE(s.ready());
    s.sendAll({"new", "white", timing, "go"});
    Lines out = s.untilMove();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "move g1h3");
    EXPECT_EQ(countIf(out, isThinkingLine), 0u) << s.engine.transcriptText();
  }
  // Under the clock the engine ponders after its book move, and answers the
  // reply, which is out of the book, with a search.
  Session s({}, dir.path());
  s.sendAll({"new", "white", "level 0 1 0", "go"});
  EXPECT_EQ(lastLine(s.untilMove()), "move g1h3");
  EXPECT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs)) << "no pondering after the book move";
  s.send("e7e5");
  Lines reply = s.untilMove();
  ASSERT_FALSE(reply.empty());
  EXPECT_GT(countIf(reply, isThinkingLine), 0u);
}

// Fixed depth, analysis and force mode never consult the book: the same
// search with a book in the working folder, with the engine's own book and
// without any.
TEST(InterfaceBook, FixedDepthSearchesAsWithoutABook) {
  TempDir withBook, without;
  ASSERT_TRUE(withBook.ok() && without.ok());
  withBook.write("Quorvath.obk", oneMoveBook());
  struct Run {
    const TempDir* dir;
    Lines args;
  } runs[] = {{&withBook, {}}, {&without, {}}, {&without, {"-book", "none"}}};
  Lines searches[3];
  for (int i = 0; i < 3; ++i) {
    Session s(runs[i].args, runs[i].dir->path());
    s.sendAll({"new", "white", "sd 5", "go"});
    searches[i] = s.untilMove();
  }
  ASSERT_FALSE(searches[0].empty());
  EXPECT_NE(searches[0].back(), "move g1h3");
  EXPECT_EQ(countIf(searches[0], isThinkingLine), 5u);
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(searches[i].empty());
    EXPECT_EQ(searches[0].back(), searches[i].back());
    EXPECT_EQ(thinkingWithoutTimes(searches[0]), thinkingWithoutTimes(searches[i]));
  }

  Session s({}, withBook.path());
  s.sendAll({"new", "force", "analyze"});
  EXPECT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs)) << "analysis did not search";
  s.sendAll({"exit", "white", "level 0 1 0"});
  EXPECT_FALSE(contains(s.sync(), "move g1h3")) << "force mode played from the book";
}

// A damaged book is reported at start-up and at "new" and then not used; a
// book copied in while the engine runs counts from the next "new".
TEST(InterfaceBook, DamagedBooksAreReportedAndIgnored) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  dir.write("Quorvath.obk", oneMoveBook() + "x");
  const std::string sizeLine = "Opening book Quorvath.obk ignored: its size (17 bytes) is not a multiple of 16";
  Session s({}, dir.path());
  ASSERT_TRUE(s.ready());
  EXPECT_EQ(s.sync(), Lines{sizeLine});
  s.sendAll({"new", "white", "sd 1"});
  EXPECT_EQ(s.sync(), Lines{sizeLine});
  s.sendAll({"level 0 1 0", "go"});
  Lines out = s.untilMove();
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out.back(), "move g1h3");
  EXPECT_GT(countIf(out, isThinkingLine), 0u);

  dir.write("Quorvath.obk", oneMoveBook());
  s.sendAll({"new", "white", "level 0 1 0", "go"});
  EXPECT_EQ(lastLine(s.untilMove()), "move g1h3");

}

// The book comes from -book, else Quorvath.obk in the working folder, else
// the book beside the engine (here the build's own); a folder or a FIFO of
// the book's name is passed over without a word, and -book none plays
// without a book.
TEST(InterfaceBook, TheBookIsLookedForInItsOrder) {
  const Lines own = ownFirstMoves();
  ASSERT_GE(own.size(), 3u) << ownBookPath();
  TempDir dir, empty, folder, fifo;
  ASSERT_TRUE(dir.ok() && empty.ok() && folder.ok() && fifo.ok());
  dir.write("Quorvath.obk", oneMoveBook());
  const std::string named = dir.write("named.bin", oneMoveBook("b1a3"));
  ASSERT_EQ(mkdir((folder.path() + "/Quorvath.obk").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((fifo.path() + "/Quorvath.obk").c_str(), 0600), 0);
  struct Case {
    const char* what;
    Lines args;
    const TempDir* dir;
    Lines moves;  // one of these, at once; empty: a search
  } cases[] = {
      {"named book first", {"-book", named}, &dir, {"move b1a3"}},
      {"a later -book wins", {"-book", "none", "-book", named}, &dir, {"move b1a3"}},
      {"then the working folder", {}, &dir, {"move g1h3"}},
      {"then the book beside the engine", {}, &empty, own},
      {"a folder is passed over", {}, &folder, own},
      {"a FIFO is passed over", {}, &fifo, own},
      {"no book", {"-book", "none"}, &dir, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(c.args, c.dir->path());
    ASSERT_TRUE(s.ready());
    EXPECT_EQ(s.sync(), Lines{}) << "start-up said more";
    FirstMove first = firstMove(s);
    if (c.moves.empty()) {
      EXPECT_GT(first.thinkingLines, 0u) << first.move;
    } else {
      EXPECT_EQ(first.thinkingLines, 0u);
      EXPECT_TRUE(contains(c.moves, first.move)) << first.move;
    }
  }
}

// A named book that cannot be used is said in one line, at start-up and at
// each "new"; the engine then searches, with no other book.
TEST(InterfaceBook, ANamedBookThatCannotBeUsedIsSaid) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  dir.write("Quorvath.obk", oneMoveBook());
  const std::string missing = dir.path() + "/missing.obk";
  const std::string damaged = dir.write("damaged.obk", oneMoveBook() + "x");
  struct Case {
    std::string path, line;
  } cases[] = {
      {missing, "Opening book " + missing + " ignored: there is no such file"},
      {damaged, "Opening book " + damaged + " ignored: its size (17 bytes) is not a multiple of 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Session s({"-book", c.path}, dir.path());
    ASSERT_TRUE(s.ready());
    EXPECT_EQ(s.sync(), Lines{c.line});
    s.send("new");
    EXPECT_EQ(s.sync(), Lines{c.line});
    FirstMove first = firstMove(s);
    EXPECT_GT(first.thinkingLines, 0u);
    EXPECT_NE(first.move, "move g1h3");
    EXPECT_TRUE(isMoveLine(first.move));
  }
}

// Only a regular file is a book: a folder, a FIFO nobody writes and a link to
// an endless device named with -book are ignored at start-up (found on their
// own they are passed over), as is a file beyond the size bound, and the
// engine answers at once.
TEST(InterfaceBook, BooksThatAreNoRegularFileOrTooLargeAreIgnored) {
  const std::string notRegular = "Opening book Quorvath.obk ignored: it is not a regular file";
  struct Case {
    const char* what;
    std::string line;
  } cases[] = {{"folder", notRegular},
               {"fifo", notRegular},
               {"zero", notRegular},
               {"huge", "Opening book Quorvath.obk ignored: it is larger than 536870912 bytes"}};
  for (const Case& c : cases) {
    TempDir folder;
    ASSERT_TRUE(folder.ok());
    const std::string book = folder.path() + "/Quorvath.obk";
    const std::string what = c.what;
    if (what == "folder") {
      ASSERT_EQ(mkdir(book.c_str(), 0755), 0);
    }
    if (what == "fifo") {
      ASSERT_EQ(mkfifo(book.c_str(), 0600), 0);
    }
    if (what == "zero") {
      ASSERT_EQ(symlink("/dev/zero", book.c_str()), 0);
    }
    if (what == "huge") {  // sparse: no disk space, and never read
      folder.write("Quorvath.obk", "");
      ASSERT_EQ(truncate(book.c_str(), (off_t{512} << 20) + 16), 0);
    }
    const Lines args = what == "huge" ? Lines{} : Lines{"-book", "Quorvath.obk"};
    Session s(args, folder.path());
    ASSERT_TRUE(s.ready()) << c.what;
    EXPECT_EQ(s.sync(), Lines{c.line}) << c.what;
    s.send("new");
    EXPECT_EQ(s.sync(), Lines{c.line}) << c.what;
  }
}

}  // namespace
