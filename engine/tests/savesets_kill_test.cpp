// Every save that replaces several files, ended by SIGKILL at each rename and
// each sync in turn (the save helper's fault seam), then the folders reopened
// through the normal open path: the set is the whole old one or the whole new
// one, a second open changes nothing, and no temporary or journal is left.
#include "common/dictionary.h"
#include "common/dictwriter.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_cards.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_userbooks.h"
#include "collections_fixture.h"
#include "platform/fileset.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace corvex {
namespace {

using fixtures::gbk;
using fixtures::Word;
using testing::le32;

const std::string kHeader(400, '\0');
const QStringList kFolders{QStringLiteral("tom.ile"), QStringLiteral("bdclib"), QStringLiteral("dictlib")};

std::string cardBox(std::int32_t pos, const std::vector<std::int32_t>& ids) {
  return le32({0, pos, 0, 0, 0, 0, 0, 0, 0, 0}) + le32(ids);
}

class SaveSetsKilled : public testing::CollectionsTest {
 protected:
  void SetUp() override {
    CollectionsTest::SetUp();
    std::vector<ktcomm::DictEntry> entries(2);
    entries[0].headword = "apple";
    entries[0].phonetics = "'aepl";
    entries[0].sections[ktcomm::SectionMeaning] = {gbk("n.苹果")};
    entries[1].headword = "zebra";
    entries[1].phonetics = "zi:br";
    entries[1].sections[ktcomm::SectionMeaning] = {gbk("n.斑马")};
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, "../dictlib/mivoec.idx",
                                        "../dictlib/mivoec.lib"));
    ktcomm::vcInitDictObject(m_dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
    ASSERT_EQ(ktcomm::vcCmOpenDict(m_dict), 0);
  }
  void TearDown() override {
    ktcomm::vcCmCloseDict(m_dict);
    lexor::killAtForTesting(lexor::FaultPoint::Rename, 0);
    lexor::killAtForTesting(lexor::FaultPoint::Sync, 0);
    CollectionsTest::TearDown();
  }

