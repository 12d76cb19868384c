/*
 * Checks the group-and-page text for a zero-based page: with 5 pages a group, page 7 is page 3 of
 * group 2 and page 8 overall. A group size of 0 or less counts as 5, and a size of 1 makes every
 * page its own group.
 */
#include "main/learning/pagelogic.h"

#include <gtest/gtest.h>

namespace lexmain {
namespace {

TEST(PageLogic, PositionTextsByGroup) {
  struct Case {
    int page, perGroup;
    const char* text;
  } cases[] = {
      {0, 5, "当前是第 1 组第 1 页, 总第 1 页"},
      {7, 5, "当前是第 2 组第 3 页, 总第 8 页"},
      {7, 0, "当前是第 2 组第 3 页, 总第 8 页"},   // a broken size counts as 5
      {7, -3, "当前是第 2 组第 3 页, 总第 8 页"},
      {14, 1, "当前是第 15 组第 1 页, 总第 15 页"},
  };
  for (const auto& c : cases) EXPECT_EQ(pagePositionText(c.page, c.perGroup), QString::fromUtf8(c.text)) << c.page;
}

}  // namespace
}  // namespace lexmain
