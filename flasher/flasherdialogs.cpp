/*
 * Modal settings dialogs opened from the word window: degree range, speed, colour pair, start-up
 * mode and word preview. Each run* function builds its dialog on the stack and runs it through
 * lexor::dialogs(). ok() writes into flasher()'s settings or word lists and passes the change to
 * the BrowseForm, which repaints, retimes or restyles.
 */
#include "flasherdialogs.h"

#include "engine/vcapi/vcapi.h"
#include "flasher/browseform.h"
#include "flasher/flasherstate.h"
#include "flasher/texts.h"
#include "suitekit/sidekit.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tidelex {

namespace {
const QString kDialogCaption = QStringLiteral("随风记");

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// CustomizeWindowHint with only the title hint leaves a title bar without close, minimise or
// maximise buttons.
void fixedDialog(QDialog& d, const char* name, const QString& caption) {
  d.setObjectName(QLatin1String(name));
  d.setWindowTitle(caption);
  d.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
}  // namespace

// Names are in colour pair order: ColorForm's row r is pair r.
const QStringList& colorSchemeNames() {
  static const QStringList names = {
      QStringLiteral("碧海蓝天"), QStringLiteral("绿叶红花"), QStringLiteral("恬静"),     QStringLiteral("变色龙"),
      QStringLiteral("沉思"),     QStringLiteral("香山红叶"), QStringLiteral("月亮河"),   QStringLiteral("紫罗兰"),
      QStringLiteral("沙漠绿洲"), QStringLiteral("孤独的人"), QStringLiteral("火烧云"),   QStringLiteral("青出于蓝"),
      QStringLiteral("山雨欲来"), QStringLiteral("初秋"),     QStringLiteral("平凡"),     QStringLiteral("及时雨"),
      QStringLiteral("夜色阑珊"), QStringLiteral("鹤发童颜"), QStringLiteral("傲雪寒梅"), QStringLiteral("青山残雪"),
      QStringLiteral("偷偷摸摸"), QStringLiteral("白纸黑字"), QStringLiteral("灰底黑字")};
  return names;
}

// ---- degree range ----------------------------------------------------------------

DegreeForm::DegreeForm(BrowseForm& form) : QDialog(&form), m_form(form) {
  fixedDialog(*this, "DegreeForm", kDialogCaption);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("我要浏览的单词的陌生程度的范围是："), this), 0, 0, 1, 4);
  cbMin = new QComboBox(this);
  cbMin->setObjectName(QStringLiteral("cbMin"));
  cbMax = new QComboBox(this);
  cbMax->setObjectName(QStringLiteral("cbMax"));
  // Index equals degree (0 to 5), so currentIndex() is the degree itself.
  for (int d = 0; d <= 5; ++d) {
    cbMin->addItem(QString::number(d));
    cbMax->addItem(QString::number(d));
  }
  grid->addWidget(new QLabel(QStringLiteral("从"), this), 1, 0);
  grid->addWidget(cbMin, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("到"), this), 1, 2);
  grid->addWidget(cbMax, 1, 3);
  btOk = button(this, "btOk", QStringLiteral("确定"));
  btCancel = button(this, "btCancel", QStringLiteral("取消"));
  // Cancel is the default, so Enter cancels.
  btCancel->setDefault(true);
  grid->addWidget(btOk, 2, 1);
  grid->addWidget(btCancel, 2, 3);
  const WordLists& l = flasher().lists;
  cbMin->setCurrentIndex(std::clamp(l.DegreeMin, 0, 5));
  cbMax->setCurrentIndex(std::clamp(l.DegreeMax, 0, 5));
  connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  lexkit::CenterForm(*this);
}

void DegreeForm::ok() {
  // Cancel is disabled before the change, so reject() does nothing while it runs; only a Changed
  // result closes the dialog.
  btCancel->setEnabled(false);
  WordLists& l = flasher().lists;
  if (l.ChangeDegreeRange(cbMin->currentIndex(), cbMax->currentIndex()) != ListChange::Changed) return;
  // The new list shows at once, and the tooltip is refreshed.
  m_form.showWordsNow();
  m_form.setRangeTip(l.RangeTip());
  accept();
}

void DegreeForm::reject() {
  // Escape and the other reject paths do nothing while Cancel is disabled.
  if (btCancel->isEnabled()) QDialog::reject();
}

void runDegreeForm(BrowseForm& form) {
  DegreeForm d(form);
  lexor::dialogs().exec(d);
}

// ---- speed ----------------------------------------------------------------------

QString SpeedForm::speedText(int tenths) {
  // Tenths of a second: 25 gives "2.5".
  return QStringLiteral("每个单词停留%1秒").arg(QString::number(tenths / 10.0, 'g', 6));
}

