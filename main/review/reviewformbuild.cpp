// The controls of the review window, placed as the window was designed
// (twips divided by 15).
#include "main/learning/cardboxpanel.h"
#include "main/learning/worddetailpanel.h"
#include "main/learning/wordrows.h"
#include "main/review/reviewform.h"
#include "main/shell/areacommands.h"
#include "main/shell/cmlexorcommon.h"
#include "main/shell/lexorwordfont.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexmain {

// The window has a fixed size of 794 by 560. The menu bar is built first because buildClientArea
// takes it. The toolbar comes next because it goes into m_client. The rows, detail panel, range
// panel, card box and status panels are placed after that.
void ReviewForm::buildWindow() {
  setFixedSize(794, 560);
  buildMenus();
  auto* layout = buildClientArea(*this, menuBar, m_client);
  buildToolbar();

  const WordRowFonts fonts = wordRowFonts();
  // A mouse click on a word row reaches piWord_MouseDown with x clamped to at least 0, so a real
  // click can always clear a deletion mark; only the negative x that DisplayReviewPage passes
  // skips that.
  const WordRowHandlers on = rowHandlers([this](int row, int b, int x) { piWord_MouseDown(row, b, std::max(x, 0)); });
  // Row tops come from designed twips: row 0 is at 990 / 15 = 66 and row 1 at 1350 / 15 = 90, so
  // the rows stand 24 pixels apart.
  m_rows.build(m_client, [](int row) { return (990 + 360 * row) / 15; }, fonts, on, pnCurWord);
  hsPage = buildPageBar(m_client, QRect(776, 48, 17, 208));
  connect(hsPage, &QScrollBar::valueChanged, this, [this] { hsPage_Change(); });
  // While the slider is dragged only status panel 2 follows it; the page itself changes on
  // valueChanged, through hsPage_Change.
  connect(hsPage, &QScrollBar::sliderMoved, this, [this](int v) { setStatusText(2, pageNumberText(v)); });

  // The long-meaning strip reads LongMeanPos through the callback when it needs it, so a position
  // set later by showLongRowMeaning is seen.
  piLongMean = buildLongMeanStrip(m_client, fonts.mean, kRowsBack, [this] { return LongMeanPos; });

  m_leftPane = new QWidget(m_client);
  m_leftPane->setObjectName(QStringLiteral("leftPane"));
  m_leftPane->setGeometry(0, 48, 183, 207);
  m_lowerArea = new QWidget(m_client);
  m_lowerArea->setObjectName(QStringLiteral("lowerArea"));
  m_lowerArea->setGeometry(0, 282, 794, 231);
  detail = new WordDetailPanel(m_lowerArea);
  detail->setGeometry(0, 0, m_lowerArea->width(), m_lowerArea->height());
  // The second detail view is taken out of the detail panel and placed in the left pane, filling
  // its 183 by 207 area.
  detail->rtfSecondDetail->setParent(m_leftPane);
  detail->rtfSecondDetail->setGeometry(0, 0, m_leftPane->width(), m_leftPane->height());
  detail->rtfSecondDetail->show();
  // The panel's own key hook does nothing, because keys reach FormKeyDown through the
  // application-wide event filter.
  detail->setFormKeyDown([this](QKeyEvent*) {});
  // DetailKind follows the chosen tab; FormKeyDown hands it to nextDetailTab, and piWord_MouseDown
  // shows new words in it.
  connect(detail, &WordDetailPanel::detailTabChanged, this, [this](int tab) { DetailKind = tab; });

  buildRangePanel();
  buildCardBox();

  const QString widest[5] = {QStringLiteral("共550页3849词"), QStringLiteral("第 550 页"), QStringLiteral("还有550页3849词"),
                             QStringLiteral("主范围：0-5 临时：0-5"),
                             QStringLiteral("光标键切换当前单词和改陌生程度,回车键发音,空格切换单词祥解")};
  StatusBar1 = buildStatusPanels(this, layout, widest, m_status);

  TimerHint = makeHintTimer(this);
  // Key preview: the window sees every key before the control with the focus.
  qApp->installEventFilter(this);
}

// The shared degree-range panel fills piDegree, the four range lists, ckAutoHide and btSetRangeOk,
// and routes the minimum, maximum and temporary list clicks to this window.
void ReviewForm::buildRangePanel() {
  buildDegreeRangePanel(
      m_client, QStringLiteral("筛选后自动关闭本框"), true,
      {piDegree, lsDegreeMin, lsDegreeMax, lsTmpMin, lsTmpMax, ckAutoHide, btSetRangeOk}, [this] { lsDegreeMin_Click(); },
      [this] { lsDegreeMax_Click(); }, [this] { lsTmp_Click(); });
  // Kept from the designed panel; never shown and without effect.
  const char* seq[3] = {"乱序", "正序", "逆序"};
  for (int i = 0; i < 3; ++i) {
    auto* c = new QCheckBox(QString::fromUtf8(seq[i]), piDegree);
    c->setObjectName(QStringLiteral("ckSeq(%1)").arg(i));
    c->hide();
  }
  // The auto-hide choice is written to the user settings as soon as it is clicked, as 1 or 0 under
  // DegreeAutoHide.
  connect(ckAutoHide, &QCheckBox::clicked, this, [](bool on) {
    SaveUserSetting(QStringLiteral("DegreeAutoHide"), on ? QStringLiteral("1") : QStringLiteral("0"));
  });
}

