/*
 * Forwards each IRangeChooser call unchanged to the matching lexsel function and returns its
 * result. Out-parameters (book, title, word range, pages) pass through by reference, so the word
 * lists receive whatever the selector fills in.
 */
#include "kitchooser.h"

#include "selector/cmselectormain.h"

namespace tidelex {

int KitChooser::SelectBook(int autoRun, QString& book, QString& title) { return lexsel::SelectBook(autoRun, book, title); }

int KitChooser::SelectNotebook(QString& book, QString& title) { return lexsel::SelectNotebook(book, title); }

int KitChooser::SelectGroupRange(const QString& book, int reserved, int bookIsOpen, int notebookMode, int& firstWord,
                                 int& lastWord) {
  return lexsel::SelectGroupRange(book, reserved, bookIsOpen, notebookMode, firstWord, lastWord);
}

int KitChooser::SelectDateRange(const QString& book, int useDefault, int bookIsOpen, int reserved,
                                std::vector<std::int32_t>& pages) {
  return lexsel::SelectDateRange(book, useDefault, bookIsOpen, reserved, pages);
}

}  // namespace tidelex
