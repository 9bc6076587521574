// Console and protocol answers through the real binary: the hand-shake,
// listings, board display, memory report, start-up and the ways out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "interface/session.h"

namespace {

// The order counts: the "legal" test compares the whole list, from-squares rank by rank and then
// by file. The end-of-input test only looks a move up in it.
const Lines kInitialLegal = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3",
                             "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                             "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};

TEST(InterfaceConsole, StartupPrintsSummaryThenWaitsAndQuitExitsZero) {
  Session s;
  ASSERT_TRUE(s.ready()) << s.engine.transcriptText();
  // The last 13 lines are the command summary that "help" prints again, so its title is at index
  // 5, after the five lines before it.
  ASSERT_EQ(s.startup->size(), 3u + 2u + 13u);
  EXPECT_EQ((*s.startup)[5], "Quorvath command summary");
  // Silence for 300 ms shows that the engine is waiting for input rather than still printing.
  EXPECT_TRUE(s.engine.readFor(300).empty());
  s.send("quit");
  EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
}

TEST(InterfaceConsole, ProtocolHandshakeAndPing) {
  Session s;
  s.sendAll({"xboard", "protover 2", "accepted ping", "rejected san", "protover 3", "ping 7"});
  Lines out = s.sync();
  // The first two literals join into a single feature line, so three answers are expected: to
  // "protover 2", to the refused "protover 3" and to the ping. The other commands print nothing.
  Lines want = {
      "feature setboard=0 myname=\"Quorvath 1.31\" ping=1 playother=0 san=0 usermove=0 time=1 "
      "draw=0 sigint=0 sigterm=0 reuse=1 analyze=1 colors=0 ics=1 name=0 pause=0 done=1",
      "Unable to set protocol. Missing or illegal protocol data.", "pong 7"};
  EXPECT_EQ(out, want);
}

TEST(InterfaceConsole, CommandsWithoutOutputAndArgumentsAcrossLines) {
  Session s;
  // Words of one command may be spread over lines; these print nothing.
  s.sendAll({"post", "nopost", "computer", "random", "beep", "?", ".", "otim", "100", "time 5000",
          "name Some Opponent", "rating 2000 1900", "level 40", "5", "0", "ics -", "sd", "5"});
  EXPECT_EQ(s.sync(), Lines{});
}

TEST(InterfaceConsole, ArgumentsNamedQuitAreNoCommand) {
  Session s;
  // Each "quit" is consumed as the argument of the word before it. The engine still answering the
  // sync shows that it did not exit.
  s.sendAll({"ics quit", "load quit"});
  EXPECT_EQ(s.sync(), Lines{"Could not open filequit for reading"});
}

TEST(InterfaceConsole, IcsLines) {
  Session s;
  // "ics -" switches the server lines off again, so the second "new" and "result" add nothing to
  // the expected output.
  s.sendAll({"ics freechess.org", "new", "result 1-0 {White mates}", "ics -", "new", "result 0-1"});
  Lines want = {"tellics set 1 Program: Quorvath version 1.31", "tellics resume",
                "tellics seek 15 0 r f", "tellics seek 5 0 r f", "tellics seek 2 0 r f"};
  EXPECT_EQ(s.sync(), want);
}

TEST(InterfaceConsole, HelpAndLegalInTheInitialPosition) {
  Session s;
  s.send("help");
  Lines help = s.sync();
  ASSERT_EQ(help.size(), 13u);
  EXPECT_EQ(help, Lines(s.startup->end() - 13, s.startup->end()));
  EXPECT_EQ(help[1], kHyphens);
  EXPECT_EQ(help[2], "b2b3     move from b2 to b3      quit     exit Quorvath");
  EXPECT_EQ(help[11], "test     perform a EPD test");
  s.send("legal");
  EXPECT_EQ(s.sync(), kInitialLegal);
}

