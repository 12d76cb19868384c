#include "wordrowswindow.h"

#include "pageformwidgets.h"

#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"

#include <QFrame>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace lexmain {

QColor WordRowsView::wordColour(int row) const {
  return row >= 0 && row < kWordRowCount ? word[row]->palette().color(QPalette::WindowText) : QColor();
}

int WordRowsView::wordAt(int row) const { return listWordAt(row, lastRow); }

bool WordRowsView::rowFilled(int row) const {
  return row >= 0 && row < kWordRowCount && !degree[row]->text().isEmpty() && wordAt(row) >= 0;
}

int WordRowsView::measureMeaning(int pos) const { return meaningWidth(mean[0]->font(), pos); }

void WordRowsView::paintWord(int row, QPainter& p) const { paintRowWord(row, curRow, p); }

void WordRowsView::paintMean(int row, QPainter& p) {
  const auto& g = globals();
  const int place = g.PageFirstPos + row;
  if (place > g.ListWordCount - 1) return;
  const int pos = g.RowWordPos[row];
  const bool shown = place < static_cast<int>(meaningShown.size()) && meaningShown[static_cast<std::size_t>(place)] == -1;
  if (shown && pos >= 0) {
    meanWidth[row] = corvex::vcDispExplain(pos, p, 0, 2);
    if (row == curRow) corvex::vcDrawUnderLine(p, QColor(0, 0, 255));
  } else {
    if (reset == MeanWidthReset::WhenShown ? shown : pos < 0) meanWidth[row] = 0;
    corvex::vcDispExplain(-1, p, 0, 2);
  }
}

void WordRowsView::paintPron(int row, QPainter& p) const { paintRowPron(row, curRow, offset[row], p); }

void WordRowsView::repaintRow(int row) const {
  word[row]->update();
  mean[row]->update();
  pron[row]->update();
}

void WordRowsView::repaintCurrent() const {
  curWord->update();
  curMean->update();
  curPron->update();
}

void WordRowsView::build(QWidget* client, const std::function<int(int)>& top, const WordRowFonts& fonts,
                         const WordRowHandlers& on, QFrame*& curPanel) {
  for (int row = 0; row < kWordRowCount; ++row) {
    const DegreeRow r = buildDegreeRow(client, row, top(row), fonts);
    word[row] = r.word;
    mean[row] = r.mean;
    degree[row] = r.degree;
    tmpDegree[row] = r.tmpDegree;
    pron[row] = r.pron;
    word[row]->onPaint = [this, row](QPainter& p) { paintWord(row, p); };
    mean[row]->onPaint = [this, row](QPainter& p) { paintMean(row, p); };
    pron[row]->onPaint = [this, row](QPainter& p) { paintPron(row, p); };
    word[row]->onMouseDown = [f = on.wordDown, row](int b, int x, int) { f(row, b, x); };
    mean[row]->onMouseDown = [f = on.meanDown, row](int b, int, int) { f(row, b); };
    mean[row]->onMouseUp = on.meanUp;
    pron[row]->onMouseDown = [f = on.pronDown, row](int b, int, int) { f(row, b); };
    degree[row]->onClick = [f = on.degreeClick, row] { f(row); };
    tmpDegree[row]->onClick = [f = on.tmpDegreeClick, row] { f(row); };
  }
  const CurrentWordBar bar = buildCurrentWordBar(client, fonts);
  curPanel = bar.panel;
  curWord = bar.word;
  curMean = bar.mean;
  curPron = bar.pron;
  const auto curPos = [this] { return curRow >= 0 && curRow < kWordRowCount ? globals().RowWordPos[curRow] : -1; };
  curWord->onPaint = [curPos](QPainter& p) { corvex::vcDispWord(curPos(), p, 0, 2); };
  curMean->onPaint = [curPos](QPainter& p) { corvex::vcDispExplain(curPos(), p, 0, 2); };
  curPron->onPaint = [curPos](QPainter& p) {
    if (curPos() >= 0) corvex::vcDispPronun(curPos(), p, 0, 2);
  };
}

void WordRowsView::showListPage(const std::vector<std::int32_t>& tmpDegrees, const std::function<void(int, int)>& filled,
                                QScrollBar* pageBar) {
  lastRow = startListPage();
  for (int row = std::max(lastRow + 1, 0); row < kWordRowCount; ++row) {
    meanWidth[row] = 0;
    emptyDegreeRow(row, degree[row], tmpDegree[row]);
    repaintRow(row);
  }
  for (int row = 0; row <= lastRow; ++row) {
    const int w = wordAt(row);
    const int tmp = tmpDegrees[corvex::kTagHeaderLongs + static_cast<std::size_t>(w)];
    fillDegreeRow(row, w, degree[row], tmpDegree[row], word[row], tmp, offset[row]);
    if (filled) filled(row, w);
    repaintRow(row);
  }
  {
    const QSignalBlocker block(pageBar);
    pageBar->setValue(globals().CurPage);
  }
  repaintCurrent();
}

void WordRowsView::moveCurrentRow(int row) {
  const int old = curRow;
  curRow = row;
  repaintCurrent();
  repaintRow(row);
  if (old >= 0 && old < kWordRowCount) repaintRow(old);
}

void WordRowsView::paintRowDegree(int row, int d) {
  auto& g = globals();
  showRowDegree(degree[row], word[row], d);
  corvex::vcSetPriority(g.WordTags[corvex::kTagHeaderLongs + static_cast<std::size_t>(wordAt(row))], d);
}

bool WordRowsView::pronClicked(int row, int button) {
  switch (pronClick(offset[row], button)) {
    case PronClick::Speak: return true;
    case PronClick::Scrolled: pron[row]->update(); break;
    case PronClick::Nothing: break;
  }
  return false;
}

void WordRowsView::showLongRowMeaning(int row, const QWidget* client, int rightEdge, int& longMeanPos) {
  const auto& g = globals();
  const int width = measureMeaning(g.RowWordPos[row]);
  if (mean[row]->width() - 4 > width) return;
  longMeanPos = g.RowWordPos[row];
  showLongMeaning(longMean, mean[row], client, rightEdge, width);
}

}  // namespace lexmain
