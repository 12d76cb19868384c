/*
 * Offers a book's pages in groups and returns the chosen group range to learn. The constructor
 * builds the widgets and calls load, which reads the group size, page records, book index and word
 * library into globals() and lists one line per group. Selecting a group previews its words. OK
 * checks the group count and stores GroupFirstPage and GroupLastPage; Restore marks a group not
 * learned in memory. unload runs once, from done or the destructor; it closes the library, writes
 * the page records back only after a restore, and clears BookIndex and PageTags.
 */
#include "planform.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "rangeform.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

namespace lexmain {
namespace {
void warn(const char* text, lexor::MsgIcon icon = lexor::MsgIcon::Warning) {
  lexor::messages().show(QString::fromUtf8(text), lexor::MsgButtons::Ok, icon);
}
}  // namespace

planForm::planForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("planForm"));
  SetProductCaption(*this);
  setFixedSize(520, 420);
  QFont song(QStringLiteral("宋体"));
  song.setPixelSize(14);
  lbGroup = new QLabel(this);
  lbGroup->setObjectName(QStringLiteral("lbGroup"));
  lbGroup->setGeometry(10, 8, 500, 22);
  lbGroup->setAlignment(Qt::AlignCenter);
  lbGroup->setFont(song);
  lsGroup = new QListWidget(this);
  lsGroup->setObjectName(QStringLiteral("lsGroup"));
  lsGroup->setGeometry(10, 36, 330, 320);
  lsGroup->setFont(song);
  lbCurGroup = new QLabel(this);
  lbCurGroup->setObjectName(QStringLiteral("lbCurGroup"));
  lbCurGroup->setGeometry(350, 36, 160, 20);
  lsPreview = new QListWidget(this);
  lsPreview->setObjectName(QStringLiteral("lsPreview"));
  lsPreview->setGeometry(350, 58, 160, 298);
  auto* l1 = new QLabel(QStringLiteral("我要学习从第"), this);
  l1->setObjectName(QStringLiteral("Label1"));
  l1->setGeometry(10, 366, 84, 22);
  lbStartGroupNo = new QLabel(this);
  lbStartGroupNo->setObjectName(QStringLiteral("lbStartGroupNo"));
  lbStartGroupNo->setGeometry(94, 366, 30, 22);
  lbStartGroupNo->setAlignment(Qt::AlignCenter);
  QFont bold(QStringLiteral("宋体"));
  bold.setPixelSize(16);
  bold.setBold(true);
  lbStartGroupNo->setFont(bold);
  auto* l2 = new QLabel(QStringLiteral("组开始的共"), this);
  l2->setObjectName(QStringLiteral("Label2"));
  l2->setGeometry(126, 366, 70, 22);
  teGroups = new QLineEdit(QStringLiteral("1"), this);
  teGroups->setObjectName(QStringLiteral("teGroups"));
  teGroups->setGeometry(196, 364, 40, 24);
  auto* l3 = new QLabel(QStringLiteral("组单词"), this);
  l3->setObjectName(QStringLiteral("Label3"));
  l3->setGeometry(240, 366, 50, 22);
  btOk = new QPushButton(QStringLiteral("学习选中的组"), this);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setGeometry(300, 362, 100, 26);
  btOk->setDefault(true);
  btRestore = new QPushButton(QStringLiteral("还原成没学过"), this);
  btRestore->setObjectName(QStringLiteral("btRestore"));
  btRestore->setGeometry(410, 362, 100, 26);
  btSetGroupPages = new QPushButton(QStringLiteral("设定每组页数"), this);
  btSetGroupPages->setObjectName(QStringLiteral("btSetGroupPages"));
  btSetGroupPages->setGeometry(300, 392, 100, 24);
  btCancel = new QPushButton(QStringLiteral("返  回"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btCancel->setGeometry(410, 392, 100, 24);
  connect(lsGroup, &QListWidget::currentRowChanged, this, [this](int) { lsGroup_Click(); });
  connect(lsGroup, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
  connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
  connect(btRestore, &QPushButton::clicked, this, [this] { btRestore_Click(); });
  KeepEnterHarmless(*this, btOk);  // never the reset of the groups
  connect(btSetGroupPages, &QPushButton::clicked, this, [] {
    lexor::messages().show(QStringLiteral(
        "        您可以设定本书每组的页数。这个设定在分组学习，玩游戏，以及“随风记”中都起作用。设定的方法是在有鲜花图案的主界面上点“学一本书”按钮后，在选书的界面上用下方的“设定每组页数”按钮进行。"));
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The result of load is not used here, so after a failure the dialog shows whatever was filled
  // before it.
  load();
}

planForm::~planForm() { unload(); }

bool planForm::load() {
  auto& g = globals();
  m_changed = 0;
  // The sanitised size is also written back into the shared state for the other learning windows.
  g.PagesPerGroup = sanePagesPerGroup(GetUserSetting(g.CurBookFile + QStringLiteral("GroupPageNum"), QStringLiteral("5")));
  m_plan.perGroup = g.PagesPerGroup;
  CenterForm(*this);
  const std::string book = lexor::toGbk(g.CurBookFile);
  // A negative count means the page file could not be opened.
  g.BookPageCount = corvex::vcGetBookPageNumAndOpenPageFile(book);
  if (g.BookPageCount < 0) {
    // Nothing was read; a restore could only write garbage back.
    warn("页标志文件打开错误.", lexor::MsgIcon::Error);
    g.BookPageCount = 0;
    return false;
  }
  std::vector<corvex::PageTag> tags(static_cast<std::size_t>(g.BookPageCount) + 1);
  if (corvex::vcReadPageTagThenCloseIt(tags) != 0) {
    warn("页标志文件打开错误.", lexor::MsgIcon::Error);
    g.BookPageCount = 0;
    return false;
  }
  copyBack(tags, g.PageTags);
  // Set only after the page records were read, and it gates both restore and write-back.
  m_pagesLoaded = true;
  g.BookWordCount = corvex::vcOpenBookIdxAndReturnNum(book);
  if (g.BookWordCount == -1) {
    warn("本书的索引文件打开错误.");
    return false;
  }
  // The index is sized to the word count before reading. On a read error it is emptied and the
  // index file closed.
  g.BookIndex.assign(static_cast<std::size_t>(g.BookWordCount), 0);
  if (corvex::vcReadBookIndex(g.BookIndex) == -2) {
    warn("本书的索引文件读错误.");
    g.BookIndex.clear();
    corvex::vcCloseBookIdx();
    return false;
  }
  corvex::vcCloseBookIdx();
  m_plan.pages = g.BookPageCount;
  // The library stays open for the word preview and is closed in unload.
  m_libOpen = corvex::vcOpenBookLib(book) != -1;
  if (!m_libOpen) {
    lexor::messages().show(QStringLiteral("书本词库文件打不开，无法继续"));
    return false;
  }
  bool ok = false;
  // A stored group that is unreadable or beyond the list falls back to group 0.
  const int remembered = GetUserSetting(g.CurBookFile + QStringLiteral("PlanCurGroup"), QStringLiteral("0")).trimmed().toInt(&ok);
  for (int grp = 0; grp < m_plan.groups(); ++grp) lsGroup->addItem(groupLine(m_plan, grp, g.PageTags));
  // Setting the row emits currentRowChanged, which fills the preview.
  if (lsGroup->count() > 0) lsGroup->setCurrentRow(ok && remembered >= 0 && remembered < lsGroup->count() ? remembered : 0);
  lbGroup->setText(QStringLiteral("本书共%1页,分成%2组，每组%3页,请选一组进行初记")
                       .arg(g.BookPageCount).arg(m_plan.groups()).arg(m_plan.perGroup));
  return true;
}

void planForm::lsGroup_Click() {
  const auto& g = globals();
  const int k = lsGroup->currentRow();
  if (k < 0) return;
  lbStartGroupNo->setText(QString::number(k + 1));
  // A group spans perGroup pages of 7 words; e.g. with 5 pages per group, group 2 covers words
  // 70..104. The last group ends at the book's last word, and an empty line follows each 7 words
  // to separate the pages.
  const int first = k * m_plan.perGroup * 7;
  const int last = k == m_plan.groups() - 1 ? g.BookWordCount - 1 : first + 7 * m_plan.perGroup - 1;
  lsPreview->clear();
  for (int w = first; w <= last && w < static_cast<int>(g.BookIndex.size()); ++w) {
    std::string word;
    corvex::vcGetEnglishWordFromBook(g.BookIndex[w], word);
    lsPreview->addItem(lexor::fromGbk(CutAtNul(word)));
    if ((w - first + 1) % 7 == 0) lsPreview->addItem(QString());
  }
  lbCurGroup->setText(QStringLiteral("第%1组包含以下%2个单词").arg(k + 1).arg(last - first + 1));
}

void planForm::btOk_Click() {
  auto& g = globals();
  const int k = lsGroup->currentRow();
  if (k < 0 || lsGroup->count() == 0) return;  // nothing to learn: the group stays -1
  // The typed count is rounded to the nearest integer.
  const int m = static_cast<int>(std::nearbyint(leadingNumber(teGroups->text())));
  if (m <= 0) {
    lexor::messages().show(QStringLiteral("组数应该是大于0的。"));
    return;
  }
  int first = 0;
  int last = 0;
  // When too few groups remain, the box is reset to the number left; e.g. 10 groups from group
  // index 8 leaves 2.
  if (!groupRange(m_plan, k, m, first, last)) {
    lexor::messages().show(QStringLiteral("从%1组往后一共只有%2组单词了").arg(k + 1).arg(m_plan.groups() - k));
    teGroups->setText(QString::number(m_plan.groups() - k));
    return;
  }
  g.GroupFirstPage = first;
  g.GroupLastPage = last;
  SaveUserSetting(g.CurBookFile + QStringLiteral("PlanCurGroup"), QString::number(k));
  accept();
}

void planForm::btRestore_Click() {
  const int k = lsGroup->currentRow();
  if (k < 0 || !m_pagesLoaded) return;
  // Only the in-memory records change; m_changed makes unload write them to the page file.
  restoreGroup(m_plan, k, globals().PageTags);
  m_changed = -1;
  lsGroup->currentItem()->setText(QStringLiteral("第%1组    没学过").arg(k + 1));
}

// Overridden so unload also runs on accept and reject; m_unloaded keeps the later destructor call
// from repeating it.
void planForm::done(int result) {
  unload();
  QDialog::done(result);
}

void planForm::unload() {
  if (m_unloaded) return;
  m_unloaded = true;
  auto& g = globals();
  g.BookIndex.clear();
  if (m_libOpen) corvex::vcCloseBookLib();
  if (m_changed == -1 && m_pagesLoaded) {
    const auto tags = toPageTags(g.PageTags);
    if (corvex::vcWritePageTagFile(lexor::toGbk(g.CurBookFile), tags) == -3)
      warn("页标志文件写错误.", lexor::MsgIcon::Error);
  }
  // The page records are dropped whether or not they were written.
  g.PageTags.clear();
}

}  // namespace lexmain
