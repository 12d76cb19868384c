// The controls of the page-learning window, placed as the window was designed
// (twips divided by 15).
#include "pageform.h"

#include "main/shell/cmlexorcommon.h"
#include "wordrows.h"
#include "wordrowswindow.h"
#include "main/shell/lexorglobals.h"
#include "main/shell/lexorwordfont.h"
#include "engine/vcapi/vcapi.h"
#include "pagelogic.h"
#include "meaningscroll.h"
#include "spellcomparison.h"
#include "worddetailpanel.h"
#include "platform/codepage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace lexmain {
namespace {
// A meaning that does not fit the spelling panel in its font is drawn down to this size.
constexpr int kSmallestMeaningPixels = 11;
}  // namespace

void PageForm::buildWindow() {
  // The window's fixed width matches the 794-pixel width of the lower area and the card box rows
  // placed below.
  setFixedSize(794, 536 + 24);
  // The menus are built first because buildClientArea takes menuBar as an argument.
  buildMenus();
  auto* layout = buildClientArea(*this, menuBar, m_client);
  buildToolbar();

  const WordRowFonts fonts = wordRowFonts();
  // Each pass builds one row of four controls, a word, a meaning, a degree panel and a
  // pronunciation, all sharing one top edge.
  for (int row = 0; row < kRows; ++row) {
    // Rows sit 360 twips apart: row 0 is at 990/15 = 66 pixels and row 1 at 1350/15 = 90, so each
    // row is 24 pixels lower than the one before.
    const int top = (990 + 360 * row) / 15;
    piWord[row] = new PagePicture(m_client, QStringLiteral("piWord(%1)").arg(row));
    piWord[row]->setGeometry(198, top, 180, 26);
    piWord[row]->setFont(fonts.word);
    piMean[row] = new PagePicture(m_client, QStringLiteral("piMean(%1)").arg(row));
    piMean[row]->setGeometry(382, top, 228, 26);
    piMean[row]->setFont(fonts.mean);
    pnDegree[row] = new PagePanel(m_client, QStringLiteral("pnDegree(%1)").arg(row));
    pnDegree[row]->setGeometry(614, top, 16, 23);
    Picture1[row] = new PagePicture(m_client, QStringLiteral("Picture1(%1)").arg(row));
    Picture1[row]->setGeometry(634, top, 140, 26);
    Picture1[row]->setFont(fonts.mean);
    // The pronunciation picture also takes focus from the Tab key, while the other three take it
    // only on a click. Toolbar1_ButtonClick hands the focus back to Picture1[0].
    Picture1[row]->setFocusPolicy(Qt::StrongFocus);
    // A click on a row takes the focus from the note box, so the keys that
    // follow change degrees instead of landing in a note.
    piWord[row]->setFocusPolicy(Qt::ClickFocus);
    piMean[row]->setFocusPolicy(Qt::ClickFocus);
    pnDegree[row]->setFocusPolicy(Qt::ClickFocus);
    // All four controls of a row share the rows' background colour.
    for (QWidget* w : {static_cast<QWidget*>(piWord[row]), static_cast<QWidget*>(piMean[row]),
                       static_cast<QWidget*>(Picture1[row]), static_cast<QWidget*>(pnDegree[row])})
      setColours(w, kRowsBack);
    // Each callback captures its own row index, so the shared handlers learn which row was painted
    // or clicked.
    piWord[row]->onPaint = [this, row](QPainter& p) { paintWord(row, p); };
    piMean[row]->onPaint = [this, row](QPainter& p) { paintMean(row, p); };
    Picture1[row]->onPaint = [this, row](QPainter& p) { paintPron(row, p); };
    piWord[row]->onMouseDown = [this, row](int b, int, int) { piWord_MouseDown(row, b); };
    piMean[row]->onMouseDown = [this, row](int b, int, int) { piMean_MouseDown(row, b); };
    // The meaning's release handler gets only the button, not the row.
    piMean[row]->onMouseUp = [this](int b) { piMean_MouseUp(b); };
    Picture1[row]->onMouseDown = [this, row](int b, int, int) { Picture1_MouseDown(row, b); };
    pnDegree[row]->onClick = [this, row] { pnDegree_Click(row); };
  }
  hsPage = new QScrollBar(Qt::Vertical, m_client);
  hsPage->setObjectName(QStringLiteral("hsPage"));
  hsPage->setGeometry(778, 48, 17, 208);
  // A change of value reaches hsPage_Change, which reloads the page only when the value differs
  // from globals().CurPage. setPage blocks these signals while it moves the bar itself.
  connect(hsPage, &QScrollBar::valueChanged, this, [this] { hsPage_Change(); });
  // While the slider is dragged, hsPage_Scroll writes the page position into the status bar.
  connect(hsPage, &QScrollBar::sliderMoved, this, [this](int v) { hsPage_Scroll(v); });

  const CurrentWordBar bar = buildCurrentWordBar(m_client, fonts);
  pnCurWord = bar.panel;
  piCurWord = bar.word;
  piCurMean = bar.mean;
  piCurPron = bar.pron;
  // The current-word bar repaints from RowWordPos[CurRow] each time, so after CurRow changes an
  // update is enough to show the new word.
  piCurWord->onPaint = [this](QPainter& p) {
    if (!wordHidden(CurRow)) corvex::vcDispWord(globals().RowWordPos[CurRow], p, 0, 2);
  };
  piCurPron->onPaint = [this](QPainter& p) {
    // The pronunciation is drawn only when the row has a word position (not negative) and the word
    // is not hidden.
    if (globals().RowWordPos[CurRow] >= 0 && !wordHidden(CurRow))
      corvex::vcDispPronun(globals().RowWordPos[CurRow], p, 0, 2);
  };
  // MeaningShown is indexed by the word's position in the book, PageFirstPos + CurRow. The meaning
  // is skipped only when that entry exists and is 0; an index past the end of the vector draws it.
  piCurMean->onPaint = [this](QPainter& p) {
    const auto& g = globals();
    const std::size_t word = static_cast<std::size_t>(g.PageFirstPos + CurRow);
    if (word < MeaningShown.size() && MeaningShown[word] == 0) return;
    corvex::vcDispExplain(g.RowWordPos[CurRow], p, 0, 2);
  };

  // The strip asks for LongMeanPos each time it needs it, so it always uses the value current at
  // that moment.
  piLongMean = buildLongMeanStrip(m_client, fonts.mean, QColor(0xFF, 0xFF, 0xE1), [this] { return LongMeanPos; });

  // The detail pane fills the space left of the rows (x below 183). The spelling panel is later
  // placed at exactly this spot and covers it.
  m_detailPane = new QWidget(m_client);
  m_detailPane->setObjectName(QStringLiteral("detailPane"));
  m_detailPane->setGeometry(0, 48, 183, 207);
  m_lowerArea = new QWidget(m_client);
  m_lowerArea->setObjectName(QStringLiteral("lowerArea"));
  m_lowerArea->setGeometry(0, 282, 794, 231);

  // The detail panel fills the whole lower area.
  detail = new WordDetailPanel(m_lowerArea);
  detail->setGeometry(0, 0, m_lowerArea->width(), m_lowerArea->height());
  // The second detail view is moved out of the panel into the left pane. show() is needed because
  // Qt hides a widget when its parent changes.
  detail->rtfSecondDetail->setParent(m_detailPane);
  detail->rtfSecondDetail->setGeometry(0, 0, m_detailPane->width(), m_detailPane->height());
  detail->rtfSecondDetail->show();
  // After the word is shown, the tab is read back from the panel, because the panel may settle on
  // a tab other than the one requested.
  connect(this, &PageForm::currentWordChanged, this, [this](const QString& word, int tab) {
    detail->ShowWordDetail(word, tab);
    CurDetailTab = detail->curDetailTab();
  });
  // The tab the user chose stays chosen for the words that follow.
  connect(detail, &WordDetailPanel::detailTabChanged, this, [this](int tab) { CurDetailTab = tab; });
  // FormKeyDown emits nextDetailTab for key code 32, which makes stepDetailTab run from the signal
  // rather than inside the key handler.
  connect(this, &PageForm::nextDetailTab, this, [this] { stepDetailTab(); });

  // The card box reads the current word, its position and the row through callbacks, so it always
  // sees the window's live state and keeps no copies of its own.
  cardBox = new CardBoxPanel(*m_client, QPoint(0, 256), QPoint(0, 128));
  cardBox->currentWord = [this] { return CurWordText; };
  cardBox->currentPosition = [this] { return globals().RowWordPos[CurRow]; };
  // The page is marked as being learned before the card box stores a word.
  cardBox->beforeStore = [this] { MarkPageLearning(); };
  cardBox->addWordRows(piWord, piCurWord, [this] { return CurRow; });

  buildSpellPanel();

  // These are sample texts for the four status panels, shaped like the output of pagePositionText
  // and pageStateText.
  const QString widest[4] = {QStringLiteral("共550页"), QStringLiteral("当前是第 110 组第 5 页, 总第 550 页"),
                             QStringLiteral("本页初记日期：12-31-2003"),
                             QStringLiteral("光标键切换当前单词和改陌生程度,回车键发音,空格切换单词祥解")};
  StatusBar1 = buildStatusPanels(this, layout, widest, m_status);
  // Key preview: the window sees every key before the control with the focus.
  qApp->installEventFilter(this);
}

