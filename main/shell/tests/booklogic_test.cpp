// Title tables, book ids, the restore of a saved choice, the new-book checks
// and the command state table.
#include "main/shell/bookchoice.h"
#include "main/shell/booktitles.h"
#include "main/shell/mainstate.h"

#include <QSet>
#include <gtest/gtest.h>

namespace lexmain {
namespace {

// Shipped books get the id "<class>b<book>". A user book in class 0 gets "zj" plus the trimmed
// entry text, whatever its position: " abc " becomes "zjabc", while inner spaces stay, as in "zjmy
// book".
TEST(BookTitles, ClassesHoldTheirBooksAndIdsFollowPositions) {
  const QStringList classes = bookClassCaptions();
  ASSERT_EQ(classes.size(), kBookClassCount);
  EXPECT_EQ(classes[0], QString::fromUtf8(kUserBookClassCaption));
  // Class 0 lists no shipped titles, since its user books come from the book folder.
  const int sizes[kBookClassCount] = {0, 6, 8, 6, 20, 12, 16, 1, 1, 1, 3, 1, 4, 7, 1, 1, 1, 3, 1};
  for (int c = 0; c < kBookClassCount; ++c) {
    const QStringList titles = bookTitles(c);
    EXPECT_EQ(titles.size(), sizes[c]) << c;
    // The set drops duplicate titles, so a smaller set size means a title occurs twice in the
    // class.
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), titles.size()) << "duplicate title in class " << c;
  }
  struct Case {
    int cls, book;
    const char* entry;
    const char* id;
  } cases[] = {{4, 19, "二十级词汇", "4b19"}, {2, 3, "新概念第四册", "2b3"}, {0, 0, " abc ", "zjabc"},
               {0, 3, "my book", "zjmy book"}};
  for (const Case& c : cases) EXPECT_EQ(bookId(c.cls, c.book, QString::fromUtf8(c.entry)), QString::fromUtf8(c.id));
  EXPECT_EQ(bookTitles(4).last(), QStringLiteral("二十级词汇"));
  EXPECT_EQ(bookTitles(1)[4], QStringLiteral("2003年研究生入学考试词汇大纲"));
  EXPECT_EQ(bookTitles(10)[0], QStringLiteral("职称英语考试大纲（A级）"));
}

// When the id is found, it wins over the saved positions. When it is not, positions in range are
// kept and positions out of range fall back to the first book or class.
TEST(BookChoice, SavedBookIsFoundByItsIdBeforeItsPositions) {
  const QStringList users = {QStringLiteral("aaa"), QStringLiteral("bbb")};
  struct Case {
    SavedChoice saved;
    QStringList users;
    ChoicePos want;
  } cases[] = {
      // A user book listed before the saved one moves it: the id still finds it.
      {{0, 0, QStringLiteral("zjbbb")}, users, {0, 1}},
      // The saved user book is gone: its positions decide.
      {{0, 1, QStringLiteral("zjgone")}, users, {0, 1}},
      {{0, 5, QStringLiteral("zjgone")}, users, {0, 0}},
      {{0, 0, QStringLiteral("zjgone")}, {}, {0, 0}},
      {{4, 0, QStringLiteral("4b19")}, users, {4, 19}},
      {{4, 19, QString()}, users, {4, 19}},
      {{4, 20, QString()}, users, {4, 0}},
      {{25, 3, QString()}, users, {0, 0}},
      {{7, 0, QStringLiteral("99b0")}, users, {7, 0}},
      {{1, 0, QStringLiteral("1b9")}, users, {1, 0}},
  };
  for (const Case& c : cases) {
    const ChoicePos got = restoreChoice(c.saved, c.users);
    EXPECT_EQ(got, c.want) << c.saved.id.toStdString() << " " << c.saved.classIdx << "/" << c.saved.bookIdx << " -> "
                           << got.classIdx << "/" << got.bookIdx;
  }
}

