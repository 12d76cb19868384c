// What the drawers put on screen: rows of a page, letter comparison, blanked
// letters, sample text layout.
#include "base_helpers.h"
#include "engine/phonetics.h"
#include "engine/textlib.h"
#include "engine/vcapi/vc_text.h"

#include "platform/testsupport/testservices.h"

#include <QEvent>
#include <QFontMetrics>
#include <QInputMethodQueryEvent>
#include <QImage>
#include <QPainter>
#include <QRawFont>

using namespace corvex;
using corvex::fixtures::gbk;
using lexor::test::writeBytes;

namespace {

enum class Ink { None, Black, Grey, Red, Green, Other };

// Sorts a pixel by colour, testing in this order: near white, strong red, green clearly above red
// and blue, the exact grey 128, then any near-neutral colour, as Black below 100 and Other above;
// so (128,128,128) is Grey, (90,92,95) is Black and anti-aliased (200,200,200) is Other.
Ink classify(QRgb p) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  if (r > 245 && g > 245 && b > 245) return Ink::None;
  if (r > 150 && g < 110 && b < 110) return Ink::Red;
  if (g > r + 40 && g > b + 40) return Ink::Green;
  if (r == 128 && g == 128 && b == 128) return Ink::Grey;
  if (std::abs(r - g) < 20 && std::abs(g - b) < 20) return r < 100 ? Ink::Black : Ink::Other;
  return Ink::Other;
}

// Number of pixels of an ink in a rectangle of the image.
int count(const QImage& img, const QRect& area, Ink ink) {
  int n = 0;
  // Clipping to the image keeps pixel() within bounds for rectangles that reach past it.
  const QRect r = area.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += classify(img.pixel(x, y)) == ink;
  return n;
}

QImage blank(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

QFont wordFont() {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(14);
  return f;
}

class TextDraw : public test::FreshEngine {};

// Seven rows whose phonetics are written in letter codes; the meanings of rows 1 and 2 start with
// the grade marks {07} and {12}.
const std::vector<fixtures::Word> kPage = {
    {"apple", "'9pl", gbk("n.苹果"), ""},
    {"think", "5i8k", gbk("{07}v.想,认为"), ""},
    {"measure", "'me72", gbk("{12}n.措施；v.测量"), ""},
    {"shoe", "6u:", gbk("n.鞋"), ""},
    {"father", "'f1:42", gbk("n.父亲"), ""},
    {"cup", "k3p", gbk("n.杯子"), ""},
    {"air", "/2", gbk("n.空气"), ""},
};
// The height of one row; each row's grey underline is expected at y 22.
constexpr int kRow = 25;

// Seven rows, each translated to its place as the row windows of a page are.
QImage paintPage(const std::vector<std::int32_t>& pos) {
  QImage img = blank(600, kRow * 7);
  QPainter p(&img);
  p.setFont(wordFont());
  p.setPen(Qt::black);
  // Each row is drawn through a translation, so the drawers' coordinates are relative to the row:
  // the word at x 2, the phonetics at 150 and the meaning at 300.
  for (int i = 0; i < 7; ++i) {
    p.save();
    p.translate(0, kRow * i);
    vcDispWord(pos[static_cast<std::size_t>(i)], p, 2, 3);
    vcDispPronun(pos[static_cast<std::size_t>(i)], p, 150, 3);
    vcDispExplain(pos[static_cast<std::size_t>(i)], p, 300, 3);
    p.restore();
  }
  return img;
}

TEST_F(TextDraw, PageOfSevenRows) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("p1", kPage);
  ASSERT_GT(vcOpenBookLib("p1"), 0);
  const QImage img = paintPage(pos);
  img.save(QStringLiteral("/tmp/text_page.png"));
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const int top = kRow * i;
    // The grey underline runs under the whole row.
    EXPECT_EQ(count(img, QRect(0, top + 22, 600, 1), Ink::Grey), 600);
    // Word, phonetics and meaning leave ink in their columns.
    EXPECT_GT(count(img, QRect(0, top, 148, 21), Ink::Black), 10);
    EXPECT_GT(count(img, QRect(150, top, 148, 21), Ink::Black), 10);
    EXPECT_GT(count(img, QRect(300, top, 300, 21), Ink::Black), 10);
    // Red only where a grade mark stands, and only in front of the meaning.
    const int red = count(img, QRect(0, top, 600, 21), Ink::Red);
    // Rows 1 and 2 carry grade marks, and their red must fall between x 300 and 329, ahead of the
    // meaning text.
    if (i == 1 || i == 2) {
      EXPECT_GT(red, 5);
      EXPECT_EQ(count(img, QRect(0, top, 300, 21), Ink::Red), 0);
      EXPECT_EQ(count(img, QRect(330, top, 270, 21), Ink::Red), 0);
    } else {
      EXPECT_EQ(red, 0);
    }
  }
  // Grade 12 shows two red digits and the brace, grade 07 one digit and the brace.
  const int red07 = count(img, QRect(300, kRow, 60, 21), Ink::Red);
  const int red12 = count(img, QRect(300, 2 * kRow, 60, 21), Ink::Red);
  EXPECT_GT(red12, red07);

  // The phonetics are IPA symbols that the phonetic face really holds (no boxes).
  const QRawFont raw = QRawFont::fromFont(pronFont(wordFont()));
  ASSERT_TRUE(raw.isValid());
  for (const auto& w : kPage) {
    const QString ipa = codesToIpa("[" + w.pron + "]");
    EXPECT_NE(ipa, QString::fromStdString("[" + w.pron + "]")) << w.word;  // symbols, not codes
    // Each symbol is checked against the raw font, so a glyph the face lacks fails with its code
    // point.
    for (QChar c : ipa) EXPECT_TRUE(raw.supportsCharacter(c)) << w.word << " U+" << std::hex << static_cast<int>(c.unicode());
  }
}

