// Word hand-over to the flasher and test tasks.
#include "engine/vcapi/vc_side_tasks.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace corvex;
using lexor::test::TempCwd;

namespace {

// Packs each value as one u32 with RecordWriter, giving the exact bytes a word file is expected to
// hold. This overload takes braced lists of literals; the vector overload below takes the results
// of range().
std::string longs(std::initializer_list<std::uint32_t> values) {
  lexor::RecordWriter w;
  for (std::uint32_t v : values) w.u32(v);
  return std::string(w.data().begin(), w.data().end());
}

std::string longs(const std::vector<std::uint32_t>& values) {
  lexor::RecordWriter w;
  for (std::uint32_t v : values) w.u32(v);
  return std::string(w.data().begin(), w.data().end());
}

// Lists the .tes files of the current folder sorted by name, so listings taken before and after an
// operation compare in a stable order.
QStringList tesFiles() { return QDir().entryList({QStringLiteral("*.tes")}, QDir::Files, QDir::Name); }

// ---- hand-over --------------------------------------------------------------

TEST(HandOver, WritesTheWordsWithoutHeader) {
  // Each test runs in its own temporary current folder, where tdtask.dat and the .tes files are
  // created.
  TempCwd cwd;
  struct Case {
    std::vector<std::int32_t> words;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{0, 7, 0x01020304}, longs({0, 7, 0x01020304})},
      {{-1}, longs({0xFFFFFFFF})},
  };
  // The 100-byte file left here shows that each write replaces the whole file. Even the empty word
  // list leaves an empty file rather than the old bytes.
  lexor::test::writeBytes(QStringLiteral("tdtask.dat"), std::string(100, 'x'));  // an earlier hand-over
  for (const Case& c : cases) {
    // The file holds exactly 4 bytes per word and no header. For example, -1 is written as
    // 0xFFFFFFFF.
    ASSERT_EQ(vcWriteWordsFromLexorToTidlx(c.words), 0);
    EXPECT_EQ(lexor::test::readBytes(QStringLiteral("tdtask.dat")), c.bytes);
    // The array is prefilled with 99 at the same length, so the read must overwrite every element
    // to match.
    std::vector<std::int32_t> back(c.words.size(), 99);
    EXPECT_EQ(vcReadWordsFromLexorToTidlx(back), 0);
    EXPECT_EQ(back, c.words);
  }
}

TEST(HandOver, ReadingKeepsToTheArrayAndTheFile) {
  TempCwd cwd;
  std::vector<std::int32_t> words(4, -7);
  // With no file, the read returns -1 and leaves every element as it was.
  EXPECT_EQ(vcReadWordsFromLexorToTidlx(words), -1) << "no hand-over yet";
  EXPECT_EQ(words, std::vector<std::int32_t>(4, -7));

  // Two whole values and a part of a third: the rest of the array stays.
  lexor::test::writeBytes(QStringLiteral("tdtask.dat"), longs({5, 6}) + std::string("\x01\x02", 2));
  // 10 bytes give two whole words, the trailing 2 bytes are ignored, and the result is still 0.
  EXPECT_EQ(vcReadWordsFromLexorToTidlx(words), 0);
  EXPECT_EQ(words, (std::vector<std::int32_t>{5, 6, -7, -7}));

  // A longer file fills only the array.
  lexor::test::writeBytes(QStringLiteral("tdtask.dat"), longs({1, 2, 3, 4, 5, 6}));
  std::vector<std::int32_t> two(2, 0);
  // 24 bytes into a 2-slot array: only two words are read, and the length of the array is the
  // limit.
  EXPECT_EQ(vcReadWordsFromLexorToTidlx(two), 0);
  EXPECT_EQ(two, (std::vector<std::int32_t>{1, 2}));
}

TEST(HandOver, FailedWriteKeepsThePreviousFile) {
  TempCwd cwd;
  ASSERT_EQ(vcWriteWordsFromLexorToTidlx(std::vector<std::int32_t>{1, 2}), 0);
  // After 4 bytes the 12-byte write fails and returns -1, yet the earlier 8-byte file survives.
  // The failure limit is set back to -1 before reading, so the checks and later tests are
  // unaffected.
  lexor::AtomicFile::setFailAfterBytesForTesting(4);
  EXPECT_EQ(vcWriteWordsFromLexorToTidlx(std::vector<std::int32_t>{3, 4, 5}), -1);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("tdtask.dat")), longs({1, 2}));
}

