// Path resolution when the path, or the part of it that exists, is as
// written (answered by a stat) must give what the component-by-component
// match gives.
#include "platform/paths.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <gtest/gtest.h>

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