// The "turn to" menu is driven by a table: each entry gives a kind and a direction that are passed
// unchanged to turnTo.
void PageForm::buildMenus() {
  menuBar = new QMenuBar(this);
  muTurnTo = menuBar->addMenu(QStringLiteral("把书翻到...(&T)"));
  muTurnTo->setObjectName(QStringLiteral("muTurnTo"));
  struct Item {
    const char* name;
    const char* caption;
    QKeyCombination key;
    int kind;
    bool forward;
    bool separatorAfter;
  };
  const Item items[] = {
      {"muLastNew", "(&A).上一没学过的页", Qt::CTRL | Qt::Key_A, 1, false, false},
      {"muLastJust", "(&B).上一刚学的页", Qt::CTRL | Qt::Key_L, 3, false, false},
      {"muLastOld", "(&C).上一学过的页", Qt::CTRL | Qt::Key_C, 2, false, true},
      {"muNextNew", "(&D).下一没学过的页", Qt::CTRL | Qt::Key_D, 1, true, false},
      {"muNextJust", "(&E).下一刚学的页", Qt::CTRL | Qt::Key_E, 3, true, false},
      {"muNextOld", "(&F).下一学过的页", Qt::CTRL | Qt::Key_F, 2, true, true},
      {"muLastMark", "(&M).上一书签", Qt::CTRL | Qt::Key_M, 5, false, false},
      {"muNextMark", "(&N).下一书签", Qt::CTRL | Qt::Key_N, 5, true, true},
  };
  for (const auto& it : items) {
    QAction* a = muTurnTo->addAction(QString::fromUtf8(it.caption));
    a->setObjectName(QString::fromLatin1(it.name));
    a->setShortcut(it.key);
    const int kind = it.kind;
    const bool forward = it.forward;
    // kind and forward are copied into the lambda because the table entry `it` only lives for this
    // loop pass.
    connect(a, &QAction::triggered, this, [this, kind, forward] { turnTo(kind, forward); });
    if (it.separatorAfter) muTurnTo->addSeparator();
  }
  QAction* pageNo = muTurnTo->addAction(QStringLiteral("(&P).指定的页码"));
  pageNo->setObjectName(QStringLiteral("muPageNo"));
  pageNo->setShortcut(Qt::CTRL | Qt::Key_P);
  // The page-number window belongs to the search; it answers through the
  // toolbar hook under its own key.
  pageNo->setEnabled(hasCommand(QStringLiteral("PageNo")));
  connect(pageNo, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("PageNo")); });

  QAction* help = menuBar->addAction(QStringLiteral("帮助"));
  help->setObjectName(QStringLiteral("muHelp"));
  connect(help, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("Help")); });
  QAction* font = menuBar->addAction(QStringLiteral("字体选择"));
  font->setObjectName(QStringLiteral("muFont"));
  // After a new font is chosen, every word picture is repainted so the rows show it.
  connect(font, &QAction::triggered, this, [this] {
    ChooseWordFont(*this, kRows);
    for (auto* w : piWord) w->update();
  });
  QAction* exit = menuBar->addAction(QStringLiteral("返回"));
  exit->setObjectName(QStringLiteral("muExit"));
  connect(exit, &QAction::triggered, this, [this] { ReturnToMain(); });

  // ShowDegreeMenu runs this menu through degreeMenuRunner and treats any result outside 0..5 as
  // no choice.
  muDegree = makeDegreeMenu(this, QStringLiteral("mud%1"));
  degreeMenuRunner = [](QMenu& menu) { return execDegreeMenu(menu, false); };
}

