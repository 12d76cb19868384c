/*
 * Stands in for IRangeChooser, answering from its public fields: an empty newBook, a negative
 * groupFirst or empty pages act as a cancel and return 0, and bookCalls and dateCalls record the
 * flag each call was given.
 */
#pragma once
// The kit's choosers as a test double: answers set by the test.
#include "flasher/wordlists.h"

#include <vector>

namespace tidelex {

struct FakeChooser final : IRangeChooser {
  int SelectBook(int autoRun, QString& book, QString& title) override {
    bookCalls.push_back(autoRun);
    if (newBook.isEmpty()) return 0;
    book = newBook;
    title = newTitle;
    return -1;
  }
  // The 99 marks a notebook choice in bookCalls.
  int SelectNotebook(QString& book, QString& title) override { return SelectBook(99, book, title); }
  int SelectGroupRange(const QString&, int, int, int, int& first, int& last) override {
    if (groupFirst < 0) return 0;
    first = groupFirst;
    last = groupLast;
    return 1;
  }
  int SelectDateRange(const QString&, int useDefault, int, int, std::vector<std::int32_t>& p) override {
    dateCalls.push_back(useDefault);
    if (pages.empty()) return 0;
    p = pages;
    return static_cast<int>(pages.size());
  }
  QString newBook, newTitle;
  int groupFirst = -1, groupLast = -1;
  std::vector<std::int32_t> pages;
  std::vector<int> bookCalls, dateCalls;
};

}  // namespace tidelex
