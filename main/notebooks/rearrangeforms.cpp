/*
 * Two re-arrange dialogs, chosen by openRearrange. rearrangeForm works on a book: it either hands
 * all of the book's words to SaveToNoteForm, or builds a new user book from a range of degrees.
 * RearrangeForm2 converts the current notebook into a new or existing user book and can then empty
 * the notebook. Both use the RearrangeControls built by buildRange and follow the same path. They
 * check the range and the name, load and filter into g.BookIndex and g.WordTags with
 * loadAndFilter, sort with arrange and write with writeUserBook. Then they empty the arrays and
 * close the library.
 */
#include "rearrangeforms.h"

#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_notes.h"
#include "engine/vcapi/vc_userbooks.h"
#include "main/notebooks/notebooklogic.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "notebookwidgets.h"
#include "savetonoteform.h"
#include "userbooklogic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <span>

namespace lexmain {

using namespace notebookui;

namespace {

QLabel* label(QWidget* parent, const char* name, const char* text, QRect at) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(at);
  l->setWordWrap(true);
  return l;
}

// The degree range line and the order frame inside `frame`, from `top` down.
void buildRange(RearrangeControls& c, QWidget* frame, int top, const char* orderCaption) {
  label(frame, "lbRange1", "只抽取陌生程度从", QRect(12, top, 130, 24));
  c.lsDegreeMin = new QComboBox(frame);
  c.lsDegreeMin->setObjectName(QStringLiteral("lsDegreeMin"));
  c.lsDegreeMin->setGeometry(142, top, 50, 26);
  label(frame, "lbRange2", "到", QRect(198, top, 20, 24));
  c.lsDegreeMax = new QComboBox(frame);
  c.lsDegreeMax->setObjectName(QStringLiteral("lsDegreeMax"));
  c.lsDegreeMax->setGeometry(220, top, 50, 26);
  label(frame, "lbRange3", "的单词", QRect(276, top, 60, 24));
  for (int d = 0; d <= 5; ++d) {
    c.lsDegreeMin->addItem(QString::number(d));
    c.lsDegreeMax->addItem(QString::number(d));
  }
  c.lsDegreeMin->setCurrentIndex(0);
  c.lsDegreeMax->setCurrentIndex(5);
  c.Frame1 = new QGroupBox(QString::fromUtf8(orderCaption), frame);
  c.Frame1->setObjectName(QStringLiteral("Frame1"));
  c.Frame1->setGeometry(12, top + 34, 380, 56);
  const char* captions[] = {"正序", "逆序", "随机", "按原顺序"};
  // The radio index is the order value passed on: 0, 1 or 2 sorts, and 3 keeps the original order.
  for (int i = 0; i < 4; ++i) {
    c.rbSort[i] = new QRadioButton(QString::fromUtf8(captions[i]), c.Frame1);
    c.rbSort[i]->setObjectName(QStringLiteral("rbSort(%1)").arg(i));
    c.rbSort[i]->setGeometry(12 + 92 * i, 24, 90, 24);
  }
  c.rbSort[0]->setChecked(true);
}

// Every re-arrange dialog is titled "词库重组".
void rearrangeDialog(QDialog& d, const char* name, int w, int h) {
  notebookui::fixedDialog(d, QString::fromLatin1(name), QStringLiteral("词库重组"), w, h);
}

// The OK and cancel buttons at height y.
void okCancelAt(QDialog& d, QPushButton*& ok, QPushButton*& cancel, int y, std::function<void()> onOk) {
  ok = pushButton(&d, "btOK", "确定", QRect(100, y, 100, 32));
  cancel = pushButton(&d, "btCancel", "取消", QRect(240, y, 100, 32));
  okCancel(d, ok, cancel, std::move(onOk));
}

// The checks every new user-book name passes after the dialogs' own: the
// name validator, and no other book whose name differs only in letter case.
QString nameRefusal(const QString& typed, QString* name) {
  // userBookNameRefusal returns an empty string on acceptance and fills *name. The case-clash
  // check then tests that produced name, not the typed text.
  const QString refusal = userBookNameRefusal(typed, name);
  if (!refusal.isEmpty()) return refusal;
  const QString clash = userBookCaseClash(*name, currentUserBookTitles());
  if (!clash.isEmpty())
    return QStringLiteral("已经有一本书叫“%1”，书名只有大小写不同的书不能并存。请换一个名字。").arg(clash);
  return {};
}

// The degree range runs upwards and the typed name is one a new book may
// have; otherwise false after a message.
bool rangeAndNameAccepted(const RearrangeControls& c, const QString& typed, QString* name) {
  // Equal indexes pass. Min 3 with max 1 is refused, because index 1 is less than 3.
  if (c.lsDegreeMax->currentIndex() < c.lsDegreeMin->currentIndex()) {
    say("陌生程度范围应从小到大。");
    return false;
  }
  const QString refusal = nameRefusal(typed, name);
  if (!refusal.isEmpty()) {
    say(refusal);
    return false;
  }
  return true;
}

bool userBookExists(const QString& name) {
  // A book counts as existing when its file "zj<name>" is present under ../bdclib.
  return QFileInfo::exists(lexor::resolvePath(QStringLiteral("../bdclib/zj") + name));
}

// Sorts the kept words and zeroes their degrees when asked (the book's
// library is open).
void arrange(int count, int order, bool retain) {
  LexorGlobals& g = globals();
  const auto n = static_cast<std::size_t>(count);
  // The first count entries of BookIndex and of the tags after the tag header are sorted together.
  // Order 3 leaves them as loaded.
  if (order != 3)
    corvex::vcSortBook(std::span<std::int32_t>(g.BookIndex.data(), n),
                       std::span<std::int32_t>(g.WordTags.data() + corvex::kTagHeaderLongs, n), order);
  // Without retain, the priority of every kept word is set to 0.
  if (!retain)
    for (std::size_t k = 0; k < n; ++k) corvex::vcSetPriority(g.WordTags[corvex::kTagHeaderLongs + k], 0);
}

// Loads the current content and keeps the words in the chosen range; the kept
// count, or -1 after a message (arrays emptied, library closed).
int loadAndFilter(const RearrangeControls& c) {
  LexorGlobals& g = globals();
  const LoadFailure failure = loadBookIntoMemory(g.CurBookFile);
  if (!failure.text.isEmpty()) {
    say(failure.text, lexor::MsgButtons::Ok, failure.icon);
    return -1;
  }
  // The combo indexes are passed as the lowest and highest degree to keep.
  const int count = filterByDegree(g.BookIndex, g.WordTags, c.lsDegreeMin->currentIndex(), c.lsDegreeMax->currentIndex());
  // An empty result releases the library and the arrays before the message, so the caller has
  // nothing to clean up.
  if (count == 0) {
    corvex::vcCloseBookLib();
    emptyBookArrays();
    say(kMsgNoWordsInRange);
    return -1;
  }
  return count;
}

}  // namespace

