// Deleting a user book (index and library in the book folder, records and
// test tasks in the user folder) and deleting a book's learning records,
// ended by SIGKILL at each rename, sync and deletion of the save helper: a
// program that then reads the user folder finds the whole book or nothing of
// it, and no journal is left.
#include "mainfixture.h"

#include "main/shell/bookchoice.h"
#include "platform/files.h"
#include "platform/fileset.h"
#include "platform/testsupport/killpoints.h"

#include <QDir>
#include <functional>

namespace lexmain::test {
namespace {

class BookDeleteKilled : public MainTest {
 protected:
  void TearDown() override {
    lexor::killAtForTesting(lexor::FaultPoint::Rename, 0);
    lexor::killAtForTesting(lexor::FaultPoint::Sync, 0);
    lexor::killAtForTesting(lexor::FaultPoint::Delete, 0);
    MainTest::TearDown();
  }
  // The book folder, the user folder and what the program folder itself
  // holds of a set across them (its journal, scratch folders).
  lexor::test::FolderState state() const {
    lexor::test::FolderState s;
    for (const char* sub : {"bdclib", "tom.ile"})
      for (auto& [name, bytes] : lexor::test::filesUnder(homeFile(QString::fromLatin1(sub))))
        s[QString::fromLatin1(sub) + QLatin1Char('/') + name] = bytes;
    for (const QString& name : QDir(homeFile(QString())).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
      if (name.startsWith(QLatin1Char('.')) && name != QLatin1String(".lexor.lock") && name != QLatin1String(".lexor.inuse"))
        s[name] = "<there>";
    return s;
  }
  void putBack(const lexor::test::FolderState& before) {
    for (const char* sub : {"bdclib", "tom.ile"}) lexor::test::emptyFolder(homeFile(QString::fromLatin1(sub)));
    for (const auto& [name, bytes] : state()) {
      if (name.contains(QLatin1Char('/'))) continue;
      QDir(homeFile(name)).removeRecursively();
      QFile::remove(homeFile(name));
    }
    lexor::test::putFiles(homeFile(QString()), before);
  }
};

TEST_F(BookDeleteKilled, AKilledDeletionLeavesTheWholeBookOrNothingOfIt) {
  book("zjab", 4);
  book("zjabc", 5);
  degrees("zjab", {1, 2, 3, 4});
  learnedPages("zjab", 1);
  for (const char* f : {"200301011200zjab005.tes", "200301011200zjabc005.tes"})
    ASSERT_TRUE(lexor::test::writeBytes(user(QString::fromLatin1(f)), "t"));
  degrees("1b0", std::vector<int>(20, 4));
  learnedPages("1b0", 2);
  const lexor::test::FolderState before = state();
  struct Row {
    const char* what;
    std::function<bool()> remove;
  };
  const Row rows[] = {
      {"user book deleted",
       [this] { return deleteUserBookFiles(homeFile(QStringLiteral("bdclib")), user(QString()), QStringLiteral("ab")); }},
      {"book records deleted", [] { return deleteBookRecords(QStringLiteral("1b0")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const lexor::test::KillReport r = lexor::test::killAtEveryPoint(
        {[&] { putBack(before); }, [&] { row.remove(); }, [this] { return state(); },
         // A program reads the user folder first; the book folder's half of
         // the set is finished with it.
         [this] { lexor::readFile(user(QStringLiteral("any.tag"))); }});
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(r.points, 4);
    putBack(before);
    ASSERT_TRUE(row.remove());
  }
  // What was not the book's stays.
  EXPECT_TRUE(QFile::exists(books(QStringLiteral("zjabc"))));
  EXPECT_TRUE(QFile::exists(user(QStringLiteral("200301011200zjabc005.tes"))));
  EXPECT_FALSE(QFile::exists(user(QStringLiteral("1b0.tag"))));
}

}  // namespace
}  // namespace lexmain::test
