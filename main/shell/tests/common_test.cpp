/*
 * These tests cover shell helpers shared by the forms: the card-box caption, speaking a word with
 * a fallback to speech, dictionary lookup, running another program and waiting, toolbar actions
 * found by object name, the screen-size limit, notebook flags, the word font, the root library and
 * user-folder lookup. The Common fixture makes a program folder and a user folder u.ile under
 * home. It moves the working directory into that folder and points the globals' user folder and
 * program path there, so helpers that open files relative to the current directory find them. The
 * fake services in svc record messages, sounds, speech, started processes and dialogs, so each
 * test checks what a helper asked for rather than real output.
 */
#include "shellfixture.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/dictionaries.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/lexorwordfont.h"
#include "main/shell/userlogin.h"
#include "main/shell/vantorcommon.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QToolBar>
#include <QWidget>

namespace lexmain::test {
namespace {

class Common : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    makeProgramFolder();
    QDir(home()).mkpath("u.ile");
    // The helpers resolve user files relative to the working directory, so this must happen before
    // any of them runs.
    QDir::setCurrent(homeFile("u.ile"));
    globals().UserDir = QStringLiteral("u.ile");
    globals().AppPath = home();
  }
};

TEST_F(Common, ShowCardBoxCountCaptionsThePanel) {
  // A card file is created and 25 ids are appended to box 2. The caption is expected to read box +
  // 1 then the count: box 2 gives "3-25" and the empty box 0 gives "1-0".
  ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  std::vector<std::int32_t> ids(25, 1);
  ASSERT_EQ(corvex::vcAppendCardFile(2, ids), 0);
  QLabel panel;
  ShowCardBoxCount(panel, 2);
  EXPECT_EQ(panel.text(), QStringLiteral("3-25"));
  ShowCardBoxCount(panel, 0);
  EXPECT_EQ(panel.text(), QStringLiteral("1-0"));
}

