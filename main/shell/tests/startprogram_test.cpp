#include "shellfixture.h"

#include "engine/state.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/copysoundform.h"
#include "main/shell/faceform.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "main/shell/startprogram.h"
#include "main/shell/vantorcommon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QPushButton>
#include <future>

namespace lexmain::test {
namespace {

using Start = ShellTest;

struct RefusalCase {
  const char* name;
  DataParts parts;
  bool secondInstance;
  const char* message;
  const char* damaged = nullptr;  // a file overwritten with rubbish
  bool soundDevice = true;
};

TEST_F(Start, EachRefusalShowsItsMessageAndEndsWithoutAWindow) {
  const RefusalCase cases[] = {
      {"sound index missing", {.soundIndex = false}, false, kMsgSoundIndex},
      {"word dictionary missing", {.wordDict = false}, false, kMsgDictionary},
      {"phrase dictionary missing", {.phraseDict = false}, false, kMsgDictionary},
      {"second instance", {}, true, kMsgSecondInstance},
      {"word dictionary damaged", {}, false, kMsgDictionary, "dictlib/mivoec.idx"},
      {"phrase library damaged", {}, false, kMsgDictionary, "dictlib/mivoexp.lib"},
      // The dictionaries open beside the later steps: their refusal still
      // comes before the sound warning and the copy dialog, which never show.
      {"word dictionary damaged, no sound device", {}, false, kMsgDictionary, "dictlib/mivoec.idx", false},
      // Nothing to show before the splash: it is made while they open, never shown.
      {"word dictionary damaged, sounds on disk", {.soundFiles = true}, false, kMsgDictionary, "dictlib/mivoec.idx"},
      {"sound index missing, dictionary damaged", {.soundIndex = false}, false, kMsgSoundIndex,
       "dictlib/mivoec.idx", false},
      {"second instance, no sound device", {}, true, kMsgSecondInstance, nullptr, false},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    lexor::test::installTestServices();
    svc = &lexor::test::testServices();
    resetGlobals();
    corvex::resetEngine();
    QDir(home()).removeRecursively();
    QDir().mkpath(home());
    makeProgramFolder(c.parts);
    if (c.secondInstance) svc->processes->running << QString::fromUtf8(kInstanceCaption);
    if (c.damaged) lexor::test::writeBytes(homeFile(QString::fromLatin1(c.damaged)), std::string(100, 'x'));
    svc->sound->hasDevice = c.soundDevice;

    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(svc->dialogs->execed.isEmpty());
    EXPECT_TRUE(visibleWindows().isEmpty());
    EXPECT_FALSE(forms().face);
    EXPECT_FALSE(forms().blank);
    // A refusal before the dictionaries leaves them unopened.
    EXPECT_FALSE(globals().WordDict.isOpen());
    EXPECT_FALSE(globals().PhraseDict.isOpen());
  }
}

TEST_F(Start, ReachesTheSplashFromAnotherFolderWithTheSoundsOnDisk) {
  makeProgramFolder({.soundFiles = true});
  QTemporaryDir elsewhere;
  QDir::setCurrent(elsewhere.path());

  ASSERT_TRUE(StartProgram());
  EXPECT_TRUE(svc->messages->texts().isEmpty());
  EXPECT_EQ(QDir::currentPath(), QDir(home()).canonicalPath());
  EXPECT_EQ(globals().AppPath, QDir::cleanPath(home()));
  EXPECT_FALSE(globals().AppPath.endsWith(QLatin1Char('/')));
  EXPECT_EQ(globals().SoundFilesReady, -1);
  EXPECT_EQ(globals().AudioReady, 1);
  EXPECT_EQ(globals().SoundCdMarker, QStringLiteral("lexor2003.usr"));
  EXPECT_TRUE(svc->dialogs->execed.isEmpty());
  EXPECT_TRUE(globals().WordDict.isOpen());
  EXPECT_TRUE(globals().PhraseDict.isOpen());
  EXPECT_EQ(svc->processes->registered, QStringList{QString::fromUtf8(kInstanceCaption)});
  EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("FaceForm")});
  EXPECT_TRUE(forms().blank);  // loaded, not shown
}

