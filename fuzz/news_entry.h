#pragma once
// One input read as the news file (doc/news.txt of the program folder) and as
// a tip file of the hint and tip windows: the library's news store, the news
// window's list and its steps, the hint window's tip ring. Shared by the fuzz
// program and the shell's seeded test.
#include "common/news.h"
#include "fuzz/fuzz_common.h"
#include "main/shell/hintkinds.h"
#include "main/shell/newslist.h"
#include "platform/codepage.h"

#include <QDir>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvex::fuzz {

inline bool readNewsAndTips(const std::uint8_t* data, std::size_t size) {
  Limits limits;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The program folder is the fuzz folder while the store reads its file.
  const QByteArray oldHome = qgetenv("LEXOR_HOME");
  qputenv("LEXOR_HOME", QFile::encodeName(QDir(QStringLiteral("..")).absolutePath()));
  QDir().mkpath(QStringLiteral("../doc"));
  writeInput("../doc/news.txt", bytes);
  LEXOR_FUZZ_EXPECT(ktcomm::vcInitQelAdv() != 0);
  std::string file;
  const int fresh = ktcomm::vcIfNewMsgExist(file);
  LEXOR_FUZZ_EXPECT(fresh >= 0 && !file.empty());
  ktcomm::vcEndQelAdv();
  LEXOR_FUZZ_EXPECT(ktcomm::vcIfNewMsgExist(file) == 0);
  if (oldHome.isNull())
    qunsetenv("LEXOR_HOME");
  else
    qputenv("LEXOR_HOME", oldHome);

  // The news window over the file's lines, the new ones as the store counted them.
  const QString text = lexor::fromGbk(bytes);
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& l : lines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  LEXOR_FUZZ_EXPECT(fresh <= static_cast<int>(lines.size()));
  for (int count : {fresh, 1, static_cast<int>(lines.size()) + 3}) {
    lexmain::NewsList news;
    if (!news.load(lines, count)) continue;
    for (int step = 0; step < news.total() + 2; ++step) {
      LEXOR_FUZZ_EXPECT(news.current() >= news.first() && news.current() <= news.last() && news.first() >= 1);
      LEXOR_FUZZ_EXPECT(!news.header().isEmpty() && news.text().size() <= text.size());
      LEXOR_FUZZ_EXPECT(!news.text().contains(QLatin1Char('^')));
      if (step % 3 == 2) news.previous(); else news.next();
    }
  }
  for (const QString& l : lines) {
    const std::string gbk = lexor::toGbk(l);
    LEXOR_FUZZ_EXPECT(ktcomm::newsMessageNumber(gbk) >= 0 && lexmain::messageNumber(l) >= 0);
  }

  // The same bytes as a tip file: one tip a line, and steps that go round.
  lexmain::TipRing tips;
  tips.setTips(lexmain::splitTipLines(text));
  LEXOR_FUZZ_EXPECT(tips.count() == (text.isEmpty() ? 0 : text.count(QLatin1Char('\n')) + !text.endsWith(QLatin1Char('\n'))));
  for (int i = 0; i < tips.count() + 1; ++i) tips.next();
  LEXOR_FUZZ_EXPECT(tips.count() == 0 ? tips.current() <= 1 : tips.current() == 1);
  tips.previous();
  LEXOR_FUZZ_EXPECT(tips.current() == tips.count() && tips.tip().size() <= text.size());
  return limits.ok();
}

inline std::span<const std::string> newsSeeds() {
  static const std::string seeds[] = {
      "1.\xbb\xb6\xd3\xad\xca\xb9\xd3\xc3^http://example.com/a\r\n2.second\r\n  \r\n 3.third^\r\n",
      "tip one\ntip two\n\ntip four",
      "99999999999.x\n-5.y\n\xff\n",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeNewsInput(std::mt19937& rng) {
  return mutateSeed(rng, newsSeeds(), std::string_view("\r\n^.0123456789 ", 15));
}

}  // namespace corvex::fuzz
