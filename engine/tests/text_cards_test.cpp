// Card getters, drawers and print files, on a small card library.
#include "base_helpers.h"
#include "engine/vcapi/vc_collections.h"
#include "engine/vcapi/vc_text.h"

#include "platform/testsupport/testservices.h"

#include <QImage>
#include <QPainter>

using namespace corvex;
using corvex::fixtures::gbk;
using lexor::test::readBytes;
using lexor::test::writeBytes;

namespace {

// Each test writes a card library of four '$'-separated records and opens it; the two long
// records, of 22 and 23 bytes, sit on either side of the length at which card drawing stops
// centring.
class TextCards : public test::FreshEngine {
 protected:
  void SetUp() override {
    test::FreshEngine::SetUp();
    m_prog = std::make_unique<fixtures::ProgramFolder>();
    // The apple record has a '~' after its brackets and think has a {07} grade mark; the getters
    // must strip both.
    m_lib = "$apple['9pl]~" + gbk("n.苹果") + "~note$think[5i8k]{07}" + gbk("v.想，认为") + "$" +
            std::string(22, 'w') + "[]x$" + std::string(23, 'v') + "[]y$";
    writeBytes(m_prog->path("tester.ile/card.lib"), m_lib);
    ASSERT_EQ(vcOpenCardLib(), 0);
  }
  std::int32_t id(const std::string& word) const {
    // A card id is the offset of the word's first byte, one past its '$', so "apple" has id 1.
    return static_cast<std::int32_t>(m_lib.find("$" + word) + 1);
  }
  std::unique_ptr<fixtures::ProgramFolder> m_prog;
  std::string m_lib;
};

TEST_F(TextCards, Getters) {
  struct Case {
    std::string word, pron, meaning;
  } cases[] = {
      {"apple", "['9pl]", gbk("n.苹果")},             // the '~' after ']' is skipped
      {"think", "[5i8k]", gbk("v.想，认为")},          // grade mark removed
      {std::string(22, 'w'), "[]", "x"},
  };
  for (const Case& c : cases) {
    std::string s;
    // Each getter returns the text length plus one, for example 6 for "apple".
    EXPECT_EQ(vcGetCardEnglishWord(id(c.word), s), static_cast<int>(c.word.size()) + 1);
    EXPECT_EQ(s, c.word);
    vcGetCardPron(id(c.word), s);
    EXPECT_EQ(s, c.pron);
    EXPECT_EQ(vcGetCardExplain(id(c.word), s), static_cast<int>(c.meaning.size()) + 1);
    EXPECT_EQ(s, c.meaning);
  }
  // The same record in a book gives the same meaning.
  writeBytes(m_prog->path("bdclib/b.lib"), m_lib);
  ASSERT_GT(vcOpenBookLib("b"), 0);
  std::string book, card;
  // Book positions point at the '$' itself, so offset 0 in the book and card id 1 name the same
  // record.
  vcGetExplainFromBook(0, book);
  vcGetCardExplain(1, card);
  EXPECT_EQ(book, card);
  vcCloseCardLib();
  // After closing, a getter returns -1 and empties its output string.
  EXPECT_EQ(vcGetCardEnglishWord(1, card), -1);
  EXPECT_EQ(card, "");
}

TEST_F(TextCards, PrintFiles) {
  const std::vector<std::int32_t> ids{id("apple"), id("think")};
  // The plain text file gives the word and the meaning, each on its own CRLF line.
  ASSERT_EQ(vcCreateCardPrintFile("cards.txt", ids, PrintPlainText), 0);
  EXPECT_EQ(readBytes(m_prog->path("tester.ile/cards.txt")),
            "apple\r\n" + gbk("n.苹果") + "\r\nthink\r\n" + gbk("v.想，认为") + "\r\n");
  ASSERT_EQ(vcCreateCardPrintFile("cards.rtf", ids, PrintWordPronMean), 0);
  const std::string rtf = readBytes(m_prog->path("tester.ile/cards.rtf"));
  EXPECT_NE(rtf.find(R"(\par \plain\f4\fs21 apple\tab \tab \tab \plain\f5\fs21 /  5Apl/  )"), std::string::npos);
  // realcard.tmp lists all the words first, then a line of @@@@, then each word's converted
  // phonetics and its meaning.
  ASSERT_EQ(vcCreateRealCardPrintFileFromCards(ids), 0);
  EXPECT_EQ(readBytes(m_prog->path("realcard.tmp")),
            "apple\r\nthink\r\n@@@@\r\n/  5Apl/\r\n" + gbk("n.苹果") + "\r\n/  TiNk/\r\n" + gbk("v.想，认为") + "\r\n");
}

int inkIn(const QImage& img, const QRect& r) {
  // Counts pixels darker than grey level 160, with the rectangle clipped to the image so that only
  // pixels inside the image are counted.
  int n = 0;
  const QRect a = r.intersected(img.rect());
  for (int y = a.top(); y <= a.bottom(); ++y)
    for (int x = a.left(); x <= a.right(); ++x) n += qGray(img.pixel(x, y)) < 160;
  return n;
}

TEST_F(TextCards, Drawing) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(10);
  auto paint = [&](auto draw) {
    QImage img(400, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(f);
    draw(p);
    p.end();
    return img;
  };
  // 22 bytes: one line centred both ways.
  QImage img = paint([&](QPainter& p) { vcDispWordOnCard(id(std::string(22, 'w')), p, QRect(0, 0, 400, 100)); });
  EXPECT_EQ(inkIn(img, QRect(0, 0, 400, 38)), 0);
  EXPECT_EQ(inkIn(img, QRect(0, 0, 40, 100)), 0);
  // The 22-byte word leaves no ink above y 38 or left of x 40, and it inks the band from y 40 to
  // 60.
  EXPECT_GT(inkIn(img, QRect(0, 40, 400, 20)), 20);
  // 23 bytes: from the rectangle's corner moved 10 right and 15 down.
  img = paint([&](QPainter& p) { vcDispWordOnCard(id(std::string(23, 'v')), p, QRect(0, 0, 400, 100)); });
  EXPECT_EQ(inkIn(img, QRect(0, 0, 400, 15)), 0);
  EXPECT_EQ(inkIn(img, QRect(0, 0, 10, 100)), 0);
  EXPECT_GT(inkIn(img, QRect(10, 15, 60, 14)), 20);
  EXPECT_EQ(inkIn(img, QRect(0, 40, 400, 60)), 0);
  // Phonetics: drawn, except empty brackets.
  img = paint([&](QPainter& p) { vcDispPronunOnCard(id("apple"), p, 5, 5); });
  EXPECT_GT(inkIn(img, img.rect()), 20);
  // Phonetics drawn at y 5 leave row 22 empty, because cards get no underline.
  EXPECT_EQ(inkIn(img, QRect(0, 22, 400, 1)), 0);  // no underline
  img = paint([&](QPainter& p) { vcDispPronunOnCard(id(std::string(22, 'w')), p, 5, 5); });
  // Empty brackets draw nothing.
  EXPECT_EQ(inkIn(img, img.rect()), 0);
  // The meaning, grade mark left out: nothing red.
  img = paint([&](QPainter& p) { vcDispExplainOnCard(id("think"), p, QRect(5, 5, 200, 50)); });
  EXPECT_GT(inkIn(img, img.rect()), 20);
  int red = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) red += qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 100;
  // A pixel counts as red when its red is above 150 and its green below 100; none may appear,
  // because cards leave out the grade mark.
  EXPECT_EQ(red, 0);
}

}  // namespace
