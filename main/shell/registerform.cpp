/*
 * Runs the login dialog, where the learner types a new user name or picks an existing user folder.
 * The constructor builds the widgets and calls Form_Load, which fills the name box from
 * listUserNames and preselects globals().LastUserName. OK, or Enter in the name box, validates the
 * name and enters the user's folder. It then records the login and unloads the dialog. On a first
 * login (FirstLogin -1), OK goes on to load and show the main window, and Cancel ends the program.
 * Otherwise Cancel goes back to PrevUserDir. Form_Unload is guarded by m_unloaded, so the
 * destructor and done together close the find handle only once.
 */
#include "registerform.h"

#include "blankform.h"
#include "dictionaries.h"
#include "engine/vcapi/vcapi.h"
#include "lexorglobals.h"
#include "mainform.h"
#include "platform/names.h"
#include "platform/services.h"
#include "suitekit/userfolderuse.h"
#include "shellforms.h"
#include "userlogin.h"
#include "vantorcommon.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lexmain {

RegisterForm::RegisterForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RegisterForm"));
  setWindowTitle(QStringLiteral("用户登录"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  frame = new QGroupBox(QStringLiteral("输入或选择姓名:"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  cbNameList = new QComboBox(frame);
  cbNameList->setObjectName(QStringLiteral("cbNameList"));
  cbNameList->setEditable(true);
  cbNameList->setInsertPolicy(QComboBox::NoInsert);
  // A user name becomes a folder name: the box takes no more than the name
  // validator accepts (25 characters).
  cbNameList->lineEdit()->setMaxLength(25);
  // The editable box gets a white base color set explicitly instead of inheriting the dialog's
  // palette.
  QPalette white = cbNameList->palette();
  white.setColor(QPalette::Base, Qt::white);
  cbNameList->setPalette(white);

  const QFont song(QStringLiteral("宋体"), 12);
  Label1 = new QLabel(QStringLiteral("    注意：如果您用的是英文Windows，那么一定不要输入中文名字。"), frame);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral(
      "    如果您是重新安装了本软件，又想恢复以前备份下的学习记录，那么您应该输入和原来用户名相同的名字"),
      frame);
  Label2->setObjectName(QStringLiteral("Label2"));
  // Both notes get the same font, word wrap and dark red text through a copied palette, because
  // QLabel colors come from the palette and not from the font.
  for (QLabel* l : {Label1, Label2}) {
    l->setFont(song);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    l->setPalette(p);
  }
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(cbNameList);
  frameLayout->addWidget(Label1);
  frameLayout->addWidget(Label2);

  btOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("确定"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  // Enter in the name box is handled there; no button takes it over.
  btOK->setAutoDefault(false);
  btCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btOK);
  buttons->addWidget(btCancel);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);

  connect(btOK, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
  // The filter goes on the combo box and on its line edit, since with an editable box the key
  // presses reach the line edit first.
  cbNameList->installEventFilter(this);
  if (cbNameList->lineEdit()) cbNameList->lineEdit()->installEventFilter(this);

  // 5115 by 3435 twips, taller when the fonts of this desktop need it.
  setFixedWidth(5115 / 15);
  // The margins and spacing are set before totalHeightForWidth is asked, because that height
  // includes them.
  layout->setContentsMargins(8, 6, 8, 6);
  frameLayout->setContentsMargins(6, 4, 6, 4);
  frameLayout->setSpacing(2);
  // For example, 5115/15 gives a width of 341 pixels and 3435/15 a height of 229. The larger of
  // 229 and the layout's own height at 341 pixels wins.
  setFixedHeight(std::max(3435 / 15, layout->totalHeightForWidth(5115 / 15)));
  Form_Load();
}

RegisterForm::~RegisterForm() { Form_Unload(); }

void RegisterForm::Form_Load() {
  // The list of user folders can take a while to read, so a wait cursor is shown until
  // restoreOverrideCursor at the end.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  CenterForm(*this);
  const QStringList names = listUserNames();
  cbNameList->addItems(names);
  // With no users, nothing is selected and the edit text is cleared, so the learner starts typing
  // into an empty box.
  if (names.isEmpty()) {
    cbNameList->setCurrentIndex(-1);
    cbNameList->setEditText(QString());
    cbNameList->setFocus();
  } else {
    // If the last user is no longer listed, indexOf returns -1 and the first name is taken
    // instead.
    int pick = names.indexOf(globals().LastUserName);
    cbNameList->setCurrentIndex(pick >= 0 ? pick : 0);
  }
  QApplication::restoreOverrideCursor();
}

bool RegisterForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true swallows the key, so QDialog never sees Enter and btOk_Click runs only once
    // for each press.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      btOk_Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void RegisterForm::btOk_Click() {
  auto warn = [](const QString& text) {
    lexor::messages().show(text, lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  };
  const int index = cbNameList->currentIndex();
  // picked is true only when the text is an unchanged list entry. An edited entry counts as typed,
  // even if it still has a valid index.
  const bool picked = index >= 0 && cbNameList->currentText() == cbNameList->itemText(index);
  const QString raw = cbNameList->currentText();

  const lexor::NameCheck check = lexor::validateName(raw);
  if (!check.ok) {
    // A listed name that fails validation gets two messages, because that folder name was not
    // typed by the learner.
    if (picked) {
      warn(QString::fromUtf8(kMsgNameLetters));
      lexor::messages().show(QString::fromUtf8(kMsgNotFromCd));
    } else if (raw.trimmed().isEmpty()) {
      warn(QString::fromUtf8(kMsgNameMissing));
    } else {
      warn(check.error);
    }
    return;
  }

  // The program folder is current: at start-up, and after the change of user.
  QString userDir, problem;
  // problem is filled only for NotOwn. The other failure cases show fixed messages.
  const EnterUser entered = enterUserFolder(check.name, userDir, &problem);
  if (entered == EnterUser::NotOwn) {
    warn(problem);
    return;
  }
  if (entered == EnterUser::Refused) {
    lexor::messages().show(QString::fromUtf8(kMsgNotFromCd));
    return;
  }
  if (entered == EnterUser::Upgrading) {
    warn(QString::fromUtf8(lexkit::kMsgUserFolderUpgrading).arg(check.name));
    return;
  }
  // The name as the folder spells it, so the stored name finds it again.
  const QString name = userNameOfFolder(userDir);
  recordLogin(name);

  LexorGlobals& g = globals();
  // first is read before unloadSelf. After that call the method uses only globals and forms, and
  // no member of the dialog.
  const bool first = g.FirstLogin == -1;
  unloadSelf(QDialog::Accepted);

  loadBookChoice();
  g.LastUserName = name;
  ResetNotebookInUse();

  ShellForms& f = forms();
  // On a first login the main window does not exist yet, so it is loaded and shown here. On a
  // change of user it only gets the new caption, and only if it is loaded.
  if (first) {
    MainForm& main = loadForm(f.main);
    main.lbUser->setText(QString::fromUtf8(kUserCaptionPrefix) + name);
    main.show();
  } else if (f.main) {
    f.main->lbUser->setText(QString::fromUtf8(kUserCaptionPrefix) + name);
  }
}

void RegisterForm::btCancel_Click() {
  LexorGlobals& g = globals();
  // first is taken before unloadSelf for the same reason as in btOk_Click.
  const bool first = g.FirstLogin == -1;
  unloadSelf(QDialog::Rejected);
  if (first) {
    unloadForm(forms().blank);
    corvex::vcClosePron();
    CloseDictionaries();
    // No window is left: the program ends.
    QCoreApplication::exit(0);
    return;
  }
  // If PrevUserDir is empty there is nothing to go back to, and only the dialog is unloaded.
  if (!g.PrevUserDir.isEmpty()) {
    g.UserDir = g.PrevUserDir;
    // If AppPath is empty, the user folder is taken from the filesystem root.
    QDir::setCurrent(g.AppPath.isEmpty() ? QStringLiteral("/") + g.UserDir
                                         : QDir(g.AppPath).filePath(g.UserDir));
    lexkit::markUserFolderInUse(QDir::currentPath());
    lexor::settings().set(QStringLiteral("lexor2003"), g.UserDir, QStringLiteral("usingcard"),
                          QStringLiteral("no"));
  }
}

void RegisterForm::unloadSelf(int result) {
  // done runs first so that a modal run ends. Then the shell's registerForm pointer is cleared
  // through unloadForm, but only if it still points at this dialog.
  done(result);
  ShellForms& f = forms();
  if (f.registerForm == this) unloadForm(f.registerForm);
}

void RegisterForm::done(int result) {
  // Form_Unload comes before QDialog::done, so the find handle is closed however the dialog ends.
  Form_Unload();
  QDialog::done(result);
}

void RegisterForm::Form_Unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  corvex::vcCloseFindHandle();
}

}  // namespace lexmain
