#include "common/fileops.h"
#include "common/mp3.h"
#include "engine/fixtures/soundfixture.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/recordexport.h"
#include "main/learning/recordexportform.h"
#include "main/shell/lexorglobals.h"
#include "pagetoolbarhost.h"
#include "platform/codepage.h"
#include "platform/testsupport/testservices.h"
#include "worddetailfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace lexmain::test {
namespace {

using lexor::test::testServices;

// Each voice is followed by 12000 samples of pause in the 8-bit export.
constexpr int kPause = 12000;

class ExportTest : public LearnTest {
 protected:
  void SetUp() override {
    LearnTest::SetUp();
    ktcomm::setMediaRootsForTesting(std::vector<std::pair<QString, int>>{});
    words = corvex::fixtures::numberedWords(20);
    std::vector<corvex::fixtures::SoundWord> voices;
    for (int i = 0; i < 20; ++i) voices.push_back({words[i].word, corvex::fixtures::rampSamples(500 + 10 * i, 20)});
    ASSERT_TRUE(corvex::fixtures::makeSoundLibrary(prog->root(), voices));
    ASSERT_EQ(corvex::vcOpenPron(lexor::toGbk(prog->path("dictlib/sound2003.idx"))), 0);
    loadBook(words);
    out = prog->userFolder() + "/out/";
    QDir().mkpath(out);
  }
  void TearDown() override {
    corvex::vcClosePron();
    ktcomm::setMediaRootsForTesting(std::nullopt);
    LearnTest::TearDown();
  }
  std::span<const std::int32_t> all() const { return globals().BookIndex; }
  QStringList files() const { return QDir(out).entryList(QDir::Files, QDir::Name); }
  std::vector<corvex::fixtures::Word> words;
  QString out;
};

TEST(ExportParts, FileCountsAndNames) {
  EXPECT_EQ(exportFileCount(20, 7), 3);
  EXPECT_EQ(exportFileCount(20, 0), 1);
  EXPECT_EQ(exportFileCount(20, 20), 1);
  EXPECT_EQ(exportFileCount(21, 7), 3);
  EXPECT_EQ(exportPartPath("/a/b", 2, 3, ".wav"), "/a/b002.wav");
  EXPECT_EQ(exportPartPath("/a/b", 1, 1, ".mp3"), "/a/b.mp3");
  EXPECT_EQ(recordFileBase("/music", "words.mp3"), "/music/words");
  EXPECT_EQ(recordFileBase("/music", "/else/words"), "/else/words");
}

TEST_F(ExportTest, CdExportOfTwentyWordsBySevenGivesThreeNumberedFiles) {
  ASSERT_TRUE(exportCdWave(out + "cd", all(), 7));
  EXPECT_EQ(files(), (QStringList{"cd001.wav", "cd002.wav", "cd003.wav"}));
  // 7, 7 and 6 words: each file holds its words' frames and nothing else.
  std::vector<qint64> sizes;
  for (const QString& f : files()) sizes.push_back(QFileInfo(out + f).size());
  EXPECT_GT(sizes[0], sizes[2]);
  auto third = ktcomm::parseWave([&] {
    const std::string b = lexor::test::readBytes(out + "cd003.wav");
    return std::vector<std::uint8_t>(b.begin(), b.end());
  }());
  ASSERT_TRUE(third);
  EXPECT_EQ(third->m_sampleRate, 44100);
  EXPECT_EQ(third->m_channels, 2);
}

TEST_F(ExportTest, CdExportReportsAnEngineFailure) {
  FakePageHost host;
  globals().SoundFilesReady = 1;
  globals().CurPage = 2;
  host.rangePages = 0;  // the last page: words 14 to 19
  testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& f = static_cast<RecordOpForm&>(d);
    f.teFolder->setText(out + "missing/folder");
    f.teFile->setText("cd");
    f.btOk->click();
    return d.result();
  });
  muRecordCD_click(host);
  EXPECT_EQ(testServices().messages->texts(), QStringList{kRecordFailed});
  EXPECT_TRUE(globals().WordList.empty());
}

TEST_F(ExportTest, CdExportOfTheLastPageThroughTheMenu) {
  FakePageHost host;
  globals().SoundFilesReady = 1;
  globals().CurPage = 2;
  host.rangePages = 0;
  testServices().dialogs->dialogHandlers.push_back([&](QDialog& d) {
    auto& f = static_cast<RecordOpForm&>(d);
    f.teFolder->setText(out);
    f.teFile->setText("last.wav");
    f.btOk->click();
    return d.result();
  });
  muRecordCD_click(host);
  EXPECT_EQ(testServices().messages->texts(), QStringList{kCdDone});
  EXPECT_EQ(files(), QStringList{"last.wav"});
}

TEST_F(ExportTest, NoSoundFilesNoExport) {
  FakePageHost host;
  globals().SoundFilesReady = 0;
  muRecordMp3_click(host);
  EXPECT_EQ(testServices().messages->texts(), QStringList{kNoSoundFiles});
  EXPECT_TRUE(host.calls.isEmpty());
}

double soxSeconds(const QString& file) {
  QProcess sox;
  sox.start("soxi", {"-D", file});
  if (!sox.waitForFinished(20000)) return -1;
  return QString::fromLatin1(sox.readAllStandardOutput()).trimmed().toDouble();
}

TEST_F(ExportTest, Mp3ExportDecodesToTheWordsLengthAndLeavesNoWaves) {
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
    for (const QString& f : files()) QFile::remove(out + f);
    ASSERT_TRUE(exportMp3(out + "m", all(), c.perFile));
    ASSERT_EQ(files(), c.files) << "no temporary wave stays";
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      int samples = 0;
      for (int w = c.partWords[i].first; w < c.partWords[i].first + c.partWords[i].second; ++w)
        samples += 500 + 10 * w + kPause;
      const double expected = samples / 11025.0;
      const double got = soxSeconds(out + c.files[i]);
      // The encoder adds a few frames of delay and padding; a word is over a second.
      EXPECT_GE(got, expected - 0.01) << c.files[i].toStdString();
      EXPECT_LE(got, expected + 0.25) << c.files[i].toStdString();
    }
  }
}

TEST_F(ExportTest, Mp3ExportFailureLeavesNothing) {
  EXPECT_FALSE(exportMp3(out + "nofolder/m", all(), 7));
  EXPECT_FALSE(exportMp3(out + "nofolder/m", all(), 0));
  EXPECT_TRUE(files().isEmpty());
  EXPECT_TRUE(QDir(out + "nofolder").entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace lexmain::test
