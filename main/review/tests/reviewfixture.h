#pragma once
// A program folder with a book "1b0" or a notebook "note3" of numbered words,
// an empty note database, fresh shared and engine state, and helpers to open
// the review window on them headless.
#include "engine/fixtures/bookfixture.h"
#include "main/review/reviewform.h"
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

class ReviewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A shipped book of n numbered words with these degrees (tag file in the user folder).
  void makeBook(int words, const std::vector<int>& degrees = {});
  // Notebook note3 of n numbered words with these degrees, made the current content.
  void makeNotebook(int words, const std::vector<int>& degrees = {}, const QString& id = QStringLiteral("note3"));
  void reviewPages(std::vector<std::int32_t> pages);
  ReviewForm& open();
  // Unloads the window without the save question and without saving.
  void drop();
  void key(Qt::Key k, const QString& text = QString());
  int degree(int word) const;  // in memory
  // The degrees of the tag file of a book or notebook in the user folder.
  std::vector<int> fileDegrees(const QString& id) const;
  // The English words of a notebook, in index order, read back through the engine.
  QStringList notebookWords(const QString& id) const;
  QStringList messagesShown() const { return svc().messages->texts(); }
  void answer(lexor::MsgAnswer a) { svc().messages->answers.push_back(a); }
  void onDialog(std::function<int(QDialog&)> handler) { svc().dialogs->dialogHandlers.push_back(std::move(handler)); }
  static lexor::test::TestServices& svc() { return lexor::test::testServices(); }
  // Every file below the program folder with its bytes.
  std::map<QString, QByteArray> snapshot() const;

  std::unique_ptr<corvex::fixtures::ProgramFolder> prog;
  std::vector<std::int32_t> positions;
  std::unique_ptr<ReviewForm> form;
};

}  // namespace lexmain::test
