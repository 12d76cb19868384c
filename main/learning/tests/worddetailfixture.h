#pragma once
// A program folder with a small book, word and phrase dictionaries and an
// empty note database; fresh shared and engine state for each test.
#include "common/dictionary.h"
#include "engine/fixtures/bookfixture.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace lexmain::test {

using corvex::fixtures::gbk;

class LearnTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes dictlib/ with these entries (UTF-8 text) and opens both dictionaries.
  void makeDictionaries(const std::vector<ktcomm::DictEntry>& words,
                        const std::vector<ktcomm::DictEntry>& phrases = {});
  // usernote.mdb in the program folder, with the table.
  void makeNoteDb();
  // A shipped book "bk" of these words, loaded into the shared state as the
  // page-learning window loads it (index, tags, pages, library open).
  void loadBook(const std::vector<corvex::fixtures::Word>& words);
  void loadNumberedBook(int n) { loadBook(corvex::fixtures::numberedWords(n)); }

  std::unique_ptr<corvex::fixtures::ProgramFolder> prog;
};

// A dictionary entry: headword and the sections' lines, UTF-8.
ktcomm::DictEntry entry(const std::string& word, const std::vector<std::vector<std::string>>& sections);

}  // namespace lexmain::test
