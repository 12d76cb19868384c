/*
 * Tests the recording export: the size estimate text, the output base path and numbered file
 * names, the CD wave export checked by parsing its RIFF header, and the MP3 export checked by
 * measuring each part's length with the soxi tool. They also cover failure cleanup and the
 * RecordOpForm dialog's checks of name, free space and existing files. ExportTest builds a 20-word
 * voiced book, routes free-space queries to a fake that records each path asked and returns the
 * space member, and registers the pronunciation commands. answer() queues a handler that fills the
 * dialog and presses OK before runAreaCommand execs it.
 */
#include "common/mp3.h"
#include "main/drills/exportprocedure.h"
#include "main/drills/pronunciationcommands.h"
#include "main/drills/pronunciationwords.h"
#include "main/drills/recordopform.h"
#include "main/shell/areacommands.h"
#include "pronunciationfixture.h"
#include "platform/names.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

// Each voice is followed by a pause: 12000 samples in the 8-bit wave, 29400
// frames in the CD wave, where every sample becomes four frames.
constexpr int kMonoPause = 12000;
constexpr int kCdPauseFrames = 29400;

// Reads a little-endian 32-bit value at offset at; b must hold four bytes from there. For example,
// bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t u32(const std::string& b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// The values read from the fmt and data chunks; dataAt is the offset of the first sample byte.
struct WaveHeader {
  std::uint32_t riffSize = 0, rate = 0, byteRate = 0, dataBytes = 0;
  int channels = 0, bits = 0, align = 0;
  std::size_t dataAt = 0;
};

