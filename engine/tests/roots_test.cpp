/*
 * Tests the fixed 56-byte root record and the calls around it. The calls open a root library by
 * type and count its whole records, read the records in order, and save through an atomic
 * replacement. Other calls copy and restore the user libraries from the masters under ../bdclib,
 * and RootLibraryWriter builds libraries with their text files. The text calls read a line of a
 * writer's .sea file by byte offset and length, and vcDispRoot draws one numbered entry. Files
 * named without a folder are in the current user folder.
 */
#include "engine/roots_writer.h"
#include "engine/vcapi/vc_roots.h"
#include "collections_fixture.h"
#include "platform/codepage.h"

#include <QImage>
#include <QPainter>

namespace corvex {
namespace {

using testing::CollectionsTest;

// The texts are fixed at "ab" and "cd", so records in one test differ only by their three numbers.
RootRecord recordOf(std::int32_t first, std::int32_t count, std::int32_t date) {
  return makeRootRecord("ab", "cd", first, count, date);
}
// Copies the record's raw bytes, zero padding included, so layouts can be compared with substr and
// ==.
std::string bytesOf(const RootRecord& r) { return std::string(r.begin(), r.end()); }

class RootsTest : public CollectionsTest {};

TEST_F(RootsTest, RecordLayout) {
  const RootRecord r = makeRootRecord("12", "7", 40, 3, -1);
  const std::string b = bytesOf(r);
  // The first text starts at offset 0 and is followed by a zero byte. The second starts at offset
  // 20, so each text field is 20 bytes wide.
  EXPECT_EQ(b.substr(0, 3), std::string("12\0", 3));
  EXPECT_EQ(b.substr(20, 1), "7");
  EXPECT_EQ(b[22], '\0');
  // Bytes 40 to 55 are four little-endian 32-bit values: first, count, a zero, then the date. 40 +
  // 16 gives the 56-byte record.
  EXPECT_EQ(b.substr(40), testing::le32({40, 3, 0, -1}));
}

TEST_F(RootsTest, CountIgnoresPartialRecord) {
  // The count is the file size divided by 56, rounded down. 111 bytes hold one whole record plus
  // 55 stray bytes, so the count is 1; 55 bytes give 0.
  struct Case { int bytes; int count; } cases[] = {{112, 2}, {111, 1}, {55, 0}, {0, 0}, {56 * 5, 5}};
  for (const auto& c : cases) {
    put("rvkpref.mdb", std::string(static_cast<std::size_t>(c.bytes), 'x'));
    EXPECT_EQ(vcOpenRootLib(2), c.count) << c.bytes;
    EXPECT_EQ(vcOpenRootLib(9), c.count) << "another type reports the open count";
    vcCloseRootLib();
  }
  EXPECT_EQ(vcOpenRootLib(3), -1) << "missing user copy";
  EXPECT_EQ(vcOpenRootLib(9), -1) << "nothing open";
}

TEST_F(RootsTest, ReadsRecordsInOrderAndStopsAtTheEnd) {
  // The four bytes of "tail" form a partial record, so the count stays 2 and reading stops after
  // the second record.
  put("flc.mdb", bytesOf(recordOf(0, 5, -1)) + bytesOf(recordOf(5, 2, 37000)) + "tail");
  ASSERT_EQ(vcOpenRootLib(5), 2);
  RootRecord r{};
  ASSERT_EQ(vcReadRootLib(5, 0, r), 0);
  EXPECT_EQ(r, recordOf(0, 5, -1));
  ASSERT_EQ(vcReadRootLib(5, 0, r), 0);
  EXPECT_EQ(r, recordOf(5, 2, 37000));
  EXPECT_EQ(vcReadRootLib(5, 0, r), -2) << "past the last record";
  EXPECT_EQ(r, recordOf(5, 2, 37000)) << "record left unchanged";
  EXPECT_EQ(vcCloseRootLib(), 0);
}

TEST_F(RootsTest, SaveReplacesTheUserCopyOnlyWhenComplete) {
  // Three old records (168 bytes), so a surviving old file is easy to tell from the two-record new
  // one (112 bytes).
  const std::string old = bytesOf(recordOf(1, 1, -1)) + bytesOf(recordOf(2, 2, -1)) + bytesOf(recordOf(3, 3, -1));
  // failAfter counts bytes written: 70 lets the first 56-byte record through and fails 14 bytes
  // into the second, and -1 turns the failure off. failCommit makes the final replacement fail
  // instead.
  struct Case { const char* what; std::int64_t failAfter; bool failCommit; int closeResult; bool replaced; } cases[] = {
      {"complete", -1, false, 0, true},
      {"write fails in the second record", 70, false, -3, false},
      {"rename fails", -1, true, -3, false},
  };
  for (const auto& c : cases) {
    put("root.mdb", old);
    ASSERT_EQ(vcOpenRootLibForSaving(4), 0) << c.what;
    EXPECT_EQ(get("root.mdb"), old) << c.what << ": never truncated before it is written";
    lexor::AtomicFile::setFailAfterBytesForTesting(c.failAfter);
    lexor::AtomicFile::setFailCommitForTesting(c.failCommit);
    EXPECT_EQ(vcSaveRootTask(0, recordOf(1, 1, 36000)), 56) << c.what;
    const int second = vcSaveRootTask(0, recordOf(2, 2, 36001));
    // A failed write returns 0 instead of the record's 56 bytes.
    EXPECT_EQ(second, c.failAfter >= 0 ? 0 : 56) << c.what;
    // Close commits the save. It returns 0 on success and -3 when a write or the commit failed,
    // and in that case the old file stays.
    EXPECT_EQ(vcCloseRootLib(), c.closeResult) << c.what;
    // Both failure switches are static, so they are reset before the files are checked and before
    // the next case.
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    lexor::AtomicFile::setFailCommitForTesting(false);
    const std::string now = get("root.mdb");
    if (c.replaced)
      EXPECT_EQ(now, bytesOf(recordOf(1, 1, 36000)) + bytesOf(recordOf(2, 2, 36001))) << c.what;
    else
      EXPECT_EQ(now, old) << c.what;
    // Hidden files are listed too, so a dot-named temporary would be caught; only the lock file
    // may sit beside root.mdb.
    QStringList left = QDir().entryList(QDir::Files | QDir::Hidden);
    left.removeAll(".lexor.lock");
    EXPECT_EQ(left, QStringList{"root.mdb"})
        << c.what << ": no temporary left";
  }
}

TEST_F(RootsTest, SavingOtherTypeValues) {
  // Opening for saving needs a root library already open. With none open it returns -1.
  EXPECT_EQ(vcOpenRootLibForSaving(7), -1);
  put("rvksuf.mdb", "");
  // An empty rvksuf.mdb opens with a count of 0 rather than failing.
  ASSERT_EQ(vcOpenRootLib(3), 0);
  EXPECT_EQ(vcOpenRootLibForSaving(7), 0) << "a root library is open";
  vcCloseRootLib();
  // After close, a save writes nothing and reports 0 bytes.
  EXPECT_EQ(vcSaveRootTask(0, recordOf(0, 0, 0)), 0) << "nothing open for saving";
}

TEST_F(RootsTest, MastersAreCopiedAndCleared) {
  // Each master is one record filled with a letter per type ('a' for type 0, 'b' for type 1, and
  // so on), so every copy can be traced to its master.
  for (int type = 0; type < kRootTypes; ++type)
    put(QString::fromStdString("../bdclib/" + rootLibName(type)), std::string(56, char('a' + type)));
  QFile::setPermissions("../bdclib/flc.mdb", QFile::ReadOwner);  // masters copied from a CD
  EXPECT_EQ(vcCreateRootDatabase(), 6);
  for (int type = 0; type < kRootTypes; ++type)
    EXPECT_EQ(get(QString::fromStdString(rootLibName(type))), std::string(56, char('a' + type)));
  EXPECT_TRUE(QFileInfo("flc.mdb").isWritable()) << "the user copy of a read-only master";

  // "learned" stands in for changes to type 1's library. Clearing type 1 replaces it with the
  // master's record of 'b' bytes.
  put("rvkroot2.mdb", "learned");
  const auto before = snapshot();
  // Types 6 and -1 return 0 without touching any file, which the snapshot comparison checks.
  EXPECT_EQ(vcClearRootLib(6), 0);
  EXPECT_EQ(vcClearRootLib(-1), 0);
  EXPECT_EQ(snapshot(), before) << "other types do nothing";
  EXPECT_EQ(vcClearRootLib(1), 0);
  EXPECT_EQ(get("rvkroot2.mdb"), std::string(56, 'b'));
  QFile::remove("../bdclib/rvkroot2.mdb");
  put("rvkroot2.mdb", "learned");
  // With the master removed, clearing returns -3 and the user copy keeps its content.
  EXPECT_EQ(vcClearRootLib(1), -3) << "missing master";
  EXPECT_EQ(get("rvkroot2.mdb"), "learned");
}

TEST_F(RootsTest, WriterBuildsLibraryAndTexts) {
  RootLibraryWriter w(0);
  // The text is encoded as GBK, so its stored length is counted in GBK bytes, not characters.
  const std::string first = lexor::toGbk(u"ab- 离开，分离");
  EXPECT_TRUE(w.addRootText(first, 0, 4));
  EXPECT_TRUE(w.addRootText("bene- good", 4, 2));
  EXPECT_FALSE(w.addRootText(std::string(kRootTextMax + 1, 'x'), 6, 1)) << "too long for the drawer";
  EXPECT_FALSE(w.addRoot("ab", "cd", 0, 1)) << "type 0 keeps texts in the text file";
  ASSERT_TRUE(w.save(m_root.filePath("bdclib")));
  const std::string sea = get("../bdclib/rvkroot1.sea");
  // The texts are joined by CRLF, with none after the last.
  EXPECT_EQ(sea, first + "\r\nbene- good");
  const std::string lib = get("../bdclib/rvkroot1.mdb");
  ASSERT_EQ(lib.size(), 112u);
  // For a text type, the record's first field is the decimal byte offset of the text in the .sea
  // file and the second is its decimal length. The first and count values passed to addRootText
  // follow.
  EXPECT_EQ(lib.substr(0, 56), bytesOf(makeRootRecord("0", std::to_string(first.size()), 0, 4)));
  // The second text starts after the first text and its two-byte CRLF; "bene- good" is 10 bytes
  // long.
  EXPECT_EQ(lib.substr(56), bytesOf(makeRootRecord(std::to_string(first.size() + 2), "10", 4, 2)));

  RootLibraryWriter cats(5);
  EXPECT_TRUE(cats.addRoot(lexor::toGbk(u"动物"), lexor::toGbk(u"动物类"), 0, 9));
  // A 20-byte text fills its whole field and leaves no byte for the terminator, so it is refused.
  EXPECT_FALSE(cats.addRoot(std::string(20, 'x'), "m", 9, 1)) << "no room for the zero";
  ASSERT_TRUE(cats.save(m_root.filePath("bdclib")));
  // The file holds one record, and there is no .sea file because type 5 keeps its texts inside the
  // records.
  EXPECT_EQ(get("../bdclib/flc.mdb").size(), 56u);
  EXPECT_FALSE(has("../bdclib/flc.sea"));
  EXPECT_FALSE(has("../bdclib/.lexor.lock")) << "shipped data carries no lock file";
}

TEST_F(RootsTest, ListLinesMarkLearnedRoots) {
  RootLibraryWriter w(2);
  ASSERT_TRUE(w.addRootText("pre- before", 0, 1));
  ASSERT_TRUE(w.addRootText("post- after  \r\n", 1, 1));
  ASSERT_TRUE(w.save(m_root.filePath("bdclib")));
  // With no text file open, the line is a single space.
  EXPECT_EQ(vcAddRootList(0, 0, 11), " ") << "no text file open";
  ASSERT_EQ(vcOpenRootSea(2), 1);
  EXPECT_EQ(vcOpenRootSea(8), 1) << "another type reports the open file";
  // The first character marks the date: '#' for any positive date (1 or 36500) and a space for 0
  // or -1. After it come length bytes from offset, cut at the end of the file, with trailing
  // spaces and CRLF kept. Offset 13 is the 11 text bytes plus CRLF, and an offset before the start
  // or past the end gives only the marker.
  struct Case { std::int32_t date, offset, length; std::string line; } cases[] = {
      {0, 0, 11, " pre- before"},   {-1, 0, 3, " pre"},        {36500, 0, 11, "#pre- before"},
      {1, 13, 5, "#post-"},         {0, 13, 200, " post- after  \r\n"},
      {0, -5, 3, " "},              {0, 900, 3, " "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcAddRootList(c.date, c.offset, c.length), c.line) << c.date << " " << c.offset;
  // The word number is the .sea size divided by 20, rounded down.
  EXPECT_EQ(vcGetSeaWordNum(), static_cast<int>(get("../bdclib/rvkpref.sea").size() / 20));
  vcCloseRootSea();
  EXPECT_EQ(vcOpenRootSea(8), -1);
  EXPECT_EQ(vcOpenRootSea(4), -1) << "word roots have no text file";
  EXPECT_EQ(vcGetSeaWordNum(), -1);
}

TEST_F(RootsTest, DrawnTextStartsWithTheRootNumber) {
  RootLibraryWriter w(3);
  ASSERT_TRUE(w.addRootText("-ful full of  \r\n", 0, 1));
  ASSERT_TRUE(w.save(m_root.filePath("bdclib")));
  ASSERT_EQ(vcOpenRootSea(3), 1);
  // Renders into a white 200x60 image and ends the painter before returning, so all drawing is in
  // the image.
  auto render = [](auto draw) {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    draw(p);
    p.end();
    return img;
  };
  int height = 0;
  const QImage got = render([&](QPainter& p) { height = vcDispRoot(p, 0, 16, 0, 200, 60); });
  const QImage want = render([](QPainter& p) {
    // The expected picture shows the entry number (index + 1) and a period before the text.
    // Trailing spaces and CRLF are removed, and the text is word-wrapped in the image inset by 2
    // pixels on each side.
    p.drawText(QRect(QPoint(2, 2), QPoint(197, 57)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("1. -ful full of"));
  });
  // The returned height is only checked to be positive.
  EXPECT_GT(height, 0);
  EXPECT_EQ(got, want);
  const QImage other = render([&](QPainter& p) { vcDispRoot(p, 0, 16, 1, 200, 60); });
  EXPECT_NE(other, want) << "root 1 is numbered 2";
}

}  // namespace
}  // namespace corvex
