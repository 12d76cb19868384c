// Path resolution when the path, or the part of it that exists, is as
// written (answered by a stat) must give what the component-by-component
// match gives.
#include "platform/paths.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lexor;
using lexor::test::TempCwd;

TEST(Paths, ExistingPathKeepsTheComponentMatchForm) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("DictLib/Sub"));
  QDir().mkpath(QStringLiteral("dictlib2"));
  test::writeBytes(QStringLiteral("DictLib/Sound2003.IDX"), "x");
  test::writeBytes(QStringLiteral("flc.mdb"), "x");
  test::writeBytes(QStringLiteral("DictLib/词库.TXT"), "x");
  const QString here = QDir::currentPath();
  struct Case {
    QString in, out;
  } cases[] = {
      {QStringLiteral("DictLib/Sound2003.IDX"), QStringLiteral("DictLib/Sound2003.IDX")},
      {QStringLiteral("DictLib\\\\Sound2003.IDX"), QStringLiteral("DictLib/Sound2003.IDX")},  // empty part
      {QStringLiteral("./DictLib/Sub/"), QStringLiteral("./DictLib/Sub/")},
      {QStringLiteral("DictLib/Sub/../Sound2003.IDX"), QStringLiteral("DictLib/Sub/../Sound2003.IDX")},
      {QStringLiteral("dictlib/sub/../sound2003.idx"), QStringLiteral("DictLib/Sub/../Sound2003.IDX")},
      {here + QStringLiteral("//flc.mdb"), here + QStringLiteral("/flc.mdb")},
      {here + QStringLiteral("/FLC.MDB"), here + QStringLiteral("/flc.mdb")},
      {QStringLiteral("DictLib/Sub/none/x"), QStringLiteral("DictLib/Sub/none/x")},
      {QStringLiteral("DICTLIB2"), QStringLiteral("dictlib2")},
      // A missing file: the part that exists keeps its own spelling.
      {QStringLiteral("DictLib/Sub/new.tag"), QStringLiteral("DictLib/Sub/new.tag")},
      {QStringLiteral("dictlib/SUB/new.tag"), QStringLiteral("DictLib/Sub/new.tag")},
      {here + QStringLiteral("/dictlib/none/new.tag"), here + QStringLiteral("/DictLib/none/new.tag")},
      // Names beyond ASCII are matched by their letters too.
      {QStringLiteral("dictlib/词库.txt"), QStringLiteral("DictLib/词库.TXT")},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvePath(c.in), c.out) << c.in.toStdString();
}

// The status handed back with a resolution is that of the entry the result
// names, however it was found (as written, in the last folder only, part by
// part), and nothing is claimed for a missing entry or a link leading nowhere:
// readers take a book's word count from it without a stat of their own.
TEST(Paths, ResolutionHandsBackTheStatusOfWhatItFound) {
  TempCwd cwd;
  QDir().mkpath(QStringLiteral("DictLib/Sub"));
  test::writeBytes(QStringLiteral("DictLib/Sound2003.IDX"), "12345");
  test::writeBytes(QStringLiteral("DictLib/Sub/a.tag"), "12");
  ASSERT_EQ(::symlink("nowhere", "DictLib/dangling"), 0);
  struct Case {
    QString in;
    char kind;  // 'f' a file of `size` bytes, 'd' a folder, '-' nothing there
    qint64 size;
  } cases[] = {
      {QStringLiteral("DictLib/Sound2003.IDX"), 'f', 5},
      {QStringLiteral("DictLib/sound2003.idx"), 'f', 5},
      {QStringLiteral("dictlib/SUB/A.TAG"), 'f', 2},
      {QStringLiteral("DictLib\\\\Sub\\a.tag"), 'f', 2},
      {QStringLiteral("dictlib/sub/../sound2003.idx"), 'f', 5},
      {QStringLiteral("dictlib/sub"), 'd', 0},
      {QStringLiteral("DictLib/missing.tag"), '-', 0},
      {QStringLiteral("dictlib/none/a.tag"), '-', 0},
      {QStringLiteral("DictLib/dangling"), '-', 0},
      {QStringLiteral("DictLib/DANGLING"), '-', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in.toStdString());
    struct stat st {};
    st.st_size = -1;
    bool exists = true;
    EXPECT_EQ(resolvePath(c.in, st, exists), resolvePath(c.in));
    EXPECT_EQ(exists, c.kind != '-');
    if (c.kind == 'f') {
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_size, c.size);
    }
    if (c.kind == 'd') {
      EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
  }
}
