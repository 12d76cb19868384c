#pragma once
// A program folder with a root book "1b0" of numbered words, its root library
// in the user folder, an empty note database and fresh shared and engine
// state, and helpers to open the root window on them headless.
#include "engine/fixtures/bookfixture.h"
#include "main/roots/rootform.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace lexmain::test {

struct RootSpec {
  const char* text;
  const char* meaning;
  int first;
  int count;
  int learnDate = -1;
};

class RootTest : public ::testing::Test {
 public:
  static constexpr int kToday = 38006;  // 20 January 2004

 protected:

  void SetUp() override;
  void TearDown() override;

  // A book of n numbered words with these degrees (tag file in the user folder).
  void makeBook(int words, const std::vector<int>& degrees = {});
  // The user's root library of the current type with these records.
  void makeRoots(const std::vector<RootSpec>& roots);
  QString rootLibPath() const;
  QByteArray fileBytes(const QString& path) const;
  RootForm& open(int mode = 201);
  // Unloads the window without the save question and without saving.
  void drop();
  void key(Qt::Key k, const QString& text = QString());
  int degree(int word) const;  // in memory
  QStringList rootEntries() const;
  QStringList messagesShown() const { return svc().messages->texts(); }
  void answer(lexor::MsgAnswer a) { svc().messages->answers.push_back(a); }
  void onDialog(std::function<int(QDialog&)> handler) { svc().dialogs->dialogHandlers.push_back(std::move(handler)); }
  static lexor::test::TestServices& svc() { return lexor::test::testServices(); }
  // Every file below the program folder with its bytes.
  std::map<QString, QByteArray> snapshot() const;

  std::unique_ptr<corvex::fixtures::ProgramFolder> prog;
  std::vector<std::int32_t> positions;
  std::unique_ptr<RootForm> form;
};

}  // namespace lexmain::test
