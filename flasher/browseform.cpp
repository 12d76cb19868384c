/*
 * The word window: a frameless tool window whose picture child is painted by engine calls, docked
 * as a bar along the top or bottom of the saved work area (with a strut reserved) or floating,
 * sized to its content and kept inside that area. FlashCycle owns the timing, and the form is its
 * ICycleView, so each tick reaches back here to start or stop the two timers, set the labels and
 * repaint. load() must run first: it registers the window with the engine, grabs the hot keys,
 * applies the settings, reads the book data and builds the first list before begin() starts the
 * delay. Mouse events from the picture come to the form, which drags the floating window and
 * stores where it ends in the settings, in twips. Hot keys and window key presses both end in
 * FlashCycle::keyDown.
 */
#include "browseform.h"

#include "engine/vcapi/vcapi.h"
#include "flasher/flasherstate.h"
#include "flasher/hidedform.h"
#include "flasher/tdmain.h"
#include "flasher/texts.h"
#include "common/speech.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace tidelex {

namespace {
constexpr int kProgressWidth = 25;  // wide enough for "100%" in Arial 9 bold
constexpr int kProgressHeight = 17;
// Settings hold the floating position in twips: learnerPlace divides by this to get pixels, and
// pictureMouseRelease multiplies to store them back.
constexpr int kTwips = kTwipsPerPixel;

// Labels let mouse events through, so a press on the degree or a progress label still reaches
// BrowsePicture and can start a drag or open the menu.
QLabel* makeLabel(QWidget* parent, const char* name, const QFont& font, Qt::Alignment align) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  l->setFont(font);
  l->setAlignment(align);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

// The pronunciation's face: an IPA-capable font, not bold.
QFont pronFont(const QFont& word) {
  QFont f = word;
  // Families are tried in the order given; the word font's size is kept, because only the family
  // and the weight change.
  f.setFamilies({QStringLiteral("Charis SIL"), QStringLiteral("DejaVu Sans")});
  f.setBold(false);
  return f;
}
}  // namespace

// Each axis is clamped on its own. Example: area 0..1920, width 300, learner x 1800 gives
// min(1800, 1620) = 1620, then max(0, 1620) = 1620. A window 2000 wide gives min(1800, -80) = -80,
// then max(0, -80) = 0, so the left edge sits on the area's.
QPoint floatingPlace(QPoint learnerPlace, QSize window, const lexor::WorkArea& area) {
  auto along = [](int at, int size, int first, int end) {
    // end is one past the area's last pixel.
    return std::max(first, std::min(at, end - size));
  };
  return {along(learnerPlace.x(), window.width(), area.left, area.right),
          along(learnerPlace.y(), window.height(), area.top, area.bottom)};
}

namespace {

// Every other window of the flasher (its dialogs, the word-set selector's
// choosers, message boxes) is made the bar's transient before it is mapped:
// the window manager then keeps it above the bar, also while the bar stays
// on top of everything (总在最前面), where it would otherwise cover them.
class OwnWindowsAbove final : public QObject {
 public:
  // Parented to the bar, so it is deleted with it; the filter on qApp sees every object's events
  // in the program.
  explicit OwnWindowsAbove(QWidget& bar) : QObject(&bar), m_bar(bar) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // Returning false only observes: the Show event goes on to its widget as usual.
    if (e->type() == QEvent::Show && o->isWidgetType()) keepAbove(*static_cast<QWidget*>(o));
    return false;
  }

 private:
  void keepAbove(QWidget& w) {
    // Skipped: the bar itself, child widgets (not windows) and widgets that are never put on
    // screen.
    if (&w == &m_bar || !w.isWindow() || w.testAttribute(Qt::WA_DontShowOnScreen)) return;
    const Qt::WindowType type = w.windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return;
    QWindow* window = w.windowHandle();
    QWindow* bar = m_bar.windowHandle();
    // The native window may not exist yet, and a window that already has a transient parent keeps
    // it.
    if (!window || !bar || window == bar || window->transientParent()) return;
    window->setTransientParent(bar);
  }

