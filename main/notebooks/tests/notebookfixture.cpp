/*
 * Builds the notebook test fixture. SetUp resets the engine and shared globals, makes tester.ile
 * the user folder with book 1b0 (titled 四级词汇) current, writes and opens a three-word word
 * dictionary and a one-entry phrase dictionary, and writes a two-record meaning library.
 * makeNotebook and makeNumbered write a notebook's library, index and tag files directly. files,
 * words, meaningOf and degrees parse that same layout back, so tests can check what the code under
 * test left on disk byte for byte. TearDown switches off AtomicFile fault injection and resets the
 * same state SetUp reset.
 */
#include "notebookfixture.h"

#include "common/dictwriter.h"
#include "engine/state.h"
#include "engine/vcapi/vc_base.h"
#include "main/shell/cmlexorcommon.h"
#include "platform/records.h"
#include "platform/settingsstore.h"

#include <QDir>

namespace lexmain::test {

namespace {

// Packs each value with RecordWriter::i32 into a byte string, the form in which index and tag
// files hold their longs.
std::string le32(const std::vector<std::int32_t>& values) {
  lexor::RecordWriter w;
  for (auto v : values) w.i32(v);
  return std::string(w.data().begin(), w.data().end());
}

// Reverses le32 with getU32. Integer division drops a trailing part shorter than 4 bytes, so 10
// bytes give 2 values and an empty string gives none.
std::vector<std::int32_t> values(const std::string& bytes) {
  std::vector<std::int32_t> out(bytes.size() / 4);
  for (std::size_t k = 0; k < out.size(); ++k)
    out[k] = static_cast<std::int32_t>(lexor::getU32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4 * k));
  return out;
}

// note(2, ".tag") gives "note2.tag"; with no extension it names the index file, "note2".
std::string note(int i, const char* ext = "") { return "note" + std::to_string(i) + ext; }

}  // namespace

void NotebookTest::SetUp() {
  corvex::resetEngine();
  resetGlobals();
  LexorGlobals& g = globals();
  g.UserDir = QStringLiteral("tester.ile");
  g.AppPath = prog.root();
  g.CurBookFile = QStringLiteral("1b0");
  g.CurBookTitle = QStringLiteral("四级词汇");

  // The three words are in alphabetical order, and apple's dictionary meaning differs from its
  // meaning-library entry (词典 versus 词库), so a test can tell which source supplied it.
  std::vector<ktcomm::DictEntry> entries(3);
  entries[0].headword = "apple";
  entries[0].phonetics = "'aepl";
  entries[0].sections[ktcomm::SectionMeaning] = {gbk("n.苹果(词典)")};
  entries[1].headword = "book";
  entries[1].phonetics = "buk";
  entries[1].sections[ktcomm::SectionMeaning] = {gbk("n.书")};
  entries[2].headword = "zebra";
  entries[2].phonetics = "zi:br";
  entries[2].sections[ktcomm::SectionMeaning] = {gbk("n.斑马")};
  // These paths are relative to the current directory, one level below the folder that holds
  // dictlib.
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, entries, "../dictlib/mivoec.idx",
                                      "../dictlib/mivoec.lib"));
  ktcomm::DictEntry phrase;
  phrase.headword = "a lot of";
  phrase.sections[ktcomm::SectionMeaning] = {gbk("许多")};
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, {phrase}, "../dictlib/mivoexp.idx",
                                      "../dictlib/mivoexp.lib"));
  ktcomm::vcInitDictObject(g.WordDict, "../dictlib/mivoec.idx", "../dictlib/mivoec.lib");
  ktcomm::vcInitExpDictObject(g.PhraseDict, "../dictlib/mivoexp.idx", "../dictlib/mivoexp.lib");
  ASSERT_EQ(ktcomm::vcCmOpenDict(g.WordDict), 0);
  ASSERT_EQ(ktcomm::vcCmOpenExpDict(g.PhraseDict), 0);
  // Each meaning-library record is a word in a fixed 64-byte field followed by a meaning in a
  // fixed 160-byte field; "pear" is deliberately absent from the word dictionary.
  lexor::RecordWriter mean;
  mean.fixed("apple", 64).fixed(gbk("n.苹果(词库)"), 160);
  mean.fixed("pear", 64).fixed(gbk("n.梨"), 160);
  ASSERT_TRUE(lexor::test::writeBytes(prog.path("dictlib/wm20000.idx"),
                                      std::string(mean.data().begin(), mean.data().end())));
}

