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

#include <QCheckBox>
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
// overtaken: the records stay unless the words they were made for are gone;
// then they go when the learner agrees, and are kept aside otherwise.
using SharedUserBook = MainTest;

const auto readAll = [](const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
};

TEST_F(SharedUserBook, RecordsStayThroughAnAppendAndGoOnlyWhenTheWordsChangedAndTheLearnerAgrees) {
  enum class Then { Appended, MadeAnewMore, MadeAnewAsMany, Reordered, Shrunk };
  enum class Records { InPlace, Aside, Gone };
  struct Case {
    const char* what;
    bool confirmedBefore;  // the learner confirmed the book before (a stamp)
    Then then;
    std::optional<lexor::MsgAnswer> answer;  // nullopt: no question is asked
    Records records;
  } cases[] = {
      {"appended, stamped", true, Then::Appended, std::nullopt, Records::InPlace},
      {"appended, records of an older run", false, Then::Appended, std::nullopt, Records::InPlace},
      {"made anew with more words, 否", true, Then::MadeAnewMore, lexor::MsgAnswer::No, Records::Aside},
      {"made anew with more words, 是", true, Then::MadeAnewMore, lexor::MsgAnswer::Yes, Records::Gone},
      {"made anew with as many words, 是", true, Then::MadeAnewAsMany, lexor::MsgAnswer::Yes, Records::Gone},
      {"its words reordered, 是", true, Then::Reordered, lexor::MsgAnswer::Yes, Records::Gone},
      {"fewer words, no stamp, Enter keeps", false, Then::Shrunk, lexor::MsgAnswer::No, Records::Aside},
      {"fewer words, no stamp, 是", false, Then::Shrunk, lexor::MsgAnswer::Yes, Records::Gone},
  };
  const QString tag = user(QStringLiteral("zjshared1.tag")), pag = user(QStringLiteral("zjshared1.pag"));
  const QString keptTag = tag + QStringLiteral(".kept"), keptPag = pag + QStringLiteral(".kept");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& f :
         {tag, pag, keptTag, keptPag, books(QStringLiteral("zjshared1")), books(QStringLiteral("zjshared1.lib"))})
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
    // Kept records are the very bytes they were: in place after an append
    // (the loader fits them later), aside when made for words that are gone.
    EXPECT_EQ(readAll(tag), c.records == Records::InPlace ? tagBefore : QByteArray());
    EXPECT_EQ(readAll(pag), c.records == Records::InPlace ? pagBefore : QByteArray());
    EXPECT_EQ(readAll(keptTag), c.records == Records::Aside ? tagBefore : QByteArray());
    EXPECT_EQ(readAll(keptPag), c.records == Records::Aside ? pagBefore : QByteArray());
    // Asked once: the next confirmation takes the records as the book's.
    svc->messages->shown.clear();
    RestoreSavedBook(nullptr);
    EXPECT_TRUE(svc->messages->shown.empty()) << svc->messages->texts().join('|').toStdString();
  }
}

TEST_F(SharedUserBook, RecordsKeptAsideComeBackWithTheirWordsAndGoWhenTheLearnerDeletesTheBooksRecords) {
  const QString tag = user(QStringLiteral("zjshared2.tag")), pag = user(QStringLiteral("zjshared2.pag"));
  const QString folder = homeFile(QStringLiteral("bdclib"));
  userSetting(QStringLiteral("BookClassIdx"), QStringLiteral("0"));
  const auto confirm = [&] {
    SelectBookForm form;
    ASSERT_EQ(form.SelectedBookId, QStringLiteral("zjshared2"));
    form.btOk_Click();
  };
  book("zjshared2", 10);
  RestoreSavedBook(nullptr);
  degrees("zjshared2", {1, 2, 3, 4, 5, 0, 1, 2, 3, 4});
  learnedPages("zjshared2", 2);
  const QByteArray tagFirst = readAll(tag), pagFirst = readAll(pag);

  // Another user makes the book anew; the learner keeps the records (否),
  // then learns the new words a little.
  corvex::fixtures::makeBook(folder, "zjshared2", otherWords(12));
  svc->messages->answers.push_back(lexor::MsgAnswer::No);
  confirm();
  ASSERT_EQ(svc->messages->shown.size(), 1u);
  EXPECT_FALSE(QFile::exists(tag)) << "the new words start without the old degrees";
  degrees("zjshared2", std::vector<int>(12, 5));
  const QByteArray tagSecond = readAll(tag);
  ASSERT_FALSE(tagSecond.isEmpty());

  // The first words come back: so do their records, whole and without a
  // question, and those of the other words go aside in turn.
  svc->messages->shown.clear();
  book("zjshared2", 10);
  confirm();
  EXPECT_TRUE(svc->messages->shown.empty()) << svc->messages->texts().join('|').toStdString();
  EXPECT_EQ(readAll(tag), tagFirst);
  EXPECT_EQ(readAll(pag), pagFirst);
  const QStringList aside = QDir(user(QString())).entryList({QStringLiteral("zjshared2.tag.kept*")});
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(readAll(user(aside.first())), tagSecond);
  RestoreSavedBook(nullptr);
  EXPECT_TRUE(svc->messages->shown.empty());

  // Deleting the book's records, degrees too, takes what was kept aside.
  SelectBookForm form;
  onDialog([&](QDialog& d) {
    d.findChild<QCheckBox*>(QStringLiteral("ckDeleteDegree"))->setChecked(true);
    click(d, "btOk");
    return int(QDialog::Accepted);
  });
  form.btRecover_Click();
  EXPECT_TRUE(QDir(user(QString())).entryList({QStringLiteral("zjshared2.*.kept*")}).isEmpty());
}

}  // namespace
}  // namespace lexmain::test
