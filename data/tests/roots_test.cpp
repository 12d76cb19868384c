// Root and category lists and their resolution against the word source.
#include "data/lib/roots.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace databuild;

TEST(Roots, ParsesListsAndRefusesBadLines) {
  std::vector<RootLine> lines;
  QString error;
  // The list is tab-separated: kind, root, meaning, words. Comment and blank lines yield no entry,
  // and words split on runs of spaces, so the double space in the third entry still gives two
  // words.
  ASSERT_TRUE(parseRootList("# comment\n\n前缀\tre-\t再，回\treturn rebuild\n词根\tact\t行动\taction\n"
                            "后缀\t-able\t能…的\treadable  portable\n",
                            lines, &error))
      << error.toStdString();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].kind, RootKind::Prefix);
  EXPECT_EQ(lines[1].kind, RootKind::Root);
  EXPECT_EQ(lines[2].kind, RootKind::Suffix);
  EXPECT_EQ(lines[2].words, (std::vector<std::string>{"readable", "portable"}));
  EXPECT_EQ(lines[1].line, 4);

  struct Case {
    const char* name;
    const char* text;
    const char* where;
  } bad[] = {
      {"unknown kind", "root\tact\t行动\taction\n", "line 1"},
      {"missing field", "词根\tact\taction\n", "line 1"},
      {"no words", "\n词根\tact\t行动\t \n", "line 2"},
      {"meaning longer than the record field", "词根\tact\t一二三四五六七八九十\taction\n", "line 1"},
      {"root longer than the record field", "词根\tabcdefghijklmnopqrst\t行动\taction\n", "line 1"},
  };
  for (const Case& c : bad) {
    std::vector<RootLine> out;
    QString err;
    EXPECT_FALSE(parseRootList(c.text, out, &err)) << c.name;
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.where))) << c.name << ": " << err.toStdString();
  }
  std::vector<RootLine> cats;
  // A category line has three fields, the English name going into meaning. The two-field line
  // below is refused.
  ASSERT_TRUE(parseCategoryList("水果\tFruits\tapple pear\n", cats, &error));
  EXPECT_EQ(cats[0].kind, RootKind::Category);
  EXPECT_EQ(cats[0].meaning, "Fruits");
  EXPECT_FALSE(parseCategoryList("水果\tapple pear\n", cats, &error));
}

TEST(Roots, PlansConsecutiveRangesAndReportsMissingWords) {
  Source src;
  for (const char* w : {"return", "rebuild", "action", "Chinese", "readable", "-able"}) {
    Entry e;
    e.word = w;
    src.entries.push_back(e);
  }
  src.index();
  std::vector<RootLine> lines;
  QString error;
  ASSERT_TRUE(parseRootList("前缀\tre-\t再\treturn nosuchword rebuild\n词根\tzz\t无\tnothing\n"
                            "词根\tact\t行动\taction chinese\n后缀\t-able\t能…的\treadable -able\n",
                            lines, &error));
  // Each root gets a run in bookEntries that starts where the previous run ended, with count the
  // number of its words found. re- finds return and rebuild {0,2}; zz finds nothing {2,0}; act
  // finds action and Chinese {2,2}; -able finds readable only {4,1}. That makes five entries in
  // total.
  RootPlan plan = planRoots(src, lines);
  ASSERT_EQ(plan.roots.size(), 4u);
  struct Expect {
    int first, count;
  } ranges[] = {{0, 2}, {2, 0}, {2, 2}, {4, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(plan.roots[i].first, ranges[i].first) << i;
    EXPECT_EQ(plan.roots[i].count, ranges[i].count) << i;
  }
  ASSERT_EQ(plan.bookEntries.size(), 5u);
  EXPECT_EQ(src.entries[static_cast<std::size_t>(plan.bookEntries[3])].word, "Chinese");  // case ignored
  // Unmatched words are listed in list order; -able is reported even though the source has an
  // entry spelled that way.
  EXPECT_EQ(plan.missing, (std::vector<std::string>{"nosuchword", "nothing", "-able"}));
}

TEST(Roots, TheShippedListsAreWellFormed) {
  struct Case {
    const char* file;
    bool categories;
    std::size_t atLeast;
  } cases[] = {{"text/roots.txt", false, 150}, {"text/categories.txt", true, 30}};
  for (const Case& c : cases) {
    // LEXOR_DATA_SOURCE is a string macro joined to "/" by literal concatenation.
    QFile f(QStringLiteral(LEXOR_DATA_SOURCE "/") + QString::fromUtf8(c.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
    const QByteArray text = f.readAll();
    std::vector<RootLine> lines;
    QString error;
    // The view points into text's buffer and stays valid only while text lives.
    const std::string_view sv(text.constData(), static_cast<std::size_t>(text.size()));
    ASSERT_TRUE(c.categories ? parseCategoryList(sv, lines, &error) : parseRootList(sv, lines, &error))
        << c.file << ": " << error.toStdString();
    EXPECT_GE(lines.size(), c.atLeast) << c.file;
    // Every shipped line must list at least three words.
    for (const RootLine& l : lines) EXPECT_GE(l.words.size(), 3u) << c.file << " line " << l.line;
  }
}
