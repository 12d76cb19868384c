#pragma once
// A program folder with a book "1b0" or a notebook "note3" of numbered words,
// an empty note database, fresh shared and engine state, and helpers to open
// the review window on them headless.
#include "main/learning/tests/wordwindowtest.h"
#include "main/review/reviewform.h"

namespace lexmain::test {

class ReviewTest : public WordWindowTest<ReviewForm> {
 protected:
  void SetUp() override;

  // Notebook note3 of n numbered words with these degrees, made the current content.
  void makeNotebook(int words, const std::vector<int>& degrees = {}, const QString& id = QStringLiteral("note3"));
  void reviewPages(std::vector<std::int32_t> pages);
  ReviewForm& open();
  void drop() override;
  // The degrees of the tag file of a book or notebook in the user folder.
  std::vector<int> fileDegrees(const QString& id) const;
  // The English words of a notebook, in index order, read back through the engine.
  QStringList notebookWords(const QString& id) const;
};

}  // namespace lexmain::test
