/*
 * Builds three small modal dialogs from the shared notebookui helpers. In both number boxes, combo
 * index i stands for notebook i. renameForm checks a new display name, stores it under the
 * per-user key "book<i>" and reports the result through the globals. CopyForm and MergeForm check
 * their source and target pair and the word counts, call the engine on both notebook ids, and then
 * accept.
 */
#include "notebookdialogs.h"

#include "engine/vcapi/vc_notes.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "notebooklogic.h"
#include "notebookwidgets.h"
#include "platform/codepage.h"
#include "platform/names.h"
#include "platform/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lexmain {

using namespace notebookui;

namespace {

QLabel* label(QWidget* parent, const char* text, int x, int y, int w) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(x, y, w, 24);
  return l;
}

// Item k shows k+1, so currentIndex is the notebook index: choosing "3" gives index 2, which is
// notebook "note2".
QComboBox* numberBox(QWidget* parent, const char* name, int x, int y) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  for (int i = 1; i <= kNotebooks; ++i) c->addItem(QString::number(i));
  c->setCurrentIndex(0);
  c->setGeometry(x, y, 60, 26);
  return c;
}

// "把第 [src] 个笔记本的单词 / <verb>到第 [dest] 个笔记本中".
void sourceAndTarget(QDialog* d, const char* verbTo, QComboBox*& src, QComboBox*& dest) {
  // Source and target widgets sit on two rows at fixed positions; the references receive the two
  // combo boxes.
  label(d, "把第", 20, 16, 40);
  src = numberBox(d, "cbSrc", 60, 14);
  label(d, "个笔记本的单词", 126, 16, 180);
  label(d, verbTo, 20, 52, 70);
  dest = numberBox(d, "cbDest", 90, 50);
  label(d, "个笔记本中", 156, 52, 150);
}

}  // namespace

renameForm::renameForm(QWidget* parent) : QDialog(parent) {
  fixedDialog(*this, QStringLiteral("renameForm"), QStringLiteral("给笔记本命名"), 330, 140);
  label(this, "新的笔记本名字 ( 可以是中文 ) :", 16, 12, 300);
  teName = new QLineEdit(this);
  teName->setObjectName(QStringLiteral("teName"));
  // At most 20 characters can be typed. The item text later cuts the name to 40 bytes of code page
  // 936.
  teName->setMaxLength(20);
  teName->setGeometry(16, 42, 298, 26);
  btOK = pushButton(this, "btOK", "确定", QRect(60, 90, 90, 30));
  btCancel = pushButton(this, "btCancel", "取消", QRect(180, 90, 90, 30));
  okCancel(*this, btOK, btCancel, [this] { btOK_Click(); });
  // Reset to 0 here, so a cancelled dialog reports that nothing was renamed.
  globals().NotebookRenamed = 0;
  CenterForm(*this);
}

void renameForm::btOK_Click() {
  LexorGlobals& g = globals();
  const QString name = teName->text().trimmed();
  // The name becomes the proposed print file's name: no separators or wildcards.
  if (!name.isEmpty()) {
    const lexor::NameCheck check = lexor::validateName(name);
    if (!check.ok) {
      lexor::messages().show(check.error);
      teName->setFocus();
      return;
    }
  }
  g.NewNotebookName = name;
  // notebookName reads the name back from this same key.
  SaveUserSetting(QStringLiteral("book%1").arg(g.RenameNotebookIndex), name);
  g.NotebookRenamed = -1;
  accept();
}

CopyForm::CopyForm(QWidget* parent) : QDialog(parent) {
  fixedDialog(*this, QStringLiteral("CopyForm"), QStringLiteral("拷贝笔记本"), 330, 150);
  sourceAndTarget(this, "拷贝到第", cbSrc, cbDest);
  btOK = pushButton(this, "btOK", "确 定", QRect(60, 100, 90, 30));
  btCancel = pushButton(this, "btCancel", "取消", QRect(180, 100, 90, 30));
  okCancel(*this, btOK, btCancel, [this] { btOK_Click(); });
  CenterForm(*this);
}

void CopyForm::btOK_Click() {
  const int s = cbSrc->currentIndex();
  const int d = cbDest->currentIndex();
  // The checks run in a set order: same notebook, then confirmation that the target's content will
  // be lost, then a non-empty source.
  if (s == d) {
    say("无法拷贝同一个笔记本!");
    return;
  }
  if (say(QStringLiteral("第%1个笔记本的原有内容将丢失，继续吗？").arg(d + 1), lexor::MsgButtons::YesNoDefaultNo) !=
      lexor::MsgAnswer::Yes)
    return;
  // A source that cannot be opened also counts as 0, so it is refused in the same way.
  if (notebookWordCount(s) == 0) {
    say("源笔记本里没单词或笔记本打开错误!");
    return;
  }
  // The three files are written beside the target and replace it together,
  // so a failed copy leaves the target notebook as it was.
  if (corvex::vcCopyNoteBook(lexor::toGbk(notebookId(s)), lexor::toGbk(notebookId(d))) != 0) {
    say(QStringLiteral("笔记本拷贝失败，第%1个笔记本没有改变。可能是磁盘空间不足。").arg(d + 1),
        lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
  }
  // The dialog accepts even after a failure, once the warning has been shown.
  accept();
}

MergeForm::MergeForm(QWidget* parent) : QDialog(parent) {
  fixedDialog(*this, QStringLiteral("MergeForm"), QStringLiteral("合并笔记本"), 330, 180);
  sourceAndTarget(this, "合并到第", cbSrc, cbDest);
  ckDeleteSrc = new QCheckBox(QStringLiteral("删除源笔记本的内容"), this);
  ckDeleteSrc->setObjectName(QStringLiteral("ckDeleteSrc"));
  ckDeleteSrc->setGeometry(20, 88, 290, 24);
  btOK = pushButton(this, "btOK", "确 定", QRect(60, 130, 90, 30));
  btCancel = pushButton(this, "btCancel", "取消", QRect(180, 130, 90, 30));
  okCancel(*this, btOK, btCancel, [this] { btOK_Click(); });
  CenterForm(*this);
}

void MergeForm::btOK_Click() {
  const int s = cbSrc->currentIndex();
  const int d = cbDest->currentIndex();
  if (s == d) {
    say("无法合并同一个笔记本!");
    return;
  }
  // Both notebooks must have words, so merging into an empty notebook is refused here.
  if (notebookWordCount(s) == 0 || notebookWordCount(d) == 0) {
    say("有一个笔记本里没单词或笔记本打开错误!");
    return;
  }
  const corvex::VcReport r = corvex::vcMergeNoteBook(ckDeleteSrc->isChecked() ? 1 : 0,
                                                      lexor::toGbk(notebookId(s)), lexor::toGbk(notebookId(d)));
  // The engine's report messages are shown first, then the dialog closes.
  showReport(r);
  accept();
}

}  // namespace lexmain
