/*
 * Runs the recall test or the vocabulary estimate in a window, one word at a time. The constructor
 * builds the widgets, then showCurrent presents item m_current. answer records a yes or no, moves
 * m_current on and calls showCurrent again, which turns to showResult once done() holds. In the
 * recall test showCurrent enables only btShow, so btShow_Click has to come before each answer.
 * Estimate answers are tallied into m_levels by each item's level and recall misses into m_missed,
 * and showResult turns these into the result text.
 */
#include "testcentre/selftestform.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lextest {
namespace {
QPushButton* makeButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Auto-default is off for every button; btReturn is made the default only on the result screen.
  b->setAutoDefault(false);
  b->setMinimumHeight(34);
  return b;
}
}  // namespace

SelfTestForm::SelfTestForm(SelfTestKind kind, std::vector<SelfTestItem> items, std::vector<LevelResult> levels,
                           QWidget* parent)
    : lexkit::ExitOnlyWindow(parent), m_kind(kind), m_items(std::move(items)), m_levels(std::move(levels)) {
  const bool recall = kind == SelfTestKind::Recall;
  setObjectName(QStringLiteral("SelfTestForm"));
  setWindowTitle(QString::fromUtf8(recall ? kRecallCaption : kEvaluateCaption));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  resize(520, 420);

  lbProgress = new QLabel(this);
  lbProgress->setObjectName(QStringLiteral("lbProgress"));
  lbWord = new QLabel(this);
  lbWord->setObjectName(QStringLiteral("lbWord"));
  lbWord->setFont(QFont(QStringLiteral("Arial"), 24, QFont::Bold));
  lbWord->setAlignment(Qt::AlignCenter);
  lbMeaning = new QLabel(this);
  lbMeaning->setObjectName(QStringLiteral("lbMeaning"));
  lbMeaning->setFont(QFont(QStringLiteral("宋体"), 13));
  lbMeaning->setAlignment(Qt::AlignCenter);
  lbMeaning->setWordWrap(true);
  lbMeaning->setMinimumHeight(60);
  btShow = makeButton(this, "btShow", "显示词义");
  btYes = makeButton(this, "btYes", recall ? "想起来了" : "认识");
  btNo = makeButton(this, "btNo", recall ? "没想起来" : "不认识");
  // In the estimate btShow stays hidden, and keyPressEvent's Space check on isVisible then does
  // nothing.
  btShow->setVisible(recall);
  teResult = new QTextEdit(this);
  teResult->setObjectName(QStringLiteral("teResult"));
  teResult->setReadOnly(true);
  teResult->hide();
  lbBack = new QLabel(QStringLiteral("随时可以按“返回主窗口”结束测试，回到《澄心记》的主窗口。"), this);
  lbBack->setObjectName(QStringLiteral("lbBack"));
  lbBack->setWordWrap(true);
  btReturn = makeButton(this, "btReturn", "返回主窗口");
  setExitButton(btReturn);

  auto* answers = new QHBoxLayout;
  answers->addWidget(btShow);
  answers->addWidget(btYes);
  answers->addWidget(btNo);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbBack, 1);
  bottom->addWidget(btReturn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbProgress);
  layout->addStretch();
  layout->addWidget(lbWord);
  layout->addWidget(lbMeaning);
  layout->addStretch();
  layout->addLayout(answers);
  layout->addWidget(teResult, 1);
  layout->addLayout(bottom);

  connect(btShow, &QPushButton::clicked, this, &SelfTestForm::btShow_Click);
  connect(btYes, &QPushButton::clicked, this, [this] { answer(true); });
  connect(btNo, &QPushButton::clicked, this, [this] { answer(false); });
  connect(btReturn, &QPushButton::clicked, this, [this] { finish(); });
  // With an empty item list done() holds at once, so the window opens straight on the result.
  showCurrent();
}

void SelfTestForm::showCurrent() {
  // Reached after the last answer and also on the first call when there are no items.
  if (done()) return showResult();
  const SelfTestItem& item = m_items[static_cast<std::size_t>(m_current)];
  // The count shown is 1-based: m_current 0 of 20 items shows "第 1 词，共 20 词".
  lbProgress->setText(QStringLiteral("第 %1 词，共 %2 词").arg(m_current + 1).arg(m_items.size()));
  lbWord->setText(item.word);
  const bool recall = m_kind == SelfTestKind::Recall;
  // In the recall test the meaning stays hidden until the learner asks for it.
  lbMeaning->setText(recall ? QStringLiteral("先想一想它的词义，再按“显示词义”。") : QString());
  // Recall allows only "显示词义" until the meaning is out; the estimate takes an answer at once.
  btShow->setEnabled(recall);
  btYes->setEnabled(!recall);
  btNo->setEnabled(!recall);
  (recall ? btShow : btYes)->setFocus();
}

void SelfTestForm::btShow_Click() {
  // Space or a late call after the end, or in the estimate, changes nothing.
  if (done() || m_kind != SelfTestKind::Recall) return;
  lbMeaning->setText(m_items[static_cast<std::size_t>(m_current)].meaning);
  btShow->setEnabled(false);
  btYes->setEnabled(true);
  btNo->setEnabled(true);
  btYes->setFocus();
}

void SelfTestForm::answer(bool yes) {
  // Direct calls follow the buttons' rule: no answer after the end, and none in recall before the
  // meaning is shown.
  if (done() || !btYes->isEnabled()) return;
  const SelfTestItem& item = m_items[static_cast<std::size_t>(m_current)];
  if (yes) ++m_yes;
  if (m_kind == SelfTestKind::Recall && !yes) m_missed.push_back(m_current);
  // Recall items carry level -1 and so touch no LevelResult; a level outside m_levels is skipped
  // too.
  if (item.level >= 0 && item.level < static_cast<int>(m_levels.size())) {
    LevelResult& l = m_levels[static_cast<std::size_t>(item.level)];
    ++l.asked;
    if (yes) ++l.known;
  }
  ++m_current;
  showCurrent();
}

void SelfTestForm::showResult() {
  lbProgress->setText(QStringLiteral("测试结束"));
  lbWord->clear();
  btShow->hide();
  btYes->hide();
  btNo->hide();
  QString text;
  if (m_kind == SelfTestKind::Recall) {
    text = recallResultText(static_cast<int>(m_items.size()), m_yes);
    // Missed words follow in question order, each with its meaning.
    if (!m_missed.empty()) text += QStringLiteral("\n\n没想起的单词：");
    for (const int i : m_missed)
      text += QStringLiteral("\n%1  %2").arg(m_items[static_cast<std::size_t>(i)].word,
                                            m_items[static_cast<std::size_t>(i)].meaning);
  } else {
    text = estimateResultText(m_levels);
  }
  // The label takes only the first line of the text; the whole text, including any missed-word
  // list, goes to teResult.
  lbMeaning->setText(text.section(QLatin1Char('\n'), 0, 0));
  teResult->setPlainText(text);
  teResult->show();
  lbBack->setText(QStringLiteral("按“返回主窗口”回到《澄心记》的主窗口。"));
  btReturn->setDefault(true);
  btReturn->setFocus();
}

void SelfTestForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape goes through click() so it takes the same connected path as pressing the button.
    btReturn->click();
    return;
  }
  // Space shows the meaning only in recall and only before it is shown; after the result btShow is
  // hidden.
  if (event->key() == Qt::Key_Space && btShow->isVisible() && btShow->isEnabled()) {
    btShow_Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace lextest
