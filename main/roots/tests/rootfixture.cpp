#include "rootfixture.h"

#include "engine/roots_writer.h"
#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/areacommands.h"
#include "main/shell/shellforms.h"
#include "platform/codepage.h"

#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <sqlite3.h>

namespace lexmain::test {

void RootTest::SetUp() {
  corvex::resetEngine();
  resetGlobals();
  prog = std::make_unique<corvex::fixtures::ProgramFolder>();
  svc().clock->setDay(kToday);
  auto& g = globals();
  g.AppPath = prog->root();
  g.UserDir = QStringLiteral("tester.ile");
  g.CurBookFile = QStringLiteral("1b0");
  g.CurBookTitle = QStringLiteral("词根书");
  g.IsRootBook = 1;
  g.RootLibId = 4;
  g.DegreeColors = {0, 2, 4, 9, 5, 12, 0, 0, 0};
  sqlite3* db = nullptr;
  const QByteArray path = QFile::encodeName(prog->path(QStringLiteral("usernote.mdb")));
  ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE English(word TEXT PRIMARY KEY, note TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

void RootTest::TearDown() {
  drop();
  unloadAllForms();
  clearAreaCommands();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  resetGlobals();
  corvex::resetEngine();
  prog.reset();
}

void RootTest::makeBook(int words, const std::vector<int>& degrees) {
  positions = prog->makeBook("1b0", corvex::fixtures::numberedWords(words));
  ASSERT_EQ(static_cast<int>(positions.size()), words);
  std::vector<int> d = degrees;
  d.resize(static_cast<std::size_t>(words), 0);
  ASSERT_TRUE(prog->writeDegrees("1b0", d));
}

QString RootTest::rootLibPath() const {
  return prog->userFolder() + QLatin1Char('/') + QString::fromLatin1(corvex::rootLibName(globals().RootLibId));
}

void RootTest::makeRoots(const std::vector<RootSpec>& roots) {
  QByteArray bytes;
  for (const RootSpec& r : roots) {
    const auto rec = corvex::makeRootRecord(corvex::fixtures::gbk(r.text), corvex::fixtures::gbk(r.meaning), r.first,
                                            r.count, r.learnDate);
    bytes.append(reinterpret_cast<const char*>(rec.data()), static_cast<qsizetype>(rec.size()));
  }
  QFile f(rootLibPath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray RootTest::fileBytes(const QString& path) const {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RootForm& RootTest::open(int mode) {
  globals().RootFormMode = mode;
  globals().FormLoadOk = 0;
  form = std::make_unique<RootForm>();
  return *form;
}

void RootTest::drop() {
  if (form) form->Saved = 1;
  form.reset();
}

void RootTest::key(Qt::Key k, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(form.get(), &press);
}

int RootTest::degree(int word) const {
  return corvex::vcGetPriority(globals().WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(word)]);
}

QStringList RootTest::rootEntries() const {
  QStringList out;
  for (int i = 0; form && i < form->lsRoot->count(); ++i) out << form->lsRoot->item(i)->text();
  return out;
}

std::map<QString, QByteArray> RootTest::snapshot() const {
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
