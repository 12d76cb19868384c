#pragma once
// One input read by the main program's tip windows: as a hint window's tip
// file (..\doc\tipnew.txt) and as the news window's message file, each window
// stepped both ways with its labels checked against what it counts as shown.
// The windows are made once per process (a window per input would cost more
// than the read). Shared by the fuzz program and the shell's seeded test.
#include "fuzz/fuzz_common.h"
#include "main/shell/advform.h"
#include "main/shell/hintform.h"
#include "main/shell/lexorglobals.h"

#include <QLabel>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace corvex::fuzz {

inline bool readShellTips(const std::uint8_t* data, std::size_t size) {
  using lexmain::globals;
  static auto* hint = [] {  // kept for the whole run
    globals().HintKind = 1;
    return new lexmain::HintForm();
  }();
  static auto* adv = [] {
    globals().MsgFileName.clear();
    return new lexmain::AdvForm();
  }();
  Limits limits;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ::mkdir("../doc", 0755);
  // One file read by both windows.
  writeInput("../doc/tipnew.txt", bytes);
  // What the checks need of the text, from the bytes: a line end byte is
  // never part of a GBK character, and no character decodes to more UTF-16
  // units than it has bytes.
  const int lineEnds = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
  const int tipLines = size == 0 ? 0 : lineEnds + 1 - (bytes.back() == '\n' ? 1 : 0);
  const auto most = static_cast<qsizetype>(size);

  LEXOR_FUZZ_EXPECT(hint->TipFileName == QStringLiteral("..\\doc\\tipnew.txt"));
  LEXOR_FUZZ_EXPECT(hint->LoadTips(hint->TipFileName));
  const int tips = hint->tips().count();
  LEXOR_FUZZ_EXPECT(tips == tipLines);
  for (int step = 0; step < std::min(tips, 6) + 2; ++step) {
    if (step % 3 == 2) hint->ShowPreviousTip(); else hint->ShowNextTip();
    LEXOR_FUZZ_EXPECT(tips == 0 || (hint->tips().current() >= 1 && hint->tips().current() <= tips));
    if (tips > 0) LEXOR_FUZZ_EXPECT(hint->lblTipText->text() == hint->tips().tip());
    LEXOR_FUZZ_EXPECT(hint->tips().tip().size() <= most);
  }

  // The news window: the new messages are the last lines, as many as counted
  // (the first byte picks a count, up to more than the file has lines).
  for (int count : {size == 0 ? 0 : data[0] % 8, lineEnds + 3}) {
    globals().NewMsgCount = count;
    const int shown = adv->LoadTips(hint->TipFileName);
    LEXOR_FUZZ_EXPECT(shown == 0 || shown == -1);
    if (shown == 0) continue;
    const lexmain::NewsList& news = adv->news();
    for (int step = 0; step < std::min(news.total(), 6) + 2; ++step) {
      LEXOR_FUZZ_EXPECT(news.current() >= news.first() && news.current() <= news.last() && news.first() >= 1);
      LEXOR_FUZZ_EXPECT(adv->lblTipText->text() == news.text() && adv->lbNewMsg->text() == news.header());
      LEXOR_FUZZ_EXPECT(adv->lbLink->text() == news.link() && news.text().size() <= most);
      if (step % 3 == 2) adv->ShowPreviousMsg(); else adv->ShowNextMsg();
    }
  }
  globals().NewMsgCount = 0;

  // A load of no file fails and keeps nothing of the last one. The labels
  // are emptied too, so that nothing made for this input outlives it (an
  // input that leaves more allocated than it found is one libFuzzer runs
  // again and then checks for leaks).
  LEXOR_FUZZ_EXPECT(!hint->LoadTips(QString()) && hint->tips().count() == 0);
  LEXOR_FUZZ_EXPECT(adv->LoadTips(QString()) == 0 && adv->news().total() == 0);
  for (QLabel* label : {hint->lblTipText, adv->lblTipText, adv->lbNewMsg, adv->lbLink}) label->clear();
  return limits.ok();
}

inline std::span<const std::string> shellTipsSeeds() {
  static const std::string seeds[] = {
      "1.\xbb\xb6\xd3\xad^http://example.com/a\r\n2.second\r\n  \r\n 3.third^\r\n",
      "tip one\ntip two\n\ntip four",
      "^\n^^\r\n\xff\x81\n99999999999.x\n",
  };
  return seeds;
}
inline std::vector<std::uint8_t> makeShellTipsInput(std::mt19937& rng) {
  return mutateSeed(rng, shellTipsSeeds(), std::string_view("\r\n^.0123456789 ", 15), 600);
}

}  // namespace corvex::fuzz