void PageForm::buildToolbar() {
  // Fourteen buttons share the window's width, as on the designed toolbar.
  Toolbar1 = buildWindowToolbar(m_client, QStringLiteral("Toolbar1"));
  const ToolButtonSpec buttons[] = {
      {"Browse", "自动浏览", nullptr, QStyle::SP_MediaPlay, false, false},
      {"ThinkMean", "词义回想", nullptr, QStyle::SP_MessageBoxQuestion, false, false},
      {"Spell", "拼写练习", nullptr, QStyle::SP_FileDialogDetailedView, false, false},
      {"Contrast", "跟读对比", nullptr, QStyle::SP_MediaVolume, false, false},
      {"Focus", "重点记忆", nullptr, QStyle::SP_DialogApplyButton, false, true},
      {"BatCard", "批量制卡", nullptr, QStyle::SP_FileDialogNewFolder, false, false},
      {"Record", "单词录音", nullptr, QStyle::SP_DriveCDIcon, false, false},
      {"Print", "单词打印", nullptr, QStyle::SP_FileIcon, false, false},
      {"Modify", "修改单词", nullptr, QStyle::SP_FileDialogContentsView, false, false},
      {"Search", "查找单词", nullptr, QStyle::SP_FileDialogContentsView, false, false},
      {"Report", "进度报告", nullptr, QStyle::SP_FileDialogInfoView, false, true},
      {"Uppercase", "单词大写", nullptr, QStyle::SP_ArrowUp, true, false},
      {"Bookmark", "放书签", nullptr, QStyle::SP_DialogYesButton, true, true},
      {"Return", "返回", nullptr, QStyle::SP_ArrowBack, false, false},
  };
  for (const auto& b : buttons) {
    const QString key = QString::fromLatin1(b.key);
    QAction* a = addToolButton(*Toolbar1, *style(), b, 52);
    a->setEnabled(hasCommand(key));
    // The key is captured by value; each button passes its own key to Toolbar1_ButtonClick.
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
  }
}