  QWidget& m_bar;
};

}  // namespace

// ---- picture ----------------------------------------------------------------

BrowsePicture::BrowsePicture(BrowseForm& form) : QFrame(&form), m_form(form) {
  setObjectName(QStringLiteral("piBrowse"));
  setAutoFillBackground(true);
}

void BrowsePicture::paintEvent(QPaintEvent* e) {
  // The frame first fills the background and draws any border, then the content is drawn over it
  // with draw set to true.
  QFrame::paintEvent(e);
  QPainter p(this);
  m_form.paintContent(p, true);
}

void BrowsePicture::mousePressEvent(QMouseEvent* e) { m_form.pictureMousePress(e); }
void BrowsePicture::mouseMoveEvent(QMouseEvent* e) { m_form.pictureMouseMove(e); }
void BrowsePicture::mouseReleaseEvent(QMouseEvent* e) { m_form.pictureMouseRelease(e); }
void BrowsePicture::mouseDoubleClickEvent(QMouseEvent*) { m_form.pictureDoubleClick(); }

// ---- window ------------------------------------------------------------------

BrowseForm::BrowseForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_cycle(flasher().lists, *this) {
  // m_cycle, set in the initializer list, keeps references to the shared word lists and to this
  // form as its view.
  setObjectName(QStringLiteral("BrowseForm"));
  setWindowTitle(texts::kCaption);
  // The bar runs beside the learner's work and is seldom the active window;
  // the range description must show on hover all the same.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The labels are children of piBrowse, so they are placed in its coordinates and drawn over the
  // content.
  piBrowse = new BrowsePicture(*this);
  QFont small(QStringLiteral("宋体"));
  small.setPointSizeF(10.5);
  lbDegree = makeLabel(piBrowse, "lbDegree", small, Qt::AlignLeft | Qt::AlignTop);
  // This width (13) feeds paintContent: with the degree shown the word starts at 13 + 10 = 23,
  // otherwise at 10.
  lbDegree->setGeometry(9, 0, 13, 16);
  QFont progress(QStringLiteral("Arial"), 9, QFont::Bold);
  lbWordProgress = makeLabel(piBrowse, "lbWordProgress", progress, Qt::AlignRight | Qt::AlignTop);
  lbWholeProgress = makeLabel(piBrowse, "lbWholeProgress", progress, Qt::AlignRight | Qt::AlignTop);
  // A stand-in for Arial may be wider: "100%" must still fit.
  m_progressWidth = std::max(kProgressWidth, lbWordProgress->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 2);
  lbWordProgress->resize(m_progressWidth, kProgressHeight);
  lbWholeProgress->resize(m_progressWidth, kProgressHeight);
  TimerBrowse.setObjectName(QStringLiteral("TimerBrowse"));
  TimerWait.setObjectName(QStringLiteral("TimerWait"));
  // Ten ticks of 100 ms make the start delay of about one second that waitTick counts.
  TimerWait.setInterval(100);
  // TimerBrowse's interval is set in load() and in SpeedForm::ok() from the cycle's StayTime.
  connect(&TimerBrowse, &QTimer::timeout, this, [this] { m_cycle.wordTick(); });
  connect(&TimerWait, &QTimer::timeout, this, [this] { m_cycle.waitTick(); });
  m_ownWindows = new OwnWindowsAbove(*this);
}

// Both timers are stopped first, so neither is left running while the members are torn down.
BrowseForm::~BrowseForm() {
  TimerBrowse.stop();
  TimerWait.stop();
}

// winId() creates the native window if needed; the engine and the desktop calls take this id.
std::uintptr_t BrowseForm::handle() { return static_cast<std::uintptr_t>(winId()); }

// Positions: 0 docks at the top, 1 at the bottom, anything else floats (see HandleFormPosition);
// without docking support it is always 2.
int BrowseForm::effectivePosition() const {
  const int pos = flasher().set.Position;
  return lexor::desktop().canDock() ? pos : 2;
}

