// Two programs writing one user folder at once: this process makes the main
// program's calls, a forked child the test centre's, 200 operations each, in
// three rounds. Every word or card a call reported saved must be on disk once,
// no record may be garbled, and a reader of a book's tags and pages must never
// get the tags of one save with the pages of another.
#include "common/dictionary.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_cards.h"
#include "engine/vcapi/vc_notes.h"
#include "collections_fixture.h"
#include "platform/testsupport/killpoints.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace corvex {
namespace {

using fixtures::gbk;

// Each process makes this many calls per round. In the notebook test the child saves two words per
// call, so it is expected to report 2 * kOperations words.
constexpr int kOperations = 200;
constexpr int kRounds = 3;

// Runs `theirs` in a child process while `mine` runs here, both started
// together. `theirs` gets a function that says whether `mine` has ended. The
// numbers each returns (what it saved, or what it read).
struct Together {
  // mine holds what the parent's function returned, and theirs the child's values decoded from the
  // results pipe. childOk is true only when the child was forked, waited for and exited with
  // status 0.
  std::vector<std::int32_t> mine, theirs;
  bool childOk = false;
};
// Three pipes order the two processes. The child blocks on start until the parent writes one byte,
// so both begin together. Results carries the child's int32 values as raw bytes. Nothing is ever
// written to done: the parent closes its write end once mine() returns, and that end-of-file is
// the child's signal.
Together runTogether(const std::function<std::vector<std::int32_t>()>& mine,
                     const std::function<std::vector<std::int32_t>(const std::function<bool()>&)>& theirs) {
  Together out;
  int start[2], results[2], done[2];
  // A failed pipe returns an empty Together whose childOk is false, so each test's
  // ASSERT_TRUE(t.childOk) stops the round.
  if (::pipe(start) != 0 || ::pipe(results) != 0 || ::pipe(done) != 0) return out;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(start[1]);
    ::close(results[0]);
    ::close(done[1]);
    char go = 0;
    // If the parent closes start without writing its byte, read returns 0 and the child exits with
    // 2, which the parent sees as childOk false.
    if (::read(start[0], &go, 1) != 1) ::_exit(2);
    const auto mineEnded = [fd = done[0]] {
      pollfd p{fd, POLLIN, 0};
      // A timeout of 0 makes poll return at once. done[0] only becomes readable at end-of-file,
      // once the parent has closed done[1] after mine().
      return ::poll(&p, 1, 0) == 1;  // readable at its end: closed
    };
    const std::vector<std::int32_t> got = theirs(mineEnded);
    const auto* bytes = reinterpret_cast<const char*>(got.data());
    std::size_t left = got.size() * sizeof(std::int32_t);
    // A pipe write may take fewer bytes than asked, so the loop advances by what was written. A
    // failed write ends the child with status 3.
    while (left > 0) {
      const ssize_t n = ::write(results[1], bytes, left);
      if (n <= 0) ::_exit(3);
      bytes += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(start[0]);
  ::close(results[1]);
  ::close(done[0]);
  // mine runs only when fork succeeded and the go byte reached the child. If fork failed, child is
  // -1, mine is skipped and childOk stays false.
  if (child > 0 && ::write(start[1], "g", 1) == 1) out.mine = mine();
  ::close(done[1]);
  ::close(start[1]);
  std::string bytes;
  char buf[4096];
  // The parent closed its own copy of the write end earlier, so this loop ends when the child's
  // copy closes at its exit. Draining before waitpid keeps a child whose results exceed the pipe
  // buffer from blocking forever.
  for (ssize_t n; (n = ::read(results[0], buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
  ::close(results[0]);
  int status = 0;
  out.childOk = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Trailing bytes short of a whole int32 are dropped: 1602 bytes give 400 values.
  out.theirs.resize(bytes.size() / sizeof(std::int32_t));
  std::copy_n(bytes.data(), out.theirs.size() * sizeof(std::int32_t), reinterpret_cast<char*>(out.theirs.data()));
  return out;
}

// The program folder (bdclib, dictlib, the user folder tom.ile, which is the
// current folder) in memory where the system has a tmpfs: what is counted is
// whose update survives, and syncs to a disk would only make the rounds slow.
class TwoPrograms : public ::testing::Test {
 protected:
  // The temporary tree lives under /dev/shm only when that is a writable directory. The current
  // folder becomes tom.ile, so names like "note0" and "../dictlib/mivoec.idx" resolve inside the
  // tree.
  void SetUp() override {
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo memory(shm);
    m_root = memory.isDir() && memory.isWritable() ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/lexor-XXXXXX"))
                                                   : std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_root->isValid());
    for (const char* sub : {"bdclib", "tom.ile", "dictlib"}) QDir(m_root->path()).mkdir(QString::fromLatin1(sub));
    m_oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_root->filePath(QStringLiteral("tom.ile"))));
    resetEngine();
    // The notebook test's child opens its own handle on the same ../dictlib/mivoec.idx and .lib.
    testing::openAppleZebraDictionary(m_dict, "n.苹果");
  }
  // The dictionary is closed before the engine reset. The old current folder is restored before
  // the fixture's QTemporaryDir removes the tree.
  void TearDown() override {
    ktcomm::vcCmCloseDict(m_dict);
    resetEngine();
    QDir::setCurrent(m_oldCwd);
  }
  // The card and book libraries are closed before their folders are emptied. dictlib is kept, so
  // m_dict still refers to existing files.
  void emptyUserFolder() {
    vcCloseCardLib();
    vcCloseBookLib();
    for (const QString& sub : {QStringLiteral("tom.ile"), QStringLiteral("bdclib")})
      lexor::test::emptyFolder(m_root->filePath(sub));
  }
  // Names are relative to the current folder, tom.ile.
  static std::string get(const QString& name) { return lexor::test::readBytes(name); }
  QString bookFolder() const { return m_root->filePath(QStringLiteral("bdclib")); }

  std::unique_ptr<QTemporaryDir> m_root;
  QString m_oldCwd;
  ktcomm::DictObject m_dict;
};

// The two prefixes let the checker tell whose word a record holds, and flag a record that belongs
// to neither.
std::string mainWord(int i) { return "main" + std::to_string(i); }
std::string centreWord(int i) { return "centre" + std::to_string(i); }

// Each round starts from an empty user folder with a new note0 as the current notebook, so earlier
// rounds cannot hide losses.
TEST_F(TwoPrograms, NotebookAppendsOfBothAreAllKept) {
  for (int round = 1; round <= kRounds; ++round) {
    emptyUserFolder();
    ASSERT_EQ(vcCreateNoteBook(), 0);
    vcSetCurNoteBook("note0");
    const Together t = runTogether(
        [this] {
          std::vector<std::int32_t> saved;
          for (int i = 0; i < kOperations; ++i)
            if (vcAppendNoteBook(m_dict, mainWord(i), "m" + std::to_string(i)).result == 0) saved.push_back(i);
          return saved;
        },
        [](const std::function<bool()>&) {
          // Its own dictionary: the parent's open handles share their offsets with this process.
          ktcomm::DictObject dict;
          // Relative to tom.ile, the child's current folder.
          ktcomm::vcInitDictObject(dict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
          ktcomm::vcCmOpenDict(dict);
          std::vector<std::int32_t> saved;
          for (int i = 0; i < kOperations; ++i) {
            // The wrong words of a test: two at a time.
            const NoteWord words[] = {{centreWord(2 * i), "c" + std::to_string(2 * i)},
                                      {centreWord(2 * i + 1), "c" + std::to_string(2 * i + 1)}};
            // Both numbers of the pair are recorded only when the two-word call returns 0.
            if (vcAppendNoteBookWords(dict, words).result == 0) saved.insert(saved.end(), {2 * i, 2 * i + 1});
          }
          ktcomm::vcCmCloseDict(dict);
          return saved;
        });
    ASSERT_TRUE(t.childOk);

    // Every entry of the index is read back as word and meaning.
    std::map<std::string, std::string> expected;
    for (int i : t.mine) expected[mainWord(i)] = "m" + std::to_string(i);
    for (int i : t.theirs) expected[centreWord(i)] = "c" + std::to_string(i);
    // note0 is an array of 32-bit offsets into note0.lib. Each offset points at the '$' before a
    // record of the form word[]meaning.
    const std::string lib = get("note0.lib");
    const std::string indexBytes = get("note0");
    std::vector<std::int32_t> index(indexBytes.size() / 4);
    for (std::size_t i = 0; i < index.size(); ++i)
      index[i] = static_cast<std::int32_t>(lexor::getU32(reinterpret_cast<const std::uint8_t*>(indexBytes.data()) + 4 * i));
    std::map<std::string, int> onDisk;
    int garbled = 0;
    for (std::int32_t pos : index) {
      // Take lib "$main0[]m0$" and pos 0: from is 1, end is 10, the record is "main0[]m0", the
      // word "main0" and the meaning "m0". A negative or out-of-range offset yields an empty
      // record, which has no "[]" and counts as garbled.
      const std::size_t from = static_cast<std::size_t>(pos) + 1;
      const std::size_t end = pos >= 0 && from < lib.size() ? lib.find('$', from) : std::string::npos;
      const std::string record = end == std::string::npos ? std::string() : lib.substr(from, end - from);
      const std::size_t close = record.find("[]");
      const std::string word = record.substr(0, close), meaning = close == std::string::npos ? "" : record.substr(close + 2);
      // rfind(prefix, 0) == 0 is a starts-with test.
      const bool known = word.rfind("main", 0) == 0 || word.rfind("centre", 0) == 0;
      // A record is garbled when it lacks "[]", when neither prefix starts it, or when a reported
      // word's meaning differs. A well-formed word whose call reported failure counts in onDisk,
      // not as garbled.
      if (close == std::string::npos || !known || (expected.count(word) && expected[word] != meaning))
        ++garbled;
      else
        ++onDisk[word];
    }
    int lost = 0, twice = 0;
    for (const auto& [word, meaning] : expected) {
      // lost counts words reported saved that have no index entry. twice counts those indexed more
      // than once.
      lost += onDisk.count(word) ? 0 : 1;
      twice += onDisk.count(word) && onDisk[word] > 1 ? 1 : 0;
    }
    // The tag file's length in 4-byte longs, less its header, must equal the number of index
    // entries.
    const long tags = static_cast<long>(get("note0.tag").size() / 4) - kTagHeaderLongs;
    std::printf("notebook append, round %d: main saved %zu of %d words, test centre %zu of %d, on disk %zu entries, "
                "lost %d, garbled %d, twice %d, tags %ld\n",
                round, t.mine.size(), kOperations, t.theirs.size(), 2 * kOperations, index.size(), lost, garbled,
                twice, tags);
    EXPECT_EQ(t.mine.size(), std::size_t{kOperations});
    EXPECT_EQ(t.theirs.size(), std::size_t{2 * kOperations});
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(garbled, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(tags, static_cast<long>(index.size())) << "a tag for every word";
  }
}

TEST_F(TwoPrograms, CardsMadeIntoTwoBoxesAtOnceAreAllKept) {
  std::vector<fixtures::Word> words;
  for (int i = 0; i < 2 * kOperations; ++i) words.push_back({"card" + std::to_string(i), "k", gbk("卡片"), ""});
  for (int round = 1; round <= kRounds; ++round) {
    emptyUserFolder();
    // pos[i] is the record position of word i, and it is what vcDragIntoCardBox receives.
    const std::vector<std::int32_t> pos = fixtures::makeBook(bookFolder(), "cet4", words);
    ASSERT_EQ(vcCreateCardFile(), 0);
    // The book library is opened before fork, so the child starts with the same open state.
    ASSERT_GT(vcOpenBookLib("cet4"), 0);
    const auto makeInto = [&pos](int box, int first) {
      std::vector<std::int32_t> saved;
      for (int i = first; i < first + kOperations; ++i)
        if (vcDragIntoCardBox(box, pos[static_cast<std::size_t>(i)]) == 0) saved.push_back(i);
      return saved;
    };
    // Main drags words 0 to 199 into box 1 and the child words 200 to 399 into box 2, so neither
    // side's cards belong in the other's box.
    const Together t = runTogether([&] { return makeInto(1, 0); },
                                   [&](const std::function<bool()>&) { return makeInto(2, kOperations); });
    ASSERT_TRUE(t.childOk);
    vcCloseBookLib();

    int lost = 0, garbled = 0;
    // A multiset removes one match per listed card. A card listed twice in a box finds nothing the
    // second time and counts as garbled. Whatever stays in want at the end is lost.
    for (const auto& [box, saved] : {std::pair{1, &t.mine}, std::pair{2, &t.theirs}}) {
      std::vector<std::string> inBox;
      ASSERT_EQ(vcFillCardList(inBox, box), 0);
      std::multiset<std::string> want;
      for (int i : *saved) want.insert("card" + std::to_string(i));
      for (const std::string& w : inBox) {
        auto it = want.find(w);
        if (it == want.end())
          ++garbled;  // another box's word, or none
        else
          want.erase(it);
      }
      lost += static_cast<int>(want.size());
    }
    std::printf("cards into boxes 1 and 2, round %d: main saved %zu of %d, test centre %zu of %d, lost %d, "
                "garbled %d\n",
                round, t.mine.size(), kOperations, t.theirs.size(), kOperations, lost, garbled);
    EXPECT_EQ(t.mine.size(), std::size_t{kOperations});
    EXPECT_EQ(t.theirs.size(), std::size_t{kOperations});
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(garbled, 0);
  }
}

// Inside a reader's hold the opens make what is missing (no save can come
// between), and a save is refused rather than made under a shared lock.
TEST_F(TwoPrograms, AReaderMakesMissingFilesAndSavesNothingElse) {
  fixtures::makeBook(bookFolder(), "1b0", {{"apple", "", "m", ""}, {"pear", "", "m", ""}});
  // The tag array holds the header longs and then one tag for each of the two words, all 5.
  std::vector<std::int32_t> tags(kTagHeaderLongs + 2, 5);
  {
    const BookFilesReadLock lock("1b0");
    ASSERT_TRUE(lock.locked());
    // Two words fill one page, and the call reports that count while creating 1b0.pag.
    EXPECT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), 1);
    EXPECT_EQ(vcOpenBookTagAndReturnNum("1b0"), 2);
    vcClosePageTagFile();
    vcCloseBookTag();
    EXPECT_TRUE(QFile::exists("1b0.pag") && QFile::exists("1b0.tag"));
    // While this process holds the read lock, its own tag write returns -3. Once the lock's scope
    // ends, the same write returns 0.
    EXPECT_EQ(vcWriteWordTagFile("1b0", tags, 2), -3);
  }
  EXPECT_EQ(vcWriteWordTagFile("1b0", tags, 2), 0);
}

TEST_F(TwoPrograms, ReaderOfTagsAndPagesSeesOneSave) {
  constexpr int kWords = 3000;
  std::vector<fixtures::Word> words;
  for (int i = 0; i < kWords; ++i) words.push_back({"w" + std::to_string(i), "", "m", ""});
  // pages carries one more record than pageCount. save marks that last record with state 0, and
  // the whole-page check leaves it out.
  const std::size_t pageCount = static_cast<std::size_t>(pagesForWords(kWords));
  // Save k: every tag and every page's learn day hold k.
  const auto save = [&](int k) {
    std::vector<std::int32_t> tags(kTagHeaderLongs + kWords, k);
    std::vector<PageTag> pages(pageCount + 1);
    for (PageTag& p : pages) p.learnDay = static_cast<std::uint16_t>(k);
    pages.back().state = 0;
    return vcWriteWordTagAndPageFiles("1b0", tags, kWords, pages) == 0;
  };
  // Read codes travel through runTogether as int32 values.
  enum Read : std::int32_t { Whole, Mixed, Garbled, Failed };
  for (int round = 1; round <= kRounds; ++round) {
    emptyUserFolder();
    fixtures::makeBook(bookFolder(), "1b0", words);
    // The first save makes both files before the writer starts, so the child's early reads find
    // them.
    ASSERT_TRUE(save(0));
    const Together t = runTogether(
        [&] {
          std::vector<std::int32_t> saved;
          for (int k = 1; k <= kOperations; ++k)
            if (save(k)) saved.push_back(k);
          return saved;
        },
        [&](const std::function<bool()>& writerEnded) {
          std::vector<std::int32_t> reads;
          std::vector<std::int32_t> tags(kTagHeaderLongs + kWords);
          std::vector<PageTag> pages(pageCount + 1);
          // The child reads at least kOperations times and goes on until the writer has ended, so
          // its reads cover the whole write phase.
          while (static_cast<int>(reads.size()) < kOperations || !writerEnded()) {
            int t = -1, p = -1;
            {
              // As the learning window loads a book: pages, then tags.
              const BookFilesReadLock lock("1b0");
              // Only the opens happen under the lock. The reads that follow use files already
              // opened inside the hold.
              p = vcGetBookPageNumAndOpenPageFile("1b0");
              if (p >= 0) t = vcOpenBookTagAndReturnNum("1b0");
            }
            // A wrong count or a failed read closes both files and records Failed. continue skips
            // the sleep.
            if (p != static_cast<int>(pageCount) || t != kWords || vcReadPageTagThenCloseIt(pages) != 0 ||
                vcReadWordTagThenCloseTag(tags) != 0) {
              vcClosePageTagFile();
              vcCloseBookTag();
              reads.push_back(Failed);
              continue;
            }
            // Garbled means one file's values are not all equal. Mixed means each file is whole
            // but they come from different saves, for example tags all 7 with pages all 6.
            const std::int32_t k = tags[kTagHeaderLongs];
            const bool tagsWhole = std::all_of(tags.begin() + kTagHeaderLongs, tags.end(),
                                               [k](std::int32_t v) { return v == k; });
            const std::uint16_t day = pages[0].learnDay;
            const bool pagesWhole = std::all_of(pages.begin(), pages.end() - 1,
                                                [day](const PageTag& pt) { return pt.learnDay == day; });
            reads.push_back(!tagsWhole || !pagesWhole ? Garbled : k != day ? Mixed : Whole);
            ::usleep(200);  // a reader that reads now and then, not one that never lets go
          }
          return reads;
        });
    ASSERT_TRUE(t.childOk);
    std::map<std::int32_t, int> counts;
    for (std::int32_t r : t.theirs) ++counts[r];
    std::printf("tags and pages, round %d: saved %zu of %d, reads %zu: mixed %d, garbled %d, failed %d\n", round,
                t.mine.size(), kOperations, t.theirs.size(), counts[Mixed], counts[Garbled], counts[Failed]);
    EXPECT_EQ(t.mine.size(), std::size_t{kOperations});
    // The loop condition ensures at least kOperations reads.
    EXPECT_GE(t.theirs.size(), std::size_t{kOperations});
    EXPECT_EQ(counts[Mixed], 0);
    EXPECT_EQ(counts[Garbled], 0);
    EXPECT_EQ(counts[Failed], 0);
  }
}

}  // namespace
}  // namespace corvex
