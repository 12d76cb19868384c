// Every save of the engine that replaces or deletes several files, ended by
// SIGKILL at each rename, sync and deletion in turn (the save helper's fault
// seam), then the folders reopened through the normal open path: the set is
// the whole old one or the whole new one, a second open changes nothing, and
// no temporary or journal is left. The upgrader's folder, the backup restore and the user-book
// writer of the main program have their cases beside their own tests.
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/booklib.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_cards.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_userbooks.h"
#include "collections_fixture.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace corvex {
namespace {

using fixtures::gbk;
using fixtures::Word;
using testing::le32;

// 400 zero bytes: the header before the per-word entries of tag and notebook tag files. It matches
// the 100 header slots (100 × 4 bytes) of the tag vectors below.
const std::string kHeader(400, '\0');
// The three folders the engine's files live in. Each trial empties them, and reopen reads from
// each one.
const QStringList kFolders{QStringLiteral("tom.ile"), QStringLiteral("bdclib"), QStringLiteral("dictlib")};

// A file of the book folder as the engine is given it from the user folder.
std::string B(std::string_view name) { return "../bdclib/" + std::string(name); }

// A card box is ten little-endian 32-bit header values with pos second, then one 32-bit card id
// per card.
std::string cardBox(std::int32_t pos, const std::vector<std::int32_t>& ids) {
  return le32({0, pos, 0, 0, 0, 0, 0, 0, 0, 0}) + le32(ids);
}

class SaveSetsKilled : public testing::CollectionsTest {
 protected:
  void SetUp() override {
    CollectionsTest::SetUp();
    corvex::testing::openAppleZebraDictionary(m_dict, "n.苹果");
    if (HasFatalFailure()) return;
  }
  // Closes the dictionary opened in SetUp and sets the rename and sync kill points back to 0
  // before the base teardown runs.
  void TearDown() override {
    ktcomm::vcCmCloseDict(m_dict);
    lexor::killAtForTesting(lexor::FaultPoint::Rename, 0);
    lexor::killAtForTesting(lexor::FaultPoint::Sync, 0);
    CollectionsTest::TearDown();
  }