bool BrowseForm::load() {
  FlasherState& f = flasher();
  FlasherSettings& s = f.set;
  // Each load starts unpaused.
  m_cycle.Paused = 0;
  piBrowse->move(0, 0);
  lbDegree->move(9, 0);
  // The engine gets this window's native id before the hot keys are grabbed.
  corvex::vcSetMainWnd(handle());
  corvex::vcInstallFilter(-1);
  // Each desktop hot key is routed into hotKey(); the returned names go to heldKeys.
  heldKeys = lexor::desktop().grabHotKeys([this](const lexor::HotKeyEvent& e) { hotKey(e); });
  // The threshold starts at the lowest degree of the range; PreviewForm leaves out entries below
  // it.
  f.lists.DegreeThreshold = f.lists.DegreeMin;
  // The area is saved before HandleFormPosition docks: docking shrinks the work area, and both
  // dockTo and fitFloating measure from the saved one.
  GetOriginalWorkArea();
  // Font and colours come before HandleFormPosition, because the bar height is measured with
  // piBrowse's font.
  applyFont();
  applyColours();
  // Hidden labels get zero width, so fitFloating adds nothing for them.
  if (s.DispProgress == 0) showProgressLabels(false);
  SetFormTopmost(s.Topmost);
  HandleFormPosition();
  f.lists.ShownCount = 0;
  // Any non-zero value lets wordTick run; unloadWindow sets 0.
  m_cycle.Running = -1;
  // With 0 the picture draws the title line; waitTick counts this up to 10 during the delay.
  m_cycle.ShowingWords = 0;
  m_cycle.StayTime = s.StayTime;
  m_cycle.DelayMean = s.DelayMean;
  m_cycle.DispDegree = s.DispDegree;
  f.lists.ListCursor = -1;
  // Thirty ticks per word: a StayTime of 2000 ms gives 66 ms ticks.
  TimerBrowse.setInterval(m_cycle.interval());
  f.lists.ClearLists();
  if (f.lists.ReadBookData() == -1) {
    lexor::messages().show(texts::kDataReadError);
    return false;
  }
  // On a hand-over run the frame setting is not applied and the picture keeps the shape it has.
  if (!f.handOverRun()) applyFrame(s.Frame != 0);
  f.lists.LoopInTurn = s.LoopInTurn;
  f.lists.DegreeLoop = s.DegreeLoop;
  f.lists.StartWordNo = s.StartWordNo;
  // Example: StartWordNo 101 with 50 words per group ends at 150.
  f.lists.EndWordNo = s.StartWordNo + f.lists.WordsPerGroup - 1;
  // Without a first list the cycle never begins and the title stays up, yet the load counts as
  // done.
  if (!f.lists.BuildFirstList(s.StartupMode, *f.chooser)) return true;  // idle with its title line
  m_cycle.begin();
  return true;
}

void BrowseForm::unloadWindow() {
  // Running 0 makes any tick that still arrives return at once.
  m_cycle.Running = 0;
  m_cycle.stopTimer();
  TimerWait.stop();
  lexor::desktop().releaseHotKeys();
}

// ---- work area and position --------------------------------------------------

void BrowseForm::GetOriginalWorkArea() { WorkAreaSaved = lexor::desktop().workArea(); }

void BrowseForm::SetWorkAreaToOriginal() {
  // A strut exists only while docked; WorkAreaNew goes back to the area seen at load.
  if (m_isDock) lexor::desktop().clearStrut(handle());
  WorkAreaNew = WorkAreaSaved;
}

void BrowseForm::setDockType(bool dock) {
  // No change: the window is not hidden and shown again.
  if (m_isDock == dock) return;
  const bool wasVisible = isVisible();
  // The type changes while hidden; a window that was visible is shown again with skip-taskbar and
  // stay-on-top applied once more.
  if (wasVisible) hide();
  lexor::desktop().setDockType(handle(), dock);
  m_isDock = dock;
  if (wasVisible) {
    show();
    lexor::desktop().setSkipTaskbar(handle());
    SetFormTopmost(flasher().set.Topmost);
  }
}

