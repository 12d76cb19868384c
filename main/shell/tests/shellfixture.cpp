/*
 * Gives each shell test a fresh program folder and restores the process afterwards. SetUp points
 * LEXOR_HOME at a temporary folder, limits the disc search to a temporary media folder, and resets
 * engine and shared state. makeProgramFolder and insertSoundDisc then fill those folders as a test
 * asks. TearDown unloads windows and undoes SetUp's changes to the process: working folder, media
 * roots and LEXOR_HOME.
 */
#include "shellfixture.h"

#include "common/dictwriter.h"
#include "common/fileops.h"
#include "engine/fixtures/soundfixture.h"
#include "engine/roots_writer.h"
#include "engine/state.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "main/shell/startprogram.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

namespace lexmain::test {

// The working folder and the old LEXOR_HOME are saved before anything changes, so TearDown can put
// them back.
void ShellTest::SetUp() {
  ASSERT_TRUE(m_home.isValid());
  ASSERT_TRUE(m_media.isValid());
  m_oldCwd = QDir::currentPath();
  m_oldHome = qgetenv("LEXOR_HOME");
  qputenv("LEXOR_HOME", QFile::encodeName(m_home.path()));
  svc = &lexor::test::testServices();
  // The disc is looked for only below this test's media folder.
  ktcomm::setMediaRootsForTesting(std::vector<std::pair<QString, int>>{{m_media.path(), 1}});
  // Engine and shared state are reset only after LEXOR_HOME names the new folder, so no earlier
  // test's state is left over.
  corvex::resetEngine();
  resetGlobals();
}

void ShellTest::TearDown() {
  // Windows are unloaded and their posted deletions run before fonts, shared state and engine are
  // reset.
  unloadAllForms();
  settle();
  removeProgramFonts();
  resetGlobals();
  corvex::resetEngine();
  ktcomm::setMediaRootsForTesting(std::nullopt);
  QDir::setCurrent(m_oldCwd);
  // qgetenv returns an empty array both for an unset variable and for an empty one, so either case
  // ends unset.
  if (m_oldHome.isEmpty()) {
    qunsetenv("LEXOR_HOME");
  } else {
    qputenv("LEXOR_HOME", m_oldHome);
  }
}

void ShellTest::makeProgramFolder(const DataParts& parts) {
  QDir home(m_home.path());
  for (const char* sub : {"dictlib", "bdclib", "font", "doc", "sound"}) home.mkpath(QString::fromLatin1(sub));
  // The whole sound library is built when either part is wanted, then the unwanted part is
  // deleted. With the defaults (index on, files off), wdpron2 is removed and dictlib/sound2003.idx
  // stays.
  if (parts.soundIndex || parts.soundFiles) {
    ASSERT_TRUE(corvex::fixtures::makeSoundLibrary(
        m_home.path(), {{"apple", corvex::fixtures::rampSamples(400, 1)},
                        {"book", corvex::fixtures::rampSamples(300, 7)}}));
    if (!parts.soundIndex) QFile::remove(home.filePath(QStringLiteral("dictlib/sound2003.idx")));
    if (!parts.soundFiles) QDir(home.filePath(QStringLiteral("wdpron2"))).removeRecursively();
  }
  if (parts.wordDict) {
    ktcomm::DictEntry apple;
    apple.headword = "apple";
    apple.sections[ktcomm::SectionMeaning] = {lexor::toGbk(QStringLiteral("n. 苹果"))};
    QString error;
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Word, {apple}, home.filePath("dictlib/mivoec.idx"),
                                        home.filePath("dictlib/mivoec.lib"), &error))
        << error.toStdString();
  }
  if (parts.phraseDict) {
    ktcomm::DictEntry phrase;
    phrase.headword = "a lot of";
    phrase.sections[ktcomm::SectionMeaning] = {lexor::toGbk(QStringLiteral("许多"))};
    QString error;
    ASSERT_TRUE(ktcomm::writeDictionary(ktcomm::DictKind::Phrase, {phrase},
                                        home.filePath("dictlib/mivoexp.idx"),
                                        home.filePath("dictlib/mivoexp.lib"), &error))
        << error.toStdString();
  }
  if (parts.rootMasters) {
    // Types below 4 take a plain text root and the others take a root with a GBK meaning; each
    // writer saves into bdclib.
    for (int type = 0; type < corvex::kRootTypes; ++type) {
      corvex::RootLibraryWriter w(type);
      if (type < 4) {
        ASSERT_TRUE(w.addRootText("bio-", 0, 3));
      } else {
        ASSERT_TRUE(w.addRoot("bio", lexor::toGbk(QStringLiteral("生命")), 0, 3));
      }
      ASSERT_TRUE(w.save(home.filePath(QStringLiteral("bdclib"))));
    }
  }
}

QString ShellTest::insertSoundDisc(int files) {
  QDir media(m_media.path());
  media.mkpath(QStringLiteral("cdrom/wdpron2"));
  const QString disc = media.filePath(QStringLiteral("cdrom"));
  lexor::test::writeBytes(disc + QStringLiteral("/lexor2003.usr"), "marker");
  // File i holds 64 copies of the letter 'a'+i, so w1.sd is 64 'b's and the files differ.
  for (int i = 0; i < files; ++i)
    lexor::test::writeBytes(disc + QStringLiteral("/wdpron2/w%1.sd").arg(i), std::string(64, char('a' + i)));
  return disc;
}

void ShellTest::settle() {
  // Three rounds let deletions or events posted during one round run in a later one.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

QStringList ShellTest::visibleWindows() {
  QStringList out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) out << w->objectName();
  // Sorted, so a test compares against a fixed list regardless of window order.
  out.sort();
  return out;
}

QString ShellTest::setting(const QString& app, const QString& section, const QString& key,
                           const QString& def) {
  return lexor::settings().get(app, section, key, def);
}

void ShellTest::setSetting(const QString& app, const QString& section, const QString& key,
                           const QString& value) {
  lexor::settings().set(app, section, key, value);
}

}  // namespace lexmain::test