TEST_F(TextDraw, GradeMarkFollowsTheFlagAndWidthCountsTheMark) {
  fixtures::ProgramFolder prog;
  auto pos = prog.makeBook("p1", kPage);
  ASSERT_GT(vcOpenBookLib("p1"), 0);
  const QFontMetrics fm(wordFont());
  // The same row is drawn with the flag at 1 and then at 0.
  for (int flag : {1, 0}) {
    vcShowGrade(flag);
    QImage img = blank(600, 25);
    QPainter p(&img);
    p.setFont(wordFont());
    const int width = vcDispExplain(pos[1], p, 0, 0);
    p.end();
    // The returned width includes the "{07}" prefix in both runs, even when the mark is hidden.
    EXPECT_EQ(width, fm.horizontalAdvance(QString::fromUtf8("{07}v.想,认为")));
    EXPECT_EQ(count(img, img.rect(), Ink::Red) > 0, flag == 1) << flag;
  }
}

TEST_F(TextDraw, EmptyRowsAndMissingPhonetics) {
  fixtures::ProgramFolder prog;
  // A one-record book with empty phonetics, and a second book, "bare", whose only record has no
  // brackets at all.
  auto pos = prog.makeBook("p1", {{"nopron", "", "x", ""}});
  lexor::test::writeBytes(prog.path("bdclib/bare.lib"), "$bare$");
  ASSERT_GT(vcOpenBookLib("p1"), 0);
  struct Case {
    const char* what;
    std::function<void(QPainter&)> draw;
    int grey, black;
  } cases[] = {
      {"word -1 draws only the line", [](QPainter& p) { vcDispWord(-1, p, 0, 0); }, 600, 0},
      {"meaning -1 draws only the line", [](QPainter& p) { vcDispExplain(-1, p, 0, 0); }, 600, 0},
      {"empty brackets draw only the line", [&](QPainter& p) { vcDispPronun(pos[0], p, 0, 0); }, 600, 0},
      {"game word -1 draws nothing", [](QPainter& p) { vcDispMatchGameWord(-1, p, QSize(200, 40)); }, 0, 0},
      {"game meaning -1 draws nothing", [](QPainter& p) { vcDispMatchGameExplain(-1, p, QSize(200, 40)); }, 0, 0},
  };
  // Each drawer runs on a fresh 600 × 40 image, where 600 grey pixels make one full underline.
  for (const Case& c : cases) {
    QImage img = blank(600, 40);
    QPainter p(&img);
    p.setFont(wordFont());
    c.draw(p);
    p.end();
    EXPECT_EQ(count(img, img.rect(), Ink::Grey), c.grey) << c.what;
    EXPECT_EQ(count(img, img.rect(), Ink::Black), c.black) << c.what;
  }
  // A record without any brackets draws nothing at all, not even the line.
  ASSERT_GT(vcOpenBookLib("bare"), 0);
  QImage img = blank(600, 40);
  QPainter p(&img);
  vcDispPronun(0, p, 0, 0);
  p.end();
  EXPECT_EQ(count(img, img.rect(), Ink::None), 600 * 40);
}