void BrowseForm::dockTo(lexor::DockEdge edge) {
  setDockType(true);
  // Placement is computed from the saved area, so docking again does not shrink an area that is
  // already shrunk.
  const auto place = lexor::dockPlacement(WorkAreaSaved, height(), edge);
  setGeometry(place.window);
  piBrowse->resize(place.window.width(), place.window.height());
  WorkAreaNew = place.newArea;
  // The strut reserves the bar's edge of the screen, so other windows keep out of it.
  lexor::desktop().setStrut(handle(), lexor::strutPartial(place, edge, lexor::desktop().screenSize()));
}

void BrowseForm::AlignToTop() { dockTo(lexor::DockEdge::Top); }
void BrowseForm::AlignToBottom() { dockTo(lexor::DockEdge::Bottom); }

void BrowseForm::HandleFormPosition() {
  const int pos = effectivePosition();
  if (pos == 0 || pos == 1) {
    int h = 0;
    {
      // A painter on a 1x1 image measures with piBrowse's font without touching the screen; the
      // inner scope ends the painter before the image.
      QImage probe(1, 1, QImage::Format_RGB32);
      QPainter p(&probe);
      p.setFont(piBrowse->font());
      h = corvex::vcGetToutouBarHeight(p);
    }
    // The strut is cleared before docking again.
    SetWorkAreaToOriginal();
    // The height is set first, because dockPlacement reads height().
    resize(width(), h);
    if (pos == 0)
      AlignToTop();
    else
      AlignToBottom();
    // The picture fills the bar, and the labels follow its new corners.
    piBrowse->resize(width(), height());
    placeProgressLabels();
  } else {
    setDockType(false);
    fitFloating();
  }
}

QPoint BrowseForm::learnerPlace() const {
  const FlasherSettings& s = flasher().set;
  // Stored twips are divided by kTwips; integer division drops any remainder.
  return {s.DefaultFormx / kTwips, s.DefaultFormy / kTwips};
}

void BrowseForm::fitFloating() {
  {
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    // A paint with draw false only measures, which sets ContentWidth and ContentHeight for the
    // sizing below.
    paintContent(p, false);
  }
  // Never wider or taller than the work area: a long explanation is cut at
  // its edge rather than pushing the window off the screen.
  const lexor::WorkArea& area = WorkAreaSaved;
  // Example: labels 25 and content 600 in an area 1920 wide give 625; max(1, ...) keeps the size
  // positive when the area is empty.
  const int w = std::min(lbWordProgress->width() + ContentWidth, std::max(1, area.right - area.left));
  const int h = std::min(ContentHeight + 30 / kTwips, std::max(1, area.bottom - area.top));
  // Below, while a drag is on or the bar is docked only the size changes, so a new word during a
  // drag does not pull the window back to the learner's place.
  piBrowse->resize(w, h);
  // Size and place in one request, so the window manager never sees the
  // window reach past the screen and pushes it (away from the learner's place
  // for good); a shorter word brings it back to that place.
  if (m_dragging || effectivePosition() != 2)
    resize(w, h);
  else
    setGeometry(QRect(floatingPlace(learnerPlace(), QSize(w, h), area), QSize(w, h)));
  placeProgressLabels();
}

void BrowseForm::placeProgressLabels() {
  const int w = piBrowse->width();
  lbWordProgress->move(w - lbWordProgress->width(), -2);
  // Both labels use lbWordProgress's size, which is the same as lbWholeProgress's because they are
  // always resized together; the word label sits 2 px above the top right corner, the whole label
  // 2 px left of and 2 px below the bottom right.
  lbWholeProgress->move(w - lbWordProgress->width() - 2, piBrowse->height() - lbWordProgress->height() + 2);
}

void BrowseForm::SetFormTopmost(int flag) {
  // With docking support the desktop sets "above" on the mapped window only; setDockType applies
  // it again after showing.
  if (lexor::desktop().canDock()) {
    if (isVisible()) lexor::desktop().setAbove(handle(), flag != 0);
    return;
  }
  const bool vis = isVisible();
  // Changing a window flag hides the widget, so one that was visible is shown again.
  setWindowFlag(Qt::WindowStaysOnTopHint, flag != 0);
  if (vis) show();
}

