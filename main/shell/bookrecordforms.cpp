/*
 * Builds the two small dialogs of the book dialog's record commands, each with a text, one control
 * and an OK and Cancel row. OK copies the control's state into a field of globals() and accepts;
 * Cancel only rejects, so the opener reads whatever value it put there before showing the dialog.
 */
#include "bookrecordforms.h"

#include "lexorglobals.h"
#include "vantorcommon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lexmain {

namespace {
// Each push button gets an object name as well as its caption, so it can be found by name.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}
}  // namespace

RecoverBookForm::RecoverBookForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("RecoverBookForm"));
  setWindowTitle(QStringLiteral("删除学习记录"));
  label1 = new QLabel(this);
  label1->setObjectName(QStringLiteral("label1"));
  label1->setWordWrap(true);
  ckDeleteDegree = new QCheckBox(QStringLiteral("将单词陌生程度信息一起删除"), this);
  ckDeleteDegree->setObjectName(QStringLiteral("ckDeleteDegree"));
  btOk = button(this, "btOk", QStringLiteral("确定"));
  btCancel = button(this, "btCancel", QStringLiteral("取消"));
  KeepEnterHarmless(*this, btCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1);
  layout->addWidget(ckDeleteDegree);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(btOk);
  row->addWidget(btCancel);
  layout->addLayout(row);
  connect(btOk, &QPushButton::clicked, this, &RecoverBookForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(380, 150);
  CenterForm(*this);
}

void RecoverBookForm::btOk_Click() {
  // A ticked box gives 1 and an unticked one 0. The global is written before accept(), so it is
  // already set when the opener's exec() returns.
  globals().RecoverBookChoice = ckDeleteDegree->isChecked() ? 1 : 0;
  accept();
}

PresetDegreeForm::PresetDegreeForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PresetDegreeForm"));
  setWindowTitle(QStringLiteral("陌生程度预设"));
  Label1 = new QLabel(QStringLiteral("将本书的所有单词陌生程度都设为："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  cbdegree = new QComboBox(this);
  cbdegree->setObjectName(QStringLiteral("cbdegree"));
  // Items are added in order from 0 to 5, so an item's index equals its degree; btOk_Click stores
  // currentIndex() on that basis.
  for (int d = 0; d <= 5; ++d) cbdegree->addItem(QString::number(d));
  cbdegree->setCurrentIndex(0);
  btOk = button(this, "btOk", QStringLiteral("确定"));
  btCancel = button(this, "btCancel", QStringLiteral("取消"));
  KeepEnterHarmless(*this, btCancel);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(cbdegree);
  layout->addLayout(top);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(btOk);
  row->addWidget(btCancel);
  layout->addLayout(row);
  connect(btOk, &QPushButton::clicked, this, &PresetDegreeForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  CenterForm(*this);
}

void PresetDegreeForm::btOk_Click() {
  // For example, choosing the item "3" stores index 3, which is degree 3.
  globals().PresetDegreeChoice = cbdegree->currentIndex();
  accept();
}

}  // namespace lexmain
