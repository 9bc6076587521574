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
#include "book/polyglot.h"
#include "positions/tempdir.h"

namespace {

uint16_t codeOf(const char* text) {
  return uint16_t((text[2] - 'a') | (text[3] - '1') << 3 | (text[0] - 'a') << 6 | (text[1] - '1') << 9);
}

// A book whose only position is the initial one, answered by g1h3, a move no
// search of this engine chooses there.
std::string oneMoveBook() {
  std::string bytes;
  appendBookEntry(bytes, {polyglotKey(*initialBoard()), codeOf("g1h3"), 1, 0});
  return bytes;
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
// search as without one.
TEST(InterfaceBook, FixedDepthSearchesAsWithoutABook) {
  TempDir withBook, without;
  ASSERT_TRUE(withBook.ok() && without.ok());
  withBook.write("Quorvath.obk", oneMoveBook());
  Lines searches[2];
  const TempDir* dirs[2] = {&withBook, &without};
  for (int i = 0; i < 2; ++i) {
    Session s({}, dirs[i]->path());
    s.sendAll({"new", "white", "sd 5", "go"});
    searches[i] = s.untilMove();
  }
  ASSERT_FALSE(searches[0].empty());
  EXPECT_NE(searches[0].back(), "move g1h3");
  EXPECT_EQ(searches[0].back(), searches[1].back());
  EXPECT_EQ(thinkingWithoutTimes(searches[0]), thinkingWithoutTimes(searches[1]));
  EXPECT_EQ(countIf(searches[0], isThinkingLine), 5u);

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

// Only a regular file is a book: a folder, a FIFO nobody writes and a link to
// an endless device are ignored at start-up, as is a file beyond the size
// bound, and the engine answers at once.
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
    Session s({}, folder.path());
    ASSERT_TRUE(s.ready()) << c.what;
    EXPECT_EQ(s.sync(), Lines{c.line}) << c.what;
    s.send("new");
    EXPECT_EQ(s.sync(), Lines{c.line}) << c.what;
  }
}

}  // namespace
