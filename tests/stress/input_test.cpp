// Bad and cut-off input through the real binary: random words and random
// bytes as fast as the engine can take them, and a session whose input ends
// at each point. Every run must end by itself with status 0.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "interface/session.h"
#include "positions/tempdir.h"
#include "stress/stress.h"

namespace {

const char* const kFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\n";
const char* const kEpd =
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6; id \"one\";\n"
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - bm Rxb2; id \"two\";\n"
    "4k3/8/8/8/8/8/4P3/4K3 w - - bm e4; id \"three\";\n";

// The position files a session refers to.
struct Files {
  TempDir dir;
  std::string fen = dir.write("stress.fen", kFen);
  std::string epd = dir.write("stress.epd", kEpd);
};

// Runs the engine with standard input read from a file, so it meets the end
// of input as soon as it has read everything.
int runOnInput(const std::string& input, const TempDir& dir, Lines* out) {
  std::string path = dir.write("input.txt", input);
  EngineProcess engine("/bin/sh", {"-c", "exec \"$0\" < \"$1\"", QUORVATH_BINARY, path});
  auto lines = engine.readToEof(10 * kStressReplyMs);
  if (lines && out) *out = *lines;
  auto status = engine.waitExit(kStressReplyMs);
  return status ? *status : -1;
}

// Ends an edit, fills any missing arguments, then asks for an answer: the
// words before it have all been read when it comes.
const char* const kSentinel = "\n. . . . .\nping 31337\n";

std::string randomWords(std::mt19937& random, const Files& files, int count) {
  // Numbers stay small: one may become the depth or the seconds of a search
  // that the end of input then waits for.
  const std::vector<std::string> vocabulary = {
      "help", "bd", "random", "beep", "new", "black", "white", "switch", "sd", "st", "?", "ping",
      "protover", "go", "accepted", "rejected", "legal", "mem", "name", "rating", "hard", "easy",
      "post", "nopost", "xboard", "force", "result", "edit", "undo", "remove", "analyze", "exit",
      "level", "time", "otim", "computer", "load", "test", "ics", ".", "escapes", "#", "c",
      "0", "1", "2", "3", "-1", "2:30", "1-0", "{comment}", "-", "\n", "\n", "\n",
      "e2e4", "d2d4", "g1f3", "e7e5", "d7d5", "g8f6", "b1c3", "e4", "exd5", "Nf3", "Nbd2", "o-o",
      "O-O-O", "0-0", "a7a8q", "e1g1", "h7h8n", "Ke1", "Ke8", "ke8", "Qd1", "Pe4", "Pa8", "Ph1",
      "xe2", "xe1", "Rh8", "Bc4", "Nb8", "zz9", "usermove", files.fen, files.epd, "/nonexistent.epd"};
  std::string text = "level 0 1 0\ntime 100\n";
  for (int i = 0; i < count; ++i) {
    const std::string& word = vocabulary[random() % vocabulary.size()];
    text += word;
    if (word != "\n") text += ' ';
  }
  return text + kSentinel;
}

std::string randomBytes(std::mt19937& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(random() & 0xff);
  // Words longer than any buffer, with and without an end of line.
  text += ' ' + std::string(5000, 'a') + '\n' + std::string(300, 'x') + ' ';
  text += "name " + std::string(1000, 'n');
  return text + kSentinel;
}

TEST(StressInput, RandomWordsThenEndOfInput) {
  Files files;
  ASSERT_TRUE(files.dir.ok());
  std::mt19937 random(4711);
  for (int run = 0; run < 3; ++run) {
    Lines out;
    EXPECT_EQ(runOnInput(randomWords(random, files, 500), files.dir, &out), 0) << "run " << run;
    EXPECT_TRUE(contains(out, "pong 31337")) << "run " << run;
  }
}

TEST(StressInput, RandomBytesThenEndOfInput) {
  Files files;
  ASSERT_TRUE(files.dir.ok());
  std::mt19937 random(1234);
  for (int run = 0; run < 3; ++run) {
    Lines out;
    EXPECT_EQ(runOnInput(randomBytes(random, 8000), files.dir, &out), 0) << "run " << run;
    EXPECT_TRUE(contains(out, "pong 31337")) << "run " << run;
  }
}

// A session that searches, takes back, edits, loads and tests.
Lines scriptedSession(const Files& files) {
  return {"new", "hard", "level 40 1 0", "time 300", "otim 300", "e2e4", "sd 2", "go", "undo",
          "remove", "force", "e2e4 e7e5 g1f3", "legal", "bd", "edit", "#", "Ke1 Qd1 Pe2", "c",
          "Ke8 Pd7", ".", "go", "force", "load " + files.fen, "escapes", "analyze", "e1g1", "exit",
          "sd 1", "test " + files.epd, "name Some Body", "result 1-0 {Black resigns}", "ics -",
          "protover 2", "ping 9", "quit"};
}

// Every point where input could end: right after each word, and after the
// white space that follows it.
std::vector<std::string> cutsOf(const std::string& text) {
  std::vector<std::string> cuts{""};
  for (size_t i = 0; i < text.size(); ++i) {
    const bool wordEnds = text[i] != ' ' && text[i] != '\n' && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\n');
    if (wordEnds) cuts.push_back(text.substr(0, i + 1));
    if (text[i] == '\n') cuts.push_back(text.substr(0, i + 1));
  }
  return cuts;
}

TEST(StressInput, EndOfInputAtEveryPointOfASession) {
  Files files;
  ASSERT_TRUE(files.dir.ok());
  std::string script;
  for (const std::string& line : scriptedSession(files)) script += line + "\n";
  const std::vector<std::string> cuts = cutsOf(script);
  ASSERT_GT(cuts.size(), 60u);
  // A few engines at a time: most of a run is the input thread's pause per word.
  const size_t kAtOnce = kSanitized ? 4 : 8;
  for (size_t first = 0; first < cuts.size(); first += kAtOnce) {
    std::vector<std::unique_ptr<EngineProcess>> engines;
    for (size_t i = first; i < cuts.size() && i < first + kAtOnce; ++i) {
      engines.push_back(std::make_unique<EngineProcess>(QUORVATH_BINARY));
      engines.back()->send(cuts[i]);
      engines.back()->closeInput();
    }
    for (size_t k = 0; k < engines.size(); ++k) {
      const std::string& input = cuts[first + k];
      const std::string last = input.substr(input.size() > 40 ? input.size() - 40 : 0);
      EXPECT_TRUE(engines[k]->readToEof(kStressReplyMs)) << "input ending in: " << last;
      EXPECT_EQ(engines[k]->waitExit(kStressReplyMs), 0) << "input ending in: " << last << "\n"
                                                         << engines[k]->transcriptText();
    }
  }
}

}  // namespace