int RearrangeControls::order() const {
  for (int i = 0; i < 4; ++i)
    if (rbSort[i]->isChecked()) return i;
  // With no radio button checked, the order is 0.
  return 0;
}

rearrangeForm::rearrangeForm(QWidget* parent) : QDialog(parent) {
  rearrangeDialog(*this, "rearrangeForm", 440, 430);
  Label4 = label(this, "Label4", "您现在可以对下面这本书进新重组，重组结果不会影响原书:", QRect(16, 10, 410, 24));
  lbBookName = label(this, "lbBookName", "", QRect(16, 36, 410, 24));
  lbBookName->setStyleSheet(QStringLiteral("font-weight: bold;"));
  const char* modes[] = {"本书全部单词存入笔记本", "抽取本书部分或全部单词新建一本书"};
  for (int i = 0; i < 2; ++i) {
    rbMode[i] = new QRadioButton(QString::fromUtf8(modes[i]), this);
    rbMode[i]->setObjectName(QStringLiteral("rbMode(%1)").arg(i));
    rbMode[i]->setGeometry(16, 66 + 28 * i, 400, 24);
    connect(rbMode[i], &QRadioButton::clicked, this, [this] { rbMode_Click(); });
  }
  ckRetain = new QCheckBox(QStringLiteral("新书或笔记本中的单词保持原有陌生程度值"), this);
  ckRetain->setObjectName(QStringLiteral("ckRetain"));
  ckRetain->setGeometry(16, 126, 400, 24);
  frBook = new QGroupBox(this);
  frBook->setObjectName(QStringLiteral("frBook"));
  frBook->setGeometry(16, 156, 408, 210);
  lbBook = label(frBook, "lbBook", "新建书本名字：", QRect(12, 16, 120, 24));
  teBookName = new QLineEdit(frBook);
  teBookName->setObjectName(QStringLiteral("teBookName"));
  teBookName->setGeometry(132, 14, 200, 26);
  buildRange(c, frBook, 56, "新书中的单词排序方式");
  lbNoteBook = label(this, "lbNoteBook",
                     "   单词存入笔记本后，您可以在笔记本功能中对单词排序，学习的时候还可以删掉不想要的陌生程度的单词",
                     QRect(16, 170, 408, 80));
  okCancelAt(*this, btOK, btCancel, 380, [this] { btOK_Click(); });

  // The dialog opens in new-book mode with degrees kept. lbNoteBook shares frBook's area, and
  // rbMode_Click decides which of the two is visible.
  rbMode[1]->setChecked(true);
  ckRetain->setChecked(true);
  lbNoteBook->setVisible(false);
  lbBookName->setText(globals().CurBookTitle);
  CenterForm(*this);
}

