// The command line through the real binary: every path ends with its own
// output and exit status 0.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "interface/interfac.h"
#include "main/commandline.h"
#include "board/sanitizers.h"
#include "board/hash.h"
#include "support/engine_process.h"

namespace {

using Lines = std::vector<std::string>;

const int kTimeoutMs = waitMs(20000);

const Lines kBanner = {"Welcome to Quorvath v1.31 QX for X64", "Written by the Quorvath developers",
                       "Contact: quorvath@example.org"};
const Lines kHelp = {"Quorvath parameters:", "  [-h n] - sets the size of the hashtable n=1..10",
                     "  [-easy] - sets pondering off",
                     "  [-book file] - plays from this opening book, none for no book",
                     "  [-clock shared] - budgets xboard clocks as UCI ones, with the increment",
                     "  [-threads n] - searches with n threads, n=1..64",
                     "  [-createbook file] - creates an openingbook from file and writes it to",
                     "                       Quorvath.obk"};
const Lines kBookWritten = {"Creating Quorvath openingbook", "Parsing openings...",
                            "Openingbook written to Quorvath.obk"};

Lines bookFailed(const std::string& name) {
  return {"Creating Quorvath openingbook", "Openingbook could not be created",
          "Error parsing file \"" + name + "\""};
}

// Opened, but reading it failed part way.
Lines readFailed(const std::string& name) {
  Lines lines = bookFailed(name);
  lines.insert(lines.begin() + 1, "Parsing openings...");
  return lines;
}

Lines engineStart(const std::string& entries, const std::string& hashKb, const std::string& pawnSize) {
  Lines lines = kBanner;
  lines.push_back("Hashsize: " + hashKb + "KB (" + entries + " entries)");
  lines.push_back("PawnHashsize: " + pawnSize + " (" + entries + " entries)");
  return lines;
}

// Book inputs that must be read through without trouble.
class BookFiles {
 public:
  BookFiles() {
    char pattern[] = "/tmp/quorvath-book-XXXXXX";
    dir_ = mkdtemp(pattern);
    write("empty.txt", "");
    write("openings.txt", "e2e4 e7e5 g1f3\nd2d4 d7d5\n");
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256);
    write("binary.bin", binary);
    std::string longLines;
    for (int i = 0; i < 3; ++i) longLines += std::string(100000, 'a' + i) + "\n";
    write("long.txt", longLines + std::string(100000, 'z'));
    write("unreadable.txt", "e2e4\n");
    chmod(path("unreadable.txt").c_str(), 0);
    mkdir(path("folder").c_str(), 0755);
  }
  ~BookFiles() {
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) std::perror("rm");
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  void write(const std::string& name, const std::string& text) {
    std::ofstream(path(name), std::ios::binary) << text;
  }
  std::string dir_;
};

struct RunResult {
  Lines lines;
  std::optional<int> status;
};

// Runs the binary, sends "quit" for the runs that start the engine, and
// collects everything it prints. A book request writes Quorvath.obk into the
// working folder, so that is a folder of the test's own.
RunResult runBinary(const Lines& args, const std::string& workDir) {
  EngineProcess engine(QUORVATH_BINARY, args, EngineProcess::Stderr::Discard, workDir);
  engine.send("quit\n");  // fails harmlessly when the run ended already
  engine.closeInput();
  RunResult result;
  result.lines = engine.readToEof(kTimeoutMs).value_or(engine.transcript());
  result.status = engine.waitExit(kTimeoutMs);
  return result;
}

std::string join(const Lines& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return text;
}

