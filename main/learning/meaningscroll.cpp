/*
 * Shows a spelling-mode meaning whole inside a PagePicture, which it moves into a frameless scroll
 * area at the picture's old place. setMeaning picks a font with SpellingMeaningFont, from the
 * picture's font down to the smallest size. If the text still overflows, it narrows the picture by
 * a scroll bar's width and makes it tall enough for every wrapped line. The picture's painting
 * then calls drawMeaning, which draws into textBox with the same flags.
 */
#include "main/learning/meaningscroll.h"

#include "main/learning/pageformwidgets.h"
#include "main/learning/spellcomparison.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

namespace lexmain {

namespace {
// Measuring in setMeaning and drawing in drawMeaning share these flags, so the height measured is
// the height painted.
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
// Room left of, above and right of the text.
QRect inner(const QRect& r) { return r.adjusted(1, 2, -1, 0); }
}  // namespace

MeaningScroll::MeaningScroll(PagePicture* picture, int smallest)
    : QScrollArea(picture->parentWidget()),
      m_picture(picture),
      m_smallest(smallest),
      m_base(picture->font()),
      m_font(picture->font()),
      m_place(picture->size()) {
  setObjectName(picture->objectName() + QStringLiteral("Scroll"));
  setGeometry(picture->geometry());
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setPalette(picture->palette());
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
  setWidget(picture);
  picture->move(0, 0);
  picture->resize(m_place);
  picture->show();
}

QRect MeaningScroll::textBox() const { return inner(m_picture->rect()); }

void MeaningScroll::setMeaning(const QString& meaning) {
  m_meaning = meaning;
  const QRect whole = inner(QRect(QPoint(0, 0), m_place));
  m_font = SpellingMeaningFont(meaning, m_base, whole, m_smallest);
  QSize size = m_place;
  if (QFontMetrics(m_font).boundingRect(whole, kFlags, meaning).height() > whole.height()) {
    // Too long even in the smallest size: the picture grows under a scroll bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The floor of 8 keeps the width positive when the place is narrower than the scroll bar; a
    // 200-wide place with a 17-pixel bar gives 183.
    const int width = std::max(m_place.width() - bar, 8);
    // The huge height lets boundingRect wrap the whole text without a height limit, so only the
    // wrapped height is measured.
    const QRect narrow = inner(QRect(0, 0, width, 1 << 20));
    const int needed = QFontMetrics(m_font).boundingRect(narrow, kFlags, meaning).height();
    // The 2 that inner leaves above the text plus 2 below; the picture never gets shorter than its
    // place.
    size = QSize(width, std::max(m_place.height(), needed + 2 + 2));
  }
  m_picture->resize(size);
  verticalScrollBar()->setValue(0);
  m_picture->update();
}

void MeaningScroll::drawMeaning(QPainter& painter) const {
  painter.setFont(m_font);
  painter.drawText(textBox(), kFlags, m_meaning);
}

}  // namespace lexmain
