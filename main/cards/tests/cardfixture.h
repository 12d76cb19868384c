#pragma once
// A user folder with nine empty card boxes and an empty card library, fresh
// shared state, and helpers to fill and read boxes.
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "main/shell/lexorglobals.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/testsupport/testservices.h"

#include <QFile>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace lexmain::test {

using Ids = std::vector<std::int32_t>;

// n made-up card ids from `first`; enough for moves, which never read card.lib.
inline Ids ids(int n, int first = 1000) {
  Ids out(static_cast<std::size_t>(n));
  std::iota(out.begin(), out.end(), first);
  return out;
}

inline Ids concat(std::initializer_list<Ids> parts) {
  Ids out;
  for (const Ids& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct BoxFile {
  bool present = false;
  std::int32_t saved = 0;
  Ids cards;
  bool operator==(const BoxFile&) const = default;
};

class CardFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGlobals();
    globals().UserDir = QStringLiteral("tester.ile");
    ASSERT_EQ(corvex::vcCreateCardFile(), 0);
  }
  void TearDown() override {
    corvex::vcCloseCardLib();
    corvex::vcCloseBookLib();
    lexor::AtomicFile::setFailAfterBytesForTesting(-1);
    resetGlobals();
  }
  void put(int box, const Ids& cards, std::int32_t saved = 0) {
    ASSERT_EQ(corvex::vcWriteCardFile(cards, box, saved), 0);
  }
  // The box file as it lies on disk.
  static BoxFile read(int box) {
    QFile f(QStringLiteral("card%1").arg(box));
    BoxFile out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray bytes = f.readAll();
    out.present = true;
    if (bytes.size() < 40) return out;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    out.saved = static_cast<std::int32_t>(lexor::getU32(p + 4));
    for (qsizetype at = 40; at + 4 <= bytes.size(); at += 4)
      out.cards.push_back(static_cast<std::int32_t>(lexor::getU32(p + at)));
    return out;
  }
  static BoxFile box(const Ids& cards, std::int32_t saved = 0) { return {true, saved, cards}; }
  // Real cards of numbered words ("word0000" with meaning "n.0", ...) made into
  // boxes, `perBox[b]` words for box b; card.lib is open afterwards.
  void makeCards(const std::vector<int>& perBox) {
    int total = 0;
    for (int n : perBox) total += n;
    const auto positions = prog.makeBook("1b0", corvex::fixtures::numberedWords(total));
    corvex::vcSetReviewNoteBookFlag(0);
    ASSERT_GE(corvex::vcOpenBookLib("1b0"), 0);
    int next = 0;
    for (std::size_t b = 0; b < perBox.size(); ++b) {
      const Ids some(positions.begin() + next, positions.begin() + next + perBox[b]);
      next += perBox[b];
      if (!some.empty()) {
        ASSERT_EQ(corvex::vcBatMakeCards(static_cast<int>(b), some), 0);
      }
    }
    corvex::vcCloseBookLib();
    ASSERT_EQ(corvex::vcOpenCardLib(), 0);
  }
  static std::vector<std::string> words(int box) {
    std::vector<std::string> out;
    EXPECT_EQ(corvex::vcFillCardList(out, box), 0);
    return out;
  }
  QStringList messagesShown() const { return lexor::test::testServices().messages->texts(); }

  corvex::fixtures::ProgramFolder prog;
};

}  // namespace lexmain::test
