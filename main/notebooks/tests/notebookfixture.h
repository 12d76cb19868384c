#pragma once
// A program folder (user folder tester.ile current) with a word and a phrase
// dictionary, a meaning library, fresh shared and engine state, and helpers
// that write and read notebooks byte for byte.
#include "common/dictionary.h"
#include "engine/fixtures/bookfixture.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace lexmain::test {

using corvex::fixtures::gbk;

// The three files of a notebook, as bytes ("" for a missing file).
struct NotebookFiles {
  std::string lib, index, tags;
  bool operator==(const NotebookFiles&) const = default;
};
// An emptied notebook: library "$", an index of no words, a tag file of only its header.
inline const NotebookFiles kEmptiedNotebook{"$", "", std::string(400, '\0')};

class NotebookTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Notebook i holding `words` (word, meaning) with these degrees (missing
  // ones 0); tags follow a zero header.
  void makeNotebook(int i, const std::vector<std::pair<std::string, std::string>>& words,
                    const std::vector<int>& degrees = {});
  // Notebook i of n numbered words ("<prefix>000" with meaning "m<prefix>000"),
  // word k with degree k % 6.
  void makeNumbered(int i, int n, const std::string& prefix = "w");
  NotebookFiles files(int i) const;
  // The words of notebook i in index order, read from its library.
  std::vector<std::string> words(int i) const;
  // The meaning stored with a word of notebook i ("<none>" when absent).
  std::string meaningOf(int i, const std::string& word) const;
  std::vector<int> degrees(int i) const;

  QStringList messagesShown() const { return lexor::test::testServices().messages->texts(); }
  void clearMessages() { lexor::test::testServices().messages->shown.clear(); }
  void answer(lexor::MsgAnswer a) { lexor::test::testServices().messages->answers.push_back(a); }
  QString lexor4(const QString& key) const;
  QString setting(const QString& key) const;

  corvex::fixtures::ProgramFolder prog;
};

}  // namespace lexmain::test
