// Learn dates after a whole upgrade: every page of every book, renamed by the
// tables or not, keeps its first-learning date in each edition's upgrade.
#include "engine/booklib.h"
#include "upgrade/tests/upgradefixture.h"
#include "upgrade/upgradeplan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using lexor::MsgAnswer;
using lexor::test::testServices;
using uplift::test::Installations;

constexpr int kPages = 3;
// Page words of the 2001 layout: learned, being learned, learned and marked.
constexpr std::uint32_t kPageWords[kPages] = {0x8000, 0xC000, 0xA000};
constexpr std::int16_t kStates[kPages] = {2, 3, 2};

std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return s;
}
std::uint16_t dayOf(int book, int page) { return std::uint16_t(37000 + book * 10 + page); }

// One old book: tags, three learned pages and a learn date for each.
void oldBook(const Installations& f, const QString& id, int book) {
  std::string tags(400, '\0'), pages(400, '\0'), days;
  for (int w = 0; w < kPages * 7; ++w) tags += le32(std::uint32_t(w % 5));
  for (int p = 0; p < kPages; ++p) {
    pages += le32(kPageWords[p]);
    days += le32(dayOf(book, p)) + le32(std::uint32_t(p));
  }
  f.put(QStringLiteral("old/tom.ile/") + id + QStringLiteral(".tag"), tags);
  f.put(QStringLiteral("old/tom.ile/") + id + QStringLiteral(".pag"), pages);
  f.put(QStringLiteral("old/tom.ile/") + id + QStringLiteral(".day"), days);
}

struct Moved {
  const char* from;
  const char* to;
};

TEST(UpgradeDates, EveryPageKeepsItsLearnDateInEveryEdition) {
  const std::vector<Moved> tablesAB = {
      {"0b0", "zj新东方GRE词汇精选"}, {"0b1", "zj新东方托福词汇精选"}, {"0b2", "zj新东方GMAT词汇精选"},
      {"2b4", "2b0"}, {"2b5", "2b1"}, {"2b6", "2b2"}, {"2b7", "2b3"}, {"13b0", "14b0"}, {"3b2", "3b2"}};
  const struct Edition {
    int option;
    std::vector<Moved> books;
    std::deque<MsgAnswer> answers;  // the notes before the question, then No to the note database
  } editions[] = {
      // 2000: the engine's renames first (0b2 to 0b1, 0b4 to 0b2), then the tables.
      {0,
       {{"0b0", "zj新东方GRE词汇精选"}, {"0b2", "zj新东方托福词汇精选"}, {"0b4", "zj新东方GMAT词汇精选"},
        {"2b4", "2b0"}, {"2b7", "2b3"}, {"13b0", "14b0"}, {"3b2", "3b2"}},
       {MsgAnswer::Ok, MsgAnswer::No}},
      {1, tablesAB, {MsgAnswer::No}},
      {2, tablesAB, {MsgAnswer::Ok, MsgAnswer::No}},
      // 2001: only the moved book is renamed, after the conversion.
      {3, {{"0b0", "0b0"}, {"2b4", "2b4"}, {"13b0", "14b0"}, {"3b2", "3b2"}}, {MsgAnswer::No}},
  };
  for (const Edition& e : editions) {
    SCOPED_TRACE(testing::Message() << "option " << e.option);
    lexor::test::installTestServices();
    Installations f;
    for (std::size_t b = 0; b < e.books.size(); ++b) oldBook(f, QString::fromUtf8(e.books[b].from), int(b));
    testServices().messages->answers = e.answers;
    ASSERT_TRUE(uplift::runUpgrade({e.option, f.old(), QStringLiteral("tom.ile"), f.prog()}));

    std::set<std::string> want, have;
    for (std::size_t b = 0; b < e.books.size(); ++b) {
      const QString id = QString::fromUtf8(e.books[b].to);
      SCOPED_TRACE(id.toStdString());
      want.insert((id + QStringLiteral(".tag")).toStdString());
      want.insert((id + QStringLiteral(".pag")).toStdString());
      const std::string bytes = f.get(QStringLiteral("prog/tom.ile/") + id + QStringLiteral(".pag"));
      const auto pages = corvex::booklib::pageTagsFromBytes(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      ASSERT_EQ(pages.size(), std::size_t(kPages + 1)) << "the pages and the trailing record";
      for (int p = 0; p < kPages; ++p) {
        EXPECT_EQ(pages[std::size_t(p)].learnDay, dayOf(int(b), p)) << "page " << p;
        EXPECT_EQ(pages[std::size_t(p)].state, kStates[p]) << "page " << p;
      }
    }
    if (e.option == 0) want.insert({"root.mdb", "flc.mdb"});  // the 2000 edition's root libraries, renewed
    for (const QString& name : QDir(f.newUser()).entryList(QDir::Files | QDir::Hidden))
      if (name != QStringLiteral(".lexor.lock")) have.insert(name.toStdString());
    EXPECT_EQ(have, want) << "no date file or old name is left beside the records";
    const QStringList texts = testServices().messages->texts();
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("学习记录升级完毕。"))) << texts.join(u'|').toStdString();
    for (const QString& t : texts) EXPECT_FALSE(t.startsWith(QStringLiteral("有些文件没有升级"))) << t.toStdString();
  }
}

// Pages whose dates stayed behind are no finished upgrade: the learner is
// told which date file did not come over.
TEST(UpgradeDates, DatesLeftBehindAreNamedAndNoSuccessIsClaimed) {
  Installations f;
  oldBook(f, QStringLiteral("3b2"), 0);
  oldBook(f, QStringLiteral("5b1"), 1);
  QFile::remove(f.path("old/tom.ile/5b1.tag"));  // its tags are gone: its dates cannot go anywhere
  testServices().messages->answers = {MsgAnswer::No};
  ASSERT_TRUE(uplift::runUpgrade({1, f.old(), QStringLiteral("tom.ile"), f.prog()}));
  const QStringList texts = testServices().messages->texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_TRUE(texts[texts.size() - 2].contains(QStringLiteral("5b1.day"))) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.last().contains(QStringLiteral("升级完毕"))) << texts.last().toStdString();
  EXPECT_TRUE(texts.last().contains(QStringLiteral("学习日期"))) << texts.last().toStdString();
}

}  // namespace