void rearrangeForm::rbMode_Click() {
  const bool newBook = rbMode[1]->isChecked();
  lbNoteBook->setVisible(!newBook);
  frBook->setVisible(newBook);
  if (newBook) {
    lbBook->setText(QStringLiteral("新建书本名字："));
    teBookName->setFocus();
  }
}

void rearrangeForm::btOK_Click() {
  LexorGlobals& g = globals();
  const QString typed = teBookName->text().trimmed();
  const bool newBook = rbMode[1]->isChecked();
  // The name is required only for a new book. The space check and the check against the original
  // title run in both modes.
  if (typed.isEmpty() && newBook) return void(say("您应该指定新书的名字."));
  if (typed.contains(QLatin1Char(' '))) return void(say("书名中不能有空格.请重新输入书名"));
  // The GBK bytes are compared, so a name equal to the current book's title is refused.
  if (corvex::vcStrcmp(lexor::toGbk(typed), lexor::toGbk(g.CurBookTitle)) == 0)
    return void(say("新书不能和原书同名。"));
  if (!newBook) {
    SaveToNoteForm chooser(this);
    // "FromMenu" and the retain flag are applied before the chooser runs. This dialog then closes
    // whatever the chooser did.
    chooser.Tag = QStringLiteral("FromMenu");
    chooser.RetainDegrees = ckRetain->isChecked();
    chooser.applyTag();
    lexor::dialogs().exec(chooser);
    accept();
    return;
  }
  QString name;
  if (!rangeAndNameAccepted(c, typed, &name)) return;
  // Overwriting an existing user book needs a Yes, and the default answer is No.
  if (userBookExists(name) &&
      say(QStringLiteral("已经有一本名叫这个名字的书了。覆盖原有的这本书吗？"), lexor::MsgButtons::YesNoDefaultNo) !=
          lexor::MsgAnswer::Yes)
    return;
  // The order is read before loading, while no wait cursor is shown.
  const int order = c.order();
  const int count = loadAndFilter(c);
  if (count < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  arrange(count, order, ckRetain->isChecked());
  // The new book is written beside the old one of that name and replaces it
  // only when complete.
  const QString failure = writeUserBook(name, g.CurBookFile + QStringLiteral(".lib"), count, false);
  // The arrays are emptied and the library closed whether or not the write failed; the cursor is
  // restored before any message.
  emptyBookArrays();
  corvex::vcCloseBookLib();
  QApplication::restoreOverrideCursor();
  if (!failure.isEmpty()) return void(say(failure, lexor::MsgButtons::Ok, lexor::MsgIcon::Warning));
  say("新书生成成功。您可以在选书时选“自己添加的书本”后找到它。");
  accept();
}

RearrangeForm2::RearrangeForm2(QWidget* parent) : QDialog(parent) {
  rearrangeDialog(*this, "RearrangeForm2", 440, 440);
  Label4 = label(this, "Label4",
                 "    笔记本转换成书后，您就可以象学一本书那样来学习笔记本中的单词了。方法是按“选一本书”按钮后，"
                 "在“用户自建词库”中选择您转换成的那本书。",
                 QRect(16, 8, 408, 60));
  Label5 = label(this, "Label5", "    转换时您可以选择一本已经存在的自建书本，那么笔记本里的单词会被添加到该书后面。",
                 QRect(16, 68, 408, 44));
  ckRetain = new QCheckBox(QStringLiteral("新书的单词保持原有陌生程度值"), this);
  ckRetain->setObjectName(QStringLiteral("ckRetain"));
  ckRetain->setGeometry(16, 116, 400, 24);
  ckAutoDelete = new QCheckBox(QStringLiteral("转换后自动删除该笔记本全部内容"), this);
  ckAutoDelete->setObjectName(QStringLiteral("ckAutoDelete"));
  ckAutoDelete->setGeometry(16, 142, 400, 24);
  frBook = new QGroupBox(this);
  frBook->setObjectName(QStringLiteral("frBook"));
  frBook->setGeometry(16, 172, 408, 200);
  buildRange(c, frBook, 14, "新书中的单词排序方式");
  lbBook = label(frBook, "lbBook", "转换成的书本名字：", QRect(12, 120, 150, 24));
  coBookName = new QComboBox(frBook);
  coBookName->setObjectName(QStringLiteral("coBookName"));
  coBookName->setEditable(true);
  coBookName->setGeometry(162, 118, 200, 26);
  okCancelAt(*this, btOK, btCancel, 390, [this] { btOK_Click(); });

  ckRetain->setChecked(true);
  // The editable combo lists existing user books, so the target can be one of them or a typed new
  // name.
  ListAllUserBook();
  bool ok = false;
  const int autoDelete =
      GetUserSetting(QStringLiteral("NoteToBookAutoDelete"), QStringLiteral("0")).trimmed().toInt(&ok);
  // A missing or non-numeric setting leaves automatic deletion off.
  ckAutoDelete->setChecked(ok && autoDelete != 0);
  CenterForm(*this);
}

void RearrangeForm2::ListAllUserBook() {
  coBookName->clear();
  coBookName->addItems(currentUserBookTitles());
  if (coBookName->count() > 0) {
    coBookName->setCurrentIndex(0);
  } else {
    coBookName->setEditText(QString());
  }
}

void RearrangeForm2::btOK_Click() {
  LexorGlobals& g = globals();
  // The check box choice is saved first, even when a later check refuses the input.
  SaveUserSetting(QStringLiteral("NoteToBookAutoDelete"), ckAutoDelete->isChecked() ? QStringLiteral("1")
                                                                                    : QStringLiteral("0"));
  const QString typed = coBookName->currentText().trimmed();
  if (typed.isEmpty()) return void(say("您应该指定新书的名字."));
  if (typed.contains(QLatin1Char(' '))) return void(say("书名中不能有空格.请重新输入书名"));
  QString name;
  if (!rangeAndNameAccepted(c, typed, &name)) return;
  const int order = c.order();
  bool append = false;
  if (userBookExists(name)) {
    // Yes appends to the existing book. No leads to a second question, where only Yes overwrites;
    // any other answer stops.
    if (say(QStringLiteral("已经有一本名叫这个名字的书了。是否将单词添加到该书后面？如果选否，则会覆盖原有的这本书。"),
            lexor::MsgButtons::YesNo) == lexor::MsgAnswer::Yes) {
      append = true;
    } else if (say(QStringLiteral("真的要覆盖书中原有的单词吗？"), lexor::MsgButtons::YesNoDefaultNo) != lexor::MsgAnswer::Yes) {
      return;
    }
  }
  const int count = loadAndFilter(c);
  if (count < 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  arrange(count, order, ckRetain->isChecked());
  // The library is closed before writing. The source is the notebook's ".lib" under ../UserDir.
  corvex::vcCloseBookLib();
  const QString source = QStringLiteral("../") + g.UserDir + QLatin1Char('/') + g.CurBookFile + QStringLiteral(".lib");
  const QString failure = writeUserBook(name, source, count, append);
  emptyBookArrays();
  QApplication::restoreOverrideCursor();
  // A failed conversion keeps the notebook whatever the check box says.
  if (!failure.isEmpty()) return void(say(failure, lexor::MsgButtons::Ok, lexor::MsgIcon::Warning));
  if (ckAutoDelete->isChecked()) {
    // The engine's notebook is pointed at the converted notebook before it is emptied.
    corvex::vcSetCurNoteBook(lexor::toGbk(g.CurBookFile));
    corvex::vcDeleteNoteBook();
    // What the notebook holds now, whether or not the emptying was saved.
    g.BookWordCount = notebookWordCount(g.CurBookFile);
    // The main window refreshes the current content so it shows the new count.
    if (forms().main) forms().main->showCurrentContent();
  }
  say("转换完毕。");
  accept();
}

void openRearrange() {
  // Any nonzero flag, as set when a notebook is chosen for learning, opens the notebook
  // conversion; 0 opens the book re-arrangement.
  if (globals().ReviewNoteBookFlag != 0) {
    RearrangeForm2 dialog(forms().main);
    lexor::dialogs().exec(dialog);
  } else {
    rearrangeForm dialog(forms().main);
    lexor::dialogs().exec(dialog);
  }
}

}  // namespace lexmain
