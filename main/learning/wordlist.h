#pragma once
// The word list of the review and root windows: its main and temporary
// degree ranges (degrees 0 to 5, both ends included) and its pages of seven.
namespace lexmain {

struct DegreeRange {
  int min = 0;
  int max = 5;
  bool contains(int d) const { return min <= d && d <= max; }
  bool full() const { return min == 0 && max == 5; }
  bool operator==(const DegreeRange&) const = default;
};

struct ReviewRanges {
  DegreeRange main;
  DegreeRange tmp;
  bool operator==(const ReviewRanges&) const = default;
};

inline constexpr int kReviewRows = 7;
inline int listPageCount(int words) { return words / kReviewRows + (words % kReviewRows ? 1 : 0); }

}  // namespace lexmain
