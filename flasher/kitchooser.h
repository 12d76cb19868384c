#pragma once
// The choosers of the side-program kit (book, notebook, group and date
// dialogs) behind the word lists' interface.
#include "flasher/wordlists.h"

namespace tidelex {

class KitChooser final : public IRangeChooser {
 public:
  int SelectBook(int autoRun, QString& book, QString& title) override;
  int SelectNotebook(QString& book, QString& title) override;
  int SelectGroupRange(const QString& book, int reserved, int bookIsOpen, int notebookMode, int& firstWord,
                       int& lastWord) override;
  int SelectDateRange(const QString& book, int useDefault, int bookIsOpen, int reserved,
                      std::vector<std::int32_t>& pages) override;
};

}  // namespace tidelex
