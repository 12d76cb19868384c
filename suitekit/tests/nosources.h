#pragma once
// Range-panel sources that read nothing and choose nothing: for tests and
// benchmarks that fill the panel's model themselves.
#include "suitekit/rangepanel.h"

namespace lexkit::test {

struct NoSources final : RangeSources {
  int openTags(const QString&) override { return -1; }
  int readTags(std::span<std::int32_t>) override { return -2; }
  int openIndex(const QString&) override { return -1; }
  int readIndex(std::span<std::int32_t>) override { return -2; }
  void closeIndex() override {}
  void setNotebookFlag(int) override {}
  int selectBook(int, QString&, QString&) override { return 0; }
  int selectNotebook(QString&, QString&) override { return 0; }
  int selectGroupRange(const QString&, int, int&, int&) override { return 0; }
  int selectDateRange(const QString&, int, std::vector<std::int32_t>&) override { return 0; }
};

}  // namespace lexkit::test
