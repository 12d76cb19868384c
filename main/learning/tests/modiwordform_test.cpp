/*
 * Checks the word-editing form and the text fitting behind it. Each accepted edit appends a new
 * record to bk.lib and points BookIndex at it, leaving earlier records in the library
 * unreferenced. An empty word or meaning stores nothing and shows kWordOrMeaningMissing. A failed
 * append keeps the index unchanged. fitEditedText cuts word and meaning to what the record readers
 * take.
 */
#include "engine/vcapi/vcapi.h"
#include "main/learning/modiwordform.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"
#include "platform/testsupport/testservices.h"
#include "worddetailfixture.h"

#include <QLineEdit>
#include <QTextEdit>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

class EditTest : public LearnTest {
 protected:
  void SetUp() override {
    LearnTest::SetUp();
    // The "{07}" prefix on pear's meaning is its grade mark, which the form does not show.
    loadBook({{"apple", "'aepl", gbk("n.苹果")}, {"pear", "pea", gbk("{07}n.梨")}, {"plum", "plam", gbk("n.李子")}});
  }
  // A null QString leaves the field as the form filled it for ModifyWordNum, whereas an empty but
  // non-null one would clear it.
  void edit(int word, const QString& spelling, const QString& meaning) {
    globals().ModifyWordNum = word;
    ModiWordForm form;
    if (!spelling.isNull()) form.teWord->setText(spelling);
    if (!meaning.isNull()) form.teMean->setPlainText(meaning);
    form.btAdd_Click();
  }
  static std::string wordAt(std::int32_t p) {
    std::string w;
    corvex::vcGetEnglishWordFromBook(p, w);
    return w;
  }
  static std::string meaningAt(std::int32_t p) {
    std::string m;
    corvex::vcGetExplainFromBook(p, m);
    return lexor::fromGbk(m).toStdString();
  }
};

TEST_F(EditTest, TwoEditsAppendTwoRecordsAndTheIndexPointsAtTheLast) {
  const std::int32_t end0 = globals().BookLibEnd;
  const std::int32_t old = globals().BookIndex[1];
  // Only the first line of a multi-line meaning is kept, as the last check of FitsTheRecordReaders
  // also shows.
  edit(1, "peer", "n.同辈\nsecond line");
  const std::int32_t end1 = globals().BookLibEnd;
  EXPECT_EQ(globals().BookIndex[1], end0);
  EXPECT_GT(end1, end0);
  // The spelling is trimmed to "pears"; the meaning kept is the one the form shows from the
  // previous edit.
  edit(1, " pears ", QString());  // meaning as shown: without its grade mark
  EXPECT_EQ(globals().BookIndex[1], end1);
  EXPECT_EQ(globals().BookIndexDirty, 1);
  EXPECT_EQ(wordAt(globals().BookIndex[1]), "pears");
  EXPECT_EQ(meaningAt(globals().BookIndex[1]), "n.同辈");
  EXPECT_EQ(wordAt(end0), "peer");  // the first correction stays in the library, unreferenced
  EXPECT_EQ(wordAt(old), "pear");
  const std::string lib = lexor::test::readBytes(prog->bookFolder() + "/bk.lib");
  // The library's file size equals BookLibEnd, so BookLibEnd is where the next record is appended.
  EXPECT_EQ(std::int32_t(lib.size()), globals().BookLibEnd);
}

TEST_F(EditTest, EmptyWordOrMeaningStoresNothing) {
  const auto before = globals().BookIndex;
  edit(0, "  ", "n.苹果");
  edit(0, "apple", " \n ");
  EXPECT_EQ(testServices().messages->texts(), (QStringList{kWordOrMeaningMissing, kWordOrMeaningMissing}));
  EXPECT_EQ(globals().BookIndex, before);
  EXPECT_EQ(globals().BookIndexDirty, 0);
}

TEST_F(EditTest, FailedAppendKeepsTheIndexAndTheLibraryOpen) {
  edit(0, "apples", "n.苹果们");  // an earlier success
  const auto before = globals().BookIndex;
  const std::int32_t end = globals().BookLibEnd;
  // Moving bk.lib away makes the append fail.
  ASSERT_TRUE(QFile::rename(prog->bookFolder() + "/bk.lib", prog->bookFolder() + "/bk.moved"));
  edit(2, "plums", "n.李子们");
  EXPECT_EQ(globals().BookIndex, before) << "an earlier edit's success must not move this word";
  EXPECT_EQ(testServices().messages->texts(), QStringList{kEditNotStored});
  ASSERT_TRUE(QFile::rename(prog->bookFolder() + "/bk.moved", prog->bookFolder() + "/bk.lib"));
  edit(2, "plums", "n.李子们");
  EXPECT_EQ(globals().BookIndex[2], end);
  EXPECT_EQ(wordAt(globals().BookIndex[2]), "plums");
}

TEST(EditedText, FitsTheRecordReaders) {
  struct Case {
    QString word, meaning;
    std::string pron;
    std::string wordOut;
    std::size_t maxMeaningBytes;
  };
  const Case cases[] = {
      {"a$b[c]", "m~e*a$n", "[x]", "a b c ", 98 - 6 - 3},
      {QString(40, 'w'), "short", "[]", std::string(30, 'w'), 98 - 30 - 2},
      {"word", QString(200, QChar(0x4E2D)), "[pron]", "word", 98 - 4 - 6},
  };
  for (const auto& c : cases) {
    const EditedText t = fitEditedText(c.word, c.meaning, c.pron);
    EXPECT_EQ(t.word, c.wordOut);
    EXPECT_LE(t.meaning.size(), c.maxMeaningBytes);
    EXPECT_EQ(t.meaning.find_first_of("$[]~*\r\n"), std::string::npos);
    // An unchanged cut length means the meaning ends on a whole GBK character.
    EXPECT_EQ(lexor::gbkCutLength(t.meaning, t.meaning.size()), t.meaning.size()) << "whole characters only";
  }
  EXPECT_EQ(fitEditedText("w", "first\nsecond", "[]").meaning, "first");
}

}  // namespace
}  // namespace lexmain::test
