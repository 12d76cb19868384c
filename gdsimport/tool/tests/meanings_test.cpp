// The converted text before it becomes a book: missing meanings looked up in
// the meaning library, then the dictionary, and words without one left out.
#include "engine/fixtures/bookfixture.h"
#include "gdsimport/tool/meanings.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using corvex::fixtures::gbk;

// One row of the table: the converted input, the exact text expected, and the words expected to be
// left out, in order.
struct Case {
  const char* what;
  std::string converted;
  std::string text;                   // what the engine is handed
  std::vector<std::string> leftOut;
};

TEST(FillMissingMeanings, Table) {
  // pear's library meaning has a second line, and only its first line is kept. blank's library
  // meaning is only blanks, so the dictionary's meaning wins. The dictionary's " 弓 " is trimmed,
  // and its pear entry is shadowed by the library.
  const std::map<std::string, std::string> library = {{"pear", gbk("n.梨\r\n第二行")}, {"blank", "  "}};
  const std::map<std::string, std::string> dictionary = {{"bow", gbk(" 弓 ")}, {"pear", gbk("梨(词典)")},
                                                         {"blank", gbk("空白")}};
  // from turns a map into a lookup. The inner lambda keeps a reference to the map, which lives
  // until the loop ends.
  auto from = [](const std::map<std::string, std::string>& source) {
    return [&source](const std::string& w) -> std::optional<std::string> {
      auto it = source.find(w);
      if (it == source.end()) return std::nullopt;
      return it->second;
    };
  };
  const std::string apple = "apple\r\n" + gbk("苹果") + "\r\n";
  const Case cases[] = {
      {"every record with its meaning passes unchanged", apple + "bow\r\n" + gbk("鞠躬") + "\r\n",
       apple + "bow\r\n" + gbk("鞠躬") + "\r\n", {}},
      {"the last record cut after its word, known nowhere: left out", apple + "xyzzy\r\n", apple, {"xyzzy"}},
      {"the last record cut after its word, in the dictionary", apple + "bow\r\n",
       apple + "bow\r\n" + gbk("弓") + "\r\n", {}},
      {"an empty explanation: the meaning library first, its first line", "pear\r\n\r\n" + apple,
       "pear\r\n" + gbk("n.梨") + "\r\n" + apple, {}},
      {"an explanation of blanks is empty; a blank library meaning gives way to the dictionary",
       "blank\r\n   \r\n", "blank\r\n" + gbk("空白") + "\r\n", {}},
      {"several left out, in file order", "xyzzy\r\n\r\n" + apple + "plugh\r\n \r\n", apple, {"xyzzy", "plugh"}},
      {"a word line that is no English word passes as it is", gbk("乱码") + "\r\n\r\n" + apple,
       gbk("乱码") + "\r\n\r\n" + apple, {}},
      {"a word cut without its line end", apple + "xyzzy", apple, {"xyzzy"}},
      {"nothing", "", "", {}},
  };
  // Each row feeds the same two lookups. The text and the left-out list must both match exactly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gdstool::FilledText got = gdstool::fillMissingMeanings(c.converted, from(library), from(dictionary));
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.leftOut, c.leftOut);
  }
}

}  // namespace
