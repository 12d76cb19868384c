#pragma once
// A program folder with one book "1b0" open as a learning window leaves it
// for a drill: the range is the whole list, the notebooks exist (note12
// empty), speech and sound are recorded.
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lexmain::test {

using corvex::fixtures::gbk;
using corvex::fixtures::Word;

class DrillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvex::resetEngine();
    resetGlobals();
    auto& g = globals();
    g.UserDir = QStringLiteral("tester.ile");
    g.CurBookFile = QStringLiteral("1b0");
    g.AudioReady = corvex::vcIfAudioReady();
    ASSERT_EQ(corvex::vcCreateNoteBook(), 0);
  }
  void TearDown() override {
    corvex::vcCloseBookLib();
    resetGlobals();
    corvex::resetEngine();
  }

  // The book and a range over all its words; degrees per word when given.
  void makeBook(const std::vector<Word>& words, const std::vector<int>& degrees = {}) {
    auto& g = globals();
    positions = prog.makeBook("1b0", words);
    ASSERT_EQ(positions.size(), words.size());
    corvex::vcSetReviewNoteBookFlag(0);
    ASSERT_GT(corvex::vcOpenBookLib("1b0"), 0);
    g.BookIndex = positions;
    g.BookWordCount = int(words.size());
    g.WordTags.assign(100 + words.size(), 0);
    for (std::size_t k = 0; k < degrees.size() && k < words.size(); ++k)
      corvex::vcSetPriority(g.WordTags[100 + k], degrees[k]);
    g.WordList.clear();
    for (int k = 0; k < int(words.size()); ++k) g.WordList.push_back(k);
    g.ListWordCount = int(words.size());
    g.PageFirstPos = 0;
    g.RangeWordCount = g.RangeWordsLeft = int(words.size());
  }
  void makeNumberedBook(int n) { makeBook(corvex::fixtures::numberedWords(n)); }

  // The words of a notebook, read back through the engine (the book's
  // library is opened again afterwards).
  std::vector<std::string> notebookWords(const char* name) {
    std::vector<std::string> words;
    corvex::vcSetReviewNoteBookFlag(1);
    const int n = corvex::vcOpenBookIdxAndReturnNum(name);
    std::vector<std::int32_t> index(std::size_t(std::max(n, 0)));
    if (n > 0) {
      EXPECT_EQ(corvex::vcReadBookIndex(index), 0);
    }
    corvex::vcCloseBookIdx();
    if (n > 0 && corvex::vcOpenBookLib(name) > 0) {
      for (std::int32_t p : index) {
        std::string w;
        corvex::vcGetEnglishWordFromBook(p, w);
        words.push_back(w);
      }
    }
    corvex::vcSetReviewNoteBookFlag(0);
    corvex::vcOpenBookLib("1b0");
    return words;
  }
  std::vector<std::string> wrongWords() { return notebookWords("note12"); }

  static void key(QWidget* target, int k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }
  static void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    key(box, Qt::Key_Return, QStringLiteral("\r"));
  }
  int degree(int word) const { return corvex::vcGetPriority(globals().WordTags[100 + std::size_t(word)]); }
  QStringList spoken() const { return lexor::test::testServices().speech->spoken; }
  QStringList messagesShown() const { return lexor::test::testServices().messages->texts(); }

  corvex::fixtures::ProgramFolder prog;
  std::vector<std::int32_t> positions;
};

}  // namespace lexmain::test