  // What any program does first: read a record of each folder.
  void reopen() {
    // Reads a file in each folder through readFile, the normal open path. The kill checks compare
    // the files only after this has run.
    for (const QString& sub : kFolders) lexor::readFile(m_root.filePath(sub + QStringLiteral("/any.tag")));
  }
  ktcomm::DictObject m_dict;
};

TEST_F(SaveSetsKilled, EveryMultiFileSaveIsWholeOldOrWholeNewAfterReopen) {
  // The 100 header slots stay 0 and each of the 300 word slots holds its own index, so every word
  // slot differs from the old file's 0x01 bytes.
  std::vector<std::int32_t> tags(100 + 300, 0);
  for (std::size_t i = 100; i < tags.size(); ++i) tags[i] = static_cast<std::int32_t>(i);
  // 16 new page records, while the old page file has 17 × 24 bytes of 0xff, so the old and new
  // page files also differ in size.
  std::vector<PageTag> pages(16);
  for (PageTag& p : pages) p.learnDay = 77, p.state = 2;
  // Both lists hold apple with different fields, so merging and subtracting meet a word shared by
  // the two books.
  const std::vector<Word> one{{"apple", "ap", "fruit", ""}, {"pear", "pe", "tree", ""}};
  const std::vector<Word> two{{"plum", "pl", "blue", ""}, {"apple", "AP", "other", ""}};

  // note3 with two words and a word file of two more: the import rows.
  const auto notebookAndWordFile = [] {
    // Entries start with '$'. The index holds the offset of each entry's leading '$' (0 and 10),
    // and the tag file holds one value per word after the header.
    put("note3.lib", "$aaaa[]bbb$cccc[]ddd$");
    put("note3", le32({0, 10}));
    put("note3.tag", kHeader + le32({1, 2}));
    put("words.txt", "apple\r\nzebra\r\n");
  };
  // Books "one" and "two" and the user book written over, in the book folder.
  const auto threeBooks = [this](const std::vector<Word>& a, const std::vector<Word>& b, const char* over,
                                 const std::vector<Word>& old) {
    // The inner lambda captures the word lists by reference; one and two outlive every run of the
    // setup.
    return [this, &a, &b, over, &old] {
      fixtures::makeBook(m_root.filePath("bdclib"), "one", a);
      fixtures::makeBook(m_root.filePath("bdclib"), "two", b);
      fixtures::makeBook(m_root.filePath("bdclib"), over, old);
    };
  };
  // note1 with one word, note2 with two: the copy, merge and emptying rows.
  const auto twoNotebooks = [] {
    put("note1.lib", "$abcd[]efg$");
    put("note1", le32({0}));
    put("note1.tag", kHeader + le32({7}));
    put("note2.lib", "$aaaa[]bbb$cccc[]ddd$");
    put("note2", le32({0, 10}));
    put("note2.tag", kHeader + le32({1, 2}));
  };
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<void()> save;
  };
  const Case cases[] = {
      {"page save: tags and pages",
       [] {
         // Old tags are all 0x01 bytes and the old page file is all 0xff bytes, so any mix with
         // the new set shows.
         put("1b0.tag", kHeader + std::string(300 * 4, '\1'));
         put("1b0.pag", std::string(17 * 24, '\xff'));
       },
       [&] { vcWriteWordTagAndPageFiles("1b0", tags, 300, pages); }},
      {"trash dump: card.lib and every box",
       [] {
         put("card.lib", "$one$two$three$four$");
         // Boxes 0 to 7 each hold two ids, 9 and 5 in turn followed by 15, and box 8 holds one.
         for (int b = 0; b < 8; ++b) put(QStringLiteral("card%1").arg(b), cardBox(0, {b % 2 ? 5 : 9, 15}));
         put("card8", cardBox(0, {1}));
       },
       [] { vcDumpCardTrash(); }},
      {"card moved out of the open box",
       [] {
         put("card3", cardBox(1, {1, 5, 9}));
         put("card8", cardBox(0, {15}));
       },
       [] {
         const std::int32_t moved[] = {5}, rest[] = {1, 9};
         vcMoveCards(8, moved, 3, rest, 1);
       }},
      {"notebook copy",
       twoNotebooks,
       [] { vcCopyNoteBook("note1", "note2"); }},
      {"notebook merge",
       twoNotebooks,
       [] { vcMergeNoteBook(0, "note1", "note2"); }},
      {"notebook merge, source emptied",
       twoNotebooks,
       [] { vcMergeNoteBook(1, "note1", "note2"); }},
      {"notebook emptied",
       [] {
         // The same layout as note2 above, but under note1 with word tags 7 and 9.
         put("note1.lib", "$abcd[]efg$$hijk[]lmn$");
         put("note1", le32({0, 10}));
         put("note1.tag", kHeader + le32({7, 9}));
       },
       [] {
         vcSetCurNoteBook("note1");
         vcDeleteNoteBook();
       }},
      {"notebook rebuilt without all its words",
       [] {
         put("note6.lib", "$ab[p]x$cd[q]y$");
         put("note6", le32({0, 7}));
         put("note6.tag", kHeader + le32({3, 4}));
       },
       [] {
         vcSetReviewNoteBookFlag(1);
         vcOpenBookLib("note6");
         // Positions 0 and 7 are the offsets of both of note6's entries.
         const std::int32_t positions[] = {0, 7}, flags[] = {1, 1};
         // 102 tags: the 100 header slots and one per word of note6.
         const std::vector<std::int32_t> tags(102, 0);
         vcDeleteNoteBookWords(6, positions, tags, flags);
       }},
      {"notebook import, replace",
       notebookAndWordFile,
       [this] {
         vcSetCurNoteBook("note3");
         vcConvertFileToNoteBook(m_dict, "words.txt");
       }},
      {"notebook import, append",
       notebookAndWordFile,
       [this] {
         vcSetCurNoteBook("note3");
         vcAppendFileToNoteBook(m_dict, "words.txt");
       }},
      {"user books merged over an existing book", threeBooks(one, two, "zjmix", two),
       [] { vcMergeTwoBook(B("one"), B("one.lib"), B("two"), B("two.lib"), B("zjmix"), B("zjmix.lib")); }},
      {"user books subtracted over an existing book", threeBooks(one, two, "zjsub", one),
       [] { vcSubOneBook(B("one"), B("one.lib"), B("two"), B("two.lib"), B("zjsub"), B("zjsub.lib")); }},
      {"user books subtracted to nothing over an existing book: it is deleted", threeBooks(one, one, "zjsub", two),
       [] { vcSubOneBook(B("one"), B("one.lib"), B("two"), B("two.lib"), B("zjsub"), B("zjsub.lib")); }},
      {"book records deleted with the degrees",
       [] {
         put("1b0.tag", kHeader + std::string(300 * 4, '\1'));
         put("1b0.pag", std::string(17 * 24, '\xff'));
         put("1b0.day", "days");
       },
       [] { vcRecoverBook("1b0", 1); }},
      {"word file imported over an existing user book",
       [&] {
         fixtures::makeBook(m_root.filePath("bdclib"), "zjmine", two);
         // The lines alternate an English word and its GBK meaning, each ending in CRLF.
         put("tmp.txt", "apple\r\n" + gbk("苹果") + "\r\nzebra\r\n" + gbk("斑马") + "\r\n");
       },
       [this] { vcConvertTxtFileToBook(m_dict, "mine", "tmp.txt"); }},
  };

