#pragma once
// A program folder with a root book "1b0" of numbered words, its root library
// in the user folder, an empty note database and fresh shared and engine
// state, and helpers to open the root window on them headless.
#include "main/learning/tests/wordwindowtest.h"
#include "main/roots/rootform.h"

namespace lexmain::test {

struct RootSpec {
  const char* text;
  const char* meaning;
  int first;
  int count;
  int learnDate = -1;
};

class RootTest : public WordWindowTest<RootForm> {
 public:
  static constexpr int kToday = 38006;  // 20 January 2004

 protected:
  void SetUp() override;

  // The user's root library of the current type with these records.
  void makeRoots(const std::vector<RootSpec>& roots);
  QString rootLibPath() const;
  QByteArray fileBytes(const QString& path) const;
  RootForm& open(int mode = 201);
  void drop() override;
  QStringList rootEntries() const;
};

}  // namespace lexmain::test