TEST(InterfaceConsole, BoardDisplayOfTheInitialPosition) {
  Session s;
  s.send("bd");
  Lines out = s.sync();
  // Eight lines of figures come first, then 17 of board: nine rules with the eight ranks between
  // them, the eighth rank on top.
  ASSERT_EQ(out.size(), 8u + 17u);
  EXPECT_EQ(out[0].rfind("Hashvalue: ", 0), 0u);
  Lines summary(out.begin() + 1, out.begin() + 8);
  summary.erase(summary.begin() + 1);  // the evaluation is the evaluator's business
  // Numpieces leaves out kings and pawns, 7 for each side. King squares count from 1 at a1, so e1
  // is 5 and e8 is 56 + 5 = 61.
  EXPECT_EQ(summary, (Lines{"Material: 0", "Numpieces: 14", "Total pieces :32", "W pieces :16",
                            "B pieces :16", "WKing: 5, BKing:61"}));
  EXPECT_EQ(out[2].rfind("Eval: ", 0), 0u);
  const std::string rule(25, '-');
  for (int i = 8; i < 25; i += 2) EXPECT_EQ(out[i], rule);
  EXPECT_EQ(out[9], "|BR|BN|BB|BQ|BK|BB|BN|BR|");
  EXPECT_EQ(out[11], "|BP|BP|BP|BP|BP|BP|BP|BP|");
  EXPECT_EQ(out[13], "|  |  |  |  |  |  |  |  |");
  EXPECT_EQ(out[21], "|WP|WP|WP|WP|WP|WP|WP|WP|");
  EXPECT_EQ(out[23], "|WR|WN|WB|WQ|WK|WB|WN|WR|");
}

TEST(InterfaceConsole, MemoryReport) {
  Session s;
  s.send("mem");
  Lines out = s.sync();
  ASSERT_EQ(out.size(), 5u);
  const char* prefixes[] = {"Memory usage: ", "Tot. physical memory: ", "Free physical memory: ",
                            "Tot. virtual memory: ", "Free virtual memory: "};
  unsigned long long value[5];
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(out[i].rfind(prefixes[i], 0), 0u) << out[i];
    std::string number = out[i].substr(std::string(prefixes[i]).size());
    if (i == 0) {
      ASSERT_EQ(number.back(), '%');
      number.pop_back();
    }
    // The digit check below would pass an empty string, so emptiness is tested first. Both come
    // before strtoull, which would accept signs and leading blanks and stop silently at other
    // characters.
    ASSERT_FALSE(number.empty());
    ASSERT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << out[i];
    value[i] = std::strtoull(number.c_str(), nullptr, 10);
  }
  EXPECT_LE(value[0], 100u);
  EXPECT_GT(value[1], 1ull << 24);
  EXPECT_LE(value[2], value[1]);
  EXPECT_GT(value[3], 0u);
  // The engine's own tables alone take more than a megabyte of the space.
  EXPECT_LT(value[4] + (1ull << 20), value[3]);
}

TEST(InterfaceConsole, QuitDuringASearchExitsAtOnce) {
  Session s;
  s.send("analyze");
  // Waiting for a thinking line makes sure the search is running before "quit" arrives.
  ASSERT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs)) << s.engine.transcriptText();
  s.send("quit");
  EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
}

TEST(InterfaceConsole, EndOfInputLetsTheEnginesMoveFinish) {
  Session s;
  s.sendAll({"sd 4", "go"});
  s.engine.closeInput();
  auto rest = s.engine.readToEof(kReplyMs);
  ASSERT_TRUE(rest);
  // Exactly one move line also means that the output is not empty, so back() below is valid;
  // substr(5) then drops the "move " prefix.
  ASSERT_EQ(countIf(*rest, isMoveLine), 1u) << s.engine.transcriptText();
  EXPECT_TRUE(contains(kInitialLegal, rest->back().substr(5))) << rest->back();
  EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
}

TEST(InterfaceConsole, EndOfInputStopsAnalysis) {
  Session s;
  s.send("analyze");
  ASSERT_TRUE(s.engine.readUntil(isThinkingLine, kReplyMs));
  s.engine.closeInput();
  auto rest = s.engine.readToEof(kReplyMs);
  ASSERT_TRUE(rest);
  // Unlike a search started by "go", analysis has no move to deliver, so closing the input must
  // end it without a move line.
  EXPECT_EQ(countIf(*rest, isMoveLine), 0u);
  EXPECT_EQ(s.engine.waitExit(kReplyMs), 0);
}

TEST(InterfaceConsole, OverlongWordsAreCut) {
  Session s;
  // The first word is cut to 4095 characters and its remaining 5905 are dropped, not read as a
  // second word, which would print another line. The long name is consumed in silence.
  s.send(std::string(10000, 'q') + " name " + std::string(5000, 'n'));
  Lines out = s.sync();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "Illegal move: " + std::string(4095, 'q'));
}

}  // namespace