// ---- look ----------------------------------------------------------------------

void BrowseForm::applyColours() {
  // Out-of-range settings fall back to the first or last pair.
  const int pair = std::clamp(flasher().set.ColorPair, 0, kColorPairCount - 1);
  const QColor back = corvex::fingerColor(corvex::vcGetFingerBackColor(pair));
  const QColor fore = corvex::fingerColor(corvex::vcGetFingerForeColor(pair));
  QPalette pal = piBrowse->palette();
  pal.setColor(QPalette::Window, back);
  pal.setColor(QPalette::WindowText, fore);
  piBrowse->setPalette(pal);
  // The labels get only the text colour; they do not fill their background, so the picture's shows
  // through.
  for (QLabel* l : {lbDegree, lbWordProgress, lbWholeProgress}) {
    QPalette lp = l->palette();
    lp.setColor(QPalette::WindowText, fore);
    l->setPalette(lp);
  }
  piBrowse->update();
}

void BrowseForm::applyFont() {
  const FlasherSettings& s = flasher().set;
  QFont font(s.FontName);
  font.setPointSize(s.FontSize);
  font.setBold(s.FontBold != 0);
  font.setItalic(s.FontItalic != 0);
  piBrowse->setFont(font);
}

void BrowseForm::applyFrame(bool on) {
  // The line width is set with either shape, so turning the frame on later draws a one-pixel box.
  piBrowse->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
  piBrowse->setLineWidth(1);
  piBrowse->update();
}

void BrowseForm::showProgressLabels(bool on) {
  // A zero width, not only hiding, keeps hidden labels out of fitFloating's width.
  lbWordProgress->resize(on ? m_progressWidth : 0, kProgressHeight);
  lbWholeProgress->resize(on ? m_progressWidth : 0, kProgressHeight);
  lbWordProgress->setVisible(on);
  lbWholeProgress->setVisible(on);
}

// With draw false nothing depends on the picture: the engine calls still report right and bottom
// edges, which set ContentWidth, ContentHeight and ExplainX/ExplainY.
void BrowseForm::paintContent(QPainter& p, bool draw) {
  FlasherState& f = flasher();
  const FlasherSettings& s = f.set;
  const QFont wordFont = piBrowse->font();
  p.setFont(wordFont);
  p.setPen(piBrowse->palette().color(QPalette::WindowText));
  // Until the cycle is in words mode (ShowingWords 1) only the title line is drawn.
  if (m_cycle.ShowingWords != 1) {
    corvex::vcDrawToutouTitle(p, 6, 2, ContentWidth, ContentHeight);
    return;
  }
  const std::int32_t pos = f.lists.CurWordPos;
  const int x0 = lbDegree->width() * (s.DispDegree != 0 ? 1 : 0) + 10;
  // r1 gets the right edge of the word and b its bottom; r2 and r3 the right edges of what
  // follows.
  int r1 = x0, b = 1, r2 = 0, r3 = 0;
  corvex::vcDispToutouWord(pos, p, x0, 1, r1, b);
  // The explanation is drawn at once when DelayMean is 0, or after drawDelayedExplanation set
  // m_explainDue; otherwise 0 is passed and only its extent is used.
  const bool explainNow = s.DelayMean == 0 || m_explainDue;
  auto pron = [&](int x, int& right) {
    // The pronunciation font is set just for this call and the word font put back afterwards.
    p.setFont(pronFont(wordFont));
    int bottom = 0;
    corvex::vcDispToutouPron(pos, p, x, 0, right, bottom);
    p.setFont(wordFont);
  };
  auto explain = [&](int x, int y, int& right) {
    ExplainX = x;
    ExplainY = y;
    right = x;
    int bottom = 0;
    // A 0 from the engine means no explanation; callers then fall back to the edge before it.
    if (corvex::vcDispToutouExplain(pos, p, x, y, right, bottom, draw && explainNow ? 1 : 0) == 0) return false;
    return true;
  };
  // Two lines only when floating: pronunciation after the word, explanation on a second line at b
  // + 3. Example: b = 20 gives a height of 46.
  if (s.TwoLines != 0 && effectivePosition() == 2) {
    pron(r1 + 25, r2);
    if (!explain(6 + 30 / kTwips + 1, b + 3, r3)) r3 = 0;
    ContentHeight = 2 * b + 6;
    ContentWidth = std::max(r2 + 8, r3 + 8);
  } else if (s.Pronbefore != 0) {
    // Here the explanation follows the word at r1 + 30 and the pronunciation comes after it; with
    // no explanation the pronunciation sits at r1 + 25.
    if (!explain(r1 + 30, 2, r2)) r2 = r1;
    pron(r2 + 25, r3);
    ContentHeight = b + 3;
    ContentWidth = r3 + 8;
  } else {
    // Default order: word, pronunciation at r1 + 25, explanation at r2 + 20.
    pron(r1 + 25, r2);
    if (!explain(r2 + 20, 2, r3)) r3 = r2;
    ContentHeight = b + 3;
    ContentWidth = r3 + 8;
  }
}

