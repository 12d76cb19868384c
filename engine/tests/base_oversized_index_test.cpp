// Book indexes far larger than any book (sparse files: they cost no disk):
// every reader that takes a word count from an index's size refuses them with
// its open error, writes nothing and allocates nothing for them.
#include "base_helpers.h"

#include "engine/userfile.h"
#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_userbooks.h"
#include "platform/testsupport/testservices.h"

#include <QDir>
#include <QFile>

using namespace corvex;

namespace {

class OversizedIndex : public test::FreshEngine {};

bool sparse(const QString& path, std::int64_t bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(bytes);
}

TEST_F(OversizedIndex, EveryOpenerRefusesItAndWritesNothing) {
  fixtures::ProgramFolder prog;
  prog.makeBook("1b0", fixtures::numberedWords(14));
  struct Case {
    const char* what;
    std::int64_t bytes;
  } cases[] = {
      {"8 GB", 8ll << 30},
      {"1 GB", 1ll << 30},
      {"one word over the cap", static_cast<std::int64_t>(kMaxRecordFileBytes) + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(sparse(prog.path(QStringLiteral("bdclib/big")), c.bytes));
    ASSERT_TRUE(sparse(QStringLiteral("note3"), c.bytes));
    const QStringList before = QDir::current().entryList(QDir::Files);

    // Missing tag and page files would be made from the index.
    EXPECT_EQ(vcOpenBookTagAndReturnNum("big"), -1);
    EXPECT_EQ(vcGetBookPageNumAndOpenPageFile("big"), -1);
    EXPECT_EQ(vcGetBookWordNum("big"), -1);
    EXPECT_EQ(vcPresetDegree("big", 2), -1);
    EXPECT_EQ(vcOpenBookIdxAndReturnNum("big"), -2);
    EXPECT_EQ(vcTmpGetNoteBookWordNum("note3"), 0);
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before) << "no tag or page file was written";

    // Existing tag and page files are matched against the index's count.
    lexor::test::writeBytes(QStringLiteral("big.tag"), std::string(404, '\0'));
    lexor::test::writeBytes(QStringLiteral("big.pag"), std::string(48, '\0'));
    EXPECT_EQ(vcOpenBookTagAndReturnNum("big"), -1);
    EXPECT_EQ(vcGetBookPageNumAndOpenPageFile("big"), -1);
    vcSetReviewNoteBookFlag(1);
    lexor::test::writeBytes(QStringLiteral("note3.tag"), std::string(404, '\0'));
    EXPECT_EQ(vcOpenBookTagAndReturnNum("note3"), -1);
    vcSetReviewNoteBookFlag(0);
    EXPECT_EQ(lexor::test::readBytes(QStringLiteral("big.tag")), std::string(404, '\0'));
    for (const char* f : {"big.tag", "big.pag", "note3.tag"}) QFile::remove(QString::fromLatin1(f));
  }
  // A book of the right size next to them still opens.
  EXPECT_EQ(vcOpenBookTagAndReturnNum("1b0"), 14);
  vcCloseBookTag();
  EXPECT_EQ(vcGetBookPageNumAndOpenPageFile("1b0"), 2);
  vcClosePageTagFile();
}

}  // namespace
