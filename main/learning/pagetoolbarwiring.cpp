/*
 * Binds a PageForm to the toolbar commands and the word-detail panel. runToolbarKey is installed
 * as the form's toolbar handler. A PageFormHost child adapts the form to PageToolbarHost and is
 * found again by object name, so the handler keeps no pointer. The detail panel is laid into the
 * form's lower area with its second pane in the detail column. Signals keep CurDetailTab,
 * NoteChanged and NoteHasFocus in step with the panel, and the user-note database stays open until
 * the form is destroyed.
 */
#include "main/learning/pagetoolbarwiring.h"

#include "main/learning/makecardsform.h"
#include "main/learning/pageform.h"
#include "main/learning/pagetoolbar.h"
#include "main/learning/rangeform.h"
#include "main/learning/recordexport.h"
#include "main/learning/searchform.h"
#include "main/learning/usernotes.h"
#include "main/learning/whatnewform.h"
#include "main/learning/worddetailpanel.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/vantorcommon.h"
#include "platform/services.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace lexmain {
namespace {

// The window as the toolbar commands see it.
class PageFormHost final : public QObject, public PageToolbarHost {
 public:
  // Parented to the form, so Qt deletes it with the form; the object name is what hostOf searches
  // for.
  explicit PageFormHost(PageForm& form) : QObject(&form), m_form(form) {
    setObjectName(QStringLiteral("pageToolbarHost"));
  }
  QWidget* hostWindow() override { return &m_form; }
  void DisplayPage() override { m_form.DisplayPage(); }
  // The searched word's row is its index mod 7, e.g. word 23 falls on row 2, clicked as button 1.
  void SetSearchedWordToCurrent() override { m_form.piWord_MouseDown(globals().SearchedWordIndex % 7, 1); }
  int currentRow() const override { return m_form.CurRow; }
  void ToggleRecall() override { m_form.ToggleRecall(); }
  void ToggleSpelling() override { m_form.ToggleSpelling(); }
  // RangeForm reports a cancel by leaving RangeCancelled at -1; any other value counts as
  // accepted.
  bool askRange(const QString& caption, const QString& label, const QString& allCaption) override {
    RangeForm range(&m_form);
    range.setWindowTitle(caption);
    range.Label1->setText(label);
    range.ckAll->setText(allCaption);
    lexor::dialogs().exec(range);
    return globals().RangeCancelled != -1;
  }
  void askCardBox(const QString& caption) override {
    MakeCardsForm form(&m_form);
    form.pnPriority->setText(caption);
    lexor::dialogs().exec(form);
  }
  void MakeCardsOfPages() override { m_form.MakeCardsOfPages(); }
  void refreshCardCounts() override { m_form.cardBox->refreshCounts(); }
  void repaintRowWords() override {
    for (auto* w : m_form.piWord) w->update();
  }
  void repaintCurrentRow() override {
    const int row = m_form.CurRow;
    m_form.piWord[row]->update();
    m_form.piMean[row]->update();
    m_form.Picture1[row]->update();
    m_form.piCurWord->update();
    m_form.piCurMean->update();
    m_form.piCurPron->update();
  }
  void saveAndClose() override { m_form.ReturnToMain(); }
  // The menu is built on the first popup and reused. It opens at the Record button's left edge,
  // just below the toolbar, mapped to screen coordinates.
  void popupRecordMenu() override {
    if (!m_recordMenu) m_recordMenu = makeRecordMenu(*this, &m_form);
    const int left = GetToolbarButtonLeft(*m_form.Toolbar1, QStringLiteral("Record"));
    const QPoint below(left, m_form.Toolbar1->height());
    m_recordMenu->popup(m_form.Toolbar1->mapToGlobal(below));
  }

