/*
 * Implements the sound output, microphone and dialog interfaces with objects that do nothing and
 * answer with failure or empty results; the three make functions return fresh instances behind
 * their interfaces.
 */
#include "defaults.h"

namespace lexor {
namespace {

// No sound device: the case the suite knows as "no sound card".
class NullSoundOut final : public ISoundOut {
 public:
  bool available() const override { return false; }
  // Every clip is refused, the same outcome callers see with no sound card.
  bool play(const Pcm&) override { return false; }
  bool isPlaying() const override { return false; }
  void waitUntilDone() override {}
  void stop() override {}
};

class NullMicrophone final : public IMicrophone {
 public:
  bool available() const override { return false; }
  bool start(int, int, int, std::function<void(const std::vector<std::uint8_t>&)>) override {
    return false;
  }
  void stop() override {}
};

class NonInteractiveDialogs final : public IDialogs {
 public:
  // 0 is the value of QDialog::Rejected, so every dialog reads as cancelled, and the pickers below
  // give empty names.
  int exec(QDialog&) override { return 0; }
  QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString existingFolder(QWidget*, const QString&, const QString&) override { return {}; }
  std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
};

}  // namespace

std::shared_ptr<ISoundOut> makeNullSoundOut() { return std::make_shared<NullSoundOut>(); }
std::shared_ptr<IMicrophone> makeNullMicrophone() { return std::make_shared<NullMicrophone>(); }
std::shared_ptr<IDialogs> makeNonInteractiveDialogs() { return std::make_shared<NonInteractiveDialogs>(); }

}  // namespace lexor
