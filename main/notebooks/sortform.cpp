/*
 * Sorts a notebook in place after a three-way choice of order. SortForm only collects the order
 * and the notebook; sortNotebook loads that notebook into the shared arrays, has the engine
 * reorder BookIndex and the per-word tags together, writes both back, then closes the library and
 * empties the arrays. ReviewNoteBookFlag is -1 for the run and is restored on every exit.
 */
#include "sortform.h"

#include "engine/vcapi/vc_base.h"
#include "engine/vcapi/vc_userbooks.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "notebooklogic.h"
#include "notebookwidgets.h"
#include "platform/codepage.h"
#include "platform/services.h"
#include "userbooklogic.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <span>

namespace lexmain {

using namespace notebookui;

SortForm::SortForm(int notebook, QWidget* parent) : QDialog(parent), m_notebook(notebook) {
  fixedDialog(*this, QStringLiteral("SortForm"), QStringLiteral("排序方式"), 260, 200);
  Frame1 = new QGroupBox(QStringLiteral("请选择排序方式"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(16, 10, 228, 120);
  const char* captions[] = {"正序", "逆序", "随机"};
  for (int i = 0; i < 3; ++i) {
    rbSort[i] = new QRadioButton(QString::fromUtf8(captions[i]), Frame1);
    rbSort[i]->setObjectName(QStringLiteral("rbSort(%1)").arg(i));
    rbSort[i]->setGeometry(20, 24 + 30 * i, 180, 24);
  }
  rbSort[0]->setChecked(true);
  btOk = pushButton(this, "btOk", "确定", QRect(30, 150, 90, 30));
  btCancel = pushButton(this, "btCancel", "取消", QRect(140, 150, 90, 30));
  okCancel(*this, btOk, btCancel, [this] { btOk_Click(); });
  CenterForm(*this);
}

int SortForm::chosenOrder() const {
  for (int i = 0; i < 3; ++i)
    if (rbSort[i]->isChecked()) return i;
  // Falls back to 0 when no button is checked, the same order the constructor preselects.
  return 0;
}

void SortForm::btOk_Click() {
  const int order = chosenOrder();
  // accept() comes first, so the result is Accepted even when the load or the write then fails;
  // sortNotebook reports those itself.
  accept();
  sortNotebook(m_notebook, order);
}

void sortNotebook(int notebook, int order) {
  LexorGlobals& g = globals();
  const std::int32_t keptFlag = g.ReviewNoteBookFlag;
  corvex::vcSetReviewNoteBookFlag(-1);
  g.CurBookFile = notebookId(notebook);
  g.CurNotebookIndex = notebook;
  const LoadFailure failure = loadBookIntoMemory(g.CurBookFile);
  // On a load failure CurBookFile and CurNotebookIndex already name the notebook; only the flag is
  // put back.
  if (!failure.text.isEmpty()) {
    lexor::messages().show(failure.text, lexor::MsgButtons::Ok, failure.icon);
    corvex::vcSetReviewNoteBookFlag(keptFlag);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Both spans have m entries and the tags start after the kTagHeaderLongs header, so WordTags
  // must hold at least kTagHeaderLongs + m values.
  const auto m = static_cast<std::size_t>(g.BookIndex.size());
  corvex::vcSortBook(std::span<std::int32_t>(g.BookIndex.data(), m),
                     std::span<std::int32_t>(g.WordTags.data() + corvex::kTagHeaderLongs, m), order);
  // Index and tags are replaced together, so a word never meets another's degree.
  const bool written = writeSortedNotebook(g.CurBookFile, static_cast<int>(m));
  // The library is closed and the arrays emptied whatever the write result.
  corvex::vcCloseBookLib();
  emptyBookArrays();
  QApplication::restoreOverrideCursor();
  corvex::vcSetReviewNoteBookFlag(keptFlag);
  lexor::messages().show(written ? QStringLiteral("排序完毕。") : QStringLiteral("笔记本文件写错误，笔记本没有改变。"),
                         lexor::MsgButtons::Ok, written ? lexor::MsgIcon::None : lexor::MsgIcon::Warning);
}

}  // namespace lexmain