void PageForm::buildSpellPanel() {
  piSpell = new QFrame(m_client);
  piSpell->setObjectName(QStringLiteral("piSpell"));
  // The spelling panel takes the detail pane's geometry, so when shown it covers the second detail
  // view.
  piSpell->setGeometry(m_detailPane->geometry().x(), m_detailPane->geometry().y(), 183, 207);
  piSpell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setColours(piSpell, kRowsBack);
  piTestMean = new PagePicture(piSpell, QStringLiteral("piTestMean"));
  // Room for a meaning of three lines and more: a longer one is drawn
  // smaller, never cut at the panel's edge.
  piTestMean->setGeometry(10, 4, 163, 58);
  QFont meanFont(QStringLiteral("宋体"));
  meanFont.setPixelSize(16);
  piTestMean->setFont(meanFont);
  setColours(piTestMean, kRowsBack);
  // MeaningScroll does the drawing of the test meaning, shrinking the text no lower than
  // kSmallestMeaningPixels.
  piTestMeanScroll = new MeaningScroll(piTestMean, kSmallestMeaningPixels);
  piTestMean->onPaint = [this](QPainter& p) { piTestMeanScroll->drawMeaning(p); };
  teWord = new QLineEdit(piSpell);
  teWord->setObjectName(QStringLiteral("teWord"));
  teWord->setGeometry(10, 66, 161, 22);
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(16);
  teWord->setFont(arial);
  QPalette tp = teWord->palette();
  // The typed word is shown in green.
  tp.setColor(QPalette::Text, QColor(0, 0x80, 0));
  teWord->setPalette(tp);
  piContrast = new PagePicture(piSpell, QStringLiteral("piContrast"));
  piContrast->setGeometry(10, 92, 161, 55);
  QFont big(QStringLiteral("MS Sans Serif"));
  big.setPixelSize(20);
  piContrast->setFont(big);
  setColours(piContrast, kRowsBack);
  // The comparison is redrawn from the current word and the typed text, both converted to GBK,
  // each time the picture paints. It starts hidden.
  piContrast->onPaint = [this](QPainter& p) {
    DrawSpellingComparison(p, lexor::toGbk(CurWordText), lexor::toGbk(teWord->text()));
  };
  piContrast->hide();
  // Each mark is a hidden 32-pixel icon centred in the panel, made visible only by code outside
  // this builder.
  auto mark = [this](const char* name, QStyle::StandardPixmap icon, int top) {
    auto* l = new QLabel(piSpell);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(style()->standardIcon(icon).pixmap(32, 32));
    l->setGeometry(70, top, 32, 32);
    l->hide();
    return l;
  };
  imgWhat = mark("imgWhat", QStyle::SP_MessageBoxQuestion, 150);
  // The right and wrong marks share one position; the question mark sits 2 pixels lower.
  imgRight = mark("imgRight", QStyle::SP_DialogApplyButton, 148);
  imgWrong = mark("imgWrong", QStyle::SP_MessageBoxCritical, 148);
  ckAutoInc = new QCheckBox(QStringLiteral("拼错则陌生程度自动加一"), piSpell);
  ckAutoInc->setObjectName(QStringLiteral("ckAutoInc"));
  ckAutoInc->setGeometry(10, 184, 170, 20);
  // Each click stores the box's new state at once, as "1" or "0".
  connect(ckAutoInc, &QCheckBox::clicked, this, [](bool on) {
    SaveUserSetting(QStringLiteral("NewWordSpellAutoInc"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
  piSpell->hide();
}

}  // namespace lexmain