// ---- task names ---------------------------------------------------------------

TEST(TestTasks, NamesOfTasks) {
  TempCwd cwd;
  // An arbitrary day number; it appears as eight zero-padded digits at the start of each name.
  const int day = 37695;
  // A name is the 8-digit day, 2-digit hour, 2-digit third, the book, then "-" and the trimmed
  // title, then the 3-digit due hours (006) and ".tes". Books beginning "zj" take no title, even
  // when one is given. Any other book needs a nonempty title without "/", "*" or "..". Hours must
  // be 0 to 23, thirds 0 to 99 and the day at least 0.
  struct Case {
    const char* book;
    const char* title;  // UTF-8, becomes code page 936
    int day, hour, third;
    const char* name;  // "" when refused
  } cases[] = {
      {"7b0", "CET4", day, 14, 5, "00037695" "14" "05" "7b0-CET4" "006.tes"},
      {"zjmine", "ignored", day, 14, 5, "00037695" "14" "05" "zjmine" "006.tes"},
      {"zj我的书", "", day, 0, 0, "00037695" "00" "00" "zj我的书" "006.tes"},
      {"3b1", "  六级词汇 ", day, 23, 99, "00037695" "23" "99" "3b1-六级词汇" "006.tes"},
      {"7b0", "a/b", day, 14, 5, ""},      // a title may not leave the folder
      {"7b0", "..", day, 14, 5, ""},
      {"7b0", "", day, 14, 5, ""},
      {"7b0", "CET*", day, 14, 5, ""},
      {"zj../x", "", day, 14, 5, ""},
      {"7b0", "CET4", day, 24, 5, ""},     // fields that would break the name's columns
      {"7b0", "CET4", day, -1, 5, ""},
      {"7b0", "CET4", day, 14, 100, ""},
      {"7b0", "CET4", -1, 14, 5, ""},
  };
  for (const Case& c : cases) {
    // The functions take byte strings in code page 936, so books, titles and expected names are
    // all converted through toGbk before comparing.
    const std::string book = lexor::toGbk(QString::fromUtf8(c.book));
    const std::string title = lexor::toGbk(QString::fromUtf8(c.title));
    const std::string expected = lexor::toGbk(QString::fromUtf8(c.name));
    EXPECT_EQ(testTaskFileName(book, title, c.day, c.hour, c.third, kTestTaskDueHours), expected) << c.book << c.title;
    const std::vector<std::int32_t> words{3, 1, 2};
    // Writing is refused with -1 exactly when the name is refused. Otherwise it returns 0.
    EXPECT_EQ(vcWriteTestTask(book, title, c.day, c.hour, c.third, words), expected.empty() ? -1 : 0) << c.book;
    if (!expected.empty()) {
      // The file is found under its Unicode name, so the GBK name is stored as its decoded
      // characters.
      EXPECT_TRUE(QFile::exists(QString::fromUtf8(c.name))) << c.name;
      std::vector<std::int32_t> back{42};
      // The read returns the word count, 3, and grows back from one element to three.
      EXPECT_EQ(vcReadTestTask(expected, back), 3);
      EXPECT_EQ(back, words);
    }
  }
  // Only the four accepted cases left files; refused cases create nothing.
  EXPECT_EQ(tesFiles().size(), 4);
}

TEST(TestTasks, ReadingChecksTheFile) {
  TempCwd cwd;
  std::vector<std::int32_t> buf{1};
  EXPECT_EQ(vcReadTestTask("missing.tes", buf), -1);
  lexor::test::writeBytes(QStringLiteral("odd.tes"), longs({9, 8}) + "xy");
  // 10 bytes hold two words: the trailing "xy" is ignored, and buf is resized from one element to
  // two.
  EXPECT_EQ(vcReadTestTask("odd.tes", buf), 2);
  EXPECT_EQ(buf, (std::vector<std::int32_t>{9, 8}));
  // A file of 4 MiB plus 4 bytes is refused with -2 rather than read.
  lexor::test::writeBytes(QStringLiteral("huge.tes"), std::string((4u << 20) + 4, '\0'));
  EXPECT_EQ(vcReadTestTask("huge.tes", buf), -2);
}

// ---- due listing ----------------------------------------------------------------

class DueTasks : public ::testing::Test {
 protected:
  static constexpr int kDay = 37695;
  // Sets the test clock, which supplies the current hour. The day is passed to the listing as
  // well.
  void at(int day, int hour) { lexor::test::testServices().clock->setDay(day, hour); }
  TempCwd cwd;
};