  // Taken once before any case: the files the fixture left (the dictionary), which every trial
  // restores.
  const auto baseline = lexor::test::filesUnder(m_root.path());  // the dictionary
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The four parts are the setup, the save, a snapshot of every file under the root, and the
    // reopen. problems lists each point where the rule of the header comment broke, and points is
    // how many fault points the save passed.
    const lexor::test::KillReport r = lexor::test::killAtEveryPoint({
        [&] {
          for (const QString& sub : kFolders) lexor::test::emptyFolder(m_root.filePath(sub));
          lexor::test::putFiles(m_root.path(), baseline);
          c.setup();
        },
        c.save, [this] { return lexor::test::filesUnder(m_root.path()); },
        [this] { reopen(); }});
    EXPECT_EQ(r.problems, QStringList());
    // More than four points, so a save that passed no renames or syncs cannot yield an empty
    // problem list.
    EXPECT_GT(r.points, 4) << "the save passed too few points to cut";
  }
}

// The book windows read tags and pages through the engine's own book reader,
// not readFile: opening the tags finishes a page save a kill cut in two.
TEST_F(SaveSetsKilled, OpeningABooksTagsFinishesAHalfDonePageSave) {
  std::vector<std::int32_t> tags(100 + 300, 7);
  std::vector<PageTag> pages(16);
  for (PageTag& p : pages) p.learnDay = 77, p.state = 2;
  const auto baseline = lexor::test::filesUnder(m_root.path());
  // The same run as the page-save case above, but the reopen opens and closes the book's tags
  // through the engine instead of reading each folder.
  const lexor::test::KillReport r = lexor::test::killAtEveryPoint({
      [&] {
        for (const QString& sub : kFolders) lexor::test::emptyFolder(m_root.filePath(sub));
        lexor::test::putFiles(m_root.path(), baseline);
        put("1b0.tag", kHeader + std::string(300 * 4, '\1'));
        put("1b0.pag", std::string(17 * 24, '\xff'));
      },
      [&] { vcWriteWordTagAndPageFiles("1b0", tags, 300, pages); },
      [this] { return lexor::test::filesUnder(m_root.path()); },
      [] {
        vcOpenBookTagAndReturnNum("1b0");
        vcCloseBookTag();
      }});
  EXPECT_EQ(r.problems, QStringList());
  EXPECT_GT(r.points, 4);
}