TEST_F(TextDraw, ContrastColoursLetterByLetter) {
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setPixelSize(16);
  // In a monospace font every letter takes this cell width, so letter i lies at x = i × cell.
  const int cell = QFontMetrics(mono).horizontalAdvance(QLatin1Char('a'));
  struct Case {
    std::string typed, correct;
    std::string row1, row2;  // per letter: b black, g green, r red, - a blank
  } cases[] = {
      {"aple", "apple", "bbgg", "bbrrr"},
      {"apple", "apple", "bbbbb", "bbbbb"},
      {"apples", "apple", "bbbbbg", "bbbbbr"},  // the correct text is padded with '?'
      {"To", std::string(99, 'a'), "bb", "bbr-rrrrr"},  // compared with "Too long."
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QImage img = blank(cell * 12, 50);
    QPainter p(&img);
    p.setFont(mono);
    // vcContrast draws the typed text on row 0 and the correct text on row 1, 25 pixels lower;
    // from the first letter that differs onwards, the rest is green in the typed row and red in
    // the correct row.
    vcContrast(p, c.typed, c.correct);
    p.end();
    for (int row = 0; row < 2; ++row) {
      const std::string& want = row == 0 ? c.row1 : c.row2;
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == '-') continue;
        const QRect letter(static_cast<int>(i) * cell, row * 25, cell, 22);
        const Ink ink = want[i] == 'b' ? Ink::Black : want[i] == 'g' ? Ink::Green : Ink::Red;
        // Each letter must show its own ink and neither of the other two.
        EXPECT_GT(count(img, letter, ink), 0) << "row " << row << " letter " << i;
        for (Ink other : {Ink::Black, Ink::Green, Ink::Red})
          if (other != ink) EXPECT_EQ(count(img, letter, other), 0) << "row " << row << " letter " << i;
      }
      // Nothing beyond the letters.
      EXPECT_EQ(count(img, QRect(static_cast<int>(want.size()) * cell, row * 25, cell * 12, 22), Ink::None),
                std::max(0, cell * 12 - static_cast<int>(want.size()) * cell) * 22);
    }
  }
}