// A task is due when (today − day) × 24 + hour − 14 − 6 ≥ 0. At kDay hour 20 this is 0, so it is
// listed. At kDay + 1 hour 0 it is 4. At kDay − 1 hour 23 it is −21, so it is not listed.
TEST_F(DueTasks, ListsTasksWhoseHoursHavePassed) {
  // Made on kDay at 14 h, due 6 hours later.
  ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 14, 5, std::vector<std::int32_t>{1, 2, 3}), 0);
  struct Case {
    int today, hour;
    bool listed;
  } cases[] = {
      {kDay, 14, false}, {kDay, 19, false},  // 0 * 24 + 19 - 14 - 6 = -1
      {kDay, 20, true},  {kDay, 23, true},   {kDay + 1, 0, true},
      {kDay - 1, 23, false},
  };
  for (const Case& c : cases) {
    at(c.today, c.hour);
    std::vector<std::string> list;
    // The return value is the total word count of the listed tasks. Each entry is that task's word
    // count in five digits, then "+", then its file name.
    const int total = vcFindOldTestResult(c.today, 0, "7b0", list);
    if (c.listed) {
      EXPECT_EQ(total, 3) << c.today << " " << c.hour;
      EXPECT_EQ(list, (std::vector<std::string>{"00003+00037695" "14" "05" "7b0-CET4006.tes"}));
    } else {
      EXPECT_EQ(total, 0) << c.today << " " << c.hour;
      EXPECT_TRUE(list.empty());
    }
    std::vector<std::string> all;
    // A nonzero all flag lists the task whether or not it is due.
    EXPECT_EQ(vcFindOldTestResult(c.today, 1, "7b0", all), 3) << "the all flag lists it at any time";
  }
}

TEST_F(DueTasks, ListsOnlyTheBooksOwnWellFormedTasks) {
  // At ten days later every task made on kDay is due, so only the filters below decide what is
  // listed.
  at(kDay + 10, 12);
  const std::vector<std::int32_t> two{1, 2};
  ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 10, 1, two), 0);
  ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 11, 2, std::vector<std::int32_t>{4, 5, 6, 7}), 0);
  // "7b01" begins with "7b0" but is a different book, so a matching prefix alone is not enough.
  ASSERT_EQ(vcWriteTestTask("7b01", "X", kDay, 10, 1, two), 0);       // a longer id
  ASSERT_EQ(vcWriteTestTask("zjmine", "", kDay, 10, 1, two), 0);
  ASSERT_EQ(vcWriteTestTask("zjminer", "", kDay, 10, 1, two), 0);     // a longer user book
  // A day field with a non-digit, a due field of "abc" and a folder with a task-shaped name are
  // all skipped.
  lexor::test::writeBytes(QStringLiteral("0003769x10017b0-CET4006.tes"), longs({1}));  // not digits
  lexor::test::writeBytes(QStringLiteral("00037695100" "17b0-CET4abc.tes"), longs({1}));
  QDir().mkdir(QStringLiteral("000376951001" "7b0-dir006.tes"));  // a folder, not a task

  std::vector<std::string> list;
  // 6 is the 2 + 4 words of the two "7b0" tasks. They are listed in name order, hour 10 before
  // hour 11.
  EXPECT_EQ(vcFindOldTestResult(kDay + 10, 0, "7b0", list), 6);
  EXPECT_EQ(list, (std::vector<std::string>{"00002+00037695" "10" "01" "7b0-CET4006.tes",
                                            "00004+00037695" "11" "02" "7b0-CET4006.tes"}));
  list.clear();
  // "zjminer" is excluded just as "7b01" was. Only the 2 words of "zjmine" count.
  EXPECT_EQ(vcFindOldTestResult(kDay + 10, 0, "zjmine", list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"00002+00037695" "10" "01" "zjmine006.tes"}));
  list.clear();
  const std::string mine = lexor::toGbk(QStringLiteral("zj我的书"));
  ASSERT_EQ(vcWriteTestTask(mine, "", kDay, 9, 0, std::vector<std::int32_t>{1, 2, 3}), 0);
  // A GBK book id is matched and returned byte for byte in the entry.
  EXPECT_EQ(vcFindOldTestResult(kDay + 10, 0, mine, list), 3);
  EXPECT_EQ(list, (std::vector<std::string>{"00003+00037695" "09" "00" + mine + "006.tes"}));
  list.clear();
  // "*" matches no file even with the all flag set.
  EXPECT_EQ(vcFindOldTestResult(kDay + 10, 1, "*", list), 0) << "an id is never a pattern";
  EXPECT_TRUE(list.empty());
}

