// libFuzzer target: arbitrary bytes as the engine's standard input. The
// engine runs as in a real session, both threads included, until the input
// ends. "sd 2" comes first, and a watcher keeps later depth and clock
// commands from asking for long searches, so each input ends quickly.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "interface/interfac.h"
#include "interface/wordreader.h"
#include "board/hash.h"
#include "search/search.h"

namespace {

void keepSearchesShort(Search* search, const std::atomic<bool>* running) {
  while (*running) {
    if (search->maxDepth > 3) search->maxDepth = 3;
    if (search->moveMillis > 100) search->moveMillis = 100;
    // Under 30 seconds on the clock a search gets half a second.
    if (search->timeLeft > 2000) search->timeLeft = 2000;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  theHash = new Hash(Hash::kMinMask);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = "sd 2\n";
  input.append(reinterpret_cast<const char*>(data), size);
  FILE* in = fmemopen(&input[0], input.size(), "r");
  if (in == nullptr) return 0;

  InterfaceX* ui = new InterfaceX();
  theInterface = ui;
  delete ui->reader;
  ui->reader = new WordReader(in);

  std::atomic<bool> running{true};
  std::thread watcher(keepSearchesShort, theSearch, &running);
  ui->Go();
  running = false;
  watcher.join();

  delete ui;
  theInterface = nullptr;
  fclose(in);
  return 0;
}
