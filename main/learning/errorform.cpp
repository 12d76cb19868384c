/*
 * Shows a fixed-size notice of three wrapped labels and an OK button; ShowNoteErrorAtExit runs it
 * modally only when the notes flag is -1.
 */
#include "main/learning/errorform.h"

#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexmain {

ErrorForm::ErrorForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ErrorForm"));
  setWindowTitle(QStringLiteral("系统错误"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Fixed at 7200/15 by 2640/15, that is 480 by 176 pixels; the labels wrap within that width.
  setFixedSize(7200 / 15, 2640 / 15);
  auto* col = new QVBoxLayout(this);
  const std::pair<const char*, const char*> lines[] = {
      {"Label1", "    系统文件错误，VBAJET32.DLL无法初始化。这是因为您机器上的某个软件更改了系统文件造成的不兼容。这导致您无法使用“批注”功能，但不影响其他功能的使用 。"},
      {"Label3", "    批注功能是记录自己学习心得的功能"},
      {"Label2", "    唯一的解决的办法是将 Windows 删掉后重新安装。注意，要把 Windows 先删掉！ 如果不信，您可以在别的机器上试试看有没有这个问题。"}};
  // Labels are added top to bottom in table order, so Label3 sits between Label1 and Label2.
  for (const auto& [name, text] : lines) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setFont(QFont(QStringLiteral("宋体"), 10));
    col->addWidget(l);
  }
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setFont(QFont(QStringLiteral("宋体"), 12));
  col->addWidget(Command1, 0, Qt::AlignHCenter);
  connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
  // Centred after the layout and size are set, so the final size is the one used.
  CenterForm(*this);
}

bool ShowNoteErrorAtExit(QWidget* parent) {
  // Only -1 shows the notice; any other value returns false without building the form.
  if (globals().NotesUnavailable != -1) return false;
  ErrorForm form(parent);
  lexor::dialogs().exec(form);
  return true;
}

}  // namespace lexmain