SpeedForm::SpeedForm(BrowseForm& form) : QDialog(&form), m_form(form) {
  fixedDialog(*this, "SpeedForm", kDialogCaption);
  auto* box = new QVBoxLayout(this);
  lbSpeed = new QLabel(this);
  lbSpeed->setObjectName(QStringLiteral("lbSpeed"));
  hsSpeed = new QScrollBar(Qt::Horizontal, this);
  hsSpeed->setObjectName(QStringLiteral("hsSpeed"));
  // 10 to 100 tenths, that is 1 to 10 seconds.
  hsSpeed->setRange(10, 100);
  hsSpeed->setPageStep(20);
  hsSpeed->setMinimumWidth(260);
  box->addWidget(lbSpeed);
  box->addWidget(hsSpeed);
  auto* row = new QHBoxLayout;
  btOk = button(this, "btOk", QStringLiteral("确定"));
  btCancel = button(this, "btCancel", QStringLiteral("取消"));
  row->addWidget(btOk);
  row->addWidget(btCancel);
  box->addLayout(row);
  const int stay = flasher().set.StayTime;
  lbSpeed->setText(QStringLiteral("每个单词停留%1秒").arg(QString::number(stay / 1000.0, 'g', 6)));
  // Example: StayTime 2550 shows "2.55" but sets the bar to qRound(25.5) = 26.
  hsSpeed->setValue(qRound(stay / 100.0));
  connect(hsSpeed, &QScrollBar::valueChanged, this, [this](int v) { lbSpeed->setText(speedText(v)); });
  connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  lexkit::CenterForm(*this);
}

void SpeedForm::ok() {
  FlasherSettings& s = flasher().set;
  // The slider's tenths become milliseconds: 26 gives 2600, and a tick interval of 2600 / 30 = 86
  // ms.
  s.StayTime = hsSpeed->value() * 100;
  m_form.cycle().StayTime = s.StayTime;
  m_form.TimerBrowse.setInterval(m_form.cycle().interval());
  accept();
}

void runSpeedForm(BrowseForm& form) {
  SpeedForm d(form);
  lexor::dialogs().exec(d);
}

// ---- colours --------------------------------------------------------------------

ColorForm::ColorForm(BrowseForm& form) : QDialog(&form), m_form(form) {
  fixedDialog(*this, "ColorForm", kDialogCaption);
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(QStringLiteral("颜色搭配"), this));
  ColorList = new QListWidget(this);
  ColorList->setObjectName(QStringLiteral("ColorList"));
  ColorList->addItems(colorSchemeNames());
  box->addWidget(ColorList);
  lbSample = new QLabel(QStringLiteral(" base  /'beis/ n.基础，基地 "), this);
  lbSample->setObjectName(QStringLiteral("lbSample"));
  lbSample->setFrameShape(QFrame::Box);
  lbSample->setAutoFillBackground(true);
  box->addWidget(lbSample);
  auto* row = new QHBoxLayout;
  btOk = button(this, "btOk", QStringLiteral("确定"));
  btOk->setDefault(true);
  btCancel = button(this, "btCancel", QStringLiteral("取消"));
  row->addWidget(btOk);
  row->addWidget(btCancel);
  box->addLayout(row);
  const int pair = std::clamp(flasher().set.ColorPair, 0, kColorPairCount - 1);
  ColorList->setCurrentRow(pair);
  showPair(pair);
  // The sample follows the selected row.
  connect(ColorList, &QListWidget::currentRowChanged, this, [this](int r) { showPair(r); });
  connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  adjustSize();
  lexkit::CenterForm(*this);
}

void ColorForm::showPair(int row) {
  // No selection gives -1, which is ignored.
  if (row < 0 || row >= kColorPairCount) return;
  QPalette p = lbSample->palette();
  p.setColor(QPalette::Window, corvex::fingerColor(corvex::vcGetFingerBackColor(row)));
  p.setColor(QPalette::WindowText, corvex::fingerColor(corvex::vcGetFingerForeColor(row)));
  lbSample->setPalette(p);
}

void ColorForm::ok() {
  const int row = ColorList->currentRow();
  // An invalid row leaves the pair as it was; the dialog still closes.
  if (row >= 0 && row < kColorPairCount) {
    flasher().set.ColorPair = row;
    m_form.applyColours();
  }
  accept();
}

void runColorForm(BrowseForm& form) {
  ColorForm d(form);
  lexor::dialogs().exec(d);
}

// ---- start-up mode --------------------------------------------------------------