TEST(CommandLineTest, EveryCommandLineEndsWithItsOutputAndStatusZero) {
  BookFiles files;
  const std::string missing = files.path("missing.txt");
  // As root the unreadable file is readable after all; the engine must agree
  // with what this process can do.
  FILE* probe = std::fopen(files.path("unreadable.txt").c_str(), "r");
  const Lines unreadable = probe ? kBookWritten : bookFailed(files.path("unreadable.txt"));
  if (probe) std::fclose(probe);

  struct Case {
    const char* what;
    Lines args;
    Lines expected;
    bool prefixOnly;  // the engine goes on printing after these lines
  };
  const Case cases[] = {
      {"default sizes", {}, engineStart("65536", "1600", "512"), true},
      {"-h 1", {"-h", "1"}, engineStart("16384", "400", "128"), true},
      {"-h 10", {"-h", "10"}, engineStart("8388608", "204800", "65536"), true},
      {"later -h wins", {"-h", "1", "-h", "5"}, engineStart("262144", "6400", "2048"), true},
      {"-easy twice with -h", {"-easy", "-h", "2", "-easy"}, engineStart("32768", "800", "256"), true},
      {"-h 0", {"-h", "0"}, kHelp, false},
      {"-h 11", {"-h", "11"}, kHelp, false},
      {"-h 03", {"-h", "03"}, kHelp, false},
      {"-h 3x", {"-h", "3x"}, kHelp, false},
      {"-h -1", {"-h", "-1"}, kHelp, false},
      {"trailing -h", {"-easy", "-h"}, kHelp, false},
      {"bad value after a good one", {"-h", "4", "-h", "99"}, kHelp, false},
      {"-createbook without a name", {"-createbook"}, kHelp, false},
      {"-book without a name", {"-h", "2", "-book"}, kHelp, false},
      {"-book with an empty name", {"-book", ""}, kHelp, false},
      {"-book with -h and -easy", {"-book", "none", "-h", "2", "-easy"}, engineStart("32768", "800", "256"), true},
      {"-threads with -h", {"-threads", "64", "-h", "2"}, engineStart("32768", "800", "256"), true},
      {"-threads 0", {"-threads", "0"}, kHelp, false},
      {"-threads 65", {"-threads", "65"}, kHelp, false},
      {"-threads 04", {"-threads", "04"}, kHelp, false},
      {"-threads without a count", {"-easy", "-threads"}, kHelp, false},
      {"unknown option", {"-x"}, kHelp, false},
      {"options are case-sensitive", {"-H", "3"}, kHelp, false},
      {"empty argument", {""}, kHelp, false},
      {"unknown option after good ones", {"-h", "1", "-easy", "--help"}, kHelp, false},
      {"missing book file", {"-createbook", missing}, bookFailed(missing), false},
      {"empty book file", {"-createbook", files.path("empty.txt")}, kBookWritten, false},
      {"book file with lines", {"-createbook", files.path("openings.txt")}, kBookWritten, false},
      {"nothing after the file is examined", {"-createbook", files.path("empty.txt"), "-h", "99"},
       kBookWritten, false},
      {"-easy before -createbook", {"-easy", "-createbook", files.path("empty.txt")}, kBookWritten, false},
      {"-h before a missing book", {"-h", "5", "-createbook", missing}, bookFailed(missing), false},
      {"book is a directory", {"-createbook", files.path("folder")}, readFailed(files.path("folder")), false},
      {"binary book", {"-createbook", files.path("binary.bin")}, kBookWritten, false},
      {"100,000-character lines", {"-createbook", files.path("long.txt")}, kBookWritten, false},
      {"unreadable book", {"-createbook", files.path("unreadable.txt")}, unreadable, false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult run = runBinary(c.args, files.path(""));
    EXPECT_EQ(run.status, 0);
    Lines got = run.lines;
    if (c.prefixOnly && got.size() > c.expected.size()) got.resize(c.expected.size());
    EXPECT_EQ(join(got), join(c.expected));
  }
}

const Lines kSummary = {
    "Quorvath command summary",
    std::string(63, '-'),
    "b2b3     move from b2 to b3      quit     exit Quorvath",
    "a7a8q    promote pawn to queen   bd       display board",
    "o-o      castle king side        switch   sides with computer",
    "o-o-o    castle queen side       white    you play white",
    "sd n     set search depth to n   black    you play black",
    "random   randomize play          new      start new game",
    "beep     toggle sound            mem      display memory status",
    "force    twoplayer mode          legal    list the legal moves",
    "undo     takeback a move         load     load a FEN/EPD position",
    "test     perform a EPD test",
    std::string(63, '-'),
};

// Start-up prints the summary once and then waits for input; -easy does not
// change what is printed.
TEST(CommandLineTest, StartupPrintsSummaryThenWaitsForQuit) {
  for (const Lines& args : {Lines{}, Lines{"-easy"}}) {
    SCOPED_TRACE(args.empty() ? "no arguments" : "-easy");
    EngineProcess engine(QUORVATH_BINARY, args);
    Lines expected = engineStart("65536", "1600", "512");
    expected.insert(expected.end(), kSummary.begin(), kSummary.end());
    Lines got;
    for (size_t i = 0; i < expected.size(); ++i) {
      auto line = engine.readLine(kTimeoutMs);
      if (!line) break;
      got.push_back(*line);
    }
    EXPECT_EQ(join(got), join(expected));
    EXPECT_EQ(engine.readFor(500), Lines{}) << "printed without input";
    EXPECT_FALSE(engine.atEof()) << "ended without input";
    ASSERT_TRUE(engine.send("quit\n"));
    EXPECT_EQ(engine.waitExit(kTimeoutMs), 0);
  }
}

// With no memory for even the smallest tables the engine must not start.
TEST(CommandLineTest, NoEngineWithoutHashTables) {
  Hash* saved = theHash;
  Hash::injectAllocationFailures = 1000;
  char name[] = "quorvath";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(runQuorvath(1, argv), 0);
  EXPECT_EQ(theInterface, nullptr);
  EXPECT_EQ(theHash, nullptr);
  Hash::injectAllocationFailures = 0;
  theHash = saved;
}

// Under an address-space limit the threads the engine wants may not start,
// nor its moves find memory. Whatever the limit, it ends with status 0 and
// says so in a line of its own on standard error, instead of the runtime
// ending it or an abort. The sanitizers reserve far more address space than
// any such limit allows.

const Lines kOwnLowMemoryLines = {
    "quorvath: cannot start the input thread (Resource temporarily unavailable); ending",
    "quorvath: not enough memory to start; ending", "quorvath: not enough memory to go on; ending",
    "Not enough memory for transposition tables."};

struct LimitedRun {
  std::string command;
  std::unique_ptr<EngineProcess> engine;
};

LimitedRun startLimited(int kb, const std::string& size) {
  LimitedRun run;
  run.command = "ulimit -v " + std::to_string(kb) + "; exec " + QUORVATH_BINARY + size;
  run.engine = std::make_unique<EngineProcess>("/bin/bash", Lines{"-c", run.command}, EngineProcess::Stderr::Merge);
  if (run.engine->started()) {
    run.engine->send("new\nsd 2\ngo\n");
    run.engine->closeInput();
  }
  return run;
}

void expectEndsSoundly(LimitedRun& run) {
  SCOPED_TRACE(run.command);
  EngineProcess& engine = *run.engine;
  ASSERT_TRUE(engine.started());
  auto out = engine.readToEof(kTimeoutMs);
  ASSERT_TRUE(out);
  EXPECT_EQ(engine.waitExit(kTimeoutMs), 0) << engine.transcriptText();
  for (const std::string& line : *out) {
    if (line.rfind("quorvath:", 0) == 0 || line.find("terminate") != std::string::npos) {
      EXPECT_NE(std::find(kOwnLowMemoryLines.begin(), kOwnLowMemoryLines.end(), line), kOwnLowMemoryLines.end())
          << line;
    }
  }
}

// A few engines at a time: each is short, and most of its time is start-up.
void expectAllEndSoundly(const std::vector<int>& limits, const std::string& size) {
  const size_t kBatch = 4;
  for (size_t first = 0; first < limits.size(); first += kBatch) {
    std::vector<LimitedRun> runs;
    for (size_t i = first; i < std::min(limits.size(), first + kBatch); ++i)
      runs.push_back(startLimited(limits[i], size));
    for (LimitedRun& run : runs) expectEndsSoundly(run);
  }
}

TEST(CommandLineTest, AnAddressSpaceLimitNeverAbortsTheEngine) {
#ifdef QUORVATH_SANITIZED
  GTEST_SKIP() << "a sanitizer build cannot run under an address-space limit";
#endif
  for (const char* size : {"", " -h 10"}) {
    expectAllEndSoundly({12000, 16000, 24000, 32000, 60000, 120000}, size);
  }
  // The faults hide in narrow bands (about 150 KB) just above each limit that
  // first lets one more thread's 8 MB stack in: where the start-up succeeds
  // but the first moves of a search find no memory. Two such periods, walked
  // in steps narrower than a band, meet each of them whatever this build's
  // size; -h 1 moves the bands by its smaller tables.
  std::vector<int> fine;
  for (int kb = 12000; kb <= 12000 + 2 * 8192; kb += 64) fine.push_back(kb);
  for (const char* size : {"", " -h 1"}) expectAllEndSoundly(fine, size);
}

}  // namespace