  // Every file of the three folders as they were (the lock file aside).
  void restore(const std::map<QString, std::string>& snap) {
    for (const QString& sub : kFolders) {
      QDir d(m_root.filePath(sub));
      for (const QString& f : d.entryList(QDir::Files | QDir::Hidden))
        if (f != QLatin1String(".lexor.lock")) d.remove(f);
    }
    for (const auto& [name, bytes] : snap) ASSERT_TRUE(lexor::test::writeBytes(m_root.filePath(name), bytes));
  }
  // What any program does first: read a record of each folder.
  void reopen() {
    for (const QString& sub : kFolders) lexor::readFile(m_root.filePath(sub + QStringLiteral("/any.tag")));
  }
  QStringList leftovers() const {
    QStringList out;
    for (const QString& sub : kFolders)
      for (const QString& f : QDir(m_root.filePath(sub)).entryList(QDir::Files | QDir::Hidden))
        if (lexor::isSaveTempName(f) || f == QLatin1String(lexor::kJournalName)) out << sub + QLatin1Char('/') + f;
    return out;
  }
  // Runs save in a child process, ended at the n-th point (0: never); true when it was killed.
  static bool runChild(const std::function<void()>& save, lexor::FaultPoint point, int n) {
    const pid_t child = ::fork();
    if (child == 0) {
      lexor::killAtForTesting(point, n);
      save();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  ktcomm::DictObject m_dict;
};

TEST_F(SaveSetsKilled, EveryMultiFileSaveIsWholeOldOrWholeNewAfterReopen) {
  std::vector<std::int32_t> tags(100 + 300, 0);
  for (std::size_t i = 100; i < tags.size(); ++i) tags[i] = static_cast<std::int32_t>(i);
  std::vector<PageTag> pages(16);
  for (PageTag& p : pages) p.learnDay = 77, p.state = 2;
  const std::vector<Word> one{{"apple", "ap", "fruit", ""}, {"pear", "pe", "tree", ""}};
  const std::vector<Word> two{{"plum", "pl", "blue", ""}, {"apple", "AP", "other", ""}};

  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<void()> save;
  };
  const Case cases[] = {
      {"page save: tags and pages",
       [] {
         put("1b0.tag", kHeader + std::string(300 * 4, '\1'));
         put("1b0.pag", std::string(17 * 24, '\xff'));
       },
       [&] { vcWriteWordTagAndPageFiles("1b0", tags, 300, pages); }},
      {"trash dump: card.lib and every box",
       [] {
         put("card.lib", "$one$two$three$four$");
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
       [] {
         put("note1.lib", "$abcd[]efg$");
         put("note1", le32({0}));
         put("note1.tag", kHeader + le32({7}));
         put("note2.lib", "$aaaa[]bbb$cccc[]ddd$");
         put("note2", le32({0, 10}));
         put("note2.tag", kHeader + le32({1, 2}));
       },
       [] { vcCopyNoteBook("note1", "note2"); }},
      {"notebook merge",
       [] {
         put("note1.lib", "$abcd[]efg$");
         put("note1", le32({0}));
         put("note1.tag", kHeader + le32({7}));
         put("note2.lib", "$aaaa[]bbb$cccc[]ddd$");
         put("note2", le32({0, 10}));
         put("note2.tag", kHeader + le32({1, 2}));
       },
       [] { vcMergeNoteBook(0, "note1", "note2"); }},
      {"notebook import, replace",
       [] {
         put("note3.lib", "$aaaa[]bbb$cccc[]ddd$");
         put("note3", le32({0, 10}));
         put("note3.tag", kHeader + le32({1, 2}));
         put("words.txt", "apple\r\nzebra\r\n");
       },
       [this] {
         vcSetCurNoteBook("note3");
         vcConvertFileToNoteBook(m_dict, "words.txt");
       }},
      {"notebook import, append",
       [] {
         put("note3.lib", "$aaaa[]bbb$cccc[]ddd$");
         put("note3", le32({0, 10}));
         put("note3.tag", kHeader + le32({1, 2}));
         put("words.txt", "apple\r\nzebra\r\n");
       },
       [this] {
         vcSetCurNoteBook("note3");
         vcAppendFileToNoteBook(m_dict, "words.txt");
       }},
      {"user books merged over an existing book",
       [&] {
         fixtures::makeBook(m_root.filePath("bdclib"), "one", one);
         fixtures::makeBook(m_root.filePath("bdclib"), "two", two);
         fixtures::makeBook(m_root.filePath("bdclib"), "zjmix", two);
       },
       [] {
         vcMergeTwoBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib", "../bdclib/zjmix",
                        "../bdclib/zjmix.lib");
       }},
      {"user books subtracted over an existing book",
       [&] {
         fixtures::makeBook(m_root.filePath("bdclib"), "one", one);
         fixtures::makeBook(m_root.filePath("bdclib"), "two", two);
         fixtures::makeBook(m_root.filePath("bdclib"), "zjsub", one);
       },
       [] {
         vcSubOneBook("../bdclib/one", "../bdclib/one.lib", "../bdclib/two", "../bdclib/two.lib", "../bdclib/zjsub",
                      "../bdclib/zjsub.lib");
       }},
      {"word file imported over an existing user book",
       [&] {
         fixtures::makeBook(m_root.filePath("bdclib"), "zjmine", two);
         put("tmp.txt", "apple\r\n" + gbk("苹果") + "\r\nzebra\r\n" + gbk("斑马") + "\r\n");
       },
       [this] { vcConvertTxtFileToBook(m_dict, "mine", "tmp.txt"); }},
  };

  const auto baseline = snapshot();  // the dictionary
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(baseline);
    c.setup();
    const auto before = snapshot();
    ASSERT_FALSE(runChild(c.save, lexor::FaultPoint::Rename, 0));
    reopen();
    const auto after = snapshot();
    ASSERT_NE(after, before) << "the save changed nothing: the case shows nothing";
    for (const lexor::FaultPoint point : {lexor::FaultPoint::Rename, lexor::FaultPoint::Sync}) {
      int n = 1;
      for (;; ++n) {
        restore(before);
        if (!runChild(c.save, point, n)) break;  // the save ran to its end
        reopen();
        const auto got = snapshot();
        EXPECT_TRUE(got == before || got == after)
            << (point == lexor::FaultPoint::Rename ? "rename " : "sync ") << n << ": a mixed set";
        EXPECT_EQ(leftovers(), QStringList()) << "point " << n;
        reopen();
        EXPECT_EQ(snapshot(), got) << "a second open changed the folder, point " << n;
        ASSERT_LT(n, 200);
      }
      EXPECT_GT(n, 2) << "the save passed fewer than two points: nothing to cut";
    }
  }
}

}  // namespace
}  // namespace corvex
