/*
 * Builds the add-word dialog and runs its entry loop. Enter in the word box looks the trimmed word
 * up, and if auto lookup is on and a meaning is found, it fills the meaning box and moves focus to
 * the add button; Enter in the meaning box only moves focus there. The add button checks the
 * notebook for the word as the repeat mode says, appends the word and its meaning, shows the
 * running count on pnTotal and clears both boxes for the next word. The repeat mode is read from
 * the NoteRepeatMode user setting at start and saved again on each radio click.
 */
#include "addwdform.h"

#include "common/dictionary.h"
#include "common/text.h"
#include "engine/vcapi/vc_notes.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "notebookwidgets.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lexmain {

using namespace notebookui;

AddWdForm::AddWdForm(int notebook, QWidget* parent) : QDialog(parent), m_notebook(notebook) {
  fixedDialog(*this, QStringLiteral("AddWdForm"), QStringLiteral("添加单词"), 470, 400);

  auto* lbWord = new QLabel(QStringLiteral("单词："), this);
  lbWord->setGeometry(16, 16, 60, 24);
  teWord = new QLineEdit(this);
  teWord->setObjectName(QStringLiteral("teWord"));
  teWord->setMaxLength(30);
  teWord->setGeometry(80, 14, 240, 28);
  // Enter in either box is taken here, so it never presses the add button
  // directly: the first Enter looks the word up, the next one (on the
  // button) adds it.
  teWord->installEventFilter(this);
  auto* lbMean = new QLabel(QStringLiteral("词义："), this);
  lbMean->setGeometry(16, 54, 60, 24);
  teMean = new QPlainTextEdit(this);
  teMean->setObjectName(QStringLiteral("teMean"));
  teMean->setLineWrapMode(QPlainTextEdit::NoWrap);
  teMean->setGeometry(80, 52, 374, 90);
  teMean->installEventFilter(this);
  ckAuto = new QCheckBox(QStringLiteral("自动查找词义"), this);
  ckAuto->setObjectName(QStringLiteral("ckAuto"));
  ckAuto->setGeometry(330, 16, 130, 24);

  auto* frame = new QGroupBox(QStringLiteral("如果要添加的单词笔记本中原来就有怎么办"), this);
  frame->setObjectName(QStringLiteral("frRepeat"));
  frame->setGeometry(16, 152, 438, 60);
  auto* group = new QButtonGroup(this);
  const char* captions[] = {"照样添加", "询问是否添加", "不添加"};
  // The index i is the mode number that the setting stores and repeatMode returns: 0 add anyway, 1
  // ask, 2 do not add. The button group keeps only one of the three checked.
  for (int i = 0; i < 3; ++i) {
    rbRepeat[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
    rbRepeat[i]->setObjectName(QStringLiteral("rbRepeat(%1)").arg(i));
    rbRepeat[i]->setGeometry(12 + 140 * i, 26, 135, 24);
    group->addButton(rbRepeat[i], i);
    connect(rbRepeat[i], &QRadioButton::clicked, this, [this, i] { rbRepeat_Click(i); });
  }
  auto* hint = new QLabel(QStringLiteral("    输完单词后敲回车。词义编辑框里只有第一行的内容将被存入或笔记本。"
                                         "所以您应该编辑需要的词义，将它们放在第一行。"),
                          this);
  hint->setObjectName(QStringLiteral("lbHint"));
  hint->setWordWrap(true);
  hint->setGeometry(16, 220, 438, 60);
  pnTotal = new QLabel(this);
  pnTotal->setObjectName(QStringLiteral("pnTotal"));
  pnTotal->setGeometry(16, 300, 200, 24);
  btAdd = new QPushButton(QStringLiteral("添 加"), this);
  btAdd->setObjectName(QStringLiteral("btAdd"));
  btAdd->setGeometry(230, 344, 100, 32);
  btAdd->setAutoDefault(true);  // a second Enter on it adds the word
  btExit = new QPushButton(QStringLiteral("返 回"), this);
  btExit->setObjectName(QStringLiteral("btExit"));
  btExit->setGeometry(350, 344, 100, 32);
  btExit->setAutoDefault(false);
  connect(btAdd, &QPushButton::clicked, this, [this] { btAdd_Click(); });
  connect(btExit, &QPushButton::clicked, this, [this] { reject(); });

  // Auto lookup starts checked each time the dialog opens and is not saved.
  ckAuto->setChecked(true);
  bool ok = false;
  int mode = GetUserSetting(QStringLiteral("NoteRepeatMode"), QStringLiteral("1")).trimmed().toInt(&ok);
  // The setting is text, so a non-number or a value outside 0 to 2 falls back to 1. For example
  // "7" or "" both open the dialog in ask mode.
  if (!ok || mode < 0 || mode > 2) mode = 1;
  rbRepeat[mode]->setChecked(true);
  CenterForm(*this);
}

int AddWdForm::repeatMode() const {
  // The constructor always checks one button, so the fallback to 1 only matches the default.
  for (int i = 0; i < 3; ++i)
    if (rbRepeat[i]->isChecked()) return i;
  return 1;
}

// Saved on each click, so the next dialog opens with the mode chosen here.
void AddWdForm::rbRepeat_Click(int index) { SaveUserSetting(QStringLiteral("NoteRepeatMode"), QString::number(index)); }

bool AddWdForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == teMean || watched == teWord) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true keeps Enter away from the edit boxes. The meaning box gets no newline, and
    // the dialog's default button is never pressed from either box. All other keys and objects go
    // on to QDialog's filter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == teWord) {
        teWord_Enter();
      } else {
        teMean_Enter();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AddWdForm::teWord_Enter() {
  const QString trimmed = teWord->text().trimmed();
  // An empty word does nothing, and the meaning box keeps whatever it held.
  if (trimmed.isEmpty()) return;
  // The old meaning is cleared before the lookup, so a word that is not found leaves the box
  // empty.
  teMean->clear();
  LexorGlobals& g = globals();
  const std::string word = lexor::toGbk(trimmed);
  std::string meaning;
  bool found = false;
  // A text the engine calls an expression (result 1) is looked up in the phrase dictionary, where
  // any nonzero result counts as found. Any other text goes to the word dictionary, where only a
  // positive result counts, and the pronunciation it returns is dropped.
  if (ktcomm::vcIsExpress(lexor::toGbk(teWord->text())) == 1) {
    found = ktcomm::vcCmGetDictExpMean(g.PhraseDict, word, meaning) != 0;
  } else {
    std::string pron;
    found = ktcomm::vcCmGetDictMeanAndPron(g.WordDict, word, meaning, pron) > 0;
  }
  if (found && ckAuto->isChecked()) {
    teMean->setPlainText(lexor::fromGbk(meaning));
    btAdd->setFocus();
  } else {
    teMean->setFocus();
  }
}

void AddWdForm::teMean_Enter() { btAdd->setFocus(); }

// Runs after a successful add or a refused duplicate, so the focus is back on the word for the
// next entry.
void AddWdForm::clearBoxes() {
  teWord->clear();
  teMean->clear();
  teWord->setFocus();
}

void AddWdForm::btAdd_Click() {
  const QString word = teWord->text().trimmed();
  const QString meaning = teMean->toPlainText().trimmed();
  // Both boxes must hold text after trimming; otherwise the click does nothing, without a message.
  if (word.isEmpty() || meaning.isEmpty()) return;
  const std::string gbkWord = lexor::toGbk(word);
  const int mode = repeatMode();
  // Mode 0 skips the notebook search. Mode 2 refuses a word that is already there without asking.
  // Mode 1 asks, and any answer other than Yes refuses it; a refusal clears the boxes.
  if (mode != 0 && corvex::vcIfWordInNotebook(m_notebook, gbkWord) != 0) {
    if (mode == 2 || lexor::messages().show(QStringLiteral("该单词笔记本中原来就有.还要添加吗?"),
                                            lexor::MsgButtons::YesNo) != lexor::MsgAnswer::Yes) {
      clearBoxes();
      return;
    }
  }
  const corvex::VcReport r = corvex::vcAppendNoteBook(globals().WordDict, gbkWord, lexor::toGbk(meaning));
  showReport(r);
  // On a nonzero result the boxes keep their text for another try and the count is not raised.
  if (r.result != 0) {
    QApplication::beep();
    return;
  }
  // m_added counts only successful appends; added() hands it to the caller.
  ++m_added;
  pnTotal->setText(QStringLiteral("已添加%1词").arg(m_added));
  clearBoxes();
}

}  // namespace lexmain
