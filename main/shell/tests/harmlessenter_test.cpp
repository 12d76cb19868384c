// Enter in the dialogs that delete, clear or restore does the harmless thing.
#include "mainfixture.h"

#include "main/shell/backupform.h"
#include "main/shell/bookrecordforms.h"
#include "main/shell/lexorglobals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>
#include <memory>

namespace lexmain::test {
namespace {

using HarmlessEnter = MainTest;

TEST_F(HarmlessEnter, EnterNeverRunsTheDestructiveButton) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* destructive;
    const char* harmless;
  } cases[] = {
      {"restore", [] { return std::make_unique<RestoreForm>(); }, "btBackup", "btReturn"},
      {"delete records", [] { return std::make_unique<RecoverBookForm>(); }, "btOk", "btCancel"},
      {"preset degrees", [] { return std::make_unique<PresetDegreeForm>(); }, "btOk", "btCancel"},
  };
  for (const auto& c : cases) {
    globals().RecoverBookChoice = -1;
    globals().PresetDegreeChoice = -1;
    std::unique_ptr<QDialog> d = c.make();
    auto* bad = d->findChild<QPushButton*>(QString::fromLatin1(c.destructive));
    auto* good = d->findChild<QPushButton*>(QString::fromLatin1(c.harmless));
    ASSERT_TRUE(bad && good) << c.name;
    bool badClicked = false;
    QObject::connect(bad, &QPushButton::clicked, [&] { badClicked = true; });
    d->show();
    QWidget* focus = d->focusWidget() ? d->focusWidget() : d.get();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(focus, &enter);
    EXPECT_FALSE(badClicked) << c.name;
    EXPECT_FALSE(bad->isDefault()) << c.name;
    EXPECT_TRUE(good->isDefault()) << c.name;
    EXPECT_EQ(d->result(), int(QDialog::Rejected)) << c.name;
    EXPECT_EQ(globals().RecoverBookChoice, -1) << c.name;
    EXPECT_EQ(globals().PresetDegreeChoice, -1) << c.name;
  }
}

}  // namespace
}  // namespace lexmain::test
