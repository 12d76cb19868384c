/*
 * Checks that a ToolPlacer moves only the first dialog shown while it lives to its point; the
 * second dialog, a dialog shown after it is destroyed and the re-shown host all stay elsewhere.
 */
#include "main/learning/toolplacer.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace lexmain::test {

TEST(ToolPlacer, MovesOnlyTheFirstDialogShownWhileItLives) {
  QWidget host;
  host.show();
  QDialog first, second, later;
  {
    ToolPlacer placer(host, QPoint(123, 45));
    host.hide();
    host.show();  // the host itself is never moved
    first.show();
    second.show();
  }
  later.show();
  EXPECT_EQ(first.pos(), QPoint(123, 45));
  EXPECT_NE(second.pos(), QPoint(123, 45));
  EXPECT_NE(later.pos(), QPoint(123, 45));
  EXPECT_NE(host.pos(), QPoint(123, 45));
}

}  // namespace lexmain::test
