// Reading commands as words: across lines, cut to the buffer, and the
// rest-of-line read that follows a command word.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "interface/wordreader.h"

namespace {

// A WordReader over a private copy of the text.
class TextInput {
 public:
  explicit TextInput(const std::string& text) : text_(text) {
    // fmemopen reads text_ in place, so the string has to stay alive and unchanged as long as the
    // stream. Where it refuses a size of zero, an empty temporary file takes its place and the
    // reader meets end of input at once.
    file_ = fmemopen(text_.empty() ? nullptr : &text_[0], text_.size(), "r");
    if (!file_) file_ = std::tmpfile();
    reader_ = new WordReader(file_);
  }
  ~TextInput() {
    delete reader_;
    std::fclose(file_);
  }
  WordReader& reader() { return *reader_; }

 private:
  std::string text_;
  FILE* file_;
  WordReader* reader_;
};

TEST(InterfaceWordReader, WordsAcrossLinesAndWhiteSpace) {
  TextInput in("  sd\n\n 5\tgo\r\nquit");
  char buf[32];
  for (const char* want : {"sd", "5", "go", "quit"}) {
    ASSERT_TRUE(in.reader().readWord(buf, sizeof buf));
    EXPECT_STREQ(buf, want);
  }
  // The end of input also empties the buffer, so the last word, "quit", is not left behind to be
  // taken for a new one.
  EXPECT_FALSE(in.reader().readWord(buf, sizeof buf));
  EXPECT_STREQ(buf, "");
}

TEST(InterfaceWordReader, OverlongWordIsCutAndItsRestDropped) {
  std::string longWord(10000, 'a');
  TextInput in(longWord + "b next");
  char buf[8];
  ASSERT_TRUE(in.reader().readWord(buf, sizeof buf));
  // Eight bytes hold seven letters and the terminator. The other 9993 letters and the "b" are
  // skipped, so the next read starts at "next".
  EXPECT_STREQ(buf, "aaaaaaa");
  ASSERT_TRUE(in.reader().readWord(buf, sizeof buf));
  EXPECT_STREQ(buf, "next");
}

TEST(InterfaceWordReader, RestOfLineAfterACommandWord) {
  // "name" ending its line leaves an empty remainder, not the next line.
  TextInput in("result 1-0 {White mates}\nname\nping 7\n");
  char word[32], line[64];
  ASSERT_TRUE(in.reader().readWord(word, sizeof word));
  ASSERT_TRUE(in.reader().readRestOfLine(line, sizeof line));
  // The blank that ended "result" is still there for this read, while the newline is left out.
  EXPECT_STREQ(line, " 1-0 {White mates}");
  ASSERT_TRUE(in.reader().readWord(word, sizeof word));
  EXPECT_STREQ(word, "name");
  ASSERT_TRUE(in.reader().readRestOfLine(line, sizeof line));
  EXPECT_STREQ(line, "");
  ASSERT_TRUE(in.reader().readWord(word, sizeof word));
  EXPECT_STREQ(word, "ping");
}

TEST(InterfaceWordReader, OverlongLineIsCutAndConsumed) {
  TextInput in(std::string(1000, 'z') + "\nnext\n");
  char line[16], word[16];
  ASSERT_TRUE(in.reader().readRestOfLine(line, sizeof line));
  EXPECT_EQ(std::strlen(line), 15u);
  ASSERT_TRUE(in.reader().readWord(word, sizeof word));
  EXPECT_STREQ(word, "next");
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so "2:30"
// gives 2. No digits give 0, and a number too large stops at 2147483647.
TEST(InterfaceWordReader, LeadingInteger) {
  struct Case {
    const char* word;
    int value;
  } cases[] = {{"2:30", 2}, {"abc", 0}, {"", 0}, {"40", 40}, {"-7x", -7},
               {"  +12", 12}, {"99999999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(leadingInteger(c.word), c.value) << c.word;
}

}  // namespace
