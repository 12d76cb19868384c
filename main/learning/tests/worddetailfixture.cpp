/*
 * Gives each LearnTest a reset engine and shared state and a fresh program folder that the globals
 * point at. Tear-down closes the book library, resets both again and deletes the folder last.
 * Helpers write the word and phrase dictionaries and open them through the engine, create the note
 * file with its table, and load a book into the shared state the way a learning window expects it.
 */
#include "worddetailfixture.h"

#include "common/dictwriter.h"
#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "platform/codepage.h"

#include <sqlite3.h>

namespace lexmain::test {

void LearnTest::SetUp() {
  corvex::resetEngine();
  resetGlobals();
  prog = std::make_unique<corvex::fixtures::ProgramFolder>();
  globals().AppPath = prog->root();
  globals().UserDir = QStringLiteral("tester.ile");
}

void LearnTest::TearDown() {
  // The book library is closed before the engine reset and before the folder is deleted.
  corvex::vcCloseBookLib();
  resetGlobals();
  corvex::resetEngine();
  prog.reset();
}

// Text is converted to GBK; sections beyond the entry's own section count are dropped without
// notice.
ktcomm::DictEntry entry(const std::string& word, const std::vector<std::vector<std::string>>& sections) {
  ktcomm::DictEntry e;
  e.headword = gbk(word);
  for (std::size_t i = 0; i < sections.size() && i < e.sections.size(); ++i)
    for (const auto& line : sections[i]) e.sections[i].push_back(gbk(line));
  return e;
}

void LearnTest::makeDictionaries(const std::vector<ktcomm::DictEntry>& words,
                                 const std::vector<ktcomm::DictEntry>& phrases) {
  const QString d = prog->path(QStringLiteral("dictlib"));
  QString error;
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, words, d + "/mivoec.idx", d + "/mivoec.lib", &error))
      << error.toStdString();
  auto ph = phrases;
  // A phrase dictionary is always written; with no phrases given, it holds just "by the way".
  if (ph.empty()) ph.push_back(entry("by the way", {{"顺便说一句"}}));
  ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, ph, d + "/mivoexp.idx", d + "/mivoexp.lib", &error))
      << error.toStdString();
  auto& g = globals();
  ktcomm::vcInitDictObject(g.WordDict, lexor::toGbk(d + "/mivoec.idx"), lexor::toGbk(d + "/mivoec.lib"));
  ktcomm::vcInitExpDictObject(g.PhraseDict, lexor::toGbk(d + "/mivoexp.idx"), lexor::toGbk(d + "/mivoexp.lib"));
  // Both open calls must return 0 before any test uses the dictionaries.
  ASSERT_EQ(ktcomm::vcCmOpenDict(g.WordDict), 0);
  ASSERT_EQ(ktcomm::vcCmOpenExpDict(g.PhraseDict), 0);
}

void LearnTest::makeNoteDb() {
  sqlite3* db = nullptr;
  const QByteArray path = QFile::encodeName(prog->path(QStringLiteral("usernote.mdb")));
  ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE English(word TEXT PRIMARY KEY, note TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

void LearnTest::loadBook(const std::vector<corvex::fixtures::Word>& words) {
  auto& g = globals();
  const auto positions = prog->makeBook("bk", words);
  // makeBook returns one position for each word given.
  ASSERT_EQ(positions.size(), words.size());
  g.CurBookFile = QStringLiteral("bk");
  g.CurBookTitle = QStringLiteral("bk");
  g.BookIndex = positions;
  g.BookWordCount = int(words.size());
  // The page count comes from the word count through the engine's rule.
  g.BookPageCount = corvex::pagesForWords(g.BookWordCount);
  g.WordTags.assign(100 + words.size(), 0);
  g.PageTags.assign(g.BookPageCount + 1, PageRecord{});
  // Every page record is zeroed first and then gets the same fixed values.
  for (auto& p : g.PageTags) {
    p.fill(0);
    p[7] = 0xFFFF;
    p[8] = 6;
    p[9] = 1;
  }
  // -1 in both fields means no group of pages is set.
  g.GroupFirstPage = -1;
  g.GroupLastPage = -1;
  g.BookLibEnd = corvex::vcOpenBookLib("bk");
  // A positive value from vcOpenBookLib is what this fixture takes as success.
  ASSERT_GT(g.BookLibEnd, 0);
}

}  // namespace lexmain::test
