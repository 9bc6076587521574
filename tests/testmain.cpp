// Test entry: the global Hash and Search exist for every test, as in the engine.
#include <gtest/gtest.h>

#include "board/hash.h"
#include "search/search.h"

namespace {
class EngineObjects : public ::testing::Environment {
 public:
  void SetUp() override {
    theHash = new Hash(0xffff);
    theSearch = new Search();
  }
  void TearDown() override {
    delete theSearch;
    theSearch = nullptr;
    delete theHash;
    theHash = nullptr;
  }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new EngineObjects);
  return RUN_ALL_TESTS();
}