TEST_F(Start, NoSoundDeviceWarnsOnceAndGoesOn) {
  makeProgramFolder({.soundFiles = true});
  svc->sound->hasDevice = false;
  ASSERT_TRUE(StartProgram());
  EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgNoSoundCard)});
  EXPECT_EQ(globals().AudioReady, 0);
  EXPECT_EQ(visibleWindows(), QStringList{QStringLiteral("FaceForm")});
}

TEST_F(Start, InsertCdDecidesWhetherTheCopyDialogIsOffered) {
  struct Case {
    QString insertCd;
    bool offered;
  };
  const Case cases[] = {{QString(), true}, {QStringLiteral("0"), true}, {QStringLiteral("1"), false},
                        {QStringLiteral("2"), false}, {QStringLiteral("x"), true}};
  makeProgramFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.insertCd.toStdString());
    svc->dialogs->execed.clear();
    unloadAllForms();
    settle();
    resetGlobals();
    if (!c.insertCd.isNull()) setSetting("lexor2003", "Alluser", "InsertCD", c.insertCd);
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(svc->dialogs->execed.contains(QStringLiteral("CopySoundForm")), c.offered);
    EXPECT_EQ(globals().SoundFilesReady, 0);
    svc->processes->registered.clear();
  }
}

// The copy dialog, driven inside start-up against a disc in a fake media folder.
class CopyDialog : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    makeProgramFolder({.soundFiles = true});
    // The samples go onto the disc only; the program folder keeps the index.
    ASSERT_TRUE(m_stash.isValid());
    ASSERT_TRUE(QFile::rename(homeFile("wdpron2/w0.sd"), m_stash.filePath("w0.sd")));
    QDir(homeFile("wdpron2")).removeRecursively();
  }
  void click(QDialog& d, const char* button) { d.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
  // The disc carries the real sample file, so a played word shows the engine found it.
  void insertRealDisc() {
    const QString disc = insertSoundDisc(0);
    QFile::copy(m_stash.filePath("w0.sd"), disc + "/wdpron2/w0.sd");
  }
  QTemporaryDir m_stash;
};

TEST_F(CopyDialog, CopyBringsTheSoundsToDiskAndWordsPlay) {
  svc->dialogs->dialogHandlers.push_back([this](QDialog& d) {
    insertRealDisc();
    click(d, "btCopy");
    return d.result();
  });
  ASSERT_TRUE(StartProgram());
  EXPECT_TRUE(svc->messages->texts().isEmpty());
  EXPECT_TRUE(QFile::exists(homeFile("wdpron2/w0.sd")));
  EXPECT_EQ(globals().SoundFilesReady, -1);
  EXPECT_EQ(setting("lexor2003", "Alluser", "InsertCD"), QStringLiteral("0"));
  EXPECT_EQ(SpeakWord(QStringLiteral("apple")), 1);
  EXPECT_EQ(svc->sound->played.size(), 1u);
  EXPECT_TRUE(svc->speech->spoken.isEmpty());
}

TEST_F(CopyDialog, RetryWaitsForTheDiscThenWordsPlay) {
  svc->dialogs->dialogHandlers.push_back([this](QDialog& d) {
    click(d, "btRetry");  // no disc yet: the dialog stays
    EXPECT_EQ(svc->messages->texts(), QStringList{QString::fromUtf8(kMsgCdNotReady)});
    EXPECT_EQ(globals().SoundFilesReady, 0);
    EXPECT_EQ(d.result(), 0);
    insertRealDisc();
    click(d, "btRetry");
    return d.result();
  });
  ASSERT_TRUE(StartProgram());
  EXPECT_EQ(globals().SoundFilesReady, -1);
  EXPECT_FALSE(QFile::exists(homeFile("wdpron2/w0.sd")));  // played from the disc
  EXPECT_EQ(SpeakWord(QStringLiteral("apple")), 1);
  EXPECT_EQ(svc->sound->played.size(), 1u);
}

