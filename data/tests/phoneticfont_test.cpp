// The print face QelPhonetic shows, at every print code, the IPA symbol the
// code stands for, and carries none of the source font's reserved names.
#include "data/lib/phoneticfont.h"

#include "engine/textlib.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace databuild {
namespace {

const QString kCharis = QStringLiteral("/usr/share/fonts/truetype/charis/CharisSIL-Regular.ttf");

// Returns a null image unless the text maps to exactly one glyph and that glyph is not index 0,
// the font's missing-glyph slot. A null result therefore means the font cannot draw the character.
// Both fonts are opened at the same pixel size, so their alpha maps can be compared pixel for
// pixel.
QImage glyphImage(const QRawFont& font, const QString& text) {
  const QList<quint32> glyphs = font.glyphIndexesForString(text);
  if (glyphs.size() != 1 || glyphs[0] == 0) return {};
  return font.alphaMapForGlyph(glyphs[0], QRawFont::PixelAntialiasing);
}

TEST(PhoneticFont, EveryPrintCodeShowsItsIpaSymbol) {
  ASSERT_TRUE(QFile::exists(kCharis)) << "fonts-sil-charis is not installed";
  const std::vector<PrintGlyph> table = printGlyphTable();
  // The print conversion's own letters and digits, and the two marks that keep their places.
  std::string codes;
  for (const PrintGlyph& g : table) codes += g.code;
  // Together with the next line this pins the codes to exactly these fourteen characters. There
  // are fourteen in all and each of the fourteen is found, which leaves no room for a duplicate or
  // a stray code.
  EXPECT_EQ(codes.size(), 14u);
  for (char c : std::string("5ZRBEQWTFVNA:,")) EXPECT_NE(codes.find(c), std::string::npos) << c;
  EXPECT_EQ(corvex::ConvertPronForPrint("5"), "T");  // the table follows the conversion

  QTemporaryDir dir;
  QString error;
  // The font is built into a temporary directory, which is removed with its contents when dir goes
  // out of scope at the end of the test.
  ASSERT_TRUE(makePhoneticFont(phoneticFontScript(), kCharis, dir.path(),
                               &error))
      << error.toStdString();
  const QString made = dir.filePath(QStringLiteral("Qelktprn.ttf"));
  // Both faces use pixel size 40; glyphImage's equality checks only hold between faces of the same
  // size.
  const QRawFont face(made, 40);
  const QRawFont charis(kCharis, 40);
  ASSERT_TRUE(face.isValid());
  ASSERT_TRUE(charis.isValid());
  EXPECT_EQ(face.familyName(), QStringLiteral("QelPhonetic"));
  // Each code must draw exactly as the source font draws its IPA symbol, and differently from how
  // the source draws the plain letter.
  for (const PrintGlyph& g : table) {
    const QString code(QChar::fromLatin1(g.code));
    // g.ipa holds one UCS-4 code point, so the string is built from a single unit.
    const QString ipa = QString::fromUcs4(&g.ipa, 1);
    const QImage got = glyphImage(face, code);
    const QImage want = glyphImage(charis, ipa);
    // This is an ASSERT, so a source font lacking the symbol stops the whole test; otherwise the
    // comparison would be between two null images.
    ASSERT_FALSE(want.isNull()) << g.code;
    EXPECT_FALSE(got.isNull()) << g.code;
    EXPECT_EQ(got, want) << "code " << g.code << " does not render as U+" << std::hex << std::uint32_t(g.ipa);
    EXPECT_NE(got, glyphImage(charis, code)) << g.code << " still shows the letter";
  }
  // Letters that are no print code stay letters.
  for (const char* letter : {"a", "b", "t", "D"})
    EXPECT_EQ(glyphImage(face, QString::fromLatin1(letter)), glyphImage(charis, QString::fromLatin1(letter)));

  // Names: none reserved; the copyright and licence are inherited; the notice lies beside it.
  const QByteArray ttf = [&] {
    QFile f(made);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  ASSERT_FALSE(ttf.isEmpty());
  // In the OpenType OS/2 table, bytes 58 to 61 are the four-byte vendor ID field.
  EXPECT_EQ(face.fontTable("OS/2").mid(58, 4), QByteArray("NONE"));
  QFile notice(dir.filePath(QStringLiteral("OFL.txt")));
  ASSERT_TRUE(notice.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(notice.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("SIL Open Font License")));
  EXPECT_TRUE(text.contains(QStringLiteral("Copyright (c) 1997-2022 SIL International")));
}

// The naming records of a TrueType file (platform 3, UTF-16BE): id -> text.
std::multimap<int, QString> names(const QByteArray& table) {
  std::multimap<int, QString> out;
  // Reads a big-endian 16-bit value at a byte offset; callers keep at + 1 inside the table.
  auto u16 = [&](int at) { return (uchar(table[at]) << 8) | uchar(table[at + 1]); };
  // A table shorter than the six-byte header (format, count, string storage offset) gives an empty
  // map.
  if (table.size() < 6) return out;
  const int count = u16(2), strings = u16(4);
  // Records are 12 bytes each from offset 6. The loop stops at the declared count or at the first
  // record that would run past the table. Example: count 3 in a 30-byte table reads the records at
  // 6 and 18, then stops, since the third would need 42 bytes.
  for (int i = 0; i < count && 6 + 12 * i + 12 <= table.size(); ++i) {
    const int r = 6 + 12 * i;
    // Only platform, name id, length and offset are read; encoding and language are ignored, so
    // records of every language go into the map.
    const int platform = u16(r), id = u16(r + 6), len = u16(r + 8), off = u16(r + 10);
    // The string offset is relative to the storage area; a string that would run past the table is
    // skipped, not truncated.
    if (strings + off + len > table.size()) continue;
    const QByteArray raw = table.mid(strings + off, len);
    QString s;
    // Unicode (0) and Windows (3) records are decoded as UTF-16BE pairs, and an odd trailing byte
    // is dropped. Other platforms are read as Latin-1.
    if (platform == 3 || platform == 0) {
      for (int k = 0; k + 1 < raw.size(); k += 2) s += QChar(ushort((uchar(raw[k]) << 8) | uchar(raw[k + 1])));
    } else {
      s = QString::fromLatin1(raw);
    }
    // A multimap, since the same id recurs once per platform and language record.
    out.emplace(id, s);
  }
  return out;
}

TEST(PhoneticFont, CarriesNoReservedName) {
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(makePhoneticFont(phoneticFontScript(), kCharis, dir.path(),
                               &error))
      << error.toStdString();
  const QRawFont face(dir.filePath(QStringLiteral("Qelktprn.ttf")), 12);
  const auto all = names(face.fontTable("name"));
  ASSERT_FALSE(all.empty());
  bool copyright = false;
  for (const auto& [id, text] : all) {
    if (id == 0 || id == 13 || id == 14) {  // copyright and licence, as the licence asks
      copyright = copyright || text.contains(QStringLiteral("SIL International"));
      continue;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Charis"), Qt::CaseInsensitive)) << id << " " << text.toStdString();
    // Unlike the family-name check above, this one is case-sensitive, so lower-case runs of those
    // letters inside ordinary words pass.
    EXPECT_FALSE(text.contains(QStringLiteral("SIL"))) << id << " " << text.toStdString();
  }
  EXPECT_TRUE(copyright);
  // Name id 1 is the font family.
  EXPECT_EQ(all.find(1)->second, QStringLiteral("QelPhonetic"));
}

// Two failure paths: a missing script, then a missing source font. Each error must name the
// missing path.
TEST(PhoneticFont, FailuresAreReported) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(makePhoneticFont(dir.filePath(QStringLiteral("none.py")), kCharis, dir.path(), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("none.py")));
  EXPECT_FALSE(makePhoneticFont(phoneticFontScript(),
                                dir.filePath(QStringLiteral("missing.ttf")), dir.path(), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("missing.ttf")));
  // Checked after both failing calls, so neither may leave an output font behind.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Qelktprn.ttf"))));
}

}  // namespace
}  // namespace databuild