void NotebookTest::TearDown() {
  // The values -1 and false turn off the write and commit faults a test may have set, so a test
  // that stops early cannot leak them into the next one.
  lexor::AtomicFile::setFailAfterBytesForTesting(-1);
  lexor::AtomicFile::setFailCommitForTesting(false);
  resetGlobals();
  corvex::resetEngine();
}

void NotebookTest::makeNotebook(int i, const std::vector<std::pair<std::string, std::string>>& list,
                                const std::vector<int>& deg) {
  // Each index entry is the offset of the "$" that opens its record. For ("a","x") and ("b","y")
  // the library becomes "$a[]x$b[]y$" and the index {0, 5}.
  std::string lib = "$";
  std::vector<std::int32_t> index;
  // The tag file has kTagHeaderLongs zero longs, then one degree per word. Degrees past the word
  // count are ignored.
  std::vector<std::int32_t> tags(corvex::kTagHeaderLongs, 0);
  for (std::size_t k = 0; k < list.size(); ++k) {
    index.push_back(static_cast<std::int32_t>(lib.size()) - 1);
    lib += list[k].first + "[]" + list[k].second + "$";
    tags.push_back(k < deg.size() ? deg[k] : 0);
  }
  ASSERT_TRUE(lexor::test::writeBytes(QString::fromStdString(note(i, ".lib")), lib));
  ASSERT_TRUE(lexor::test::writeBytes(QString::fromStdString(note(i)), le32(index)));
  ASSERT_TRUE(lexor::test::writeBytes(QString::fromStdString(note(i, ".tag")), le32(tags)));
}

void NotebookTest::makeNumbered(int i, int n, const std::string& prefix) {
  std::vector<std::pair<std::string, std::string>> list;
  std::vector<int> deg;
  for (int k = 0; k < n; ++k) {
    char w[16];
    // With prefix "w" and k = 7 this gives "w007" and meaning "mw007". The 16-byte buffer
    // truncates long prefixes.
    std::snprintf(w, sizeof w, "%s%03d", prefix.c_str(), k);
    list.emplace_back(w, "m" + std::string(w));
    deg.push_back(k % 6);
  }
  makeNotebook(i, list, deg);
}

NotebookFiles NotebookTest::files(int i) const {
  return {lexor::test::readBytes(QString::fromStdString(note(i, ".lib"))),
          lexor::test::readBytes(QString::fromStdString(note(i))),
          lexor::test::readBytes(QString::fromStdString(note(i, ".tag")))};
}

std::vector<std::string> NotebookTest::words(int i) const {
  const NotebookFiles f = files(i);
  std::vector<std::string> out;
  for (std::int32_t pos : values(f.index)) {
    // Adding 1 skips the opening "$". If no '[' follows, the length wraps and substr takes the
    // rest of the library.
    const std::size_t from = static_cast<std::size_t>(pos) + 1;
    out.push_back(f.lib.substr(from, f.lib.find('[', from) - from));
  }
  return out;
}

std::string NotebookTest::meaningOf(int i, const std::string& word) const {
  const NotebookFiles f = files(i);
  for (std::int32_t pos : values(f.index)) {
    const std::size_t from = static_cast<std::size_t>(pos) + 1;
    // A record runs up to the next "$", and its meaning is everything after the first ']'.
    const std::size_t end = f.lib.find('$', from);
    const std::string record = f.lib.substr(from, end - from);
    if (record.substr(0, record.find('[')) == word) return record.substr(record.find(']') + 1);
  }
  return "<none>";
}

std::vector<int> NotebookTest::degrees(int i) const {
  std::vector<int> out;
  const auto all = values(files(i).tags);
  // Skips the header longs, so entry k of the result is the degree of index word k.
  for (std::size_t k = corvex::kTagHeaderLongs; k < all.size(); ++k) out.push_back(all[k]);
  return out;
}

QString NotebookTest::lexor4(const QString& key) const {
  lexor::IniSettings ini(lexor::settingsFolder());
  return ini.get(QStringLiteral("lexor4"), globals().UserDir, key, QStringLiteral("<none>"));
}

QString NotebookTest::setting(const QString& key) const { return GetUserSetting(key, QStringLiteral("<none>")); }

}  // namespace lexmain::test
