// The score board: the score as shown and the one picture of its band.
#include "suitekit/boardform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>

using lexkit::BoardForm;
using lexkit::BoardPicture;

namespace {

// Each band is tested at both of its edges: 95-100 Excellent, 80-94 Happy, 60-79 Why and 0-59 Sad.
TEST(BoardForm, PictureBands) {
  struct Case {
    int score;
    BoardPicture picture;
    const char* visible;
  } cases[] = {
      {100, BoardPicture::Excellent, "img100"}, {95, BoardPicture::Excellent, "img100"},
      {94, BoardPicture::Happy, "imgHappyDog"}, {80, BoardPicture::Happy, "imgHappyDog"},
      {79, BoardPicture::Why, "imgWhyDog"},     {60, BoardPicture::Why, "imgWhyDog"},
      {59, BoardPicture::Sad, "imgdog"},        {0, BoardPicture::Sad, "imgdog"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lexkit::boardPicture(c.score), c.picture) << c.score;
    BoardForm form(c.score);
    EXPECT_EQ(form.lbScore->text(), QString::number(c.score));  // no blank before the number
    int shown = 0;
    // isHidden is used, not isVisible, because the form is never shown, and every label would
    // otherwise count as invisible.
    for (QLabel* l : {form.img100, form.imgHappyDog, form.imgWhyDog, form.imgdog}) {
      if (!l->isHidden()) {
        ++shown;
        EXPECT_EQ(l->objectName(), QLatin1String(c.visible)) << c.score;
      }
    }
    EXPECT_EQ(shown, 1) << c.score;
  }
}

// Each key is sent to the button and to the form itself within the board's first kDeafMs, when it
// must not close the board; after sleeping 50 ms past that, the same key on Command1 closes it.
TEST(BoardForm, KeysOfItsFirstHalfSecondAreIgnored) {
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    BoardForm board(90);
    board.show();
    // Both press and release are sent synchronously, as a real keystroke would arrive.
    auto press = [&](QWidget* at) {
      QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
      QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
      QCoreApplication::sendEvent(at, &down);
      QCoreApplication::sendEvent(at, &up);
    };
    press(board.Command1);
    press(&board);
    EXPECT_TRUE(board.isVisible()) << "a key typed for the game closed the board unseen";
    QThread::msleep(BoardForm::kDeafMs + 50);
    press(board.Command1);
    EXPECT_FALSE(board.isVisible());
  }
}

}  // namespace