// Font, help and return go on the bar; the Others menu and the degree menu are built as pop-ups
// that are not added to it.
void ReviewForm::buildMenus() {
  menuBar = new QMenuBar(this);
  QAction* font = menuBar->addAction(QStringLiteral("字体设置"));
  font->setObjectName(QStringLiteral("muFont"));
  connect(font, &QAction::triggered, this, [this] {
    // The note is saved before the font dialog opens, then every word row is repainted in the
    // chosen font.
    SaveNote();
    ChooseWordFont(*this, kReviewRows);
    for (auto* w : piWord) w->update();
  });
  QAction* help = menuBar->addAction(QStringLiteral("帮助"));
  help->setObjectName(QStringLiteral("muHelp"));
  // Help goes through the toolbar dispatch, where hasCommand is checked first.
  connect(help, &QAction::triggered, this, [this] { ToolbarReview_ButtonClick(QStringLiteral("Help")); });
  QAction* ret = menuBar->addAction(QStringLiteral("返回"));
  ret->setObjectName(QStringLiteral("muReturn"));
  connect(ret, &QAction::triggered, this, [this] { ReturnFromReview(); });

  muOther = new QMenu(QStringLiteral("OtherFun"), this);
  muOther->setObjectName(QStringLiteral("muOther"));
  struct Item {
    const char* name;
    const char* caption;
    const char* separatorBefore;
    void (ReviewForm::*run)();
  };
  // Each entry gives the action's object name, its caption, the name of a separator placed before
  // it (none when null) and the member run on trigger.
  const Item items[] = {{"muSearch", "查找单词", nullptr, &ReviewForm::muSearch_Click},
                        {"muPrint", "打印单词", "sep1", &ReviewForm::muPrint_Click},
                        {"muRecordTape", "单词录音--磁带", "sep2", &ReviewForm::muRecordTape_Click},
                        {"muRecordCD", "单词录音--CD文件", nullptr, &ReviewForm::muRecordCD_click},
                        {"muRecordMp3", "单词录音--MP3文件", nullptr, &ReviewForm::muRecordMp3_click},
                        {"muSaveToCardbox", "单词转存入卡片盒", "musep4", &ReviewForm::muSaveToCardBox_Click},
                        {"muSaveToNote", "单词转存入笔记本", nullptr, &ReviewForm::muSaveToNote_Click},
                        {"muType", "打字练习", "musep200", &ReviewForm::muType_Click},
                        {"muTidelex", "随风记", "musep5", &ReviewForm::muTidelex_Click}};
  for (const auto& it : items) {
    if (it.separatorBefore) muOther->addSeparator()->setObjectName(QString::fromLatin1(it.separatorBefore));
    QAction* a = muOther->addAction(QString::fromUtf8(it.caption));
    const QString name = QString::fromLatin1(it.name);
    a->setObjectName(name);
    // Windows of other areas that are not in the program leave their items disabled.
    a->setEnabled(hasCommand(name));
    // The trigger checks hasCommand again, so the action does nothing for a missing command even
    // if it gets enabled elsewhere.
    connect(a, &QAction::triggered, this, [this, run = it.run, name] {
      if (hasCommand(name)) (this->*run)();
    });
  }
  otherMenuRunner = [](QMenu& menu, QPoint at) { menu.exec(at); };

  // ChooseDegreeByMenu hands this menu to degreeMenuRunner, which returns the chosen degree or -1.
  muDegree = makeDegreeMenu(this, QStringLiteral("muSetDegree(%1)"));
  degreeMenuRunner = [](QMenu& menu) { return execDegreeMenu(menu, false); };
}