TEST_F(Common, SpeakWordFallsBackToSpeech) {
  struct Case {
    const char* name;
    int audio, soundFiles;
    const char* word;
    int result;
    std::size_t played;  // sounds out, word recordings and speech alike
    int spoken;
  };
  // Without a sound device nothing plays and the result is 1. A word found in the sound library
  // plays once with result 1. A word missing from the library, or a missing library, falls back to
  // speech with result 3.
  const Case cases[] = {
      {"no sound device", 0, -1, "apple", 1, 0, 0},
      {"in the sound library", 1, -1, "apple", 1, 1, 0},
      {"missing from the library", 1, -1, "zebra", 3, 1, 1},
      {"no sound library", 1, 0, "apple", 3, 1, 1},
  };
  DataParts parts;
  parts.soundFiles = true;
  makeProgramFolder(parts);
  QDir::setCurrent(home());
  ASSERT_EQ(corvex::vcOpenPron("dictlib\\sound2003.idx"), 0);
  ASSERT_EQ(corvex::vcIfAudioReady(), 1);
  ASSERT_EQ(corvex::vcIfSoundFileReady("lexor2003.usr", "w0.sd"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    svc->sound->played.clear();
    svc->speech->spoken.clear();
    // These globals, not the readiness checks above, decide each case. The checks only confirm
    // that the device and sound files exist.
    globals().AudioReady = c.audio;
    globals().SoundFilesReady = c.soundFiles;
    EXPECT_EQ(SpeakWord(QString::fromLatin1(c.word)), c.result);
    EXPECT_EQ(svc->sound->played.size(), c.played);
    EXPECT_EQ(svc->speech->spoken.size(), c.spoken);
    if (c.spoken) {
      EXPECT_EQ(svc->speech->spoken[0], QString::fromLatin1(c.word));
    }
    // The Speaking flag must be back at 0 after every call.
    EXPECT_EQ(globals().Speaking, 0);
  }
}

TEST_F(Common, SearchDictWordPicksTheDictionaryByPhraseTest) {
  QDir::setCurrent(home());
  ASSERT_EQ(OpenDictionaries(), 0);
  // A single word lands in WordDict and a phrase with blanks in PhraseDict. A word in neither
  // dictionary returns -1.
  EXPECT_GE(SearchDictWord(QStringLiteral("apple")), 1);
  EXPECT_EQ(globals().WordDict.headword(), "apple");
  EXPECT_GE(SearchDictWord(QStringLiteral("a lot of")), 1);
  EXPECT_EQ(globals().PhraseDict.headword(), "a lot of");
  EXPECT_EQ(SearchDictWord(QStringLiteral("zebra")), -1);
  CloseDictionaries();
}

TEST_F(Common, RunAndWaitThatCannotStartRestoresTheWindowAndTheFolder) {
  QWidget mainWindow;
  mainWindow.setObjectName("MainForm");
  const QString userFolder = QDir::currentPath();
  QDir::setCurrent(home());
  svc->processes->canStart = false;
  // When the start fails, the result is -1, one message is shown, the main window is shown again
  // and the working directory goes back to the user folder.
  EXPECT_EQ(RunAndWait(QStringLiteral("lexorgame.exe"), &mainWindow, userFolder), -1);
  EXPECT_EQ(svc->messages->texts(), QStringList{cannotStartMessage("lexorgame.exe")});
  EXPECT_TRUE(mainWindow.isVisible());
  EXPECT_EQ(QDir::currentPath(), userFolder);

  svc->messages->shown.clear();
  svc->processes->canStart = true;
  svc->processes->exitCode = 4;
  mainWindow.hide();
  QDir::setCurrent(home());
  // When the start succeeds, the exit code 4 is returned without a message. The text after the
  // first blank becomes the arguments, and the call waits.
  EXPECT_EQ(RunAndWait(QStringLiteral("LexorTest.exe -x"), &mainWindow, userFolder), 4);
  EXPECT_TRUE(svc->messages->texts().isEmpty());
  EXPECT_FALSE(mainWindow.isVisible());  // the caller shows it again
  // The failed start is also recorded, so the successful call is the second one.
  ASSERT_EQ(svc->processes->calls.size(), 2u);
  EXPECT_EQ(svc->processes->calls[1].args, QStringList{"-x"});
  EXPECT_TRUE(svc->processes->calls[1].waited);
}

TEST_F(Common, ToolbarButtonsAreFoundByTheirFirstKey) {
  QToolBar bar;
  QAction* browse = bar.addAction(QStringLiteral("浏览"));
  browse->setObjectName("Browse");
  QAction* twin = bar.addAction(QStringLiteral("again"));
  twin->setObjectName("Browse");
  QAction* spell = bar.addAction(QStringLiteral("拼写"));
  spell->setObjectName("Spell");
  bar.show();

  // An unknown key gives 0 as the left position.
  EXPECT_EQ(GetToolbarButtonLeft(bar, "missing"), 0);
  EXPECT_GT(GetToolbarButtonLeft(bar, "Spell"), GetToolbarButtonLeft(bar, "Browse"));
  // Two actions share the name Browse; only the first one found is changed.
  SetToolbarButtonEnabled(bar, "Browse", 0);
  EXPECT_FALSE(browse->isEnabled());
  EXPECT_TRUE(twin->isEnabled());
  SetToolbarButtonCaption(bar, "Spell", QStringLiteral("拼"));
  EXPECT_EQ(spell->text(), QStringLiteral("拼"));
  SetToolbarButtonVisible(bar, "Spell", 0);
  EXPECT_FALSE(spell->isVisible());
  SetToolbarButtonValue(bar, "Spell", 1);
  EXPECT_TRUE(spell->isChecked());
  SetToolbarButtonEnabled(bar, "browse", 1);  // the key's case counts
  EXPECT_FALSE(browse->isEnabled());
}

TEST_F(Common, ScreenSizeLimit) {
  struct Case {
    QSize size;
    bool tooSmall;
  };
  // Both sides must reach 800x600. 1024x599 fails on height and 799x768 fails on width.
  for (const Case& c : {Case{{800, 600}, false}, Case{{640, 480}, true}, Case{{1024, 599}, true},
                        Case{{799, 768}, true}, Case{{1920, 1080}, false}}) {
    EXPECT_EQ(screenTooSmall(c.size), c.tooSmall) << c.size.width() << "x" << c.size.height();
  }
}

TEST_F(Common, NotebookFlagsAreResetInTheSettingsAndInLexor4Ini) {
  // All twelve flags are set to yes. The reset must write no to each of them and to usingcard.
  for (int i = 0; i < 12; ++i) SaveUserSetting(QStringLiteral("note%1inuse").arg(i), "yes");
  ResetNotebookInUse();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(GetUserSetting(QStringLiteral("note%1inuse").arg(i), "?"), "no");
  EXPECT_EQ(GetUserSetting("usingcard", "?"), "no");
  lexor::IniSettings ini(lexor::settingsFolder());
  EXPECT_EQ(lexor4IniPath(), QDir(lexor::settingsFolder()).filePath("lexor4.ini"));
  // The lexor4 section for u.ile holds only the first three notebook flags. The file lives under
  // XDG_CONFIG_HOME.
  EXPECT_EQ(ini.keys("lexor4", "u.ile"), (QStringList{"note0inuse", "note1inuse", "note2inuse"}));
  EXPECT_TRUE(lexor4IniPath().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))));
}