 private:
  PageForm& m_form;
  QMenu* m_recordMenu = nullptr;
};

// Null until attachPageLearningTools has created the host for this form.
PageFormHost* hostOf(PageForm& form) { return form.findChild<PageFormHost*>(QStringLiteral("pageToolbarHost")); }

// Keys the window runs itself.
bool ownedByWindow(const QString& key) {
  // Returning false for these keys leaves them to the form's own handling; Help has no entry in
  // the button table.
  static const QStringList own{QStringLiteral("ThinkMean"), QStringLiteral("Spell"), QStringLiteral("BatCard"),
                               QStringLiteral("Return"), QStringLiteral("Help")};
  return own.contains(key);
}

// A false result tells the form to handle the key itself. PageNo opens the page search. Other keys
// take their pressed state from the form's action, and a missing action counts as not pressed.
bool runToolbarKey(PageForm& form, const QString& key) {
  PageFormHost* host = hostOf(form);
  if (!host || ownedByWindow(key)) return false;
  if (key == QLatin1String("PageNo")) {
    SearchForm search(*host, QStringLiteral("Page"), &form);
    search.setWindowTitle(QStringLiteral("请输入指定页码"));
    lexor::dialogs().exec(search);
    return true;
  }
  const QAction* button = form.toolButton(key);
  Toolbar1_ButtonClick(*host, key, button && button->isChecked());
  return true;
}

}  // namespace

WordDetailPanel* pageDetailPanel(const PageForm& form) { return form.findChild<WordDetailPanel*>(); }

// The handler is set on the PageForm class, and each call finds its own form's host through
// hostOf. Actions without names keep their state, and muPageNo is always enabled.
void attachPageLearningTools(PageForm& form) {
  PageForm::setToolbarHandler(runToolbarKey);
  new PageFormHost(form);
  for (QAction* a : form.Toolbar1->actions())
    if (!a->objectName().isEmpty()) a->setEnabled(pageToolbarKeyAvailable(a->objectName()));
  if (auto* pageNo = form.findChild<QAction*>(QStringLiteral("muPageNo"))) pageNo->setEnabled(true);

  // The detail panel fills the lower part; its second pane the left column.
  auto* panel = new WordDetailPanel(form.lowerArea());
  auto* lower = new QVBoxLayout(form.lowerArea());
  lower->setContentsMargins(0, 0, 0, 0);
  lower->addWidget(panel);
  auto* left = new QVBoxLayout(form.detailPane());
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(panel->rtfSecondDetail);
  panel->rtfSecondDetail->show();

  // Opened here and closed by the destroyed connection below, so notes stay usable for the form's
  // whole life.
  OpenUserNoteDb();
  QObject::connect(&form, &PageForm::currentWordChanged, panel,
                   [panel](const QString& word, int tab) { panel->ShowWordDetail(word, tab); });
  QObject::connect(&form, &PageForm::saveNoteRequested, panel, [panel] { panel->SaveNote(); });
  QObject::connect(&form, &PageForm::nextDetailTab, panel, [panel, &form] {
    // Space: the next working tab to the right, round to the first.
    static const int order[] = {0, 1, 2, 3, 5};
    int at = 0;
    for (int i = 0; i < 5; ++i)
      if (order[i] == form.CurDetailTab) at = i;
    for (int step = 1; step <= 5; ++step) {
      const int tab = order[(at + step) % 5];
      if (panel->tabEnabled(tab)) {
        panel->pnDetail_Click(tab);
        return;
      }
    }
  });
  QObject::connect(panel, &WordDetailPanel::detailTabChanged, &form, [&form](int tab) { form.CurDetailTab = tab; });
  // The form's flags use -1 for true and 0 for false.
  QObject::connect(panel, &WordDetailPanel::noteEdited, &form, [&form] { form.NoteChanged = -1; });
  QObject::connect(panel, &WordDetailPanel::noteFocusChanged, &form,
                   [&form](bool in) { form.NoteHasFocus = in ? -1 : 0; });
  QObject::connect(&form, &QObject::destroyed, [] { CloseUserNoteDb(); });

  // The tips of first learning, once the window is up.
  QTimer::singleShot(300, &form, [&form] {
    if (form.isVisible()) TimerHint_Timer(&form);
  });
}

}  // namespace lexmain