TEST_F(CopyDialog, CancelGoesOnWithSpeechAndRecordsTheCheckBox) {
  struct Case {
    bool ticked;
    const char* written;
  };
  for (const Case& c : {Case{false, "0"}, Case{true, "1"}}) {
    SCOPED_TRACE(c.written);
    unloadAllForms();
    settle();
    resetGlobals();
    svc->processes->registered.clear();
    setSetting("lexor2003", "Alluser", "InsertCD", "0");
    svc->dialogs->dialogHandlers.push_back([this, c](QDialog& d) {
      d.findChild<QCheckBox*>(QStringLiteral("ckNoAgain"))->setChecked(c.ticked);
      click(d, "btCancel");
      return d.result();
    });
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(globals().SoundFilesReady, 0);
    EXPECT_EQ(setting("lexor2003", "Alluser", "InsertCD"), QString::fromLatin1(c.written));
    EXPECT_EQ(SpeakWord(QStringLiteral("apple")), 3);
  }
}

TEST_F(CopyDialog, CopyWithoutDiscOrWithAFailedCopyKeepsTheDialog) {
  svc->dialogs->dialogHandlers.push_back([this](QDialog& d) {
    click(d, "btCopy");
    EXPECT_EQ(d.result(), 0);
    insertSoundDisc(2);
    // A file of that name is there already; the user stops the copy.
    QDir(homeFile("wdpron2")).mkpath(".");
    lexor::test::writeBytes(homeFile("wdpron2/w0.sd"), "old");
    svc->messages->answers.push_back(lexor::MsgAnswer::Cancel);
    click(d, "btCopy");
    EXPECT_EQ(d.result(), 0);
    d.reject();  // the close box
    return d.result();
  });
  ASSERT_TRUE(StartProgram());
  ASSERT_EQ(svc->messages->texts().size(), 3);
  EXPECT_EQ(svc->messages->texts()[0], QString::fromUtf8(kMsgCdNotReady));
  EXPECT_EQ(svc->messages->texts()[2], QString::fromUtf8(kCopyAborted));
  EXPECT_EQ(lexor::test::readBytes(homeFile("wdpron2/w0.sd")), "old");
  EXPECT_EQ(globals().SoundFilesReady, 0);
  EXPECT_EQ(setting("lexor2003", "Alluser", "InsertCD"), QStringLiteral("0"));
}

