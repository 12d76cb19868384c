/*
 * Builds the detail panel's widgets and drives them. ShowWordDetail saves any pending note and
 * combines the asked hide, the concealment and the reveal callback into the hide to apply. It then
 * loads the note and fetches the sections from the word or phrase dictionary in the order the
 * layout gives. A tab click reorders the layout and fetches again through ShowDetailSection. The
 * event filter sends pane keys to the window, double clicks to a 100 ms timer that selects and
 * speaks a line, and tab hover and presses to font changes and clicks. m_noteWord, m_noteLoaded
 * and m_noteMissing record what the note box was filled from, and SaveNote compares and writes
 * against them.
 */
#include "main/learning/worddetailpanel.h"

#include "common/dictionary.h"
#include "engine/vcapi/vcapi.h"
#include "main/learning/usernotes.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/codepage.h"
#include "platform/services.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace lexmain {
namespace {

struct TabInfo {
  const char* caption;
  // Divided by 15 in the constructor to give the label's x position in pixels.
  int left;  // twips
};
// Index = section number; 7 has no tab, 8 is the never-used notes tab.
constexpr std::array<TabInfo, kDetailTabs> kTabs{{{"词义", 30},
                                                   {"英释", 780},
                                                   {"例句", 1530},
                                                   {"短语", 2220},
                                                   {"变化", 3840},
                                                   {"词根", 2910},
                                                   {"相关词", 4470},
                                                   {"", 0},
                                                   {"批注", 5250}}};
// Forms, related words, the empty slot and the notes tab still get labels, so pnDetail can be
// indexed by section number, but these labels stay hidden.
constexpr bool tabVisible(int i) { return i <= 3 || i == 5; }

// tabLit reads the lit state back from this style sheet, so the colour strings here must match the
// one tabLit looks for.
void setCaptionColour(QLabel& tab, const char* colour) {
  tab.setStyleSheet(QStringLiteral("QLabel { color: %1; background: #008080; }").arg(QLatin1String(colour)));
}

// Pane text reaches concealText and sentenceBounds through here.
QString paneText(const std::string& gbk) {
  QString t = lexor::fromGbk(gbk);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

}  // namespace

WordDetailPanel::WordDetailPanel(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  spliterDetail = new QSplitter(Qt::Horizontal, this);
  spliterDetail->setObjectName(QStringLiteral("spliterDetail"));
  outer->addWidget(spliterDetail);

  teNote = new QTextEdit;
  teNote->setObjectName(QStringLiteral("teNote"));
  teNote->setAcceptRichText(false);
  teNote->setFont(QFont(QStringLiteral("宋体"), 12));
  // The filter goes on both the widget and its viewport, because mouse presses reach the viewport
  // while focus and key events reach the widget.
  teNote->installEventFilter(this);
  teNote->viewport()->installEventFilter(this);
  spliterDetail->addWidget(teNote);

  SSPanel9 = new QFrame;
  SSPanel9->setObjectName(QStringLiteral("SSPanel9"));
  auto* col = new QVBoxLayout(SSPanel9);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  auto* tabs = new QWidget(SSPanel9);
  tabs->setFixedHeight(315 / 15);
  for (int i = 0; i < kDetailTabs; ++i) {
    auto* tab = new QLabel(QString::fromUtf8(kTabs[i].caption), tabs);
    tab->setObjectName(QStringLiteral("pnDetail(%1)").arg(i));
    tab->setAlignment(Qt::AlignCenter);
    tab->setFrameShape(QFrame::Panel);
    tab->setFrameShadow(QFrame::Raised);
    tab->setGeometry(kTabs[i].left / 15, 0, 700 / 15, 315 / 15);
    tab->setVisible(tabVisible(i));
    // Tabs start disabled; ShowWordDetail enables those that have content and survive concealment.
    tab->setEnabled(false);
    setCaptionColour(*tab, "#ffffff");
    tab->installEventFilter(this);
    pnDetail[i] = tab;
  }
  col->addWidget(tabs);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  lbMargin = new QLabel(SSPanel9);
  lbMargin->setObjectName(QStringLiteral("lbMargin"));
  lbMargin->setFixedWidth(165 / 15);
  lbMargin->setStyleSheet(QStringLiteral("background: white;"));
  lbMargin->setAutoFillBackground(true);
  // The layout keeps the main pane as wide as the splitter's pane less the margin.
  rtfMainDetail = new QTextEdit(SSPanel9);
  rtfMainDetail->setObjectName(QStringLiteral("rtfMainDetail"));
  rtfMainDetail->setReadOnly(true);
  rtfMainDetail->setFrameShape(QFrame::NoFrame);
  rtfMainDetail->installEventFilter(this);
  rtfMainDetail->viewport()->installEventFilter(this);
  row->addWidget(lbMargin);
  row->addWidget(rtfMainDetail);
  col->addLayout(row);
  spliterDetail->addWidget(SSPanel9);
  spliterDetail->setSizes({2685 / 15, 9135 / 15});

  rtfSecondDetail = new QTextEdit(this);
  rtfSecondDetail->setObjectName(QStringLiteral("rtfSecondDetail"));
  rtfSecondDetail->setReadOnly(true);
  rtfSecondDetail->installEventFilter(this);
  // It is created with the panel as parent but stays hidden; the host window is expected to put it
  // in its own layout.
  rtfSecondDetail->hide();  // until the host places it

  timerSelect = new QTimer(this);
  timerSelect->setObjectName(QStringLiteral("timerSelect"));
  // The filter lets the double click through, so the text edit selects a word first; the delayed
  // step then replaces that with the whole line.
  timerSelect->setInterval(100);
  timerSelect->setSingleShot(true);
  connect(timerSelect, &QTimer::timeout, this, &WordDetailPanel::timerSelect_Timer);
  // Fills made in code block this signal, so only user edits set m_noteChanged.
  connect(teNote, &QTextEdit::textChanged, this, [this] {
    dropTypedIntoPlaceholder();
    m_noteChanged = true;
    emit noteEdited();
  });
}

bool WordDetailPanel::tabEnabled(int i) const { return i >= 0 && i < kDetailTabs && pnDetail[i]->isEnabled(); }

void WordDetailPanel::setConcealment(DetailHide kind, std::function<bool()> revealed) {
  m_conceal = kind;
  m_revealed = std::move(revealed);
  // Nothing is redrawn before a word has been asked. Otherwise the asked word is shown again with
  // its own asked hide and the current tab, so that the new state takes effect at once.
  if (!m_asked.isEmpty()) ShowWordDetail(m_asked, m_curDetailTab, m_askedHide);
}

void WordDetailPanel::answerRevealChanged() {
  if (!m_asked.isEmpty()) ShowWordDetail(m_asked, m_curDetailTab, m_askedHide);
}

DetailConcealScope::DetailConcealScope(WordDetailPanel* panel, DetailHide kind) : m_panel(panel) {
  if (!m_panel) return;
  // The previous kind and callback are kept for the destructor. setConcealment is called without a
  // callback, so nothing counts as revealed while the scope lives; a null panel makes both ends do
  // nothing.
  m_before = m_panel->m_conceal;
  m_revealedBefore = m_panel->m_revealed;
  m_panel->setConcealment(kind);
}

DetailConcealScope::~DetailConcealScope() {
  // Restoring through setConcealment also redraws the current word under the old state.
  if (m_panel) m_panel->setConcealment(m_before, std::move(m_revealedBefore));
}

int WordDetailPanel::ShowWordDetail(const QString& word, int tab, DetailHide asked) {
  // At this point m_noteWord still names the previous word, so the pending note is saved on it
  // before the fields below are replaced.
  if (m_noteChanged) SaveNote();
  auto& g = globals();
  m_asked = word;
  m_askedHide = asked;
  const bool given = m_revealed && m_revealed();
  // The enum order Nothing < Meaning < Word lets max pick the stronger hide. An asked Meaning
  // under a Word concealment gives Word; once revealed, the concealment counts as Nothing and
  // Meaning stays.
  const DetailHide hide = std::max(asked, given ? DetailHide::Nothing : m_conceal);
  m_shownHide = hide;
  if (hide == DetailHide::Word) {
    // The asked word of a practice: nothing of it, not even its note.
    m_curDetailTab = tab;
    clearAll();
    return 0;
  }
  m_word = word;
  m_curDetailTab = tab;

  // 1. The note of the word.
  m_noteWord = word.trimmed();
  // Blocked so that loading the note is not taken as an edit.
  teNote->blockSignals(true);
  teNote->clear();
  if (g.NotesUnavailable != 0) {
    m_noteEnabled = false;
    teNote->setEnabled(false);
    teNote->setPlainText(QString::fromUtf8(kNotesBroken));
  } else {
    m_noteEnabled = true;
    teNote->setEnabled(true);
    g.CurNoteText = GetUserNote(m_noteWord);
    m_noteLoaded = g.CurNoteText;
    // GetUserNote sets NoteMissing; -1 is read here as the word having no stored note.
    m_noteMissing = g.NoteMissing == -1;
    // An empty note shows the placeholder in gray; noteText and noteAction never take the
    // placeholder as note text.
    teNote->setTextColor(m_noteLoaded.isEmpty() ? Qt::gray : Qt::black);
    teNote->setPlainText(m_noteLoaded.isEmpty() ? QString::fromUtf8(kNotePlaceholder) : m_noteLoaded);
  }
  teNote->blockSignals(false);
  m_noteChanged = false;

  // 2. and 3. Both panes empty; nothing more when the dictionaries lack it.
  rtfMainDetail->clear();
  rtfSecondDetail->clear();
  m_layout = DetailLayout{};
  for (int i = 0; i < kDetailTabs; ++i) pnDetail[i]->setEnabled(false);
  // No tab is lit until its section is put in front: a word without the
  // chosen section shows its sections in order under no lit tab.
  lightTab(-1);
  const std::string text = lexor::toGbk(word);
  m_phrase = corvex::vcIsExpress(text) == 1;
  // For a word neither dictionary has, the note is already loaded, while the panes stay empty and
  // every tab stays disabled.
  if (SearchDictWord(word) == -1) return 0;

  std::string buffer;
  if (m_phrase) {
    // A phrase uses only the meaning and example counts of the phrase dictionary, and its second
    // pane stays empty.
    m_layout = phraseDetailLayout(g.PhraseDict.sectionCount(0), g.PhraseDict.sectionCount(2));
    concealLayout(m_layout, hide);
    for (int i = 0; i < kDetailTabs; ++i) pnDetail[i]->setEnabled(m_layout.tabEnabled[i]);
    if (!m_layout.kinds.empty()) {
      ktcomm::vcCmGetDetailExp(g.PhraseDict, buffer, m_layout.kinds);
      setMainText(buffer);
    }
    return 0;
  }

  std::array<int, 7> counts{};
  for (int i = 0; i < 7; ++i) counts[i] = g.WordDict.sectionCount(i);
  m_layout = wordDetailLayout(counts);
  concealLayout(m_layout, hide);
  for (int i = 0; i < kDetailTabs; ++i) pnDetail[i]->setEnabled(m_layout.tabEnabled[i]);
  std::string second;
  const int n = m_layout.secondKinds.empty() ? 0 : ktcomm::vcCmGetDetail(g.WordDict, second, m_layout.secondKinds);
  // A count below 1 shows the fixed message instead of an empty pane.
  rtfSecondDetail->setPlainText(n < 1 ? QString::fromUtf8(kNoForms) : paneText(second));
  if (!m_layout.kinds.empty()) {
    ktcomm::vcCmGetDetail(g.WordDict, buffer, m_layout.kinds);
    setMainText(buffer);
    // The range test comes first, so counts[tab] is only read for 0..6. A tab with no content, or
    // one disabled by concealment, leaves the sections in layout order with only their headings
    // coloured.
    if (tab < 0 || tab > 6 || counts[tab] < 1 || !tabEnabled(tab))
      ColorDetailHeadings(*rtfMainDetail);
    else
      pnDetail_Click(tab);
  }
  return 0;
}

void WordDetailPanel::setMainText(const std::string& gbk) {
  // A fresh document starts in the normal colour, whatever was coloured before.
  rtfMainDetail->clear();
  rtfMainDetail->setTextColor(palette().color(QPalette::ButtonText));
  // m_shownHide is applied here, so a tab click's fetch hides the same lines as the first display.
  rtfMainDetail->setPlainText(concealText(paneText(gbk), m_shownHide));
}

int WordDetailPanel::ShowDetailSection(int section) {
  // The layout is already concealed, so a hidden section cannot be brought forward.
  if (!bringSectionToFront(m_layout.kinds, section)) return 0;
  auto& g = globals();
  std::string buffer;
  // The fetch must match ShowWordDetail's: the Exp call with the phrase dictionary for phrases,
  // the plain call with the word dictionary otherwise.
  if (m_phrase)
    ktcomm::vcCmGetDetailExp(g.PhraseDict, buffer, m_layout.kinds);
  else
    ktcomm::vcCmGetDetail(g.WordDict, buffer, m_layout.kinds);
  setMainText(buffer);
  ColorDetailHeadings(*rtfMainDetail);
  return 0;
}

void WordDetailPanel::pnDetail_Click(int index) {
  // Disabled tabs ignore clicks; m_curDetailTab is what the next ShowWordDetail is handed back by
  // the hosts.
  if (!tabEnabled(index)) return;
  m_curDetailTab = index;
  ShowDetailSection(index);
  lightTab(index);
  emit detailTabChanged(index);
}

void WordDetailPanel::lightTab(int index) {
  // Only tabs 0..6 are reset, and only they can be lit.
  for (int i = 0; i <= 6; ++i) setCaptionColour(*pnDetail[i], "#ffffff");
  if (index >= 0 && index <= 6) setCaptionColour(*pnDetail[index], "#ffff80");  // &H80FFFF: red 255, green 255, blue 128
}

bool WordDetailPanel::tabLit(int index) const {
  return index >= 0 && index <= 6 && pnDetail[index]->styleSheet().contains(QStringLiteral("#ffff80"));
}

void WordDetailPanel::ColorDetailHeadings(QTextEdit& box) {
  QTextCharFormat red;
  red.setForeground(QColor(128, 0, 0));
  for (const QString& heading : detailHeadings()) {
    // A whole-word match is tried first, then any match. Only the first occurrence of each heading
    // is coloured dark red.
    QTextCursor found = box.document()->find(heading, 0, QTextDocument::FindWholeWords);
    if (found.isNull()) found = box.document()->find(heading, 0);
    if (!found.isNull()) found.mergeCharFormat(red);
  }
  QTextCursor start(box.document());
  // Moving the cursor to the start scrolls the pane back to the top.
  box.setTextCursor(start);
}

void WordDetailPanel::SaveNote() {
  // The flag is cleared first, so the early return below also drops the change.
  m_noteChanged = false;
  if (!m_noteEnabled || globals().NotesUnavailable != 0 || m_noteWord.isEmpty()) return;
  // Add and Edit store this text untrimmed: a box of "  hi " is stored as "  hi ".
  const QString t = noteText(teNote->toPlainText());
  bool ok = true;
  switch (noteAction(t, m_noteLoaded, m_noteMissing)) {
    case NoteAction::None:
      return;
    case NoteAction::Add:
    case NoteAction::Edit:
      ok = userNotes().store(m_noteWord, t);
      break;
    case NoteAction::Delete:
      ok = userNotes().remove(m_noteWord);
      break;
  }
  // A note the file did not take is said so, never dropped in silence.
  if (!ok) lexor::messages().show(QString::fromUtf8(kNoteNotSaved), lexor::MsgButtons::Ok, lexor::MsgIcon::Error);
}

void WordDetailPanel::clearAll() {
  m_word.clear();
  m_noteWord.clear();
  // The blocker lasts until the method returns, so clearing the box is not taken as an edit.
  const QSignalBlocker block(teNote);
  teNote->clear();
  // With the box disabled and m_noteWord empty, SaveNote returns early and no note can attach to a
  // missing word.
  teNote->setEnabled(false);
  m_noteEnabled = false;
  m_noteChanged = false;
  rtfMainDetail->clear();
  rtfSecondDetail->clear();
  m_layout = DetailLayout{};
  for (int i = 0; i < kDetailTabs; ++i) pnDetail[i]->setEnabled(false);
  lightTab(-1);
}

void WordDetailPanel::showNoWord() {
  if (m_noteChanged) SaveNote();
  // Clearing m_asked keeps setConcealment and answerRevealChanged from bringing the old word back.
  m_asked.clear();
  clearAll();
}

void WordDetailPanel::dropTypedIntoPlaceholder() {
  // The box keeps the focus when the next word comes, so typing (keys,
  // paste, input method) can land in its placeholder: the placeholder goes
  // and what was typed stays, in the note's own colour.
  const QString placeholder = QString::fromUtf8(kNotePlaceholder);
  const QString text = teNote->toPlainText();
  const int at = int(text.indexOf(placeholder));
  // A box equal to the placeholder is untouched. If "x" was typed in front of it, the placeholder
  // is removed and "x" remains.
  if (at < 0 || text == placeholder) return;
  const QSignalBlocker block(teNote);
  QTextCursor c(teNote->document());
  c.setPosition(at);
  c.setPosition(at + int(placeholder.size()), QTextCursor::KeepAnchor);
  c.removeSelectedText();
  // Characters typed into the placeholder inherit its gray, so the whole document is recoloured.
  c.select(QTextCursor::Document);
  QTextCharFormat black;
  black.setForeground(Qt::black);
  c.mergeCharFormat(black);
  teNote->setTextColor(Qt::black);
}

void WordDetailPanel::teNote_MouseDown() {
  if (teNote->toPlainText() != QString::fromUtf8(kNotePlaceholder)) return;
  // This clear fires textChanged and sets m_noteChanged, but an empty box then equals the empty
  // loaded note, so the save does nothing.
  teNote->clear();
  teNote->setTextColor(Qt::black);
}

void WordDetailPanel::SelectSentence() {
  const QString text = rtfMainDetail->toPlainText();
  // After a double click, selectionStart is the start of the word the text edit selected.
  const auto [a, b] = sentenceBounds(text, rtfMainDetail->textCursor().selectionStart());
  // Empty text and a position on a line break both give a == b.
  if (a >= b) return;
  QTextCursor c(rtfMainDetail->document());
  c.setPosition(a);
  c.setPosition(b, QTextCursor::KeepAnchor);
  rtfMainDetail->setTextCursor(c);
}

void WordDetailPanel::timerSelect_Timer() {
  timerSelect->stop();
  SelectSentence();
  // The document joins lines with U+2029 in a selection; a break is no text.
  QString s = rtfMainDetail->textCursor().selectedText();
  s.replace(QChar(0x2029), QLatin1Char('\n'));
  // A line without "～" is spoken as it is; a line with it goes to vcMakeSampleSentence together
  // with the current word.
  if (!s.contains(QStringLiteral("～"))) {
    // A database sentence carries the word's meaning after it ("…  【词义】n. …"): only the sentence is read.
    const qsizetype meaning = s.indexOf(QStringLiteral("【"));
    // Only a mark after position 0 cuts the line; a line starting with "【" is spoken whole.
    if (meaning > 0) s = s.left(meaning).trimmed();
    if (!s.trimmed().isEmpty()) SpeakText(s);
    return;
  }
  std::string sentence;
  const int n = corvex::vcMakeSampleSentence(lexor::toGbk(s), sentence, lexor::toGbk(m_word));
  if (n <= 0) return;
  // Clamping to the buffer size keeps a returned count larger than the buffer from reading past
  // it.
  const QString spoken = lexor::fromGbk(std::string_view(sentence).substr(0, std::min<std::size_t>(n, sentence.size())));
  if (!spoken.trimmed().isEmpty()) SpeakText(spoken);
}

bool WordDetailPanel::eventFilter(QObject* watched, QEvent* event) {
  // Filters are installed on teNote before the panes and the timer exist, so events arriving
  // during construction pass through untouched.
  if (!rtfMainDetail || !rtfSecondDetail || !timerSelect) return QWidget::eventFilter(watched, event);
  const bool isMain = watched == rtfMainDetail || watched == rtfMainDetail->viewport();
  const bool isPane = isMain || watched == rtfSecondDetail || watched == rtfSecondDetail->viewport();
  if (isPane && event->type() == QEvent::KeyPress) {
    if (m_formKeyDown) m_formKeyDown(static_cast<QKeyEvent*>(event));
    // Key presses in either pane are passed to the window handler when one is set, then swallowed.
    return true;  // neither pane can be edited
  }
  // The double click is not consumed; the text edit still handles it.
  if (isMain && event->type() == QEvent::MouseButtonDblClick) timerSelect->start();
  if (watched == teNote || watched == teNote->viewport()) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      m_noteHasFocus = event->type() == QEvent::FocusIn;
      emit noteFocusChanged(m_noteHasFocus);
    }
    // The press is not consumed, so the text edit still places its cursor.
    if (event->type() == QEvent::MouseButtonPress) teNote_MouseDown();
  }
  for (int i = 0; i < kDetailTabs; ++i) {
    if (watched != pnDetail[i]) continue;
    // Hovering makes the caption bold and underlined; a press becomes a click and is consumed.
    QFont f = pnDetail[i]->font();
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      const bool on = event->type() == QEvent::Enter;
      f.setBold(on);
      f.setUnderline(on);
      pnDetail[i]->setFont(f);
    } else if (event->type() == QEvent::MouseButtonPress) {
      pnDetail_Click(i);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace lexmain
