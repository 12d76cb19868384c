// Reading the word source: CSV quoting, escapes, columns found by name.
#include "data/lib/csv.h"
#include "data/lib/ecdict.h"

#include <gtest/gtest.h>

using namespace databuild;

// Each case pairs raw text with the records expected from it. The mid-field case shows that a
// quote starts or ends quoting anywhere in a field: ab"c,d"e reads as the single field abc,de.
TEST(CsvReader, SplitsRecordsAndFields) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> records;
  } cases[] = {
      {"plain", "a,b,c\nd,e,f\n", {{"a", "b", "c"}, {"d", "e", "f"}}},
      {"no final line break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"empty fields", ",a,,\n", {{"", "a", "", ""}}},
      {"quoted comma", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"line break inside quotes", "\"one\ntwo\",x\ny,z\n", {{"one\ntwo", "x"}, {"y", "z"}}},
      {"CR LF line ends", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"quote in the middle of a field", "ab\"c,d\"e\n", {{"abc,de"}}},
      {"UTF-8 passes through", "苹果,\"n. 苹果, 家伙\"\n", {{"苹果", "n. 苹果, 家伙"}}},
  };
  for (const Case& c : cases) {
    CsvReader r{std::string_view(c.text)};
    std::vector<std::vector<std::string>> got;
    std::vector<std::string> f;
    while (r.next(f)) got.push_back(f);
    // The case name is streamed into the failure message, so a failing case is reported by its
    // name.
    EXPECT_EQ(got, c.records) << c.name;
  }
}

TEST(CsvReader, ReportsLinesAndUnclosedQuotes) {
  CsvReader r{std::string_view("a\n\"b\nc\",d\n\"open,e")};
  std::vector<std::string> f;
  ASSERT_TRUE(r.next(f));
  EXPECT_EQ(r.recordLine(), 1);
  ASSERT_TRUE(r.next(f));
  EXPECT_EQ(r.recordLine(), 2);
  EXPECT_FALSE(r.unterminatedQuote());
  ASSERT_TRUE(r.next(f));
  // recordLine gives the line where a record starts, not where it ends.
  EXPECT_EQ(r.recordLine(), 4);
  EXPECT_TRUE(r.unterminatedQuote());
  EXPECT_FALSE(r.next(f));
}

TEST(CsvReader, UnescapesTheSourceLineBreaks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"n. a\\nv. b", "n. a\nv. b"}, {"x\\r\\ny", "x\ny"}, {"a\\\\n", "a\\n"},
      {"trailing\\", "trailing\\"},  {"\\t stays", "\\t stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(unescapeField(c.in), c.out) << c.in;
}

// The header starts with a UTF-8 byte order mark. The apple translation holds literal \n escapes
// that must be unescaped, while abandon's holds a real line break inside quotes.
TEST(Source, FindsColumnsByNameAndKeepsRowsWhole) {
  // Columns in an unusual order, a multi-line quoted field, a short row.
  const std::string csv =
      "\xEF\xBB\xBFtranslation,word,tag,frq,phonetic,exchange,bnc\n"
      "\"n. 苹果\\n[医] 苹果\",apple,zk gk,2695,'æpl,s:apples,2446\n"
      "\"vt. 放弃\nn. 放任\",abandon,cet4 ky,2182,ә'bændәn,,2057\n"
      "short,row\n";
  Source src;
  QString error;
  ASSERT_TRUE(loadSourceText(csv, src, &error)) << error.toStdString();
  ASSERT_EQ(src.entries.size(), 2u);
  EXPECT_EQ(src.badRows, 1);
  const Entry* a = src.find("apple");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->translation, "n. 苹果\n[医] 苹果");
  EXPECT_EQ(a->frq, 2695);
  EXPECT_EQ(a->bnc, 2446);
  EXPECT_EQ(a->exchange, "s:apples");
  EXPECT_TRUE(a->hasTag("gk"));
  // Tags are matched as whole space-separated words, so "g" does not match "gk".
  EXPECT_FALSE(a->hasTag("g"));
  const Entry* b = src.find("ABANDON");  // letter case ignored when no exact match
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->translation, "vt. 放弃\nn. 放任");
  EXPECT_TRUE(b->hasTag("ky"));
}

// The second case shows that word and translation columns alone are not enough.
TEST(Source, RefusesASourceWithoutTheNeededColumns) {
  struct Case {
    std::string text;
  } cases[] = {{""}, {"word,translation\napple,x\n"}, {"headword,phonetic,translation\n"}};
  for (const Case& c : cases) {
    Source src;
    QString error;
    EXPECT_FALSE(loadSourceText(c.text, src, &error)) << c.text;
    EXPECT_FALSE(error.isEmpty());
  }
}