// ---- cycle view -------------------------------------------------------------------

void BrowseForm::startWordTimer(int ms) { TimerBrowse.start(ms); }
void BrowseForm::stopWordTimer() { TimerBrowse.stop(); }
void BrowseForm::startWaitTimer() { TimerWait.start(); }
void BrowseForm::stopWaitTimer() { TimerWait.stop(); }
bool BrowseForm::minimised() const { return isMinimized(); }
void BrowseForm::setWordProgress(const QString& t) { lbWordProgress->setText(t); }
void BrowseForm::setWholeProgress(const QString& t) { lbWholeProgress->setText(t); }
void BrowseForm::setDegreeText(const QString& t) { lbDegree->setText(t); }
// The tip shows on hover even when inactive, through WA_AlwaysShowToolTips.
void BrowseForm::setRangeTip(const QString& t) { piBrowse->setToolTip(t); }

void BrowseForm::drawDelayedExplanation() {
  // The next paint sees explainNow true and draws the explanation.
  m_explainDue = true;
  piBrowse->update();
}

void BrowseForm::showNewWord() {
  // A new word's explanation waits again until the cycle calls drawDelayedExplanation.
  m_explainDue = false;
  piBrowse->update();
  if (effectivePosition() == 2) fitFloating();
  placeProgressLabels();
  if (flasher().set.Sound != 0) {
    std::string word;
    // The engine gives the word as GBK bytes, decoded here and encoded again in PlayWordSound.
    corvex::vcGetEnglishWordFromBook(flasher().lists.CurWordPos, word);
    const QString text = lexor::fromGbk(word);
    // The sound plays after this tick has returned, so the cycle never waits for it.
    QTimer::singleShot(0, this, [this, text] { PlayWordSound(text); });
  }
}

// Words mode is set directly, without waiting for the cycle's next tick.
void BrowseForm::showWordsNow() {
  m_cycle.ShowingWords = 1;
  m_explainDue = false;
  piBrowse->update();
  if (effectivePosition() == 2) fitFloating();
}

int BrowseForm::PlayWordSound(const QString& word) {
  const FlasherState& f = flasher();
  // Returns 1 when no sound comes; 3 when text-to-speech is used.
  if (f.AudioReady == 0) return 1;
  const std::string bytes = lexor::toGbk(word);
  if (f.SoundFilesReady != 0) {
    // With sound files ready, a 3 from vcMakeSound also speaks the word by text-to-speech; any
    // other result gives 1.
    if (corvex::vcMakeSound(bytes) == 3) {
      ktcomm::vcTtsSpeak(bytes);
      return 3;
    }
    return 1;
  }
  ktcomm::vcTtsSpeak(bytes);
  return 3;
}

// ---- keys and mouse ------------------------------------------------------------------

