#pragma once
// Writers shared by the book and card print functions.
#include <string>
#include <string_view>
#include <vector>

namespace corvex {

// One word as it is printed: word, "[codes]" pronunciation, meaning.
struct PrintItem {
  std::string word;
  std::string pron;
  std::string meaning;
};

// The print file in a layout (see PrintLayout), through the save helper. 0 or -3.
int writePrintFile(std::string_view path, const std::vector<PrintItem>& items, int layout);
// realcard.tmp in the current folder, remembered for the card printer. 0 or -3.
int writeRealCardFile(const std::vector<PrintItem>& items);

}  // namespace corvex