TEST_F(TextDraw, ExtractedWordAndCharacterCell) {
  QFont f = wordFont();
  const QFontMetrics fm(f);
  for (char letter : {'p', '\0'}) {
    QImage img = blank(200, 25);
    QPainter p(&img);
    p.setFont(f);
    const int gap = vcDispExtractedWord(p, "ap le", letter);
    p.end();
    // The gap lies at the advance of "ap", the text before the space.
    EXPECT_EQ(gap, fm.horizontalAdvance(QStringLiteral("ap")));
    // A nonzero letter is drawn red in the 26-pixel gap, and '\0' leaves the gap empty.
    EXPECT_EQ(count(img, QRect(gap, 0, 26, 25), Ink::Red) > 0, letter != 0);
    EXPECT_EQ(count(img, QRect(gap + 27, 0, 200, 25), Ink::Black) > 0, true);  // "le" after the gap
  }
  QImage img = blank(100, 25);
  QPainter p(&img);
  p.setFont(f);
  vcDrawCharacter(p, 30, 'k');
  p.end();
  // vcDrawCharacter fills a 26-pixel cell at x 30 with light yellow (255, 255, 224) and draws the
  // letter in red on it, leaving everything left of x 30 white.
  EXPECT_GT(count(img, QRect(30, 0, 26, 25), Ink::Red), 0);
  int yellow = 0;  // the character stands on light yellow
  for (int y = 0; y < 25; ++y)
    for (int x = 30; x < 56; ++x) yellow += QColor(img.pixel(x, y)) == QColor(255, 255, 224);
  EXPECT_GT(yellow, 20);
  EXPECT_EQ(count(img, QRect(0, 0, 30, 25), Ink::None), 30 * 25);
  QImage other = blank(100, 25);
  QPainter q(&other);
  // A word without a space has no gap, so the result is -1.
  EXPECT_EQ(vcDispExtractedWord(q, "word", 'x'), -1);  // no gap
}

TEST_F(TextDraw, CommentsAndMatchingGame) {
  fixtures::ProgramFolder prog;
  // The book holds a record without a comment, one with text between '~' marks after its meaning,
  // one whose meaning starts with '~', a short word and a three-word phrase.
  const std::string lib = "$plain[x]" + gbk("n.无") + "$commented[x]n.~" + gbk("注释一") + "~two$tilde[x]~" +
                          gbk("n.有") + "$cup[k3p]" + gbk("n.杯子") + "$ice cream cone[x]m$";
  writeBytes(prog.path("bdclib/cm.lib"), lib);
  ASSERT_GT(vcOpenBookLib("cm"), 0);
  // A book position is the offset of the record's '$'.
  auto at = [&](const char* word) { return static_cast<std::int32_t>(lib.find(std::string("$") + word)); };
  struct Case {
    const char* word;
    bool ink;
  } cases[] = {{"plain", false}, {"commented", true}, {"tilde", true}};
  for (const Case& c : cases) {
    QImage img = blank(200, 60);
    QPainter p(&img);
    p.setFont(wordFont());
    vcDispComment(at(c.word), p, QRect(10, 10, 180, 40));
    p.end();
    EXPECT_EQ(count(img, img.rect(), Ink::Black) > 0, c.ink) << c.word;
    // Comments stay inside their rectangle, with no ink above y 10 or left of x 10.
    EXPECT_EQ(count(img, QRect(0, 0, 200, 10), Ink::Black) + count(img, QRect(0, 0, 10, 60), Ink::Black), 0);
  }
  // A short word: one line centred both ways.
  QImage img = blank(200, 60);
  QPainter p(&img);
  p.setFont(wordFont());
  vcDispMatchGameWord(at("cup"), p, QSize(200, 60));
  p.end();
  EXPECT_EQ(count(img, QRect(0, 0, 80, 60), Ink::Black) + count(img, QRect(120, 0, 80, 60), Ink::Black), 0);
  EXPECT_EQ(count(img, QRect(0, 0, 200, 20), Ink::Black) + count(img, QRect(0, 40, 200, 20), Ink::Black), 0);
  // "cup" lands in the middle 40 × 20 block, with no ink outside it.
  EXPECT_GT(count(img, QRect(80, 20, 40, 20), Ink::Black), 10);
  // A wide one: wrapped from the top.
  img = blank(56, 80);  // ICE / CREAM / CONE
  p.begin(&img);
  p.setFont(wordFont());
  vcDispMatchGameWord(at("ice"), p, QSize(56, 80));
  p.end();
  EXPECT_GT(count(img, QRect(0, 0, 56, 18), Ink::Black), 10);
  // At 56 pixels wide the phrase wraps to one word per line, starting from the top, and ink at y
  // 34 shows the third line.
  EXPECT_GT(count(img, QRect(0, 34, 56, 18), Ink::Black), 10);  // the third line
}

