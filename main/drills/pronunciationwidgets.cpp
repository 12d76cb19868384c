/*
 * Builders that make the pronunciation windows' child widgets at fixed rectangles, each owned by
 * the given parent and handed back for the caller to keep. paintShownWord draws one word through
 * the engine in the fonts held by hidden carrier labels. previewKeys turns raw events into calls
 * of a window's key table for its event filter.
 */
#include "main/drills/pronunciationwidgets.h"

#include "engine/vcapi/vcapi.h"
#include "main/learning/pageformwidgets.h"
#include "main/shell/lexorglobals.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace lexmain {
namespace {

// The link colours apply to every state; a disabled panel must look disabled.
void greyWhenDisabled(QWidget& w) {
  // Only the Disabled group is changed, so the enabled colours that the link highlight sets stay
  // as they are.
  QPalette p = w.palette();
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  w.setPalette(p);
}

}  // namespace

PagePanel* pronunciationButton(QWidget* parent, const char* name, const QString& text, QRect r) {
  auto* b = new PagePanel(parent, QLatin1String(name));
  b->setText(text);
  // A label with a buddy draws its access letter underlined instead of the "&".
  b->setBuddy(b);
  b->setGeometry(r);
  b->setAlignment(Qt::AlignCenter);
  b->setFrameStyle(QFrame::Panel | QFrame::Raised);
  LinkHighlightOff(*b);
  greyWhenDisabled(*b);
  // Each hover change sets the link colours again, so the disabled grey is applied again after it.
  b->onHover = [b](bool in) {
    if (in) LinkHighlightOn(*b);
    else LinkHighlightOff(*b);
    greyWhenDisabled(*b);
  };
  return b;
}

QLabel* pronunciationLabel(QWidget* parent, const char* name, const QString& text, QRect r, bool panel) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(r);
  if (panel) {
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
  }
  return l;
}

PagePicture* pronunciationPicture(QWidget* parent, const char* name, QRect r, const QColor& back,
                                  const QColor& fore) {
  auto* p = new PagePicture(parent, QLatin1String(name));
  p->setGeometry(r);
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, fore);
  p->setPalette(pal);
  return p;
}

QLabel* fontCarrier(QWidget* parent, const char* name, const QString& family, double points, bool bold) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  QFont f;
  // The named family comes first and the default family follows it, which is used when the named
  // one is not installed.
  f.setFamilies({family, f.family()});
  f.setPointSizeF(points);
  f.setBold(bold);
  l->setFont(f);
  l->hide();
  return l;
}

void paintShownWord(QPainter& p, int pos, const QLabel& word, const QLabel& pron, const QLabel& mean, int pronTop) {
  int r = 0, b = 0;
  p.setFont(word.font());
  // The word call fills r and b with where the word ended; the phonetics start at x r and the
  // meaning 5 below b.
  corvex::vcDispBrowseWord(pos, p, 15, 5, r, b);
  p.setFont(pron.font());
  corvex::vcDispBrowsePron(pos, p, r, pronTop);
  p.setFont(mean.font());
  corvex::vcDispBrowseMean(pos, p, 15, b + 5);
}

std::optional<bool> previewKeys(QEvent* e, const std::function<bool(QKeyEvent&)>& table) {
  if (e->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as a key press instead of trying shortcuts.
    e->accept();
    return true;
  }
  if (e->type() == QEvent::KeyPress) return table(*static_cast<QKeyEvent*>(e));
  return std::nullopt;
}

}  // namespace lexmain