TEST_F(Common, WordFontIsAppliedOnlyWhenChosen) {
  QWidget window;
  std::vector<QLabel*> pics;
  for (int i = 0; i < 7; ++i) {
    pics.push_back(new QLabel(&window));
    pics.back()->setObjectName(QStringLiteral("piWord(%1)").arg(i));
  }
  const QFont before = pics[3]->font();
  // A font name of "0" means no font was chosen, so ApplyWordFont leaves the labels as they were.
  globals().WordFontName = QStringLiteral("0");
  globals().WordFontSize = 30;
  ApplyWordFont(window, 7);
  EXPECT_EQ(pics[3]->font(), before);

  QFont chosen(QStringLiteral("DejaVu Sans"), 20);
  chosen.setBold(true);
  svc->dialogs->fonts.push_back(chosen);
  ChooseWordFont(window, 7);
  EXPECT_EQ(GetUserSetting("FontName", "?"), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(GetUserSetting("FontSize", "?"), QStringLiteral("20"));
  // The bold flag is stored as -1 for true and 0 for false.
  EXPECT_EQ(GetUserSetting("FontBold", "?"), QStringLiteral("-1"));
  EXPECT_EQ(GetUserSetting("FontItalic", "?"), QStringLiteral("0"));
  for (QLabel* p : pics) EXPECT_EQ(p->font().pointSize(), 20);
  EXPECT_TRUE(pics[6]->font().bold());

  // A cancelled choice stores the current font again.
  pics[0]->setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
  ChooseWordFont(window, 7);
  EXPECT_EQ(GetUserSetting("FontSize", "?"), QStringLiteral("11"));
}

TEST_F(Common, LoadRootLibReadsTheUsersRootLibrary) {
  // The root library is created, and 6 is the expected result of that call. Library id 4 then
  // loads one record, with learnDate -1.
  ASSERT_EQ(corvex::vcCreateRootDatabase(), 6);
  globals().RootLibId = 4;
  EXPECT_EQ(LoadRootLib(), 1);
  ASSERT_EQ(globals().RootRecords.size(), 1u);
  EXPECT_EQ(globals().RootRecords[0].text1, "bio");
  EXPECT_EQ(globals().RootRecords[0].wordCount, 3);
  EXPECT_EQ(globals().RootRecords[0].learnDate, -1);

  QFile::remove(homeFile("u.ile/flc.mdb"));
  globals().RootLibId = 5;
  EXPECT_EQ(LoadRootLib(), -1);
  // After flc.mdb is removed, loading returns -1 and leaves the records loaded before untouched.
  EXPECT_EQ(globals().RootRecords.size(), 1u);  // left as it was
}

TEST_F(Common, UserFoldersAreFoundIgnoringCaseAndBlanks) {
  QDir(home()).mkpath("Tom.ILE");
  struct Case {
    QString name;
    QString found;
  };
  // Lookup trims blanks and ignores case. A path part such as "../" or a wildcard finds nothing.
  const Case cases[] = {{"tom", "Tom.ILE"}, {"TOM  ", "Tom.ILE"}, {" tom", "Tom.ILE"},
                        {"tim", ""},        {"../Tom", ""},       {"*", ""}};
  for (const Case& c : cases) EXPECT_EQ(findUserFolder(home(), c.name), c.found) << c.name.toStdString();
  // Only the trailing ".ile" is stripped, so an earlier dot stays. A name with another suffix
  // gives an empty string.
  EXPECT_EQ(userNameOfFolder("j.smith.ile"), QStringLiteral("j.smith"));
  EXPECT_EQ(userNameOfFolder("notes.txt"), QString());
}

}  // namespace
}  // namespace lexmain::test