TEST(TextLayout, SampleLinesOfChineseAndEnglish) {
  // Width is counted one unit per byte, so a GBK character counts 2 and the widths below are byte
  // counts.
  auto bytes = [](std::string_view s) { return static_cast<int>(s.size()); };  // one pixel a byte
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Hello world foo", 11, {"Hello world", "foo"}},
      {"Hello world foo", 8, {"Hello ", "world ", "foo"}},
      {"ab\r\ncd\nef", 10, {"ab", "cd", "ef"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word wider than the line is cut
      {gbk("一二三四五"), 5, {gbk("一二"), gbk("三四"), gbk("五")}},
      {gbk("我们学习English很好"), 10, {gbk("我们学习"), gbk("English很"), gbk("好")}},
      {gbk("A苹果B"), 3, {gbk("A苹"), gbk("果B")}},
  };
  // With width 5, 一二 takes 4 bytes and a third character would make 6, so 三 starts a new line; in
  // the mixed case English (7 bytes) does not fit after 我们学习 (8 bytes) and moves whole to the next
  // line.
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const SampleLine& l : layoutSample(c.text, c.width, bytes)) got.push_back(c.text.substr(l.start, l.length));
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST(TextLayout, SampleDrawsLines18PixelsApart) {
  QImage img = blank(300, 120);
  QPainter p(&img);
  p.setFont(wordFont());
  EXPECT_EQ(vcDispSample(p, gbk("An apple a day.\r\n一天一个苹果。"), 300, 10), 10 + 3 + 36);
  p.end();
  EXPECT_GT(count(img, QRect(0, 13, 300, 16), Ink::Black), 10);
  EXPECT_GT(count(img, QRect(0, 31, 300, 16), Ink::Black), 10);
  // Below y 50 nothing is drawn.
  EXPECT_EQ(count(img, QRect(0, 50, 300, 70), Ink::Black), 0);
}

TEST(TextLayout, SampleWindowPlacement) {
  struct Case {
    QRect sample, other;
    int screen;
    QRect placed;
  } cases[] = {
      {QRect(0, 0, 200, 100), QRect(50, 60, 300, 40), 1024, QRect(50, 95, 200, 100)},
      {QRect(0, 0, 200, 100), QRect(900, 60, 100, 40), 1024, QRect(824, 95, 200, 100)},
  };
  // The sample window goes to the other window's x and to y = 60 + 40 − 5 = 95; where that would
  // run past the 1024-pixel screen, x becomes 1024 − 200 = 824.
  for (const Case& c : cases) EXPECT_EQ(vcAdjustSampleForm(c.sample, c.other, c.screen), c.placed);
}

// Answers the cursor query as an editor does.
class FakeEditor : public QObject {
 public:
  // Answers only input-method queries, reporting a cursor rectangle whose left edge is at x 37;
  // every other event goes to QObject.
  bool event(QEvent* e) override {
    if (e->type() != QEvent::InputMethodQuery) return QObject::event(e);
    static_cast<QInputMethodQueryEvent*>(e)->setValue(Qt::ImCursorRectangle, QRectF(37, 2, 1, 16));
    return true;
  }
};

TEST(TextLayout, CaretPositionOfAnEditor) {
  FakeEditor editor;
  // The caret position is the x of the cursor rectangle.
  EXPECT_EQ(vcGetCaretPos(&editor), 37);
  QObject plain;
  // An object that leaves the query unanswered and a null pointer both give 0.
  EXPECT_EQ(vcGetCaretPos(&plain), 0);
  EXPECT_EQ(vcGetCaretPos(nullptr), 0);
}

}  // namespace
