// A user book shared by the users of a program folder: which of a user's
// records of it stay when another user appended words or made it anew.
#include "mainfixture.h"

#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base_book.h"
#include "engine/vcapi/vc_base_tags.h"
#include "main/shell/bookrecordsfit.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/selectbookform.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

namespace lexmain::test {
namespace {

TEST(RecordsFitJudgement, ByStampAndByCounts) {
  const WordsStamp s10{10, 0x1234};
  struct Case {
    const char* what;
    RecordsEvidence e;
    RecordsFit fit;
  } cases[] = {
      {"no records", {-1, -1, 10, s10, 0x9999}, RecordsFit::None},
      {"same words, same count", {10, 2, 10, s10, 0x1234}, RecordsFit::Same},
      {"words appended after the stamped ones", {10, 2, 14, s10, 0x1234}, RecordsFit::Grown},
      {"records fitted to an append already", {14, 2, 14, s10, 0x1234}, RecordsFit::Same},
      {"the stamped words are others now", {10, 2, 14, s10, 0x9999}, RecordsFit::Changed},
      {"as many words, others now", {10, 2, 10, s10, 0x9999}, RecordsFit::Changed},
      {"the book has fewer words than stamped", {10, 2, 8, s10, std::nullopt}, RecordsFit::Changed},
      {"records the learner kept for fewer words", {10, 2, 6, WordsStamp{6, 0x1234}, 0x1234}, RecordsFit::Same},
      {"no stamp, book grown", {10, 2, 14, std::nullopt, std::nullopt}, RecordsFit::Grown},
      {"no stamp, same count", {10, 2, 10, std::nullopt, std::nullopt}, RecordsFit::Same},
      {"no stamp, more tags than words", {10, 2, 8, std::nullopt, std::nullopt}, RecordsFit::Changed},
      {"no stamp, more pages than the book has", {-1, 3, 14, std::nullopt, std::nullopt}, RecordsFit::Changed},
      {"pages only, book grown", {-1, 1, 14, std::nullopt, std::nullopt}, RecordsFit::Grown},
      {"a damaged tag file alone", {-2, -1, 14, std::nullopt, std::nullopt}, RecordsFit::None},
  };
  for (const Case& c : cases) EXPECT_EQ(judgeRecords(c.e), c.fit) << c.what;
}

TEST(RecordsFitJudgement, StampTextRoundTrip) {
  const WordsStamp s{12345, 0xfedcba9876543210ull};
  EXPECT_EQ(stampText(s), QStringLiteral("12345:fedcba9876543210"));
  EXPECT_EQ(parseStamp(stampText(s)), s);
  for (const char* bad : {"", "12", "x:fedcba9876543210", "12:xyz", "-1:fedcba9876543210", "12:fedcba98765432"})
    EXPECT_FALSE(parseStamp(QString::fromLatin1(bad))) << bad;
}

std::vector<corvex::fixtures::Word> otherWords(int n) {
  std::vector<corvex::fixtures::Word> words;
  for (int i = 0; i < n; ++i)
    words.push_back({"other" + std::to_string(1000 + i), "x", corvex::fixtures::gbk("n.别的"), {}});
  return words;
}

TEST(BookWordsDigest, FollowsTheWordsInTheirOrderNotTheirMeanings) {
  corvex::fixtures::ProgramFolder prog;
  auto words = corvex::fixtures::numberedWords(10);
  prog.makeBook("zjd", words);
  std::uint64_t first = 0, again = 0;
  ASSERT_EQ(corvex::vcGetBookWordsDigest("zjd", 10, first), 0);
  // Another meaning, a capital: the same words.
  words[3].meaning = corvex::fixtures::gbk("n.改过的词义");
  words[4].word[0] = 'W';
  prog.makeBook("zjd", words);
  ASSERT_EQ(corvex::vcGetBookWordsDigest("zjd", 10, again), 0);
  EXPECT_EQ(again, first);
  // Appended words leave the digest of the first ten as it was.
  prog.makeBook("zjd", corvex::fixtures::numberedWords(14));
  ASSERT_EQ(corvex::vcGetBookWordsDigest("zjd", 10, again), 0);
  EXPECT_EQ(again, first);
  // Two words swapped, another word: other digests.
  auto swapped = corvex::fixtures::numberedWords(10);
  std::swap(swapped[0], swapped[1]);
  prog.makeBook("zjd", swapped);
  ASSERT_EQ(corvex::vcGetBookWordsDigest("zjd", 10, again), 0);
  EXPECT_NE(again, first);
  prog.makeBook("zjd", otherWords(10));
  ASSERT_EQ(corvex::vcGetBookWordsDigest("zjd", 10, again), 0);
  EXPECT_NE(again, first);
  EXPECT_EQ(corvex::vcGetBookWordsDigest("zjd", 11, again), -2);
  EXPECT_EQ(corvex::vcGetBookWordsDigest("zjnone", 1, again), -1);
}

// The book dialog's OK on a user book whose records another user may have
// overtaken: the records stay unless the words they were made for are gone
// and the learner agrees.
using SharedUserBook = MainTest;

TEST_F(SharedUserBook, RecordsStayThroughAnAppendAndGoOnlyWhenTheWordsChangedAndTheLearnerAgrees) {
  enum class Then { Appended, MadeAnewMore, MadeAnewAsMany, Reordered, Shrunk };
  struct Case {
    const char* what;
    bool confirmedBefore;  // the learner confirmed the book before (a stamp)
    Then then;
    std::optional<lexor::MsgAnswer> answer;  // nullopt: no question is asked
    bool kept;
  } cases[] = {
      {"appended, stamped", true, Then::Appended, std::nullopt, true},
      {"appended, records of an older run", false, Then::Appended, std::nullopt, true},
      {"made anew with more words, 否", true, Then::MadeAnewMore, lexor::MsgAnswer::No, true},
      {"made anew with more words, 是", true, Then::MadeAnewMore, lexor::MsgAnswer::Yes, false},
      {"made anew with as many words, 是", true, Then::MadeAnewAsMany, lexor::MsgAnswer::Yes, false},
      {"its words reordered, 是", true, Then::Reordered, lexor::MsgAnswer::Yes, false},
      {"fewer words, no stamp, Enter keeps", false, Then::Shrunk, lexor::MsgAnswer::No, true},
      {"fewer words, no stamp, 是", false, Then::Shrunk, lexor::MsgAnswer::Yes, false},
  };
  const QString tag = user(QStringLiteral("zjshared1.tag")), pag = user(QStringLiteral("zjshared1.pag"));
  const auto readAll = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& f : {tag, pag, books(QStringLiteral("zjshared1")), books(QStringLiteral("zjshared1.lib"))})
      QFile::remove(f);
    lexor::settings().removeSection(QStringLiteral("lexor2003"), QStringLiteral("tom.ile"));
    userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
    svc->messages->shown.clear();
    svc->messages->answers.clear();
    book("zjshared1", 10);
    if (c.confirmedBefore) {
      RestoreSavedBook(nullptr);
      ASSERT_TRUE(svc->messages->shown.empty());
      ASSERT_FALSE(userSetting(QStringLiteral("zjshared1RecordWords")).startsWith(QStringLiteral("<none>")));
    }
    degrees("zjshared1", {1, 2, 3, 4, 5, 0, 1, 2, 3, 4});
    learnedPages("zjshared1", 2);
    const QByteArray tagBefore = readAll(tag), pagBefore = readAll(pag);
    const QString folder = homeFile(QStringLiteral("bdclib"));
    switch (c.then) {
      case Then::Appended: book("zjshared1", 16); break;
      case Then::MadeAnewMore: corvex::fixtures::makeBook(folder, "zjshared1", otherWords(16)); break;
      case Then::MadeAnewAsMany: corvex::fixtures::makeBook(folder, "zjshared1", otherWords(10)); break;
      case Then::Reordered: {
        auto w = corvex::fixtures::numberedWords(10);
        std::reverse(w.begin(), w.end());
        corvex::fixtures::makeBook(folder, "zjshared1", w);
        break;
      }
      case Then::Shrunk: book("zjshared1", 6); break;
    }
    if (c.answer) svc->messages->answers.push_back(*c.answer);
    {
      SelectBookForm form;
      ASSERT_EQ(form.SelectedBookId, QStringLiteral("zjshared1"));
      form.btOk_Click();
    }
    EXPECT_EQ(globals().CurBookFile, QStringLiteral("zjshared1"));
    if (c.answer) {
      EXPECT_EQ(svc->messages->texts(),
                QStringList{QString::fromUtf8(kMsgBookWordsChanged).arg(QStringLiteral("shared1"))});
    } else {
      EXPECT_TRUE(svc->messages->shown.empty()) << svc->messages->texts().join('|').toStdString();
    }
    // Kept records are the very bytes they were; the loader fits them later.
    EXPECT_EQ(readAll(tag), c.kept ? tagBefore : QByteArray());
    EXPECT_EQ(readAll(pag), c.kept ? pagBefore : QByteArray());
    // Asked once: the next confirmation takes the records as the book's.
    svc->messages->shown.clear();
    RestoreSavedBook(nullptr);
    EXPECT_TRUE(svc->messages->shown.empty()) << svc->messages->texts().join('|').toStdString();
  }
}

}  // namespace
}  // namespace lexmain::test
