#pragma once
// One input read as the flasher's tip file doc\tester.TXT by its tip window:
// one tip a line, both steps going round, the label always showing the tip
// the window counts as current. The window is made once per process (a
// window per input would cost more than the read). Shared by the fuzz
// program and the flasher's seeded test.
#include "flasher/tipform.h"
#include "fuzz/fuzz_common.h"

#include <QLabel>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace corvex::fuzz {

inline bool readFlasherTips(const std::uint8_t* data, std::size_t size) {
  static auto* form = new tidelex::TipForm();  // kept for the whole run
  Limits limits;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ::mkdir("doc", 0755);
  writeInput("doc/tester.TXT", bytes);
  form->tips.clear();
  form->current = 0;
  const bool loaded = form->LoadTips(tidelex::kTipsFile);
  LEXOR_FUZZ_EXPECT(loaded);
  // One tip a line; a final line end ends the last line.
  std::string_view body = bytes;
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  const auto lines = static_cast<qsizetype>(std::count(body.begin(), body.end(), '\n') + 1);
  LEXOR_FUZZ_EXPECT(form->tips.size() == lines);
  LEXOR_FUZZ_EXPECT(form->current == 1);
  for (const QString& t : form->tips) LEXOR_FUZZ_EXPECT(t.size() <= static_cast<qsizetype>(size) && !t.contains(QLatin1Char('\n')));
  for (int step = 0; step < std::min<int>(form->tips.size(), 6) + 2; ++step) {
    if (step % 3 == 2) form->prevTip(); else form->nextTip();
    LEXOR_FUZZ_EXPECT(form->current >= 1 && form->current <= form->tips.size());
    if (form->current >= 1 && form->current <= form->tips.size())
      LEXOR_FUZZ_EXPECT(form->lblTipText->text() == form->tips[form->current - 1]);
  }
  // Gone again: the load says so, and what was shown stays in range. (Another
  // name than the input's: removing the input would change its folder, and
  // the next read would look the folder over for unfinished saves again.)
  form->tips.clear();
  form->current = 0;
  LEXOR_FUZZ_EXPECT(!form->LoadTips(QStringLiteral("doc\\gone.TXT")) && form->tips.isEmpty());
  form->nextTip();
  form->prevTip();
  // Nothing made for this input outlives it (libFuzzer runs an input that
  // leaves more allocated than it found again, and then checks for leaks).
  form->lblTipText->clear();
  return limits.ok();
}

inline std::span<const std::string> flasherTipsSeeds() {
  static const std::string seeds[] = {
      "\xd2\xbb\r\n\xb6\xfe\r\n\r\n\xcb\xc4\r\n\xce\xe5\r\n",
      "one tip, no line end",
      "\n\n\r\r\n\xff\xfe\x81",
      "",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeFlasherTipsInput(std::mt19937& rng) {
  return mutateSeed(rng, flasherTipsSeeds(), std::string_view("\r\n\x81\xff", 4), 600);
}

}  // namespace corvex::fuzz
