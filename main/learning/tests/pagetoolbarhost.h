#pragma once
// A page-learning window stand-in for the toolbar commands: it records what
// the commands ask of the window and answers the range dialog as the range
// dialog would for "pages" pages from the current page, or all following.
#include "main/learning/pagetoolbar.h"

#include <QStringList>
#include <QWidget>

namespace lexmain::test {

class FakePageHost final : public PageToolbarHost {
 public:
  QWidget* hostWindow() override { return &window; }
  void DisplayPage() override { calls << "DisplayPage"; }
  void SetSearchedWordToCurrent() override { calls << "SetSearchedWordToCurrent"; }
  int currentRow() const override { return row; }
  void ToggleRecall() override { calls << "ToggleRecall"; }
  void ToggleSpelling() override { calls << "ToggleSpelling"; }
  bool askRange(const QString& caption, const QString&, const QString&) override;
  void askCardBox(const QString& caption) override { calls << "askCardBox " + caption; }
  void MakeCardsOfPages() override { calls << "MakeCardsOfPages"; }
  void refreshCardCounts() override { calls << "refreshCardCounts"; }
  void repaintRowWords() override { calls << "repaintRowWords"; }
  void repaintCurrentRow() override { calls << "repaintCurrentRow"; }
  void saveAndClose() override { calls << "saveAndClose"; }
  void popupRecordMenu() override { calls << "popupRecordMenu"; }

  QWidget window;
  int row = 0;
  int rangePages = 1;       // 0: every following page
  bool cancelRange = false;
  QStringList calls;
};

}  // namespace lexmain::test
