/*
 * Lays out the range panel's widgets at fixed positions and connects them to RangePanelModel. Each
 * button runs the matching model action, then afterAction either emits fatal() or writes the
 * model's degrees and texts back into the combos and labels. The degree combos go to the model
 * through DegreeComboChanged. DegreeComboLock mutes that handler while the code itself moves the
 * combos, so writing the model's degrees back does not call the model again.
 */
#include "suitekit/rangepanelwidget.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace lexkit {
namespace {
// setText is called only on types that have it, which is checked at compile time; empty text
// leaves the widget's own default.
template <typename T>
T* make(QWidget* parent, const char* name, const QString& text = {}) {
  auto* w = new T(parent);
  w->setObjectName(QLatin1String(name));
  if constexpr (requires { w->setText(text); })
    if (!text.isEmpty()) w->setText(text);
  return w;
}
}  // namespace

RangePanel::RangePanel(RangePanelModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
  setObjectName(QStringLiteral("RangePanel"));
  setFixedSize(380, 250);
  Frame1 = make<QGroupBox>(this, "Frame1");
  Frame1->setTitle(QStringLiteral("学习内容"));
  Frame1->setGeometry(0, 0, 380, 80);
  lbCurBook = make<QLabel>(Frame1, "lbCurBook", QStringLiteral("当前书本："));
  lbCurBook->setGeometry(12, 22, 356, 20);
  btNewBook = make<QPushButton>(Frame1, "btNewBook", QStringLiteral("重新选书"));
  btNewBook->setGeometry(60, 46, 110, 26);
  btNotebook = make<QPushButton>(Frame1, "btNotebook", QStringLiteral("选笔记本"));
  btNotebook->setGeometry(200, 46, 110, 26);

  frm = make<QGroupBox>(this, "frm");
  frm->setTitle(QStringLiteral("单词范围"));
  frm->setGeometry(0, 88, 380, 160);
  lbRange = make<QLabel>(frm, "lbRange");
  lbRange->setGeometry(12, 22, 356, 20);
  lbDegree = make<QLabel>(frm, "lbDegree", QStringLiteral("陌生程度范围:"));
  lbDegree->setGeometry(12, 52, 100, 22);
  cbMin = make<QComboBox>(frm, "cbMin");
  cbMin->setGeometry(112, 50, 50, 24);
  Label4 = make<QLabel>(frm, "Label4", QStringLiteral("到"));
  Label4->setGeometry(170, 52, 20, 22);
  cbMax = make<QComboBox>(frm, "cbMax");
  cbMax->setGeometry(192, 50, 50, 24);
  // Items are added in order, so a combo index is the degree itself and is passed to the model
  // unchanged.
  for (QComboBox* cb : {cbMin, cbMax})
    for (int d = 0; d <= 5; ++d) cb->addItem(QString::number(d));
  lbTotal = make<QLabel>(frm, "lbTotal");
  lbTotal->setGeometry(260, 52, 110, 22);
  btSelectDate = make<QPushButton>(frm, "btSelectDate", QStringLiteral("按日期选择单词范围"));
  btSelectDate->setGeometry(12, 90, 170, 28);
  btSelectGroup = make<QPushButton>(frm, "btSelectGroup", QStringLiteral("按分组选择单词范围"));
  btSelectGroup->setGeometry(198, 90, 170, 28);

  SetDegreeRange(0, 5);
  connect(cbMin, &QComboBox::currentIndexChanged, this, [this] { DegreeComboChanged(); });
  connect(cbMax, &QComboBox::currentIndexChanged, this, [this] { DegreeComboChanged(); });
  connect(btNewBook, &QPushButton::clicked, this, [this] {
    bool changed = false;
    const bool ok = m_model.NewBook(changed);
    afterAction(ok, changed);
  });
  connect(btNotebook, &QPushButton::clicked, this, [this] {
    bool changed = false;
    const bool ok = m_model.ChooseNotebook(changed);
    afterAction(ok, changed);
  });
  connect(btSelectDate, &QPushButton::clicked, this, [this] {
    bool changed = false;
    const bool ok = m_model.SelectByDate(changed);
    afterAction(ok, changed);
  });
  connect(btSelectGroup, &QPushButton::clicked, this, [this] {
    bool changed = false;
    const bool ok = m_model.SelectByGroup(changed);
    afterAction(ok, changed);
  });
}

void RangePanel::SetDegreeRange(int nMin, int nMax) {
  // Each setCurrentIndex emits currentIndexChanged. Without the lock, moving cbMin alone would
  // send the model a half-updated pair, such as min 4 with an old max of 2, which it would refuse.
  DegreeComboLock = -1;
  cbMin->setCurrentIndex(nMin);
  cbMax->setCurrentIndex(nMax);
  DegreeComboLock = 0;
}

void RangePanel::SetRangeText() {
  lbCurBook->setText(m_model.bookText());
  lbRange->setText(m_model.rangeText());
  lbTotal->setText(m_model.totalText());
  // Emitted only after all three labels hold the new texts.
  emit rangeTextChanged();
}

void RangePanel::refresh() {
  SetDegreeRange(m_model.DegreeMin, m_model.DegreeMax);
  SetRangeText();
}

void RangePanel::DegreeComboChanged() {
  if (DegreeComboLock == -1) return;
  const bool accepted = m_model.DegreeComboChanged(cbMin->currentIndex(), cbMax->currentIndex());
  // After an accepted choice this writes back the same values; after a refused one it puts the old
  // degrees back in the combos.
  SetDegreeRange(m_model.DegreeMin, m_model.DegreeMax);
  // A refused choice leaves the labels as they were: the old list is back.
  if (accepted) SetRangeText();
}

void RangePanel::afterAction(bool ok, bool changed) {
  if (!ok) {
    emit fatal();
    return;
  }
  // An action that changed nothing leaves the combos and labels as they are.
  if (changed) refresh();
}

}  // namespace lexkit
