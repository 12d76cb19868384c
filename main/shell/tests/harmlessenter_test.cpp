// Enter in the dialogs that delete, clear or restore does the harmless thing.
#include "mainfixture.h"

#include "main/shell/backupform.h"
#include "main/shell/bookrecordforms.h"
#include "main/shell/lexorglobals.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

namespace lexmain::test {
namespace {

using HarmlessEnter = MainTest;

// Each case builds its dialog fresh and sends Return to whichever widget has focus. The
// destructive button must not fire and must not be the default. Where a harmless button is named,
// it must be the default. Otherwise the dialog must stay open with no default button at all.
TEST_F(HarmlessEnter, EnterNeverRunsTheDestructiveButton) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* destructive;
    const char* harmless;
  } cases[] = {
      // Enter closes nothing there: the folder the user chose stays.
      {"restore", [] { return std::make_unique<RestoreForm>(); }, "btBackup", nullptr},
      {"delete records", [] { return std::make_unique<RecoverBookForm>(); }, "btOk", "btCancel"},
      {"preset degrees", [] { return std::make_unique<PresetDegreeForm>(); }, "btOk", "btCancel"},
  };
  for (const auto& c : cases) {
    // Both choice globals are reset to -1 before each case. The checks at the end then show that
    // Enter wrote neither, whichever dialog owns them.
    globals().RecoverBookChoice = -1;
    globals().PresetDegreeChoice = -1;
    std::unique_ptr<QDialog> d = c.make();
    auto* bad = d->findChild<QPushButton*>(QString::fromLatin1(c.destructive));
    auto* good = c.harmless ? d->findChild<QPushButton*>(QString::fromLatin1(c.harmless)) : nullptr;
    ASSERT_TRUE(bad && (good || !c.harmless)) << c.name;
    bool badClicked = false;
    QObject::connect(bad, &QPushButton::clicked, [&] { badClicked = true; });
    d->show();
    // If the dialog gave no widget focus, the key goes to the dialog itself, so it still reaches
    // the dialog's key handling.
    QWidget* focus = d->focusWidget() ? d->focusWidget() : d.get();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(focus, &enter);
    EXPECT_FALSE(badClicked) << c.name;
    EXPECT_FALSE(bad->isDefault()) << c.name;
    if (good) {
      EXPECT_TRUE(good->isDefault()) << c.name;
    } else {
      EXPECT_TRUE(d->isVisible()) << c.name << ": closed by Enter";
      for (QPushButton* b : d->findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault()) << c.name;
    }
    // A dialog's result starts as Rejected. This check therefore fails only if Enter accepted the
    // dialog.
    EXPECT_EQ(d->result(), int(QDialog::Rejected)) << c.name;
    EXPECT_EQ(globals().RecoverBookChoice, -1) << c.name;
    EXPECT_EQ(globals().PresetDegreeChoice, -1) << c.name;
  }
}

// Enter after a folder was chosen, wherever the focus is: the restore dialog
// stays open with that folder, nothing is restored and nothing said; 恢复
// then restores from it.
TEST_F(HarmlessEnter, EnterInTheRestoreDialogKeepsTheChosenFolder) {
  // The fake folder chooser returns this path when drvBack is clicked. cleanPath on both sides
  // makes the comparison ignore separator and trailing-slash differences.
  const QString chosen = QDir(QDir::tempPath()).filePath(QStringLiteral("backups/tester.ile"));
  struct Case {
    const char* focus;
  } cases[] = {{"dirBack"}, {"drvBack"}, {"btBackup"}, {"btReturn"}};
  for (const Case& c : cases) {
    lexor::test::testServices().messages->shown.clear();
    lexor::test::testServices().dialogs->folders = {chosen};
    RestoreForm d;
    d.show();
    d.drvBack->click();  // the folder chooser
    ASSERT_EQ(QDir::cleanPath(d.dirBack->text()), chosen) << c.focus;
    QWidget* focus = d.findChild<QWidget*>(QString::fromLatin1(c.focus));
    ASSERT_TRUE(focus) << c.focus;
    focus->setFocus();
    // Return and keypad Enter are each sent to the same widget, since either key can press a
    // default button.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
      QKeyEvent enter(QEvent::KeyPress, k, Qt::NoModifier);
      QApplication::sendEvent(focus, &enter);
    }
    EXPECT_TRUE(d.isVisible()) << c.focus << ": closed by Enter";
    EXPECT_EQ(QDir::cleanPath(d.dirBack->text()), chosen) << c.focus;
    // No message at all shows that neither a restore nor a warning about the folder ran.
    EXPECT_TRUE(lexor::test::testServices().messages->texts().isEmpty()) << c.focus;
  }
}

}  // namespace
}  // namespace lexmain::test