// The file must start with RIFF and carry WAVE at offset 8. Chunks are then walked from offset 12,
// each with an 8-byte id-and-size header. A header is returned only at the data chunk, and only if
// that chunk ends exactly at the end of the file; otherwise, or with no data chunk, the result is
// nullopt. channels, align and bits take the low byte of their 16-bit fields.
std::optional<WaveHeader> readHeader(const QString& path) {
  const std::string b = lexor::test::readBytes(path);
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  WaveHeader h;
  h.riffSize = u32(b, 4);
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = u32(b, at + 4);
    if (id == "fmt ") {
      h.channels = std::uint8_t(b[at + 10]);
      h.rate = u32(b, at + 12);
      h.byteRate = u32(b, at + 16);
      h.align = std::uint8_t(b[at + 20]);
      h.bits = std::uint8_t(b[at + 22]);
    } else if (id == "data") {
      h.dataBytes = size;
      h.dataAt = at + 8;
      if (h.dataAt + size != b.size()) return std::nullopt;
      return h;
    }
    // Odd-sized chunks are followed by one pad byte; a chunk of size 5 advances the walk by 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// soxi -D prints the duration in seconds. The result is -1 if soxi does not finish within 20
// seconds, and output that is not a number gives 0.
double soxSeconds(const QString& file) {
  QProcess sox;
  sox.start("soxi", {"-D", file});
  if (!sox.waitForFinished(20000)) return -1;
  return QString::fromLatin1(sox.readAllStandardOutput()).trimmed().toDouble();
}

// The cluster size changes the figure: ten words give 2040K with 4096-byte clusters and 2048K with
// 32768-byte ones. Zero words give 0K in both formats.
TEST(ExportOptions, SizeEstimates) {
  struct Case {
    int words;
    std::int64_t cluster;
    QString cd, mp3;
  };
  const Case cases[] = {
      {10, 4096, "该录音文件大小约为 2040K", "该录音文件大小约为 31K"},
      {10, 32768, "该录音文件大小约为 2048K", "该录音文件大小约为 32K"},
      {1, 512, "该录音文件大小约为 204K", "该录音文件大小约为 3K"},
      {0, 4096, "该录音文件大小约为 0K", "该录音文件大小约为 0K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exportSizeText(c.words, c.cluster, true), c.cd) << c.words << " " << c.cluster;
    EXPECT_EQ(exportSizeText(c.words, c.cluster, false), c.mp3) << c.words << " " << c.cluster;
  }
}

// Trailing slashes and surrounding spaces are dropped, and an absolute name replaces the folder. A
// .mp3 or .WAV extension in any case is removed; other dots stay. Twenty words in groups of 7 make
// 3 files (7, 7, 6), while a group of 0 or of all 20 makes one. Several files are numbered from
// 001 with three digits; a single file takes the bare base name.
TEST(ExportOptions, BasePathsAndFileNames) {
  struct Case {
    QString folder, name, base;
  };
  const Case cases[] = {
      {"/music", "unit1", "/music/unit1"},           {"/music/", "unit1", "/music/unit1"},
      {"/music/tapes", " unit1 ", "/music/tapes/unit1"}, {"/music", "/tapes/unit1", "/tapes/unit1"},
      {"/music", "words.mp3", "/music/words"},       {"/music", "words.WAV", "/music/words"},
      {"/music", "unit.1", "/music/unit.1"},
  };
  for (const auto& c : cases) EXPECT_EQ(recordFileBase(c.folder, c.name), c.base) << c.name.toStdString();
  EXPECT_EQ(exportFileCount(20, 7), 3);
  EXPECT_EQ(exportFileCount(20, 0), 1);
  EXPECT_EQ(exportFileCount(20, 20), 1);
  EXPECT_EQ(exportOutputFiles("/a/b", 20, 7, true), (QStringList{"/a/b001.wav", "/a/b002.wav", "/a/b003.wav"}));
  EXPECT_EQ(exportOutputFiles("/a/b", 20, 0, false), QStringList{"/a/b.mp3"});
}

class ExportTest : public PronunciationTest {
 protected:
  void SetUp() override {
    PronunciationTest::SetUp();
    makeVoicedBook(20);
    out = prog.root() + "/out/";
    QDir().mkpath(out);
    // Each folder asked is recorded so a test can check which file system was queried;
    // space.freeBytes is changed per case.
    setFolderSpaceForTesting([this](const QString& path) {
      asked << path;
      return space;
    });
    registerPronunciationCommands();
  }
  void TearDown() override {
    setFolderSpaceForTesting(nullptr);
    clearAreaCommands();
    PronunciationTest::TearDown();
  }
  std::span<const std::int32_t> all() const { return globals().BookIndex; }
  QStringList files() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
  void clearOut() {
    for (const QString& f : files()) QFile::remove(out + f);
  }
  // The dialog's answer: fills it, presses OK (then Cancel when it stays open).
  void answer(const QString& name, const QString& group = "0", const QString& folder = QString()) {
    // The handler captures by value so the strings outlive answer(). If OK leaves the dialog open,
    // as after a refused name, Cancel closes it so exec returns.
    testServices().dialogs->dialogHandlers.push_back([=, this](QDialog& d) {
      auto& f = static_cast<RecordOpForm&>(d);
      shownSize = f.lbFileSize->text();
      f.teFolder->setText(folder.isEmpty() ? out : folder);
      f.teFileName->setText(name);
      f.teGroup->setText(group);
      f.btOk->click();
      if (d.result() != QDialog::Accepted) f.btCancel->click();
      return d.result();
    });
  }
  FolderSpace space{4096, std::int64_t(1) << 40, true};
  QStringList asked;
  QString out, shownSize;
};

// WordList is filled as 19 down to 0. From position 14, three words come out as 14, 15, 16 for
// NewWords (book order) and as 5, 4, 3 for Review (WordList order). RootForm exports 19 and 18,
// the first two entries of its list.
TEST_F(ExportTest, CdExportWritesTheRangeWithCdHeadersAndLengths) {
  struct Case {
    const char* source;
    int first, count;
    std::vector<int> words;
  };
  // WordList reversed: the review exports from it, page learning in book order,
  // the root window its whole list.
  const Case cases[] = {{"NewWords", 14, 3, {14, 15, 16}}, {"Review", 14, 3, {5, 4, 3}}, {"RootForm", 14, 2, {19, 18}}};
  for (const auto& c : cases) {
    auto& g = globals();
    g.WordList.clear();
    for (int k = 19; k >= 0; --k) g.WordList.push_back(k);
    g.WordListSource = c.source;
    g.PageFirstPos = c.first;
    g.RangeWordCount = c.count;
    g.RecordToCd = 1;
    testServices().messages->shown.clear();
    clearOut();
    answer("cd");
    ASSERT_TRUE(runAreaCommand("RecordOpForm"));
    // Only the page-learning case, whose first word is 14, gets kCdDonePage.
    EXPECT_EQ(messagesShown(), QStringList{c.words[0] == 14 ? kCdDonePage : kCdDone}) << c.source;
    ASSERT_EQ(files(), QStringList{"cd.wav"});
    auto h = readHeader(out + "cd.wav");
    ASSERT_TRUE(h) << c.source;
    // 44100 Hz stereo 16-bit gives a block align of 4 and a byte rate of 44100 × 4 = 176400.
    EXPECT_EQ(h->rate, 44100u);
    EXPECT_EQ(h->channels, 2);
    EXPECT_EQ(h->bits, 16);
    EXPECT_EQ(h->align, 4);
    EXPECT_EQ(h->byteRate, 176400u);
    EXPECT_EQ(h->riffSize, QFileInfo(out + "cd.wav").size() - 8);
    std::uint32_t frames = 0;
    // Each word adds four frames per voice sample plus the pause, and each frame takes 4 bytes.
    for (int w : c.words) frames += 4 * voiceSamples(w) + kCdPauseFrames;
    EXPECT_EQ(h->dataBytes, frames * 4) << c.source;
    // A successful export stores the base path in RecordFileBase and the folder in the RecordPath
    // setting.
    EXPECT_EQ(g.RecordFileBase, out + "cd");
    EXPECT_EQ(lexor::settings().get("lexor2003", g.UserDir, "RecordPath"), out);
  }
}

// In groups of 7, the third file holds words 14 to 19.
TEST_F(ExportTest, NumberedFilesOfAGroupSize) {
  ASSERT_TRUE(exportCdWave(out + "cd", all(), 7));
  EXPECT_EQ(files(), (QStringList{"cd001.wav", "cd002.wav", "cd003.wav"}));
  auto third = readHeader(out + "cd003.wav");
  ASSERT_TRUE(third);
  std::uint32_t frames = 0;
  for (int w = 14; w < 20; ++w) frames += 4 * voiceSamples(w) + kCdPauseFrames;
  EXPECT_EQ(third->dataBytes, frames * 4);
}

// Each part's expected length is its voice samples plus one 12000-sample pause per word, at 11025
// samples a second.
TEST_F(ExportTest, Mp3DecodesToTheWordsLengthForEveryPartAndLeavesNoWaves) {
  struct Case {
    int perFile;
    QStringList files;
    std::vector<std::pair<int, int>> partWords;  // first word, count
  };
  const Case cases[] = {
      {0, {"m.mp3"}, {{0, 20}}},
      {7, {"m001.mp3", "m002.mp3", "m003.mp3"}, {{0, 7}, {7, 7}, {14, 6}}},
  };
  for (const auto& c : cases) {
    clearOut();
    ASSERT_TRUE(exportMp3(out + "m", all(), c.perFile));
    // The exact file list shows that no temporary wave file remains.
    ASSERT_EQ(files(), c.files) << "no temporary wave stays";
    for (std::size_t i = 0; i < std::size_t(c.files.size()); ++i) {
      int samples = 0;
      for (int w = c.partWords[i].first; w < c.partWords[i].first + c.partWords[i].second; ++w)
        samples += voiceSamples(w) + kMonoPause;
      const double expected = samples / 11025.0;
      const double got = soxSeconds(out + c.files[i]);
      // The encoder adds a few frames of delay and padding; a word is over a second.
      EXPECT_GE(got, expected - 0.01) << c.files[i].toStdString();
      EXPECT_LE(got, expected + 0.25) << c.files[i].toStdString();
    }
  }
}

TEST_F(ExportTest, Mp3FailuresLeaveNoTemporaryWave) {
  // The wave cannot be written, or the encoder cannot write its file.
  EXPECT_FALSE(exportMp3(out + "nofolder/m", all(), 0));
  ASSERT_TRUE(QDir().mkdir(out + "m.mp3"));
  ASSERT_TRUE(QDir().mkdir(out + "p002.mp3"));
  EXPECT_FALSE(exportMp3(out + "m", all(), 0));
  EXPECT_FALSE(exportMp3(out + "p", all(), 7));
  // Parts encoded before the failure stay; no temporary wave does.
  EXPECT_EQ(files(), QStringList{"p001.mp3"});
  auto& g = globals();
  g.RecordToCd = 0;
  g.RangeWordCount = 10;
  answer("m");
  // The replace question is answered Yes, yet the export still fails; kRecordFailed is shown last
  // and the folder is unchanged.
  testServices().messages->answers = {lexor::MsgAnswer::Yes};  // replace "m.mp3"
  runAreaCommand("RecordOpForm");
  EXPECT_EQ(messagesShown().back(), kRecordFailed);
  EXPECT_EQ(files(), QStringList{"p001.mp3"});
}

TEST_F(ExportTest, TheDialogAsksForANameSpaceAndLeaveToReplace) {
  auto& g = globals();
  g.RecordToCd = 1;
  g.RangeWordCount = 10;
  struct Case {
    const char* name;
    QString file;
    std::int64_t freeBytes;
    bool existing;
    std::vector<lexor::MsgAnswer> answers;
    QStringList messages;
    bool exported;
    QString folder;  // empty: the output folder
  };
  const QString small = QString::fromUtf8(kDiskMayBeSmall);
  const QString replace = QString::fromUtf8(kReplaceFile) + QDir::toNativeSeparators(out + "t.wav");
  // The estimate is 2040K, so exactly 2040 × 1024 free bytes counts as small and one byte more is
  // enough. The replace question ends with the file's native path.
  const Case cases[] = {
      {"empty name", "  ", 1 << 30, false, {}, {kNoRecordName}, false},
      {"enough space", "t", 2040 * 1024 + 1, false, {}, {kCdDone}, true},
      {"small, no", "t", 2040 * 1024, false, {lexor::MsgAnswer::No}, {small}, false},
      {"small, yes", "t", 1000, false, {lexor::MsgAnswer::Yes}, {small, kCdDone}, true},
      {"exists, no", "t", 1 << 30, true, {lexor::MsgAnswer::No}, {replace}, false},
      {"exists, yes", "t", 1 << 30, true, {lexor::MsgAnswer::Yes}, {replace, kCdDone}, true},
      {"no such folder", "t", 1 << 30, false, {}, {kCannotOpenFolder}, false, out + "sub"},
      // The name becomes files of the folder, never a path of its own.
      {"path as name", "sub/t", 1 << 30, false, {}, {lexor::validateFileName("sub/t").error}, false},
      {"name above the folder", "../t", 1 << 30, false, {}, {lexor::validateFileName("../t").error}, false},
  };
  g.WordListSource = "Review";
  for (const auto& c : cases) {
    clearOut();
    if (c.existing) lexor::test::writeBytes(out + "t.wav", "old");
    space.freeBytes = c.freeBytes;
    asked.clear();
    testServices().messages->shown.clear();
    testServices().messages->answers.assign(c.answers.begin(), c.answers.end());
    answer(c.file, "0", c.folder);
    runAreaCommand("RecordOpForm");
    EXPECT_EQ(messagesShown(), c.messages) << c.name;
    EXPECT_EQ(shownSize, "该录音文件大小约为 2040K") << c.name;
    // More than 3 bytes tells a written wave from the 3-byte "old" file.
    const bool written = QFileInfo(out + "t.wav").size() > 3;
    EXPECT_EQ(written, c.exported) << c.name;
    EXPECT_EQ(g.RecordFileBase.isEmpty(), !c.exported) << c.name;
    // The space is asked of the chosen folder's file system.
    if (c.freeBytes != 1 << 30) {
      EXPECT_TRUE(asked.contains(QDir::cleanPath(out))) << c.name;
    }
  }
}

}  // namespace
}  // namespace lexmain::test
