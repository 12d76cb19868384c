/*
 * Builds the games program's main window from fixed-position widgets: the user's name, a
 * word-range panel over the shared model, a choice between two games, and start, help and exit
 * buttons. Start refuses while the model has too few study words for the chosen game; otherwise it
 * calls openGame. The constructor points openGame at runGame, which a test can replace. Both the
 * panel's fatal signal and the exit button end the window through finish().
 */
#include "games/gamesmainform.h"

#include "common/system.h"
#include "games/matchform.h"
#include "games/skyraidform.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "suitekit/rangepanelwidget.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace lexgame {
namespace {
// The index is the game number that btBegin_Click and runGame use: 0 opens SkyRaidForm, 1 opens
// MatchForm. The name also goes into the too-few-words message.
const char* const kGameNames[] = {"银河飞弹", "翻牌寻踪"};
}

MainForm::MainForm(lexkit::RangePanelModel& model, const QString& appPath, const QString& userName,
                   const QString& userDir, QWidget* parent)
    : lexkit::ExitOnlyWindow(parent), m_model(model), m_appPath(appPath), m_userDir(userDir) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("澄心记游戏天地"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(404, 420);

  lbUser = new QLabel(QStringLiteral("用户名：") + userName, this);
  lbUser->setObjectName(QStringLiteral("lbUser"));
  lbUser->setGeometry(12, 8, 380, 22);
  panel = new lexkit::RangePanel(model, this);
  panel->move(12, 34);
  connect(panel, &lexkit::RangePanel::fatal, this, [this] {
    finish();
  });

  Frame4 = new QGroupBox(QStringLiteral("游戏类型"), this);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  Frame4->setGeometry(12, 290, 380, 56);
  for (int i = 0; i < 2; ++i) {
    auto* rb = new QRadioButton(QString::fromUtf8(kGameNames[i]), Frame4);
    rb->setObjectName(QStringLiteral("rbGameType(%1)").arg(i));
    rb->setGeometry(40 + 170 * i, 24, 130, 24);
    rbGameType[std::size_t(i)] = rb;
  }
  // With the first game checked from the start, one of the two buttons is always on when start is
  // pressed.
  rbGameType[0]->setChecked(true);

  auto button = [this](const char* name, const char* text, int x) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 362, 110, 34);
    return b;
  };
  btBegin = button("btBegin", "进入游戏", 12);
  btHelp = button("btHelp", "帮助", 147);
  btExit = button("btExit", "退出", 282);
  setExitButton(btExit);
  btBegin->setDefault(true);
  connect(btBegin, &QPushButton::clicked, this, &MainForm::btBegin_Click);
  connect(btHelp, &QPushButton::clicked, this, [this] {
    // The page is a file under the program's path, with an anchor. It is converted to GBK before
    // it is handed to vcHttpPage.
    const QString page = m_appPath + QStringLiteral("/doc/lexor2003help.htm#games");
    ktcomm::vcHttpPage(lexor::toGbk(page));
  });
  connect(btExit, &QPushButton::clicked, this, [this] {
    finish();
  });

  // The default opener runs the real game windows.
  openGame = [this](int game) { runGame(game); };
}

// The panel is refreshed only after the model has counted its default range. On false, the caller
// ends the program without showing the window.
bool MainForm::CountDefaultForBook() {
  if (!m_model.CountDefaultForBook()) return false;
  panel->refresh();
  return true;
}

void MainForm::btBegin_Click() {
  // There are only two buttons, so any choice other than game 0 is game 1.
  const int game = rbGameType[0]->isChecked() ? 0 : 1;
  const QString refusal =
      lexkit::RangePanelModel::tooFewWordsMessage(m_model.StudyWordCount, QString::fromUtf8(kGameNames[game]));
  // A non-empty message means too few words: it is shown and no game opens.
  if (!refusal.isEmpty()) {
    lexor::messages().show(refusal);
    return;
  }
  openGame(game);
}

void MainForm::runGame(int game) {
  if (game == 0) {
    SkyRaidForm form(m_model, this);
    // The form lives on the stack and runs modally until it closes. A form that failed to load,
    // such as a MatchForm whose book library would not open, is never shown.
    if (form.loaded()) lexor::dialogs().exec(form);
  } else {
    MatchForm form(m_model, m_userDir, this);
    if (form.loaded()) lexor::dialogs().exec(form);
  }
}

void MainForm::keyPressEvent(QKeyEvent* event) {
  // Escape is the help button's key, Enter the start button's.
  if (event->key() == Qt::Key_Escape) {
    btHelp->click();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    pressOnEnter(btBegin);
    return;
  }
  // All other keys get the normal QWidget handling.
  QWidget::keyPressEvent(event);
}

}  // namespace lexgame
