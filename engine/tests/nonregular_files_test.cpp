// Every reader of the engine given a FIFO, a socket-like special file or a
// folder in place of its file: an error code at once, never a wait for a
// writer that will not come. The test ends itself when a reader hangs.
#include "common/dictionary.h"
#include "engine/fixtures/bookfixture.h"
#include "engine/vcapi/vcapi.h"
#include "platform/codepage.h"
#include "platform/testsupport/testservices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TimeLimit {
 public:
  explicit TimeLimit(unsigned seconds) {
    std::signal(SIGALRM, [](int) {
      static const char text[] = "a reader waited on a FIFO\n";
      (void)::write(2, text, sizeof text - 1);
      std::_Exit(3);
    });
    ::alarm(seconds);
  }
  ~TimeLimit() { ::alarm(0); }
};

TEST(SpecialFiles, EveryReaderRefusesAFifoWithoutWaiting) {
  const TimeLimit limit(60);
  corvex::fixtures::ProgramFolder prog;
  struct Case {
    const char* file;  // relative to the user folder
    std::function<bool()> refused;
  } cases[] = {
      {"tdtask.dat",
       [] {
         std::vector<std::int32_t> words(4);
         std::vector<std::int32_t> all;
         return corvex::vcReadWordsFromLexorToTidlx(words) == -1 && corvex::vcReadWordsFromLexorToTidlx(all, 4) == -1;
       }},
      {"card.lib", [] { return corvex::vcOpenCardLib() == -1; }},
      {"lexormic.wav", [] { return corvex::vcSetVisualWaveDataMan(0) == -1; }},
      {"../bdclib/fifo", [] { return corvex::vcOpenBookLib("fifo") < 0; }},
      {"../bdclib/rvkroot1.sea", [] { return corvex::vcOpenRootSea(0) == -1; }},
      {"sound.idx", [] { return corvex::vcOpenPron("sound.idx") == -1; }},
      {"dict.lib",
       [] {
         lexor::test::writeBytes(QStringLiteral("dict.idx"), std::string(64, '\0'));
         ktcomm::DictObject d;
         d.init("dict.idx", "dict.lib");
         return d.open() == -1;
       }},
      {"fifo.tag", [] { return corvex::vcConvert2001BookRecTo2003("fifo", "", "../") == -2; }},
  };
  for (const Case& c : cases) {
    lexor::test::installTestServices();
    ASSERT_EQ(::mkfifo(c.file, 0600), 0) << c.file;
    EXPECT_TRUE(c.refused()) << c.file;
    ::unlink(c.file);
  }
}

}  // namespace