// A crafted disc: names in its wdpron2 listing that the suite's paths would
// read as leading out of the sound folder, and a file that is a link out of
// the disc. Each is left behind and named; the real sounds are copied; no
// file outside the sound folder is replaced or made, and nobody is asked
// whether one should be replaced.
TEST_F(CopyDialog, NamesOnACraftedDiscNeverLeadOutOfTheSoundFolder) {
  // What the learner keeps beside the sound folder (their ~/.bashrc, say),
  // and a name one folder further up that nothing may make.
  lexor::test::writeBytes(homeFile("victim.txt"), "mine");
  const QString escapeName = QStringLiteral("lexor-escape-%1.txt").arg(QCoreApplication::applicationPid());
  const QString escaped = QDir(home()).absoluteFilePath(QStringLiteral("../") + escapeName);
  QFile::remove(escaped);
  lexor::test::writeBytes(m_stash.filePath("secret.txt"), "secret");
  const QStringList crafted = {QStringLiteral("..\\victim.txt"), QStringLiteral("..\\..\\") + escapeName,
                               QStringLiteral("C:\\x.sd"), QStringLiteral("C:x.sd"), QStringLiteral("w9.sd")};
  svc->dialogs->dialogHandlers.push_back([&](QDialog& d) {
    insertRealDisc();
    const QString sounds = insertSoundDisc(0) + QStringLiteral("/wdpron2/");
    lexor::test::writeBytes(sounds + "w1.sd", "one");
    for (const QString& name : crafted.mid(0, 4)) lexor::test::writeBytes(sounds + name, "disc");
    EXPECT_TRUE(QFile::link(m_stash.filePath("secret.txt"), sounds + "w9.sd"));
    click(d, "btCopy");
    return d.result();
  });
  ASSERT_TRUE(StartProgram());
  const bool escapedThere = QFile::exists(escaped);
  QFile::remove(escaped);
  EXPECT_FALSE(escapedThere) << "made outside the program folder";
  EXPECT_EQ(lexor::test::readBytes(homeFile("victim.txt")), "mine");
  QStringList copied = QDir(homeFile("wdpron2")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  copied.sort();
  EXPECT_EQ(copied, (QStringList{QStringLiteral("w0.sd"), QStringLiteral("w1.sd")}));
  EXPECT_EQ(lexor::test::readBytes(homeFile("wdpron2/w1.sd")), "one");
  // One message, naming every file left behind; no question of replacing.
  ASSERT_EQ(svc->messages->texts().size(), 1) << svc->messages->texts().join(QLatin1Char('|')).toStdString();
  const QString told = svc->messages->texts().first();
  for (const QString& name : crafted) EXPECT_TRUE(told.contains(name)) << name.toStdString();
  EXPECT_TRUE(told.contains(QStringLiteral("是指向别处的链接")));
  EXPECT_EQ(globals().SoundFilesReady, -1);
}

// The same rule for names that a list gives (where a folder listing cannot
// hold a '/'): none reaches outside either folder.
TEST(CopyListedFiles, NamesThatLeaveTheFolderAreRefusedByName) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  QDir top(tmp.path());
  top.mkpath(QStringLiteral("disc/wdpron2"));
  top.mkpath(QStringLiteral("prog/wdpron2"));
  lexor::test::writeBytes(top.filePath("disc/wdpron2/w0.sd"), "zero");
  lexor::test::writeBytes(top.filePath("disc/x"), "beside the sounds");
  lexor::test::writeBytes(top.filePath("prog/x"), "kept");
  lexor::test::writeBytes(top.filePath("abs.sd"), "elsewhere");
  const QString dest = top.filePath(QStringLiteral("prog/wdpron2"));
  const QStringList bad = {QStringLiteral("../x"),       QStringLiteral("..\\x"), QStringLiteral("..\\..\\x"),
                           top.filePath("abs.sd"),       QStringLiteral("C:\\x"), QStringLiteral("c:x"),
                           QStringLiteral(".."),         QStringLiteral("")};
  lexor::RefusedFiles refused;
  const CopyResult r = copyListedFiles(top.filePath("disc/wdpron2"), bad + QStringList{QStringLiteral("w0.sd")}, dest, &refused);
  EXPECT_EQ(r, CopyResult::Done);
  QStringList names;
  for (const auto& f : refused) {
    names << f.name;
    EXPECT_EQ(f.why, lexor::Refusal::BadName) << f.name.toStdString();
  }
  EXPECT_EQ(names, bad);
  EXPECT_EQ(lexor::test::readBytes(top.filePath("prog/x")), "kept");
  QStringList there = QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  EXPECT_EQ(there, QStringList{QStringLiteral("w0.sd")});
  EXPECT_TRUE(lexor::test::testServices().messages->texts().isEmpty()) << "no question about a file outside";
  // Nothing but refusals: the copy failed.
  refused.clear();
  EXPECT_EQ(copyListedFiles(top.filePath("disc/wdpron2"), bad, dest, &refused), CopyResult::Failed);
  EXPECT_EQ(refused.size(), static_cast<std::size_t>(bad.size()));
}

// The start-up paints the splash picture's ground on a thread and its text
// on the main thread: together they are the one picture.
TEST(SplashPicture, PaintedInTwoStepsOnTwoThreadsIsTheWholePicture) {
  const QImage whole = splashImage();
  QImage ground = std::async(std::launch::async, [] { return splashGround(); }).get();
  EXPECT_NE(ground, whole) << "the ground alone has no text";
  paintSplashText(ground);
  EXPECT_EQ(ground, whole);
}

}  // namespace
}  // namespace lexmain::test
