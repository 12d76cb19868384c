#include "platform/widgets/widgetservices.h"

#include "platform/services.h"
#include "platform/testsupport/testservices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTreeView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace lexor {
namespace {

TEST(WidgetServices, MessageBoxesSpeakChineseAndCarryTheProgramsTitle) {
  ASSERT_TRUE(loadQtTranslations()) << "qt6-translations-l10n is not installed";
  const auto oldMessages = services().messages;
  const auto oldDialogs = services().dialogs;
  installWidgetServices(QStringLiteral("澄心记2003"));
  struct Seen {
    QString title;
    QStringList buttons;
  };
  std::vector<Seen> seen;
  auto look = [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    Seen s{box->windowTitle(), {}};
    for (QAbstractButton* b : box->buttons()) s.buttons << b->text().remove(QLatin1Char('&'));
    seen.push_back(s);
    box->button(box->buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok)->click();
  };
  QTimer::singleShot(0, look);
  const MsgAnswer a = messages().show(QStringLiteral("真的全部删除？"), MsgButtons::YesNo, MsgIcon::Question);
  QTimer::singleShot(0, look);
  messages().show(QStringLiteral("完成"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("远航复读王"));
  services().messages = oldMessages;
  services().dialogs = oldDialogs;
  EXPECT_EQ(a, MsgAnswer::No);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].title, QStringLiteral("澄心记2003"));
  ASSERT_EQ(seen[0].buttons.size(), 2);
  EXPECT_TRUE(seen[0].buttons.join(' ').contains(QStringLiteral("是"))) << seen[0].buttons.join(' ').toStdString();
  EXPECT_TRUE(seen[0].buttons.join(' ').contains(QStringLiteral("否"))) << seen[0].buttons.join(' ').toStdString();
  EXPECT_EQ(seen[1].title, QStringLiteral("远航复读王"));
  EXPECT_TRUE(seen[1].buttons.join(' ').contains(QStringLiteral("确定"))) << seen[1].buttons.join(' ').toStdString();
}

TEST(WidgetServices, EnterAnswersNoWhereYesThrowsWorkAway) {
  const auto oldMessages = services().messages;
  const auto oldDialogs = services().dialogs;
  installWidgetServices(QStringLiteral("澄心记考试中心"));
  std::vector<MsgAnswer> answers;
  std::vector<bool> captionFits;
  const MsgButtons sets[] = {MsgButtons::YesNo, MsgButtons::YesNoDefaultNo, MsgButtons::YesNoCancelDefaultNo,
                             MsgButtons::OkCancelDefaultCancel, MsgButtons::Ok};
  for (MsgButtons buttons : sets) {
    QTimer::singleShot(0, [&captionFits] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // Even a one-word box leaves its caption room.
      captionFits.push_back(box->width() >= box->fontMetrics().horizontalAdvance(box->windowTitle()) + kCaptionExtra);
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &enter);
    });
    answers.push_back(messages().show(QStringLiteral("好。"), buttons, MsgIcon::Question));
  }
  services().messages = oldMessages;
  services().dialogs = oldDialogs;
  EXPECT_EQ(answers, (std::vector<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::No, MsgAnswer::Cancel,
                                             MsgAnswer::Ok}));
  EXPECT_EQ(captionFits, std::vector<bool>(std::size(sets), true));
  EXPECT_EQ(firstButton(MsgButtons::YesNoDefaultNo), MsgAnswer::No);
}

// The folder and file choosers speak Chinese: captions, buttons, column
// titles, the kind of each entry and its date (yyyy-MM-dd).
TEST(WidgetServices, FileChoosersShowNoEnglishWord) {
  ASSERT_TRUE(loadQtTranslations());
  const auto oldMessages = services().messages;
  const auto oldDialogs = services().dialogs;
  installWidgetServices(QStringLiteral("澄心记2003"));
  test::TempCwd cwd;
  QDir(cwd.path()).mkpath(QStringLiteral("备份"));
  test::writeBytes(cwd.file(QStringLiteral("单词.txt")), "x");
  QStringList english, dates;
  const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  auto look = [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    QElapsedTimer t;
    t.start();
    while (model->rowCount(view->rootIndex()) < 1 && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    QStringList texts{dialog->windowTitle()};
    for (auto* l : dialog->findChildren<QLabel*>())
      if (l->isVisible()) texts << l->text();
    for (auto* b : dialog->findChildren<QAbstractButton*>())
      if (b->isVisible()) texts << b->text() << b->toolTip();
    for (int c = 0; c < model->columnCount(view->rootIndex()); ++c)
      texts << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
      for (int c = 1; c < model->columnCount(view->rootIndex()); ++c)
        texts << model->index(r, c, view->rootIndex()).data().toString().remove(QStringLiteral(" KB"));
      dates << model->index(r, 3, view->rootIndex()).data().toString();
    }
    for (const QString& text : texts)
      if (word.match(QString(text).remove(QLatin1Char('&'))).hasMatch()) english << text;
    dialog->close();
  };
  QTimer::singleShot(0, look);
  dialogs().existingFolder(nullptr, QStringLiteral("选择文件夹"), cwd.path());
  QTimer::singleShot(0, look);
  dialogs().openFileName(nullptr, QStringLiteral("装入文件"), cwd.path(), QStringLiteral("文本文件 (*.txt)"));
  services().messages = oldMessages;
  services().dialogs = oldDialogs;
  EXPECT_TRUE(english.isEmpty()) << qPrintable(english.join(QStringLiteral(" | ")));
  ASSERT_FALSE(dates.isEmpty());
  const QRegularExpression day(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  for (const QString& d : dates) EXPECT_TRUE(day.match(d).hasMatch()) << qPrintable(d);
}

}  // namespace
}  // namespace lexor
