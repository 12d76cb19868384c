/*
 * Opens the review window in three ways. Modeless: the window deletes itself on close and
 * reviewFormSlot tracks it. After working out today's due pages: their review is first recorded in
 * the page tag file, then the window opens modeless. Modal at program exit: the window is owned on
 * the stack. Both window-creating paths set StudyMode 2, preset the load flag and show a backdrop
 * while loading, and they show the window only when formLoaded reports success.
 */
#include "main/review/reviewopen.h"

#include "engine/vcapi/vcapi.h"
#include "main/review/ifreviewwrongform.h"
#include "main/review/reviewdue.h"
#include "main/review/reviewform.h"
#include "main/learning/pagelogic.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/shellforms.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>

namespace lexmain {
namespace {

QString reviewCaption() { return QStringLiteral("澄心记 2003 - 单词复习 - [%1]").arg(globals().CurBookTitle); }

bool openModeless(bool ownCaption) {
  globals().StudyMode = 2;
  presetFormLoad();
  showBackdrop();
  auto* form = new ReviewForm;
  // Construction does the loading, so the flag is read afterwards. A failed window is closed and
  // deleted here because WA_DeleteOnClose is set only after success.
  if (!formLoaded()) {
    form->close();
    delete form;
    hideBackdrop();
    return false;
  }
  if (!ownCaption) form->setWindowTitle(reviewCaption());
  form->setAttribute(Qt::WA_DeleteOnClose);
  // The QPointer becomes null by itself once the window closes and deletes itself.
  reviewFormSlot() = form;
  form->show();
  hideBackdrop();
  return true;
}

}  // namespace

QPointer<ReviewForm>& reviewFormSlot() {
  static QPointer<ReviewForm> slot;
  return slot;
}

// The four openers differ only in the caption flag; only the focus review keeps the window's own
// caption.
bool OpenPageReview() { return openModeless(false); }
bool OpenNotebookReview() { return openModeless(false); }
bool OpenRootReview() { return openModeless(false); }
bool OpenFocusReview() { return openModeless(true); }

bool OpenDueTodayReview() {
  auto& g = globals();
  const std::string book = lexor::toGbk(g.CurBookFile);
  const int count = corvex::vcGetBookPageNumAndOpenPageFile(book);
  if (count < 0) {
    lexor::messages().show(QStringLiteral("页标志文件打开错误."), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return false;
  }
  // The reader gets one entry more than the page count, but only the first count entries go to
  // dueTodayPages.
  std::vector<corvex::PageTag> tags(static_cast<std::size_t>(count) + 1);
  if (corvex::vcReadPageTagThenCloseIt(tags) == -2) {
    lexor::messages().show(QStringLiteral("页标志文件打开错误."), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
    return false;
  }
  const int today = lexor::clock().today();
  const auto pages = dueTodayPages(std::span(tags).first(static_cast<std::size_t>(count)),
                                   corvex::kDefaultWordIntervals, today);
  if (pages.empty()) {
    lexor::messages().show(
        QStringLiteral("按照学习计划，今天没有什么内容是要复习的。或者今天该复习的您都已经复习过了。"));
    return false;
  }
  // Each due page is recorded as reviewed today before the window opens; a failed write is
  // reported, but the review still opens.
  for (const std::int32_t p : pages) corvex::vcReviewPage(tags[static_cast<std::size_t>(p)], today, corvex::kDefaultWordIntervals);
  if (corvex::vcWritePageTagFile(book, tags) == -3)
    lexor::messages().show(QStringLiteral("页标志文件写错误."), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
  g.ReviewPages = pages;
  g.ReviewPageCount = static_cast<int>(pages.size());
  g.ReviewCancelled = 0;
  return OpenPageReview();
}

void AskReviewWrongWords() {
  IfReviewWrongForm form(forms().main);
  lexor::dialogs().exec(form);
}

void ReviewWrongWordsAtExit() {
  auto& g = globals();
  g.StudyMode = 2;
  presetFormLoad();
  showBackdrop();
  {
    ReviewForm form;
    if (formLoaded()) {
      if (QAction* ret = form.toolButton(QStringLiteral("Return"))) ret->setText(QStringLiteral("退  出"));
      if (forms().main) forms().main->hide();
      hideBackdrop();
      lexor::dialogs().exec(form);
    } else {
      form.close();
    }
  }
  // Hidden again here because the failed-load path skips the hide above.
  hideBackdrop();
}

}  // namespace lexmain