// ---- postponing -------------------------------------------------------------------

TEST_F(DueTasks, PostponingRenamesWithinThreeDigits) {
  // The new due hours are (today − kDay) × 24 + hour − 10 + extra, kept within 0 to 999. For
  // example, kDay − 3 at hour 10 with extra 5 gives −67, which becomes 000, and kDay + 100 at hour
  // 0 gives 2390, which becomes 999.
  struct Case {
    int today, hour, extra;
    const char* due;  // the new due hours; nullptr when nothing is renamed
  } cases[] = {
      {kDay + 2, 9, 24, "071"},    // 2 * 24 + 9 - 10 + 24
      {kDay + 2, 10, 0, "048"},    // 2 days 10 hours on
      {kDay, 10, -30, "000"},      // a negative extra makes it due at once
      {kDay - 3, 10, 5, "000"},    // so does a clock set back
      {kDay + 100, 0, 0, "999"},
      {kDay, 10, 6, nullptr},      // 006 already: nothing to rename
  };
  for (const Case& c : cases) {
    // The folder is emptied each time, so the listing shows only this case's file.
    for (const QString& f : tesFiles()) QFile::remove(f);
    ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 10, 3, std::vector<std::int32_t>{1}), 0);
    const std::string entry = "00001+00037695" "10" "03" "7b0-CET4006.tes";
    // Even when the due hours already equal 006, so nothing is renamed, the call returns 0.
    EXPECT_EQ(vcDelayTestRecord(c.today, c.hour, entry, c.extra), 0) << c.extra;
    const QString expected = QStringLiteral("00037695" "10" "03" "7b0-CET4") +
                             QString::fromLatin1(c.due ? c.due : "006") + QStringLiteral(".tes");
    EXPECT_EQ(tesFiles(), QStringList{expected}) << c.today << " " << c.hour << " " << c.extra;
  }
}

TEST_F(DueTasks, PostponingRefusesBadEntries) {
  ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 10, 3, std::vector<std::int32_t>{1}), 0);
  ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 10, 4, std::vector<std::int32_t>{2}), 0);
  // At kDay + 1 hour 10 this gives 24 + 10 − 10 = 24, renaming the third-4 task to due 024. This
  // leaves two .tes files whose set must not change.
  ASSERT_EQ(vcDelayTestRecord(kDay + 1, 10, "00001+00037695" "10" "04" "7b0-CET4006.tes", 0), 0);  // -> 024
  const QStringList before = tesFiles();
  const char* entries[] = {
      "no plus sign",
      "00001+missing0000000007b0-CET4006.tes",
      "00001+00037695" "10" "03" "7b0-CET4006.txt",
      "00001+../00037695" "10" "03" "7b0-CET4006.tes",
      "00001+00037695" "10" "09" "7b0-CET4006.tes",  // no such file
      "00001+",
  };
  // Each entry is refused with -1: one without "+", a day that is not digits, a wrong extension, a
  // path with "..", a third with no file, and an empty name.
  for (const char* e : entries) EXPECT_EQ(vcDelayTestRecord(kDay + 1, 10, e, 0), -1) << e;
  EXPECT_EQ(tesFiles(), before);
}

TEST_F(DueTasks, PostponingNeverReplacesAnotherTask) {
  ASSERT_EQ(vcWriteTestTask("7b0", "CET4", kDay, 10, 3, std::vector<std::int32_t>{1}), 0);
  lexor::test::writeBytes(QStringLiteral("00037695" "10" "03" "7b0-CET4024.tes"), longs({7, 7}));
  // The target name with 024 already exists, so the rename is refused with -1. The existing file
  // keeps its two words and both files remain.
  EXPECT_EQ(vcDelayTestRecord(kDay + 1, 10, "00001+00037695" "10" "03" "7b0-CET4006.tes", 0), -1);
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("00037695" "10" "03" "7b0-CET4024.tes")), longs({7, 7}));
  EXPECT_EQ(tesFiles().size(), 2);
}

// ---- test records -----------------------------------------------------------------

