/*
 * Builds the search dialog for a word or a page number and moves the page-learning view to the hit
 * through the host. The OK button's Tag decides the search: "Word" scans the book, "ReviewWord"
 * scans the review list, "Page" reads a page number, and anything else accepts with SearchText
 * set. A failed search shows a message and keeps the dialog open for another try. A hit sets
 * CurPage, lets the host redraw and accepts.
 */
#include "main/learning/searchform.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/pagetoolbar.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace lexmain {

PageNumberCheck checkPageNumber(const QString& text, int pageCount) {
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  const QString t = text.trimmed();
  // Only whole numbers with an optional sign pass: "3.0" and "3a" are not numbers, while "-2" goes
  // on to the range test.
  if (!whole.match(t).hasMatch()) return {PageNumberCheck::NotANumber};
  bool ok = false;
  const qlonglong n = t.toLongLong(&ok);  // beyond its range: far above any page count
  if (!ok || n < 1 || n > pageCount) return {PageNumberCheck::OutOfRange};
  // Pages are typed from 1 and stored from 0, so "5" gives page 4.
  return {PageNumberCheck::Page, int(n - 1)};
}

// The zero-based page is shown counted from 1.
QString outsideGroupMessage(int page) {
  return QStringLiteral("这个词在第%1页，不在当前的分组里。").arg(page + 1);
}

SearchForm::SearchForm(SearchHost& host, const QString& tag, QWidget* parent) : QDialog(parent), m_host(host) {
  setObjectName(QStringLiteral("SearchForm"));
  setWindowTitle(QStringLiteral("输入要查找的单词"));
  setFixedSize(3465 / 15, 1545 / 15);
  auto* outer = new QVBoxLayout(this);
  auto* frame = new QGroupBox(this);
  auto* col = new QVBoxLayout(frame);
  teSearch = new QLineEdit(frame);
  teSearch->setObjectName(QStringLiteral("teSearch"));
  QFont f(QStringLiteral("MS Sans Serif"), 10);
  f.setBold(true);
  teSearch->setFont(f);
  col->addWidget(teSearch);
  auto* row = new QHBoxLayout;
  btOk = new QPushButton(QStringLiteral("确定"), frame);
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btOk->setProperty("Tag", tag);
  btCancel = new QPushButton(QStringLiteral("取消"), frame);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  row->addWidget(btOk);
  row->addWidget(btCancel);
  col->addLayout(row);
  outer->addWidget(frame);
  connect(btOk, &QPushButton::clicked, this, &SearchForm::btOk_Click);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(teSearch, &QLineEdit::returnPressed, this, &SearchForm::btOk_Click);
  CenterForm(*this);
}

void SearchForm::retry() {
  teSearch->selectAll();
  teSearch->setFocus();
}

void SearchForm::btOk_Click() {
  auto& g = globals();
  g.SearchText = teSearch->text().trimmed();
  // An empty entry is ignored without a message.
  if (g.SearchText.isEmpty()) {
    teSearch->setFocus();
    return;
  }
  const QString tag = btOk->property("Tag").toString();
  if (tag == QLatin1String("Word"))
    searchWord(false);
  else if (tag == QLatin1String("ReviewWord"))
    searchWord(true);
  else if (tag == QLatin1String("Page"))
    searchPage();
  else
    accept();
}

void SearchForm::searchWord(bool reviewList) {
  auto& g = globals();
  const std::string word = lexor::toGbk(g.SearchText);
  g.SearchedWordIndex = -1;
  // The review scan stops at the shorter of ListWordCount and WordList and maps each entry through
  // WordList into BookIndex. The book scan uses the positions directly.
  const int count = reviewList ? std::min<int>(g.ListWordCount, int(g.WordList.size())) : g.BookWordCount;
  int hit = -1;
  // The first match wins; entries outside BookIndex are skipped.
  for (int k = 0; k < count && hit < 0; ++k) {
    const int entry = reviewList ? g.WordList[k] : k;
    if (entry < 0 || entry >= int(g.BookIndex.size())) continue;
    if (corvex::vcIsWordToFindInBook(g.BookIndex[entry], word)) hit = k;
  }
  if (hit < 0) {
    lexor::messages().show(QString::fromUtf8(reviewList ? kReviewWordNotFound : kWordNotFound));
    retry();
    return;
  }
  // Seven words a page, so hit 15 is on page 2.
  const int page = hit / 7;
  // In grouped learning the window shows only the group's pages; a hit
  // elsewhere is named, never drawn on a page of the group.
  if (!reviewList && g.GroupLastPage != -1 && (page < g.GroupFirstPage || page > g.GroupLastPage)) {
    lexor::messages().show(outsideGroupMessage(page));
    retry();
    return;
  }
  g.SearchedWordIndex = hit;
  // The page is set before the host redraws, and the found word is marked only after that.
  g.CurPage = page;
  m_host.DisplayPage();
  m_host.SetSearchedWordToCurrent();
  accept();
}

void SearchForm::searchPage() {
  auto& g = globals();
  const PageNumberCheck c = checkPageNumber(g.SearchText, g.BookPageCount);
  if (c.kind == PageNumberCheck::NotANumber) {
    lexor::messages().show(QString::fromUtf8(kNotANumber));
    retry();
    return;
  }
  if (c.kind == PageNumberCheck::OutOfRange) {
    lexor::messages().show(QString::fromUtf8(kPageRange) + QStringLiteral(" %1").arg(g.BookPageCount));
    // An out-of-range number clears the box instead of selecting its text.
    teSearch->clear();
    teSearch->setFocus();
    return;
  }
  g.CurPage = c.page;
  m_host.DisplayPage();
  accept();
}

}  // namespace lexmain