// Each case trips only the first failing check, which shows their order: first id, second id, same
// books, blank name, a name equal to an input book, a shipped title.
TEST(BookChoice, NewBookChecksComeInOrder) {
  struct Case {
    const char* id1;
    const char* id2;
    const char* name;
    const char* refusal;  // nullptr: accepted
    const char* trimmed;
  } cases[] = {
      {"", "1b1", "new", kMsgNoBook1, nullptr},
      {"1b0", "", "new", kMsgNoBook2, nullptr},
      {"1b0", "1b0", "new", kMsgSameBooks, nullptr},
      {"1b0", "1b1", "   ", kMsgNoNewName, nullptr},
      {"1b0", "zjabc", " abc ", kMsgNewNameIsInput, nullptr},
      {"zjabc", "1b1", "ABC", kMsgNewNameIsInput, nullptr},
      {"1b0", "1b1", "  my words ", nullptr, "my words"},
      {"1b0", "1b1", " 四级词汇 ", kMsgShippedTitle, nullptr},
  };
  for (const Case& c : cases) {
    QString name;
    const QString got = newBookRefusal(QString::fromUtf8(c.id1), QString::fromUtf8(c.id2), QString::fromUtf8(c.name), &name);
    if (c.refusal) {
      EXPECT_EQ(got, QString::fromUtf8(c.refusal)) << c.name;
    } else {
      EXPECT_TRUE(got.isEmpty()) << got.toStdString();
      EXPECT_EQ(name, QString::fromUtf8(c.trimmed));
    }
  }
  // Names that would become paths are refused by the name validator.
  for (const char* bad : {"a/b", "..", "x*y", "abcdefghijklmnopqrstuvwxyz0"}) {
    QString name;
    EXPECT_FALSE(newBookRefusal(QStringLiteral("1b0"), QStringLiteral("1b1"), QString::fromUtf8(bad), &name).isEmpty())
        << bad;
  }
}

// Book root 0 enables both new-word commands, root 1 only NewWords, and a notebook neither. Each
// "mu" menu twin follows its button.
TEST(MainState, BookAndNotebookStatesSetEveryElement) {
  const auto all = [](const QString&) { return true; };
  struct Case {
    ContentKind kind;
    int root;
    bool newWords, groupNewWords;
    const char* review;
    const char* rearrange;
  } cases[] = {
      {ContentKind::Book, 0, true, true, "单词复习", "词库重组"},
      {ContentKind::Book, 1, true, false, "单词复习", "词库重组"},
      {ContentKind::Notebook, 0, false, false, "单词学习", "转换成书"},
      {ContentKind::Notebook, 1, false, false, "单词学习", "转换成书"},
  };
  for (const Case& c : cases) {
    auto s = mainCommandState(c.kind, c.root, all);
    EXPECT_EQ(s[QStringLiteral("NewWords")].enabled, c.newWords);
    EXPECT_EQ(s[QStringLiteral("muNewWords")].enabled, c.newWords);
    EXPECT_EQ(s[QStringLiteral("GroupNewWords")].enabled, c.groupNewWords);
    EXPECT_EQ(s[QStringLiteral("muGroupNewWords")].enabled, c.groupNewWords);
    EXPECT_TRUE(s[QStringLiteral("PartReview")].enabled);
    EXPECT_EQ(s[QStringLiteral("PartReview")].caption, QString::fromUtf8(c.review));
    EXPECT_EQ(s[QStringLiteral("muReview")].caption, QString::fromUtf8(c.review));
    EXPECT_EQ(s[QStringLiteral("ReArrange")].caption, QString::fromUtf8(c.rearrange));
  }
  // Without the areas that own their windows, those commands are disabled.
  auto none = mainCommandState(ContentKind::Book, 0, [](const QString&) { return false; });
  for (const char* e : {"NewWords", "GroupNewWords", "PartReview", "muReview", "LearnCards", "LearnNotebook",
                        "ReArrange", "Print", "muPrint"})
    EXPECT_FALSE(none[QString::fromLatin1(e)].enabled) << e;
  // The predicate is asked with the command's own key, so allowing only "NewWords" leaves
  // GroupNewWords off.
  auto some = mainCommandState(ContentKind::Book, 0, [](const QString& k) { return k == QLatin1String("NewWords"); });
  EXPECT_TRUE(some[QStringLiteral("NewWords")].enabled);
  EXPECT_FALSE(some[QStringLiteral("GroupNewWords")].enabled);

  // A book's caption puts a comma and two spaces before the count, while a notebook's puts only a
  // comma.
  EXPECT_EQ(currentContentCaption(ContentKind::Book, QStringLiteral("四级词汇"), 4512),
            QStringLiteral("学习内容：四级词汇,  共4512词"));
  EXPECT_EQ(currentContentCaption(ContentKind::Notebook, QStringLiteral("生词"), 0), QStringLiteral("学习内容：生词,0词"));
}

}  // namespace
}  // namespace lexmain
