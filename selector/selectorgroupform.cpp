/*
 * Lets the user pick a run of consecutive groups of the current book or notebook, starting at the
 * highlighted group. The constructor builds the controls, then `load` reads the pages-per-group
 * and planned-group settings, loads the index (and for a book the page tags), builds a
 * `GroupLayout` and fills one row per group. `lsGroup_Click` fills the preview from
 * `SelBookIndex`. OK turns the start group and typed count into `SelStartPage`/`SelEndPage`
 * through `chooseGroups`. All input and output go through the shared `selectorState()`, which the
 * destructor partly empties.
 */
#include "selector/selectorgroupform.h"

#include "engine/reviewcalendar.h"
#include "engine/vcapi/vc_base.h"
#include "platform/services.h"
#include "selector/cmselectormain.h"
#include "suitekit/sidekit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace lexsel {

using namespace lexkit;

namespace {
QLabel* label(QWidget* parent, const QString& text, const char* name, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(at);
  return l;
}
QPushButton* button(QWidget* parent, const QString& text, const char* name, QRect at) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(at);
  return b;
}
}  // namespace

// `SelDialogReady` is set only when `load` succeeds, so a failed index or page load leaves it
// untouched.
CSelectorGroupRangeForm::CSelectorGroupRangeForm(QWidget* parent) : QDialog(parent) {
  buildLayout();
  if (load()) selectorState().SelDialogReady = 1;
}

// The index and tags live in the shared state and would outlive the dialog, so they are emptied
// here; `shrink_to_fit` also gives back the index's memory.
CSelectorGroupRangeForm::~CSelectorGroupRangeForm() {
  SelectorState& s = selectorState();
  s.SelBookIndex.clear();
  s.SelBookIndex.shrink_to_fit();
  s.SelPageTags.clear();
}