// The buttons are built from one table in toolbar order. Each is enabled only when hasCommand
// accepts its key, and a trigger goes to ToolbarReview_ButtonClick. DeleteWord is 66 wide; the
// rest are 56.
void ReviewForm::buildToolbar() {
  ToolbarReview = buildWindowToolbar(m_client, QStringLiteral("ToolbarReview"));
  const ToolButtonSpec buttons[] = {
      {"Range", "单词筛选", "筛选指定陌生程度范围内的单词", QStyle::SP_FileDialogListView, false, false},
      {"ReSort", "打乱次序", "调整单词的排列次序", QStyle::SP_BrowserReload, false, false},
      {"Uppercase", "单词大写", nullptr, QStyle::SP_ArrowUp, true, true},
      {"Browse", "自动浏览", nullptr, QStyle::SP_MediaPlay, false, false},
      {"ThinkMean", "词义回想", nullptr, QStyle::SP_MessageBoxQuestion, false, false},
      {"Spell", "听写练习", nullptr, QStyle::SP_FileDialogDetailedView, false, false},
      {"Contrast", "跟读对比", nullptr, QStyle::SP_MediaVolume, false, false},
      {"Listen", "听力训练", nullptr, QStyle::SP_MediaSeekForward, false, false},
      {"Cloze", "例句学习", nullptr, QStyle::SP_FileDialogInfoView, false, true},
      {"ModifyWord", "修改单词", nullptr, QStyle::SP_FileDialogContentsView, false, false},
      {"DeleteWord", "删除单词", nullptr, QStyle::SP_TrashIcon, false, true},
      {"Others", "辅助功能", nullptr, QStyle::SP_FileDialogNewFolder, false, true},
      {"Return", "返回", nullptr, QStyle::SP_ArrowBack, false, false},
  };
  for (const auto& b : buttons) {
    const QString key = QString::fromLatin1(b.key);
    QAction* a = addToolButton(*ToolbarReview, *style(), b, key == QLatin1String("DeleteWord") ? 66 : 56);
    a->setEnabled(hasCommand(key));
    connect(a, &QAction::triggered, this, [this, key] { ToolbarReview_ButtonClick(key); });
    // DeleteWord becomes a split button. Its main part marks the current word through the
    // dispatch, and its arrow offers DeletePage and SelectDelete, which go to
    // ToolbarReview_ButtonMenuClick.
    if (key == QLatin1String("DeleteWord")) {
      muDeleteWord = new QMenu(this);
      muDeleteWord->setObjectName(QStringLiteral("muDeleteWord"));
      for (const auto& [name, caption] : {std::pair{"DeletePage", "删除本页"}, std::pair{"SelectDelete", "选择删除"}}) {
        QAction* item = muDeleteWord->addAction(QString::fromUtf8(caption));
        const QString itemKey = QString::fromLatin1(name);
        item->setObjectName(itemKey);
        connect(item, &QAction::triggered, this, [this, itemKey] { ToolbarReview_ButtonMenuClick(itemKey); });
      }
      a->setMenu(muDeleteWord);
      if (auto* tb = qobject_cast<QToolButton*>(ToolbarReview->widgetForAction(a)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
  }
}

// Keys of this window's own commands are always accepted. Keys that open a window of another area
// are accepted only while the area command registry has that form, and any other key is refused.
// muRecordCD and muRecordMp3 both depend on RecordOpForm.
bool ReviewForm::hasCommand(const QString& key) {
  static const QStringList own{
      QStringLiteral("Range"),       QStringLiteral("ReSort"),      QStringLiteral("Uppercase"),
      QStringLiteral("ThinkMean"),   QStringLiteral("DeleteWord"),  QStringLiteral("Return"),
      QStringLiteral("Help"),        QStringLiteral("ModifyWord"),  QStringLiteral("Others"),
      QStringLiteral("muSearch"),    QStringLiteral("muPrint"),     QStringLiteral("muSaveToCardbox"),
      QStringLiteral("muTidelex")};
  if (own.contains(key)) return true;
  // Windows of other areas, opened through the area command registry.
  static const std::pair<const char*, const char*> other[] = {
      {"Browse", "BrowseForm"},   {"Spell", "SpellForm"},       {"Listen", "ShootForm"},
      {"Cloze", "ClozeForm"},     {"Contrast", "WaveForm"},     {"muRecordTape", "RecordForm"},
      {"muType", "TypingForm"},   {"muSaveToNote", "SaveToNoteForm"}, {"muRecordCD", "RecordOpForm"},
      {"muRecordMp3", "RecordOpForm"}};
  for (const auto& [k, form] : other)
    if (key == QLatin1String(k)) return hasAreaCommand(QString::fromLatin1(form));
  return false;
}

// The card box keeps no options of its own and starts with the no-repeat and save-hide boxes
// checked. It reads the current word and its book position through callbacks, and saves the note
// before storing a card.
void ReviewForm::buildCardBox() {
  // Under the word list, as in page learning; the panel over the lower part of the left column.
  cardBox = new CardBoxPanel(*m_client, QPoint(0, 256), QPoint(0, 128));
  cardBox->storeOptions = false;
  cardBox->ckNorepeat->setChecked(true);
  cardBox->ckSaveHide->setChecked(true);
  cardBox->emptyBoxIcon = lexor::MsgIcon::Information;
  cardBox->emptyBoxText = QStringLiteral(
      "代表卡片盒。用鼠标将一单词拖到其上面放下，则该单词被制成卡片放入盒中.以后在别处可进行卡片式学习。"
      "有卡片后双击，就能浏览和删除盒中的卡片。");
  cardBox->currentWord = [this] { return CurWordText; };
  cardBox->currentPosition = [this] {
    // A current row outside 0 to kReviewRows - 1, such as -1 when no word is current, gives
    // position -1 instead of reading RowWordPos.
    return CurRow >= 0 && CurRow < kReviewRows ? globals().RowWordPos[CurRow] : -1;
  };
  cardBox->beforeStore = [this] { SaveNote(); };
  cardBox->addWordRows(piWord, piCurWord, [this] { return CurRow; });
}

}  // namespace lexmain
