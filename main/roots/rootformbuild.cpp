// The controls of the root window (twips divided by 15).
#include "engine/vcapi/vcapi.h"
#include "main/learning/cardboxpanel.h"
#include "main/learning/worddetailpanel.h"
#include "main/learning/wordrows.h"
#include "main/roots/rootform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorglobals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace lexmain {

// Builds the root window's controls at fixed pixel positions and wires them to the window's
// handlers. buildWindow lays out the client area and calls buildToolbar first, then places the
// root list, the word rows with their page bar, the long-meaning strip, the detail and note panes,
// the card box panel, the degree range panel, the status panels, the degree menu and the hint
// timer. Lambdas route list, row and scroll bar changes to lsRoot_Click, piWord_MouseDown and
// hsPage_Change. hasCommand decides which toolbar keys start enabled. The application-wide event
// filter, installed last, gives the window every key before the focused control sees it.
void RootForm::buildWindow() {
  setFixedSize(794, 560);
  auto* layout = buildClientArea(*this, nullptr, m_client);
  buildToolbar();

  lbCurrent = placeLabel(m_client, QStringLiteral("词根:"), QRect(4, 48, 60, 18));
  lbCurrent->setObjectName(QStringLiteral("lbCurrent"));
  lsRoot = new QListWidget(m_client);
  lsRoot->setObjectName(QStringLiteral("lsRoot"));
  lsRoot->setGeometry(0, 66, 183, 190);
  lsRoot->setFont(QFont(QStringLiteral("宋体"), 11));
  connect(lsRoot, &QListWidget::currentRowChanged, this, [this](int row) {
    // The guard skips row -1, which currentRowChanged reports when the list has no current item,
    // for example after it is cleared.
    if (row >= 0) lsRoot_Click();
  });
  lbCurRoot = placeLabel(m_client, QString(), QRect(190, 47, 580, 19));
  lbCurRoot->setObjectName(QStringLiteral("lbCurRoot"));
  QFont rootFont(QStringLiteral("宋体"));
  rootFont.setPixelSize(15);
  rootFont.setBold(true);
  lbCurRoot->setFont(rootFont);

  const WordRowFonts fonts = wordRowFonts();
  const WordRowHandlers on = rowHandlers([this](int row, int b, int) { piWord_MouseDown(row, b); });
  // Row n's top is 67 + 26 * n, so row 0 sits at 67 and row 3 at 145, one pixel below the root
  // list's top of 66.
  m_rows.build(m_client, [](int row) { return 67 + 26 * row; }, fonts, on, pnCurWord);
  // The page bar sits at the right edge beside the rows, as tall as the root list (190).
  hsPage = buildPageBar(m_client, QRect(776, 66, 17, 190));
  connect(hsPage, &QScrollBar::valueChanged, this, [this] { hsPage_Change(); });
  // Dragging the slider rewrites status panel 2 with the page number being dragged to.
  connect(hsPage, &QScrollBar::sliderMoved, this, [this](int v) { setStatusText(2, pageNumberText(v)); });

  // The strip reads LongMeanPos each time it asks, so it follows the position showLongRowMeaning
  // sets.
  piLongMean = buildLongMeanStrip(m_client, fonts.mean, kRowsBack, [this] { return LongMeanPos; });

  auto* lower = new QWidget(m_client);
  lower->setObjectName(QStringLiteral("lowerArea"));
  // The lower area starts at 282, below the rows and the card box, and spans the full 794-pixel
  // width.
  lower->setGeometry(0, 282, 794, 231);
  detail = new WordDetailPanel(lower);
  detail->setGeometry(0, 0, lower->width(), lower->height());
  // The second pane sits first in the splitter, left of the note.
  detail->spliterDetail->insertWidget(0, detail->rtfSecondDetail);
  // The three widths, 150 + 150 + 494, add up to the 794-pixel width of the lower area.
  detail->spliterDetail->setSizes({150, 150, 494});
  detail->rtfSecondDetail->show();
  // The detail panel's own key handler does nothing; its keys reach the window through the
  // application event filter instead.
  detail->setFormKeyDown([](QKeyEvent*) {});
  // DetailTab keeps the last tab chosen; piWord_MouseDown passes it to ShowWordDetail and
  // FormKeyDown hands it to rootKeyAction.
  connect(detail, &WordDetailPanel::detailTabChanged, this, [this](int tab) { DetailTab = tab; });

  cardBox = new CardBoxPanel(*m_client, QPoint(0, 256), QPoint(0, 128));
  cardBox->currentWord = [this] { return CurWordText; };
  // A CurRow outside 0 to kRootRows - 1 gives -1 rather than reading RowWordPos out of range.
  cardBox->currentPosition = [this] { return CurRow >= 0 && CurRow < kRootRows ? globals().RowWordPos[CurRow] : -1; };
  // The note is written before a word goes into a card box.
  cardBox->beforeStore = [this] { SaveNote(); };
  cardBox->addWordRows(piWord, piCurWord, [this] { return CurRow; });

  buildRangePanel();

  // The widest texts each panel must hold size the three status panels.
  const QString widest[3] = {QStringLiteral("共 150页 1000词"), QStringLiteral("第 150 页"),
                             QStringLiteral("主范围：0-5 临时：0-5")};
  StatusBar1 = buildStatusPanels(this, layout, widest, m_status);

  muDegree = makeDegreeMenu(this, QStringLiteral("mu%1"));
  // ChooseDegree calls this runner and takes -1 as no choice; tests may replace it.
  degreeMenuRunner = [](QMenu& menu) { return execDegreeMenu(menu, true); };

  TimerHint = makeHintTimer(this);
  // Key preview: the window sees every key before the control with the focus.
  qApp->installEventFilter(this);
}