void CSelectorGroupRangeForm::buildLayout() {
  setObjectName(QStringLiteral("CSelectorGroupRangeForm"));
  setWindowTitle(QStringLiteral("澄心记2003"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(600, 420);
  lbGroup = label(this, QString(), "lbGroup", {8, 8, 584, 20});
  lbGroup->setAlignment(Qt::AlignCenter);
  lsGroup = new QListWidget(this);
  lsGroup->setObjectName(QStringLiteral("lsGroup"));
  lsGroup->setGeometry(8, 32, 390, 300);
  lbCurGroup = label(this, QString(), "lbCurGroup", {406, 32, 186, 20});
  lsPreview = new QListWidget(this);
  lsPreview->setObjectName(QStringLiteral("lsPreview"));
  lsPreview->setGeometry(406, 54, 186, 278);
  Label1 = label(this, QStringLiteral("我要学习从第"), "Label1", {8, 346, 84, 22});
  lbStartGroupNo = label(this, QString(), "lbStartGroupNo", {92, 346, 36, 22});
  lbStartGroupNo->setAlignment(Qt::AlignCenter);
  QFont bold = lbStartGroupNo->font();
  bold.setBold(true);
  lbStartGroupNo->setFont(bold);
  // A `QLabel` emits no click, so the dialog's `eventFilter` watches this label and turns a mouse
  // release into `lbStartGroupNo_Click`.
  lbStartGroupNo->installEventFilter(this);
  Label2 = label(this, QStringLiteral("组开始的共"), "Label2", {130, 346, 70, 22});
  teGroups = new QLineEdit(QStringLiteral("1"), this);
  teGroups->setObjectName(QStringLiteral("teGroups"));
  teGroups->setGeometry(202, 346, 40, 22);
  Label3 = label(this, QStringLiteral("组单词"), "Label3", {246, 346, 50, 22});
  btOk = button(this, QStringLiteral("学习选中的组"), "btOk", {8, 380, 130, 30});
  btOk->setDefault(true);
  btSetGroupPages = button(this, QStringLiteral("设定每组页数"), "btSetGroupPages", {236, 380, 130, 30});
  btCancel = button(this, QStringLiteral("取  消"), "btCancel", {462, 380, 130, 30});

  // A row change refreshes the preview, and a double-click on a group acts as OK.
  connect(lsGroup, &QListWidget::currentRowChanged, this, [this] { lsGroup_Click(); });
  connect(lsGroup, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
  connect(btSetGroupPages, &QPushButton::clicked, this, [this] { btSetGroupPages_Click(); });
}

bool CSelectorGroupRangeForm::load() {
  SelectorState& s = selectorState();
  // The setting is keyed by book file plus "GroupPageNum" with "5" as default; `groupLayout` below
  // may still replace a value under 1.
  s.SelPagesPerGroup =
      settingNumber(GetUserSetting(s.SelBookFile + QStringLiteral("GroupPageNum"), QStringLiteral("5")));
  CenterForm(*this);
  // An unreadable index fails quietly here, with no message, unlike an unreadable page file below.
  if (!loadSelectorIndex()) return false;
  const bool notebook = s.SelNotebookMode != 0;
  if (notebook) {
    // A notebook has no page file, so its page count is derived from the word count alone.
    s.SelPageFileCount = corvex::pagesForWords(s.SelWordCount);
  } else if (!loadSelectorPages()) {
    // A page count of -1 would make no groups worth showing; say so instead.
    lexor::messages().show(QString::fromUtf8(kMsgPagesUnreadable), lexor::MsgButtons::Ok, lexor::MsgIcon::Warning);
    return false;
  }
  const int planned = settingNumber(GetUserSetting(s.SelBookFile + QStringLiteral("PlanCurGroup"), QStringLiteral("0")));
  m_layout = groupLayout(s.SelPageFileCount, s.SelPagesPerGroup);
  // The state keeps the per-group value actually used, which differs from the setting when that
  // was below 1.
  s.SelPagesPerGroup = m_layout.perGroup;

  // Signals are off while rows are added so `currentRowChanged` cannot run `lsGroup_Click` once
  // per new row.
  lsGroup->blockSignals(true);
  for (int g = 0; g < m_layout.groups; ++g) {
    // This tests `SelNotebookMode == -1`, while the load above tests `!= 0`; only -1 gets the bare
    // numbered row.
    if (s.SelNotebookMode == -1) {
      lsGroup->addItem(notebookGroupRow(g));
      continue;
    }
    int learned = 0, latest = 0;
    const int from = g * m_layout.perGroup;
    // The end is clamped to the tags actually read; e.g. 12 pages, 5 per group, g = 2 gives from
    // 10 and to 12.
    const int to = std::min(from + m_layout.pagesOf(g), static_cast<int>(s.SelPageTags.size()));
    for (int p = from; p < to; ++p) {
      const int day = corvex::vcGetPageLearnDate(s.SelPageTags[static_cast<std::size_t>(p)]);
      // A learn date of -1 marks a page never learned; it counts neither as learned nor toward the
      // latest date.
      if (day == -1) continue;
      ++learned;
      latest = std::max(latest, day);
    }
    lsGroup->addItem(bookGroupRow(g, m_layout.pagesOf(g), learned, latest));
  }
  lsGroup->blockSignals(false);
  // The planned group is used only when in range, else row 0; selection happens silently, then the
  // preview is filled by one direct call.
  if (m_layout.groups > 0) {
    lsGroup->blockSignals(true);
    lsGroup->setCurrentRow(planned >= 0 && planned < m_layout.groups ? planned : 0);
    lsGroup->blockSignals(false);
    lsGroup_Click();
  }
  // The page tags are needed only to build the rows, so they are dropped once the list is filled.
  s.SelPageTags.clear();
  lbGroup->setText(groupHeading(m_layout));
  return true;
}

void CSelectorGroupRangeForm::lsGroup_Click() {
  const SelectorState& s = selectorState();
  const int g = lsGroup->currentRow();
  // `currentRow` is -1 when nothing is selected, and the preview is then left as it was.
  if (g < 0) return;
  lbStartGroupNo->setText(QString::number(g + 1));
  const WordSpan span = groupPreviewSpan(m_layout, g, s.SelWordCount);
  lsPreview->clear();
  int added = 0;
  for (int i = span.first; i <= span.last; ++i) {
    if (i < 0 || i >= static_cast<int>(s.SelBookIndex.size())) break;
    lsPreview->addItem(selectorWord(s.SelBookIndex[static_cast<std::size_t>(i)]));
    // A blank row follows every seventh word, matching the 7 words per page that
    // `groupPreviewSpan` counts.
    if (++added % 7 == 0) lsPreview->addItem(QString());
  }
  // An empty span has `last < first`, so the count is clamped to 0 rather than shown negative.
  lbCurGroup->setText(groupWordsCaption(g, std::max(0, span.last - span.first + 1)));
}

void CSelectorGroupRangeForm::btOk_Click() {
  SelectorState& s = selectorState();
  const int g = lsGroup->currentRow();
  if (g < 0) return;
  const int asked = corvex::reviewcal::intervalNumber(teGroups->text().trimmed());
  const GroupChoice choice = chooseGroups(m_layout, g, asked);
  // The dialog stays open and the count field is replaced by what remains; e.g. 3 groups, group
  // index 1, 5 asked leaves 2.
  if (choice.tooMany) {
    lexor::messages().show(tooManyGroupsMessage(g, choice.remaining));
    teGroups->setText(QString::number(choice.remaining));
    return;
  }
  s.SelStartPage = choice.startPage;
  s.SelEndPage = choice.endPage;
  s.SelCancelled = 0;
  done(QDialog::Accepted);
}

void CSelectorGroupRangeForm::btCancel_Click() {
  selectorState().SelCancelled = -1;
  done(QDialog::Rejected);
}

// Esc and the close box take the same path as Cancel, so `SelCancelled` is always set.
void CSelectorGroupRangeForm::reject() { btCancel_Click(); }

void CSelectorGroupRangeForm::btSetGroupPages_Click() {
  lexor::messages().show(QStringLiteral(
      "    您应该在《澄心记》的带鲜花图案的主界面上，按“学一本书”按钮后，在选书的界面上设定本书每组的页数。"
      "这个设定在分组学习，玩游戏，以及“随风记”中都起作用。"));
}

void CSelectorGroupRangeForm::lbStartGroupNo_Click() {
  lexor::messages().show(QStringLiteral("在上面的列表框中选定开始的组号"));
}

bool CSelectorGroupRangeForm::eventFilter(QObject* watched, QEvent* event) {
  // The event is still passed to the base filter, so the label handles it normally as well.
  if (watched == lbStartGroupNo && event->type() == QEvent::MouseButtonRelease) lbStartGroupNo_Click();
  return QDialog::eventFilter(watched, event);
}

}  // namespace lexsel
