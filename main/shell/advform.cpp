/*
 * Builds and runs the news dialog. The constructor lays out the labels and buttons, centres the
 * window and loads the message file named in the globals, recording in MsgFileLoaded whether there
 * is anything to show. Messages are held in a NewsList; the next and previous buttons step through
 * it, and DisplayCurrentTip redraws the header, text and link from the current entry. When the
 * dialog closes, Form_Unload runs once, from done or from the destructor, and reports the current
 * message number as the last one viewed, but only when messages were loaded.
 */
#include "advform.h"

#include "adv.h"
#include "common/ktcomm.h"
#include "lexorglobals.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include "vantorcommon.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace lexmain {

AdvForm::AdvForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AdvForm"));
  setWindowTitle(QStringLiteral("最新消息"));
  // No minimise or maximise button, and a fixed size: a manager draws no
  // resize strip along the bottom of a window that cannot be resized.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const QFont song(QStringLiteral("宋体"), 10);

  picArea = MakeTextPicture(this, QStringLiteral("Picture1"));

  lbNewMsg = new QLabel(QStringLiteral("最新消息！"), picArea);
  lbNewMsg->setObjectName(QStringLiteral("lbNewMsg"));
  lblTipText = new QLabel(picArea);
  lblTipText->setObjectName(QStringLiteral("lblTipText"));
  lblTipText->setWordWrap(true);
  lbToLink = new QLabel(QStringLiteral("欲知详情，请点击下面的链接："), picArea);
  lbToLink->setObjectName(QStringLiteral("lbToLink"));
  lbToLink->setAlignment(Qt::AlignCenter);
  lbLink = new QLabel(picArea);
  lbLink->setObjectName(QStringLiteral("lbLink"));
  lbLink->setAlignment(Qt::AlignCenter);
  lbLink->setCursor(Qt::PointingHandCursor);
  QFont linkFont = song;
  linkFont.setUnderline(true);
  lbLink->setFont(linkFont);
  QPalette blue = lbLink->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  lbLink->setPalette(blue);
  // Clicks on the link label are caught in eventFilter, because a QLabel has no click signal of
  // its own.
  lbLink->installEventFilter(this);
  for (QLabel* l : {lbNewMsg, lblTipText, lbToLink}) l->setFont(song);

  auto* area = new QVBoxLayout(picArea);
  area->addWidget(lbNewMsg);
  area->addWidget(lblTipText, 1);
  area->addWidget(lbToLink);
  area->addWidget(lbLink);

  cmdOK = new QPushButton(QStringLiteral("不看消息"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdNextTip = new QPushButton(QStringLiteral("下一条(&N)"), this);
  cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
  btPreTip = new QPushButton(QStringLiteral("上一条(&P)"), this);
  btPreTip->setObjectName(QStringLiteral("btPreTip"));
  // With auto-default off, Enter triggers only cmdOK, which closes the window.
  for (QPushButton* b : {cmdNextTip, btPreTip}) b->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdNextTip);
  buttons->addWidget(btPreTip);
  buttons->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(picArea, 1);
  layout->addLayout(buttons);
  // The width is fixed at 460; the height is whatever the layout needs for that width, but never
  // less than 260.
  setFixedSize(460, std::max(260, layout->hasHeightForWidth() ? layout->totalHeightForWidth(460)
                                                              : layout->totalSizeHint().height()));

  connect(cmdOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(cmdNextTip, &QPushButton::clicked, this, [this] { ShowNextMsg(); });
  connect(btPreTip, &QPushButton::clicked, this, [this] { ShowPreviousMsg(); });

  // Form_Load
  CenterFormExact(*this);
  // LoadTips returns -1 only when messages were loaded, and CheckNews shows the window only in
  // that case.
  globals().MsgFileLoaded = LoadTips(globals().MsgFileName) != 0 ? -1 : 0;
}

AdvForm::~AdvForm() { Form_Unload(); }

int AdvForm::LoadTips(const QString& fileName) {
  // A load that fails leaves no messages of an earlier one behind.
  m_news.load({}, 0);
  if (fileName.isEmpty()) return 0;
  // A missing file (or a folder of that name) fails the open.
  const lexor::ReadResult file = lexor::readFile(lexor::resolvePath(fileName), 4u << 20);
  if (file.error != lexor::ReadError::None) return 0;
  const QString text = lexor::fromGbk(std::string_view(reinterpret_cast<const char*>(file.data.data()),
                                                       file.data.size()));
  // Splitting on '\n' and dropping a trailing '\r' reads files with LF or CRLF line ends the same
  // way.
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  // The new-message count from the globals goes into the list's load.
  if (!m_news.load(lines, globals().NewMsgCount)) return 0;
  DisplayCurrentTip();
  return -1;
}

void AdvForm::DisplayCurrentTip() {
  // With no messages the labels keep whatever they already show.
  if (m_news.total() == 0) return;
  lbNewMsg->setText(m_news.header());
  // Without a link, the "click the link below" line is hidden and the link label is cleared, so a
  // link from an earlier message does not stay on screen.
  if (m_news.hasLink()) {
    lbLink->setText(m_news.link());
    lbToLink->show();
  } else {
    lbLink->clear();
    lbToLink->hide();
  }
  lblTipText->setText(m_news.text());
}

void AdvForm::ShowNextMsg() {
  m_news.next();
  DisplayCurrentTip();
}

void AdvForm::ShowPreviousMsg() {
  m_news.previous();
  DisplayCurrentTip();
}

bool AdvForm::eventFilter(QObject* watched, QEvent* event) {
  // Returning true ends handling of the release, so the label does nothing else with it.
  if (watched == lbLink && event->type() == QEvent::MouseButtonRelease) {
    lbLink_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void AdvForm::lbLink_Click() {
  const QString link = lbLink->text().trimmed();
  // Surrounding blanks are trimmed and an empty link is ignored; the link is passed on as GBK.
  if (!link.isEmpty()) ktcomm::vcHttpPage(lexor::toGbk(link));
}

void AdvForm::done(int result) {
  // Form_Unload runs before the dialog closes, so the message shown at accept or reject is the one
  // recorded.
  Form_Unload();
  QDialog::done(result);
}

void AdvForm::Form_Unload() {
  // done and the destructor both call this; the flag makes sure the viewed number is reported only
  // once.
  if (m_unloaded) return;
  m_unloaded = true;
  if (globals().MsgFileLoaded == -1) ktcomm::vcSetMaxViewedMsg(m_news.currentNumber());
}

}  // namespace lexmain
