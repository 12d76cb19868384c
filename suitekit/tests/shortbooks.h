#pragma once
// Books whose tag file and index disagree in length, as the side programs
// meet them: only the words with both a tag and an index entry are played.
#include "engine/fixtures/bookfixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace lexkit::test {

struct ShortBookCase {
  const char* what;
  int indexWords;
  int tagWords;  // -1: no tag file yet (it is made from the index)
  int played;
};

inline const std::vector<ShortBookCase>& shortBookCases() {
  static const std::vector<ShortBookCase> cases = {
      {"tag file shorter than the index", 119, 100, 100},
      {"index shorter than the tag file", 100, 119, 100},
      {"both of one length", 100, 100, 100},
      {"no tag file yet", 40, -1, 40},
  };
  return cases;
}

// Book "1b0" of the case in prog; every word in the tag file has degree 2.
inline void makeShortBook(const corvex::fixtures::ProgramFolder& prog, const ShortBookCase& c) {
  ASSERT_FALSE(prog.makeBook("1b0", corvex::fixtures::numberedWords(c.indexWords)).empty());
  if (c.tagWords >= 0) ASSERT_TRUE(prog.writeDegrees("1b0", std::vector<int>(std::size_t(c.tagWords), 2)));
}

}  // namespace lexkit::test
