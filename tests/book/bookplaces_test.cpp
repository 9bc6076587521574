// The places the book is looked for, in their order, and which of them
// counts: the first regular file.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "book/bookplaces.h"
#include "positions/tempdir.h"

namespace {

using Places = std::vector<std::string>;

TEST(BookPlaces, WorkingFolderThenInstalledTreeThenBuildTreeThenDebian) {
  EXPECT_EQ(bookPlaces("/opt/q/bin"),
            (Places{"Quorvath.obk", "/opt/q/bin/../share/quorvath/Quorvath.obk",
                    "/opt/q/bin/share/quorvath/Quorvath.obk", "/usr/share/games/gnuchess/book.bin"}));
  EXPECT_EQ(bookPlaces(""), (Places{"Quorvath.obk", "/usr/share/games/gnuchess/book.bin"}));
}

TEST(BookPlaces, TheFirstRegularFileCounts) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  // Four places, each made as the case says: f file, d folder, p FIFO, - none.
  struct Case {
    const char* kinds;
    int found;  // index of the place taken, -1 for none
  } cases[] = {
      {"----", -1}, {"ffff", 0}, {"-fff", 1}, {"--f-", 2}, {"---f", 3},
      {"dpf-", 2},  {"ddd-", -1}, {"p--f", 3}, {"-d-f", 3},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    Places places;
    for (int i = 0; i < 4; ++i) {
      const std::string path = dir.path() + "/" + std::to_string(round) + "-" + std::to_string(i);
      const char kind = c.kinds[i];
      if (kind == 'f') dir.write(path.substr(dir.path().size() + 1), "x");
      if (kind == 'd') {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      }
      if (kind == 'p') {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      }
      places.push_back(path);
    }
    ++round;
    EXPECT_EQ(firstRegularFile(places), c.found < 0 ? "" : places[c.found]);
  }
}

TEST(BookPlaces, ExecutableFolderIsWhereThisProgramIs) {
  char tests[PATH_MAX], engine[PATH_MAX];
  ASSERT_NE(realpath(executableFolder().c_str(), tests), nullptr);
  const std::string binary = QUORVATH_BINARY;
  // The test program is built beside the engine.
  ASSERT_NE(realpath(binary.substr(0, binary.rfind('/')).c_str(), engine), nullptr);
  EXPECT_EQ(std::string(tests), std::string(engine));
}

}  // namespace