std::string recordFile(const std::vector<std::uint32_t>& entries, char headerByte = '\0') {
  // A record file is 8000 header bytes followed by u32 entries. The merge tests fill the header
  // with 0x5A to show it is kept byte for byte.
  return std::string(8000, headerByte) + longs(entries);
}

// count values from `from`, stepping by `step`; for example, range(10, 295, 10) gives 10, 20, …
// 2950.
std::vector<std::uint32_t> range(std::uint32_t from, std::uint32_t count, std::uint32_t step = 1) {
  std::vector<std::uint32_t> v;
  for (std::uint32_t i = 0; i < count; ++i) v.push_back(from + i * step);
  return v;
}

TEST(TestRecords, MergesKeepAtMostThreeHundredSortedDistinctEntries) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> onFile;
    std::vector<std::uint32_t> added;
    std::vector<std::uint32_t> expected;
  };
  // The added entries take room first: with 10 added, only the first 300 − 10 = 290 old entries
  // (10 … 2900) stay. 20 is then a repeat, so 299 entries remain.
  std::vector<std::uint32_t> old295 = range(10, 295, 10);  // 10, 20, ... 2950
  std::vector<std::uint32_t> new10 = {5, 2955, 15, 20, 0x80000000u, 3000, 7, 1, 2960, 4000};
  std::vector<std::uint32_t> merged = {old295.begin(), old295.begin() + 290};
  merged.insert(merged.end(), new10.begin(), new10.end());
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  // Entries are sorted as unsigned, so 0xFFFFFFFF ends up last even though it is −1 as an int32.
  // With 300 or more added, no old entry survives.
  const Case cases[] = {
      {"10 into 295", old295, new10, merged},
      {"repeats dropped", {3, 1, 2}, {2, 3, 4}, {1, 2, 3, 4}},
      {"sorted as unsigned", {0xFFFFFFFFu}, {0, 0x7FFFFFFFu}, {0, 0x7FFFFFFFu, 0xFFFFFFFFu}},
      {"more than 300 new keep none of the old", {1, 2, 3}, range(1000, 310), range(1000, 300)},
      {"exactly 300 new", {1, 2, 3}, range(1000, 300), range(1000, 300)},
      {"nothing added", {9, 8}, {}, {8, 9}},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so rec.dat never carries over from the previous case.
    TempCwd cwd;
    lexor::test::writeBytes(QStringLiteral("rec.dat"), recordFile(c.onFile, '\x5A'));
    std::vector<std::int32_t> added(c.added.begin(), c.added.end());
    // The return value is the number of entries written after merging.
    EXPECT_EQ(vcAppendTestTask("rec.dat", added), static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(lexor::test::readBytes(QStringLiteral("rec.dat")), recordFile(c.expected, '\x5A')) << c.name;
  }
}

TEST(TestRecords, NewAndDamagedRecords) {
  TempCwd cwd;
  // 320 entries, counting down from 320 to 1.
  std::vector<std::int32_t> many(320);
  for (int i = 0; i < 320; ++i) many[static_cast<std::size_t>(i)] = 320 - i;
  // A missing file is created with a zero header and the first 300 entries in the order given. The
  // call returns 0, not a count.
  EXPECT_EQ(vcAppendTestTask("new.dat", many), 0);
  std::vector<std::uint32_t> first300(many.begin(), many.begin() + 300);
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("new.dat")), recordFile(first300)) << "as given, not sorted";

  lexor::test::writeBytes(QStringLiteral("short.dat"), std::string(7999, '\0'));
  // A file shorter than the 8000-byte header is refused with -2 and left at its 7999 bytes.
  EXPECT_EQ(vcAppendTestTask("short.dat", std::vector<std::int32_t>{1}), -2);
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("short.dat")).size(), 7999u);
  lexor::test::writeBytes(QStringLiteral("long.dat"), recordFile(range(0, 301)));
  // A file already holding 301 entries is refused with -2 as well.
  EXPECT_EQ(vcAppendTestTask("long.dat", std::vector<std::int32_t>{1}), -2);

  lexor::test::writeBytes(QStringLiteral("keep.dat"), recordFile({5}));
  lexor::AtomicFile::setFailAfterBytesForTesting(100);
  // The write fails after 100 bytes and returns -3, and the old file survives unchanged.
  EXPECT_EQ(vcAppendTestTask("keep.dat", std::vector<std::int32_t>{1}), -3);
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  EXPECT_EQ(lexor::test::readBytes(QStringLiteral("keep.dat")), recordFile({5}));
}

}  // namespace