void RootForm::buildRangePanel() {
  // The same lambda serves both main-range lists, so a change in either runs lsDegree_Click; the
  // temporary lists run lsTmp_Click.
  const auto degreeChanged = [this] { lsDegree_Click(); };
  buildDegreeRangePanel(m_client, QStringLiteral("自动关闭本框"), false,
                        {piDegree, lsDegreeMin, lsDegreeMax, lsTmpMin, lsTmpMax, ckAutoHide, btSetRangeOk}, degreeChanged,
                        degreeChanged, [this] { lsTmp_Click(); });
  // eventFilter closes piDegree on a mouse press on it and swallows that press.
  piDegree->installEventFilter(this);
}

void RootForm::buildToolbar() {
  ToolbarReview = buildWindowToolbar(m_client, QStringLiteral("ToolbarReview"));
  const ToolButtonSpec buttons[] = {
      {"Range", "单词筛选", "筛选指定陌生程度范围内的单词", QStyle::SP_FileDialogListView, false, false},
      {"ReSort", "打乱次序", "调整单词的排列次序", QStyle::SP_BrowserReload, false, false},
      {"Uppercase", "单词大写", nullptr, QStyle::SP_ArrowUp, true, false},
      {"Browse", "自动浏览", nullptr, QStyle::SP_MediaPlay, false, false},
      {"ThinkMean", "词义回想", nullptr, QStyle::SP_MessageBoxQuestion, false, false},
      {"Spell", "听写练习", nullptr, QStyle::SP_FileDialogDetailedView, false, false},
      {"Contrast", "跟读对比", nullptr, QStyle::SP_MediaVolume, false, false},
      {"Listen", "听力训练", nullptr, QStyle::SP_MediaSeekForward, false, false},
      {"BatMakeCards", "批量制卡", nullptr, QStyle::SP_FileDialogNewFolder, false, false},
      {"ModifyWord", "修改单词", nullptr, QStyle::SP_FileDialogContentsView, false, false},
      {"Print", "单词打印", nullptr, QStyle::SP_DialogSaveButton, false, false},
      {"Record", "单词录音", nullptr, QStyle::SP_DriveCDIcon, false, false},
      {"Return", "返回", nullptr, QStyle::SP_ArrowBack, false, false},
  };
  for (const auto& b : buttons) {
    const QString key = QString::fromLatin1(b.key);
    QAction* a = addToolButton(*ToolbarReview, *style(), b, 56);
    // A key whose window is missing starts disabled; ToolbarReview_ButtonClick checks hasCommand
    // again before running anything.
    a->setEnabled(hasCommand(key));
    connect(a, &QAction::triggered, this, [this, key] { ToolbarReview_ButtonClick(key); });
  }

  // The record menu pops up below the Record button; each item is enabled only when the registry
  // holds the window it opens.
  muRecord = new QMenu(QStringLiteral("单词录音"), this);
  muRecord->setObjectName(QStringLiteral("muRecord"));
  QAction* tape = muRecord->addAction(QStringLiteral("录制到磁带"));
  tape->setObjectName(QStringLiteral("muRecordTape"));
  tape->setEnabled(hasAreaCommand(QStringLiteral("RecordForm")));
  connect(tape, &QAction::triggered, this, [this] { muRecordTape_Click(); });
  QAction* cd = muRecord->addAction(QStringLiteral("录制到CD文件"));
  cd->setObjectName(QStringLiteral("muRecordCD"));
  // The CD and MP3 items both depend on RecordOpForm, the one export window that exportList runs.
  cd->setEnabled(hasAreaCommand(QStringLiteral("RecordOpForm")));
  connect(cd, &QAction::triggered, this, [this] { muRecordCD_click(); });
  QAction* mp3 = muRecord->addAction(QStringLiteral("录制到MP3文件"));
  mp3->setObjectName(QStringLiteral("muRecordMP3"));
  mp3->setEnabled(hasAreaCommand(QStringLiteral("RecordOpForm")));
  connect(mp3, &QAction::triggered, this, [this] { muRecordMp3_click(); });
}

bool RootForm::hasCommand(const QString& key) {
  // The window's own keys, always available.
  static const QStringList own{QStringLiteral("Range"),        QStringLiteral("ReSort"),     QStringLiteral("Uppercase"),
                               QStringLiteral("ThinkMean"),    QStringLiteral("BatMakeCards"), QStringLiteral("ModifyWord"),
                               QStringLiteral("Print"),        QStringLiteral("Record"),     QStringLiteral("Return")};
  if (own.contains(key)) return true;
  // Windows of other areas, opened through the area command registry.
  if (key == QLatin1String("Browse")) return hasAreaCommand(QStringLiteral("BrowseForm"));
  if (key == QLatin1String("Spell")) return hasAreaCommand(QStringLiteral("SpellForm"));
  if (key == QLatin1String("Listen")) return hasAreaCommand(QStringLiteral("ShootForm"));
  if (key == QLatin1String("Contrast")) return hasAreaCommand(QStringLiteral("WaveForm"));
  // Any other key, including an unknown one, has no command.
  return false;
}

}  // namespace lexmain
