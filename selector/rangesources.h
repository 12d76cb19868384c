#pragma once
// The word-range panel's sources in a running side program: the engine's
// tag and index files and the selector's entries.
#include "suitekit/rangepanel.h"

namespace lexsel {

class SelectorRangeSources final : public lexkit::RangeSources {
 public:
  int openTags(const QString& book) override;
  int readTags(std::span<std::int32_t> tags) override;
  int openIndex(const QString& book) override;
  int readIndex(std::span<std::int32_t> positions) override;
  void closeIndex() override;
  void setNotebookFlag(int flag) override;
  int selectBook(int autoRun, QString& book, QString& title) override;
  int selectNotebook(QString& book, QString& title) override;
  int selectGroupRange(const QString& book, int notebookMode, int& firstWord, int& lastWord) override;
  int selectDateRange(const QString& book, int useDefault, std::vector<std::int32_t>& pages) override;
};

}  // namespace lexsel
