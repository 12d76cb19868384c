#include "reviewfixture.h"

#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/areacommands.h"
#include "main/shell/shellforms.h"
#include "platform/codepage.h"

#include <QDirIterator>
#include <QFile>
#include <sqlite3.h>

namespace lexmain::test {

void ReviewTest::SetUp() {
  corvex::resetEngine();
  resetGlobals();
  prog = std::make_unique<corvex::fixtures::ProgramFolder>();
  auto& g = globals();
  g.AppPath = prog->root();
  g.UserDir = QStringLiteral("tester.ile");
  g.CurBookFile = QStringLiteral("1b0");
  g.CurBookTitle = QStringLiteral("测试书");
  g.DegreeColors = {0, 2, 4, 9, 5, 12, 0, 0, 0};
  sqlite3* db = nullptr;
  const QByteArray path = QFile::encodeName(prog->path(QStringLiteral("usernote.mdb")));
  ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE English(word TEXT PRIMARY KEY, note TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

void ReviewTest::TearDown() {
  drop();
  unloadAllForms();
  clearAreaCommands();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  resetGlobals();
  corvex::resetEngine();
  prog.reset();
}

void ReviewTest::makeBook(int words, const std::vector<int>& degrees) {
  positions = prog->makeBook("1b0", corvex::fixtures::numberedWords(words));
  ASSERT_EQ(static_cast<int>(positions.size()), words);
  std::vector<int> d = degrees;
  d.resize(static_cast<std::size_t>(words), 0);
  ASSERT_TRUE(prog->writeDegrees("1b0", d));
}

void ReviewTest::makeNotebook(int words, const std::vector<int>& degrees, const QString& id) {
  const std::string name = id.toStdString();
  positions = corvex::fixtures::makeBook(prog->userFolder(), name, corvex::fixtures::numberedWords(words));
  ASSERT_EQ(static_cast<int>(positions.size()), words);
  std::vector<int> d = degrees;
  d.resize(static_cast<std::size_t>(words), 0);
  ASSERT_TRUE(prog->writeDegrees(name, d));
  auto& g = globals();
  g.ReviewNoteBookFlag = -1;
  g.CurBookFile = id;
  g.CurBookTitle = QStringLiteral("生词");
  g.CurNotebookIndex = id.mid(4).toInt();
  g.BookWordCount = words;
  corvex::vcSetReviewNoteBookFlag(-1);
  corvex::vcSetCurNoteBook(name);
}

void ReviewTest::reviewPages(std::vector<std::int32_t> pages) {
  auto& g = globals();
  g.ReviewPageCount = static_cast<int>(pages.size());
  g.ReviewPages = std::move(pages);
}


ReviewForm& ReviewTest::open() {
  globals().FormLoadOk = 0;
  form = std::make_unique<ReviewForm>();
  return *form;
}

void ReviewTest::drop() {
  if (form) form->Returning = 1;
  form.reset();
}

void ReviewTest::key(Qt::Key k, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(form.get(), &press);
}

int ReviewTest::degree(int word) const {
  return corvex::vcGetPriority(globals().WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(word)]);
}

std::vector<int> ReviewTest::fileDegrees(const QString& id) const {
  QFile f(prog->userFolder() + QLatin1Char('/') + id + QStringLiteral(".tag"));
  std::vector<int> out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  const QByteArray b = f.readAll();
  for (int at = 400; at + 4 <= b.size(); at += 4) out.push_back(corvex::vcGetPriority(static_cast<unsigned char>(b[at])));
  return out;
}

QStringList ReviewTest::notebookWords(const QString& id) const {
  QStringList out;
  const std::string name = id.toStdString();
  corvex::vcSetReviewNoteBookFlag(-1);
  if (corvex::vcOpenBookLib(name) < 0) return out;
  const int n = corvex::vcOpenBookIdxAndReturnNum(name);
  std::vector<std::int32_t> index(static_cast<std::size_t>(std::max(n, 0)));
  if (n > 0) corvex::vcReadBookIndex(index);
  corvex::vcCloseBookIdx();
  for (const std::int32_t pos : index) {
    std::string w;
    corvex::vcGetEnglishWordFromBook(pos, w);
    out << QString::fromLatin1(w.c_str());
  }
  corvex::vcCloseBookLib();
  corvex::vcSetReviewNoteBookFlag(globals().ReviewNoteBookFlag);
  return out;
}

std::map<QString, QByteArray> ReviewTest::snapshot() const {
  std::map<QString, QByteArray> files;
  QDirIterator it(prog->root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(QStringLiteral("usernote.mdb"))) continue;
    QFile f(path);
    files[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
  }
  return files;
}

}  // namespace lexmain::test