// A book's first page save, killed with its journal in place: before the
// first rename (no tag or page file yet) and between the two (tags there, no
// pages). The open of either file finds the saved set, never a fresh file
// made over the one the journal brings (new pages beside fresh tags, or the
// reverse).
TEST_F(SaveSetsKilled, FirstOpenAfterAKilledFirstSaveReadsTheSavedSet) {
  // Every slot, header included, holds i*3+1, so each value is non-zero and distinct.
  std::vector<std::int32_t> tags(100 + 300);
  for (std::size_t i = 0; i < tags.size(); ++i) tags[i] = static_cast<std::int32_t>(i * 3 + 1);
  // One record past pagesForWords(300), and its state 5 sets it apart, so a read that drops or
  // shifts records fails the comparison.
  std::vector<PageTag> pages(pagesForWords(300) + 1);
  for (PageTag& p : pages) p.learnDay = 77, p.state = 2;
  pages.back().state = 5;
  struct Open {
    const char* what;
    std::function<bool()> readsTheSavedSet;
  } opens[] = {
      {"tags opened first",
       [&] {
         std::vector<std::int32_t> read(tags.size());
         // True only when the count is 300, the read succeeds and every value matches.
         return vcOpenBookTagAndReturnNum("1b0") == 300 && vcReadWordTagThenCloseTag(read) == 0 && read == tags;
       }},
      {"pages opened first",
       [&] {
         std::vector<PageTag> read(pages.size());
         // The returned page count is one less than the records written, so 1 is added before
         // comparing. The records are then compared byte for byte.
         return vcGetBookPageNumAndOpenPageFile("1b0") + 1 == static_cast<int>(pages.size()) &&
                vcReadPageTagThenCloseIt(read) == 0 &&
                std::memcmp(read.data(), pages.data(), pages.size() * sizeof(PageTag)) == 0;
       }},
  };
  // The save's renames: the journal's own, then the tags, then the pages.
  for (const int killAtRename : {2, 3}) {
    for (const Open& open : opens) {
      SCOPED_TRACE(std::string(open.what) + ", killed at rename " + std::to_string(killAtRename));
      lexor::test::emptyFolder(m_root.filePath(QStringLiteral("tom.ile")));
      lexor::test::emptyFolder(m_root.filePath(QStringLiteral("bdclib")));
      fixtures::makeBook(m_root.filePath("bdclib"), "1b0", fixtures::numberedWords(300));
      // The save runs in a forked child so the kill ends only the child. The parent's fault points
      // stay unarmed while it inspects the files left behind.
      const pid_t child = ::fork();
      // If no kill comes, _exit(0) ends the child without running the atexit handlers or static
      // destructors it inherited, and the parent's WIFSIGNALED check fails.
      if (child == 0) {
        lexor::killAtForTesting(lexor::FaultPoint::Rename, killAtRename);
        vcWriteWordTagAndPageFiles("1b0", tags, 300, pages);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut";
      // Killed at rename 2, the journal is in place and neither file exists. At rename 3 the tags
      // are in place but not the pages.
      ASSERT_TRUE(has(QLatin1String(lexor::kJournalName)));
      ASSERT_EQ(has(QStringLiteral("1b0.tag")), killAtRename == 3);
      ASSERT_FALSE(has(QStringLiteral("1b0.pag")));

      EXPECT_TRUE(open.readsTheSavedSet());
      // After the single open, both files hold the new set whichever one was opened, and the
      // journal is gone.
      EXPECT_EQ(get(QStringLiteral("1b0.tag")), le32(tags));
      EXPECT_EQ(get(QStringLiteral("1b0.pag")), booklib::pageTagBytes(pages));
      EXPECT_FALSE(has(QLatin1String(lexor::kJournalName)));
      resetEngine();
    }
  }
}

// Random-moment kills of the saves at full size (scripts/random-kills.sh runs
// it; too slow for every build): prints the table of outcomes.
TEST_F(SaveSetsKilled, DISABLED_RandomMomentKills) {
  // LEXOR_KILL_TRIALS sets the number of trials when it is positive; otherwise 300 are run.
  const int trials = qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") > 0 ? qEnvironmentVariableIntValue("LEXOR_KILL_TRIALS") : 300;
  constexpr int kWords = 20000;
  std::vector<std::int32_t> tags(100 + kWords, 3);
  // One page record per 20 words plus one: 1001 for 20,000 words, the same rule that gives the 16
  // records for 300 words above.
  std::vector<PageTag> pages(kWords / 20 + 1);
  for (PageTag& p : pages) p.learnDay = 77, p.state = 2;
  std::string lib = "$", box8;
  std::vector<std::vector<std::int32_t>> boxes(9);
  for (int b = 0; b < 9; ++b)
    for (int i = 0; i < 400; ++i) {
      // Each card id is the offset in lib of its entry's first character, just after the preceding
      // '$'.
      boxes[static_cast<std::size_t>(b)].push_back(static_cast<std::int32_t>(lib.size()));
      lib += "word" + std::to_string(b * 400 + i) + "[]meaning$";
    }
  std::string text, noteLib = "$", noteIdx;
  for (int i = 0; i < 2000; ++i) {
    text += (i % 2 ? "apple\r\n" : "zebra\r\n") + gbk("词") + "\r\n";
    // Unlike the card ids, each notebook index value is the offset of the '$' before the entry, as
    // in the small notebooks above.
    noteIdx += le32({static_cast<std::int32_t>(noteLib.size() - 1)});
    noteLib += "w" + std::to_string(i) + "[]m$";
  }
  std::vector<Word> many;
  for (int i = 0; i < 3000; ++i) many.push_back({"w" + std::to_string(i), "p", "m", ""});
  auto notebook = [&](const char* n, const std::string& l, const std::string& idx) {
    put(QString::fromLatin1(n) + ".lib", l);
    put(QString::fromLatin1(n), idx);
    // One zero 4-byte tag per 4-byte index value, after the header.
    put(QString::fromLatin1(n) + ".tag", kHeader + std::string(idx.size(), '\0'));
  };
  struct Case {
    const char* what;
    std::function<void()> setup, save;
  };
  const Case cases[] = {
      {"page save, 20,000-word book",
       [] {
         put("1b0.tag", kHeader + std::string(kWords * 4, '\1'));
         put("1b0.pag", std::string((kWords / 20 + 1) * 24, '\xff'));
       },
       [&] { vcWriteWordTagAndPageFiles("1b0", tags, kWords, pages); }},
      {"trash dump, 8 boxes of 400 cards",
       [&] {
         put("card.lib", lib);
         for (int b = 0; b < 9; ++b) put(QStringLiteral("card%1").arg(b), cardBox(0, boxes[static_cast<std::size_t>(b)]));
       },
       [] { vcDumpCardTrash(); }},
      {"notebook copy",
       [&] {
         notebook("note1", noteLib, noteIdx);
         notebook("note2", "$a[]b$", le32({0}));
       },
       [] { vcCopyNoteBook("note1", "note2"); }},
      {"notebook import",
       [&] {
         notebook("note3", noteLib, noteIdx);
         put("words.txt", text);
       },
       [this] {
         vcSetCurNoteBook("note3");
         vcAppendFileToNoteBook(m_dict, "words.txt");
       }},
      {"user-book merge",
       [&] {
         fixtures::makeBook(m_root.filePath("bdclib"), "one", many);
         fixtures::makeBook(m_root.filePath("bdclib"), "two", {{"plum", "pl", "blue", ""}});
         fixtures::makeBook(m_root.filePath("bdclib"), "zjmix", {{"pear", "pe", "tree", ""}});
       },
       [] {
         vcMergeTwoBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib", "../bdclib/zjmix",
                        "../bdclib/zjmix.lib");
       }},
      {"word file imported over a user book",
       [&] {
         fixtures::makeBook(m_root.filePath("bdclib"), "zjmine", many);
         put("tmp.txt", text);
       },
       [this] { vcConvertTxtFileToBook(m_dict, "mine", "tmp.txt"); }},
  };
  const auto baseline = lexor::test::filesUnder(m_root.path());
  std::printf("%-36s %7s %7s %5s %5s %6s %5s %10s\n", "save", "trials", "killed", "old", "new", "mixed", "torn",
              "leftovers");
  for (const Case& c : cases) {
    const auto n = lexor::test::killAtRandomMoments(
        {[&] {
           for (const QString& sub : kFolders) lexor::test::emptyFolder(m_root.filePath(sub));
           lexor::test::putFiles(m_root.path(), baseline);
           c.setup();
         },
         c.save, [this] { return lexor::test::filesUnder(m_root.path()); }, [this] { reopen(); }},
        trials, 2003);
    std::printf("%-36s %7d %7d %5d %5d %6d %5d %10d\n", c.what, n.trials, n.killedMidway, n.oldSet, n.newSet, n.mixed,
                n.torn, n.leftovers);
    // Ending as the old set or as the new set are both accepted; only mixed, torn and leftover
    // outcomes fail a case.
    EXPECT_EQ(n.mixed + n.torn + n.leftovers, 0) << c.what;
  }
}

}  // namespace
}  // namespace corvex
