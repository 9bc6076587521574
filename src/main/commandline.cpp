#include "main/commandline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "board/output.h"
#include "interface/interfac.h"
#include "book/book.h"
#include "board/hash.h"
#include "search/search.h"

namespace {

const int32_t kDefaultMask = 0xffff;

// The table mask for an -h value, or -1. Only the exact texts "1".."10"
// count, so "03" or "3x" are refused rather than read as numbers.
int32_t maskForSize(const char* value) {
  static const char* const sizes[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  for (int n = 1; n <= 10; ++n) {
    if (std::strcmp(value, sizes[n - 1]) == 0) return hashMaskForSize(n);
  }
  return -1;
}

// 1 to the most threads a search runs, written exactly so; -1 otherwise.
int threadsForCount(const char* value) {
  int n = 0;
  for (const char* c = value; *c; ++c) {
    if (*c < '0' || *c > '9' || n > Search::kMaxThreads) return -1;
    n = n * 10 + (*c - '0');
  }
  if (value[0] == '0' || n < 1 || n > Search::kMaxThreads) return -1;
  return n;
}

int runBookRequest(const char* name) {
  Book book;
  if (book.CreateBook(name)) {
    out::printfNoFlush("Openingbook written to Quorvath.obk\n");
  } else {
    out::printfNoFlush("Openingbook could not be created\n");
    out::printfNoFlush("Error parsing file \"%s\"\n", name);
  }
  out::flush();
  return 0;
}

void printBanner() {
  out::printfNoFlush("Welcome to Quorvath v%s QX for X64\n", QUORVATH_VERSION);
  out::printfNoFlush("Written by the Quorvath developers\n");
  out::printfNoFlush("Contact: quorvath@example.org\n");
}

// The global objects of one run, freed on every way out of it: the interface
// (and with it the search) before the tables it stores into.
class EngineObjects {
 public:
  EngineObjects() = default;
  EngineObjects(const EngineObjects&) = delete;
  EngineObjects& operator=(const EngineObjects&) = delete;
  ~EngineObjects() {
    interface_.reset();
    theInterface = nullptr;
    hash_.reset();
    theHash = nullptr;
  }

  Hash& makeHash(int32_t mask) {
    hash_ = std::make_unique<Hash>(mask);
    theHash = hash_.get();
    return *hash_;
  }
  InterfaceX& makeInterface() {
    interface_ = std::make_unique<InterfaceX>();
    theInterface = interface_.get();
    return *interface_;
  }

 private:
  std::unique_ptr<Hash> hash_;
  std::unique_ptr<InterfaceX> interface_;
};

// Sets the engine up in objects and plays until "quit" or the end of input.
void play(EngineObjects& objects, int32_t mask, bool ponderOff, const std::string& bookName, int threads,
          bool sharedClock) {
  const Hash& hash = objects.makeHash(mask);
  out::write(hash.startupText());
  // Without tables the search has nowhere to store anything: do not start.
  if (!hash.ready()) return;
  InterfaceX* ui = nullptr;
  try {
    ui = &objects.makeInterface();
    ui->PrintHelp();
    ui->book.choose(bookName);
    theSearch->threads = threads;
  } catch (const std::bad_alloc&) {
    // An address-space limit may leave room for the tables but not for the
    // board, the search and their moves: end as an engine without tables does.
    std::fprintf(stderr, "quorvath: not enough memory to start; ending\n");
    return;
  }
  if (ponderOff) ui->Easy();
  theSearch->sharedClock = sharedClock;
  ui->Go();
}

int runEngine(int32_t mask, bool ponderOff, const std::string& bookName, int threads, bool sharedClock) {
  printBanner();
  {
    EngineObjects objects;
    play(objects, mask, ponderOff, bookName, threads, sharedClock);
  }
  out::flush();
  return 0;
}

}  // namespace

void WriteParamHelp() {
  out::printfNoFlush("Quorvath parameters:\n");
  out::printfNoFlush("  [-h n] - sets the size of the hashtable n=1..10\n");
  out::printfNoFlush("  [-easy] - sets pondering off\n");
  out::printfNoFlush("  [-book file] - plays from this opening book, none for no book\n");
  out::printfNoFlush("  [-clock shared] - budgets xboard clocks as UCI ones, with the increment\n");
  out::printfNoFlush("  [-threads n] - searches with n threads, n=1..64\n");
  out::printfNoFlush("  [-createbook file] - creates an openingbook from file and writes it to\n");
  out::printf("                       Quorvath.obk\n");
  std::exit(0);
}

int runQuorvath(int argc, char** argv) {
  int32_t mask = kDefaultMask;
  bool ponderOff = false;
  bool sharedClock = false;
  std::string bookName;  // empty: the first book of the usual places
  int threads = 1;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "-h") == 0) {
      if (i + 1 >= argc) WriteParamHelp();
      mask = maskForSize(argv[++i]);
      if (mask < 0) WriteParamHelp();
    } else if (std::strcmp(arg, "-createbook") == 0) {
      if (i + 1 >= argc) WriteParamHelp();
      // The request ends the run: later arguments are never examined.
      return runBookRequest(argv[i + 1]);
    } else if (std::strcmp(arg, "-book") == 0) {
      // An empty name would mean the usual places; it is no file either.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') WriteParamHelp();
      bookName = argv[++i];
    } else if (std::strcmp(arg, "-threads") == 0) {
      if (i + 1 >= argc) WriteParamHelp();
      threads = threadsForCount(argv[++i]);
      if (threads < 0) WriteParamHelp();
    } else if (std::strcmp(arg, "-easy") == 0) {
      ponderOff = true;
    } else if (std::strcmp(arg, "-clock") == 0) {
      if (i + 1 >= argc || std::strcmp(argv[i + 1], "shared") != 0) WriteParamHelp();
      sharedClock = true;
      ++i;
    } else {
      WriteParamHelp();
    }
  }
  return runEngine(mask, ponderOff, bookName, threads, sharedClock);
}
