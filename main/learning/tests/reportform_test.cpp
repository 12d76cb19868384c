// The progress report's layout: every row inside its frame, as much room
// under the last row as above the first, the button clear of the frame.
#include "main/learning/reportform.h"
#include "platform/testsupport/testservices.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace lexmain::test {
namespace {

TEST(ReportFormLayout, EveryRowStandsInsideItsFrameWithRoomBelowTheLast) {
  ReportForm f;
  auto* frame = f.findChild<QGroupBox*>(QStringLiteral("Frame1"));
  ASSERT_NE(frame, nullptr);
  const QRect inside = frame->contentsRect();
  const QList<QLabel*> rows = frame->findChildren<QLabel*>();
  ASSERT_EQ(rows.size(), 17);  // the heading, 8 captions, 8 values
  int firstTop = frame->height(), lastBottom = 0;
  for (const QLabel* l : rows) {
    EXPECT_TRUE(inside.contains(l->geometry())) << l->text().toStdString();
    EXPECT_GE(l->height(), l->fontMetrics().height()) << l->text().toStdString();
    firstTop = std::min(firstTop, l->y());
    lastBottom = std::max(lastBottom, l->geometry().bottom());
  }
  EXPECT_GE(inside.bottom() - lastBottom, firstTop - inside.top()) << "the last row is cramped against the frame";
  EXPECT_GT(f.Command1->y(), frame->geometry().bottom());
  EXPECT_LE(f.Command1->geometry().bottom(), f.height() - 1);
}

}  // namespace
}  // namespace lexmain::test