void BrowseForm::hotKey(const lexor::HotKeyEvent& e) {
  // The hook logic learns the modifier state from key events of its own.
  corvex::KeyboardFunc(0, corvex::vk::Control, e.ctrl, isVisible());
  corvex::KeyboardFunc(0, corvex::vk::Alt, e.alt, isVisible());
  const corvex::KeyHookResult r = corvex::KeyboardFunc(0, e.virtualKey, e.down, isVisible());
  // A zero window means the hook logic took no action.
  if (r.window == 0) return;
  for (const corvex::HookAction& a : r.actions) {
    switch (a.kind) {
      case corvex::HookAction::Hide: hide(); break;
      case corvex::HookAction::Show:
        show();
        // A docked bar shown again needs skip-taskbar reapplied.
        if (m_isDock) lexor::desktop().setSkipTaskbar(handle());
        break;
      case corvex::HookAction::KeyDown: m_cycle.keyDown(a.key); break;
    }
  }
}

void BrowseForm::keyPressEvent(QKeyEvent* e) {
  // Only these five keys go to the cycle; any other key gets the default handling.
  const int vk = corvex::virtualKeyFromQtKey(e->key());
  if (vk == corvex::vk::Pause || vk == corvex::vk::Left || vk == corvex::vk::Right || vk == corvex::vk::F2 ||
      vk == corvex::vk::F3) {
    m_cycle.keyDown(vk);
    return;
  }
  QWidget::keyPressEvent(e);
}

void BrowseForm::pictureMousePress(QMouseEvent* e) {
  // A right press stops the word timer while the menu is up and restarts it unless paused or
  // exiting.
  if (e->button() == Qt::RightButton) {
    m_cycle.stopTimer();
    PopupSystemMenu();
    if (m_cycle.Paused == 0 && flasher().Exiting == 0) m_cycle.startTimer();
    return;
  }
  // Any other press also stops the timer; only a floating window starts a drag, with the press
  // offset inside it given negated.
  m_cycle.stopTimer();
  if (effectivePosition() == 2) {
    const QPoint at = e->position().toPoint();
    corvex::vcFormMoving(handle(), -at.x(), -at.y(), width(), height());
    m_dragging = true;
  }
}

void BrowseForm::pictureMouseMove(QMouseEvent* e) {
  // The window moves only while a drag is on and the engine reports the move for this window.
  if (!m_dragging) return;
  const QPoint g = e->globalPosition().toPoint();
  if (auto mv = corvex::MouseFunc(0, corvex::kMouseMove, g.x(), g.y()); mv && mv->window == handle())
    move(mv->x, mv->y);
}

void BrowseForm::pictureMouseRelease(QMouseEvent* e) {
  // Only the left release ends a drag and restarts the timer unless paused.
  if (e->button() != Qt::LeftButton) return;
  const QPoint g = e->globalPosition().toPoint();
  corvex::MouseFunc(0, corvex::kLeftButtonUp, g.x(), g.y());
  m_dragging = false;
  if (m_cycle.Paused == 0) m_cycle.startTimer();
  if (effectivePosition() == 2) {
    // The place the learner chose, as much of it as keeps the window on the
    // screen; it is the only place the flasher keeps.
    const QPoint at = floatingPlace(pos(), size(), WorkAreaSaved);
    // The clamped place is stored in twips, so learnerPlace later returns it.
    flasher().set.DefaultFormx = at.x() * kTwips;
    flasher().set.DefaultFormy = at.y() * kTwips;
    move(at);
  }
}

void BrowseForm::pictureDoubleClick() { lexor::messages().show(texts::kDoubleClick); }

void BrowseForm::PopupSystemMenu() {
  // Without a menu owner a right click does nothing.
  if (hided) hided->popup(QCursor::pos());
}

void BrowseForm::closeEvent(QCloseEvent* e) {
  // EndProgram runs once however often close is asked; markUnloaded skips it. The event is always
  // accepted.
  if (!m_unloaded) {
    m_unloaded = true;
    EndProgram(*this);
    emit unloaded();
  }
  e->accept();
}

}  // namespace tidelex
