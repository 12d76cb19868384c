/*
 * Builds the dialog that names a word-list print file and picks its layout, with two helpers that
 * derive the proposed name and its extension. The constructor resets OpenInWordpad and
 * PrintCancelled and proposes a name into PrintFileName. It then checks layout 0, whose toggle
 * runs layoutChosen and rewrites the name's extension before the dialog shows. OK validates the
 * name, stores the name, the layout and the viewing answer, and accepts; done marks every other
 * exit as cancelled.
 */
#include "main/learning/printwordform.h"

#include "common/system.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/names.h"
#include "platform/services.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lexmain {

QString proposedPrintName(const QString& title, bool notebook, const QString& previous) {
  if (!notebook) return title + QStringLiteral(".rtf");
  const int dot = title.indexOf(QLatin1Char('.'));
  // A notebook title such as "12.Verbs" yields "Verbs". The split is at the first dot, so "3.a.b"
  // yields "a.b". Without a dot the earlier PrintFileName is kept.
  return dot < 0 ? previous : title.mid(dot + 1);
}

QString withPrintExtension(const QString& name, int layout) {
  const QString ext = layout == 3 ? QStringLiteral("txt") : QStringLiteral("rtf");
  const int dot = name.indexOf(QLatin1Char('.'));
  // Everything after the first dot is replaced: "list.old.rtf" with layout 3 becomes "list.txt".
  if (dot >= 0) return name.left(dot + 1) + ext;
  QString base = name;
  while (base.endsWith(QLatin1Char(' '))) base.chop(1);
  return base + QLatin1Char('.') + ext;
}

PrintWordForm::PrintWordForm(QWidget* parent, Source source) : QDialog(parent) {
  setObjectName(QStringLiteral("PrintWordForm"));
  SetProductCaption(*this);
  auto& g = globals();
  g.OpenInWordpad = 0;  // the view question comes at every OK
  g.PrintCancelled = -1;  // until OK
  auto* col = new QVBoxLayout(this);
  col->addWidget(new QLabel(QStringLiteral("《澄心记》将在文件夹"), this));
  lbDir = new QLabel(QDir::currentPath(), this);
  lbDir->setObjectName(QStringLiteral("lbDir"));
  lbDir->setStyleSheet(QStringLiteral("color: red;"));
  col->addWidget(lbDir);
  col->addWidget(new QLabel(QStringLiteral("中生成下面这个文件(您可以更改文件名）:"), this));
  teFile = new QLineEdit(this);
  teFile->setObjectName(QStringLiteral("teFile"));
  col->addWidget(teFile);
  auto* note = new QLabel(
      QStringLiteral("    您还可以把这个文件拷贝到其他机器上打印。要想这么做，还有一些必要操作要做，请按“帮助”按钮看具体做法。"
                     "如果不看，在别的机器上您肯定打不出来。"),
      this);
  note->setWordWrap(true);
  col->addWidget(note);
  auto* frame = new QGroupBox(QStringLiteral("请选择单词的打印格式"), this);
  auto* fcol = new QVBoxLayout(frame);
  const char* captions[] = {"每行一词，顺序为英文、音标、中文", "每行一词，顺序为英文、中文、音标",
                            "每行一词，顺序为音标、英文、中文", "每两行一词，一行英文一行中文,无音标"};
  for (int i = 0; i < 4; ++i) {
    rbPrintArrange[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
    rbPrintArrange[i]->setObjectName(QStringLiteral("rbPrintArrange(%1)").arg(i));
    fcol->addWidget(rbPrintArrange[i]);
    // Only the newly checked button acts; the button being unchecked also emits toggled, with
    // false.
    connect(rbPrintArrange[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) layoutChosen(i);
    });
  }
  col->addWidget(frame);
  auto* row = new QHBoxLayout;
  btDone = new QPushButton(QStringLiteral("确定"), this);
  btDone->setObjectName(QStringLiteral("btDone"));
  btCancel = new QPushButton(QStringLiteral("取消"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(QStringLiteral("帮助"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  row->addWidget(btDone);
  row->addWidget(btCancel);
  row->addWidget(btHelp);
  col->addLayout(row);
  connect(btDone, &QPushButton::clicked, this, &PrintWordForm::btDone_Click);
  connect(teFile, &QLineEdit::returnPressed, this, &PrintWordForm::btDone_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] {
    ktcomm::vcHttpPage(lexor::toGbk(globals().AppPath + QStringLiteral("/doc/lexor2003help.htm#printwords")));
  });

  // Only the current content in notebook review mode takes the part of the title after its dot.
  // Every other case, a card pile included, gets the title plus ".rtf".
  g.PrintFileName = proposedPrintName(g.CurBookTitle, source == Source::CurrentContent && g.ReviewNoteBookFlag != 0,
                                      g.PrintFileName);
  teFile->setText(g.PrintFileName);
  rbPrintArrange[0]->setChecked(true);
  adjustSize();  // centred at the size it is shown with, not the default one
  CenterForm(*this);
}

void PrintWordForm::layoutChosen(int layout) {
  auto& g = globals();
  g.PrintFileName = withPrintExtension(teFile->text(), layout);
  teFile->setText(g.PrintFileName);
  // Typing replaces the name and keeps the extension.
  teFile->setSelection(0, std::max(0, int(g.PrintFileName.size()) - 4));
}

void PrintWordForm::btDone_Click() {
  auto& g = globals();
  // The name becomes a file in the folder shown: one file there, nothing else.
  const lexor::NameCheck check = lexor::validateFileName(teFile->text());
  if (!check.ok) {
    lexor::messages().show(check.error, lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    teFile->setFocus();
    return;
  }
  // The name returned by validateFileName is stored, not the raw text of the box.
  g.PrintFileName = check.name;
  g.PrintCancelled = 0;
  // The index of the checked button becomes PrintArrange.
  for (int i = 0; i < 4; ++i)
    if (rbPrintArrange[i]->isChecked()) g.PrintArrange = i;
  // The constructor reset OpenInWordpad to 0, so this OK asks the question; Yes stores -1 and No
  // leaves 0.
  if (g.OpenInWordpad != -1 &&
      lexor::messages().show(QString::fromUtf8(kViewPrintFile), lexor::MsgButtons::YesNo, lexor::MsgIcon::Question) ==
          lexor::MsgAnswer::Yes)
    g.OpenInWordpad = -1;
  accept();
}

void PrintWordForm::done(int result) {
  // Any way out but OK counts as cancelled.
  if (result != QDialog::Accepted) globals().PrintCancelled = -1;
  QDialog::done(result);
}

}  // namespace lexmain
