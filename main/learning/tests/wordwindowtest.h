#pragma once
// The common part of the fixtures that open a word-row window (review, roots)
// headless: a program folder with an empty note database, fresh shared and
// engine state, keys sent to the window, the degrees in memory and a snapshot
// of every file the window may have written. A fixture names the window and
// how it is dropped without the save question.
#include "engine/fixtures/bookfixture.h"
#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/areacommands.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace lexmain::test {

template <class Form>
class WordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvex::resetEngine();
    resetGlobals();
    prog = std::make_unique<corvex::fixtures::ProgramFolder>();
    auto& g = globals();
    g.AppPath = prog->root();
    g.UserDir = QStringLiteral("tester.ile");
    g.CurBookFile = QStringLiteral("1b0");
    g.DegreeColors = {0, 2, 4, 9, 5, 12, 0, 0, 0};
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(prog->path(QStringLiteral("usernote.mdb")));
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE English(word TEXT PRIMARY KEY, note TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  void TearDown() override {
    drop();
    unloadAllForms();
    clearAreaCommands();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    resetGlobals();
    corvex::resetEngine();
    prog.reset();
  }

  // A book "1b0" of n numbered words with these degrees (tag file in the user folder).
  void makeBook(int words, const std::vector<int>& degrees = {}) {
    positions = prog->makeBook("1b0", corvex::fixtures::numberedWords(words));
    ASSERT_EQ(static_cast<int>(positions.size()), words);
    std::vector<int> d = degrees;
    d.resize(static_cast<std::size_t>(words), 0);
    ASSERT_TRUE(prog->writeDegrees("1b0", d));
  }

  // Unloads the window without the save question and without saving.
  virtual void drop() = 0;

  void key(Qt::Key k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(form.get(), &press);
  }

  // The degree of a word in memory.
  int degree(int word) const {
    return corvex::vcGetPriority(globals().WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(word)]);
  }

  QStringList messagesShown() const { return svc().messages->texts(); }
  void answer(lexor::MsgAnswer a) { svc().messages->answers.push_back(a); }
  void onDialog(std::function<int(QDialog&)> handler) { svc().dialogs->dialogHandlers.push_back(std::move(handler)); }
  static lexor::test::TestServices& svc() { return lexor::test::testServices(); }

  // Every file below the program folder with its bytes.
  std::map<QString, QByteArray> snapshot() const {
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

  std::unique_ptr<corvex::fixtures::ProgramFolder> prog;
  std::vector<std::int32_t> positions;
  std::unique_ptr<Form> form;
};

}  // namespace lexmain::test