StartupForm::StartupForm(QWidget* parent) : QDialog(parent) {
  fixedDialog(*this, "startupForm", kDialogCaption);
  auto* box = new QVBoxLayout(this);
  rbReview[0] = new QRadioButton(
      QStringLiteral("按日期选择要浏览的单词。启动时，自动选择按照遗忘临界点应该复习的单词来浏览"), this);
  rbReview[1] = new QRadioButton(
      QStringLiteral("按分组选择要浏览的单词。启动时，选择上次浏览的那一个组的单词来浏览"), this);
  rbReview[0]->setObjectName(QStringLiteral("rbReview0"));
  rbReview[1]->setObjectName(QStringLiteral("rbReview1"));
  box->addWidget(rbReview[0]);
  box->addWidget(rbReview[1]);
  btOk = button(this, "btOk", QStringLiteral("确定"));
  box->addWidget(btOk, 0, Qt::AlignHCenter);
  // Any mode other than 1 checks the first option.
  rbReview[flasher().set.StartupMode == 1 ? 1 : 0]->setChecked(true);
  connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
  adjustSize();
  lexkit::CenterForm(*this);
}

void StartupForm::ok() {
  // The mode is saved at once, not only with the other settings.
  flasher().set.StartupMode = rbReview[0]->isChecked() ? 0 : 1;
  SaveStartupMode(flasher().set.StartupMode);
  accept();
}

void runStartupForm(QWidget* owner) {
  StartupForm d(owner);
  lexor::dialogs().exec(d);
}

// ---- word preview ----------------------------------------------------------------

PreviewForm::PreviewForm(BrowseForm& form) : QDialog(&form), m_form(form) {
  setObjectName(QStringLiteral("PreviewForm"));
  setWindowTitle(QStringLiteral("随风记2003"));
  auto* box = new QVBoxLayout(this);
  lbRange = new QLabel(this);
  lbRange->setObjectName(QStringLiteral("lbRange"));
  lbRange->setWordWrap(true);
  box->addWidget(lbRange);
  lsPreview = new QListWidget(this);
  lsPreview->setObjectName(QStringLiteral("lsPreview"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(10.5);
  lsPreview->setFont(arial);
  box->addWidget(lsPreview);
  auto* hint = new QLabel(QStringLiteral("    您可以在列表框中选一个单词，然后点确定按钮就能从该单词开始继续浏览"), this);
  hint->setWordWrap(true);
  box->addWidget(hint);
  auto* row = new QHBoxLayout;
  btOk = button(this, "btOk", QStringLiteral("确 定"));
  btOk->setDefault(true);
  btCancel = button(this, "btCancel", QStringLiteral("取 消"));
  row->addWidget(btOk);
  row->addWidget(btCancel);
  box->addLayout(row);

  const WordLists& l = flasher().lists;
  int k = 0;
  // Entries below DegreeThreshold are left out, so rowEntry maps each list row to its index in
  // FlashList.
  for (int i = 0; i < l.ListCount; ++i) {
    const int w = l.FlashList[static_cast<std::size_t>(i)];
    const int d = l.degree(w);
    if (d < l.DegreeThreshold) continue;
    ++k;
    std::string word;
    corvex::vcGetEnglishWordFromBook(l.position(w), word);
    // Every 7th listed word (rows 7, 14, ...) has "----" after its degree instead of blanks.
    lsPreview->addItem(QString::number(d) + (k % 7 == 0 ? QStringLiteral("----") : QStringLiteral("     ")) +
                       lexor::fromGbk(lexkit::CutAtNul(word)));
    rowEntry.push_back(i);
  }
  // The row of the entry shown now, found through the map.
  const auto at = std::find(rowEntry.begin(), rowEntry.end(), l.ListCursor);
  // The current entry's row is selected when listed, else the first row; with cursor -1 no row is
  // selected.
  if (l.ListCursor >= 0) lsPreview->setCurrentRow(at != rowEntry.end() ? int(at - rowEntry.begin()) : 0);
  // The tip is taken at ListCursor + 1 when ListByGroup is 1 and ListCursor + 2 otherwise: cursor
  // 4 gives 5 or 6.
  lbRange->setText(l.RangeTipAt(l.ListCursor + (l.ListByGroup == 1 ? 1 : 2)));
  connect(btOk, &QPushButton::clicked, this, [this] { ok(); });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, 400);
  lexkit::CenterForm(*this);
}

void PreviewForm::ok() {
  const int row = lsPreview->currentRow();
  // No row chosen closes the dialog as Cancel.
  if (row < 0 || row >= static_cast<int>(rowEntry.size())) {
    reject();  // no word chosen: as Cancel
    return;
  }
  flasher().lists.JumpTo(rowEntry[static_cast<std::size_t>(row)]);
  // After the jump the count starts at 2, so the word after it comes 28 ticks later.
  m_form.cycle().TickCount = 2;
  accept();
}

void runPreviewForm(BrowseForm& form) {
  PreviewForm d(form);
  lexor::dialogs().exec(d);
}

}  // namespace tidelex
