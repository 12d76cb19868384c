#include "platform/sounddevices.h"

#include "platform/defaults.h"
#include "platform/modules.h"

#include <QCoreApplication>

namespace lexor {
namespace {

// The real devices come from the sound module, loaded and asked for its
// device the first time a program asks whether there is sound or plays:
// until then nothing is playing and nothing needs the sound server. A module
// that cannot be loaded is a machine without sound ("no sound card").
template <typename Service>
class LazyDevice {
 public:
  explicit LazyDevice(const char* entry, std::shared_ptr<Service> (*fallback)()) : m_entry(entry), m_fallback(fallback) {}

  Service& get() const {
    if (!m_real) {
      using Make = Service* (*)();
      auto make = reinterpret_cast<Make>(moduleSymbol(Module::Sound, m_entry));
      Service* made = make ? make() : nullptr;
      m_real = made ? std::shared_ptr<Service>(made) : m_fallback();
    }
    return *m_real;
  }
  bool made() const { return m_real != nullptr; }

 private:
  const char* m_entry;
  std::shared_ptr<Service> (*m_fallback)();
  mutable std::shared_ptr<Service> m_real;
};

class ModuleSoundOut final : public ISoundOut {
 public:
  bool available() const override { return m_dev.get().available(); }
  bool play(const Pcm& pcm) override { return m_dev.get().play(pcm); }
  // Before the first play nothing can be playing.
  bool isPlaying() const override { return m_dev.made() && m_dev.get().isPlaying(); }
  void waitUntilDone() override {
    if (m_dev.made()) m_dev.get().waitUntilDone();
  }
  void stop() override {
    if (m_dev.made()) m_dev.get().stop();
  }

 private:
  LazyDevice<ISoundOut> m_dev{"lexorMakeSoundOut", &makeNullSoundOut};
};

class ModuleMicrophone final : public IMicrophone {
 public:
  bool available() const override { return m_dev.get().available(); }
  bool start(int sampleRate, int bitsPerSample, int channels,
             std::function<void(const std::vector<std::uint8_t>&)> onBuffer) override {
    return m_dev.get().start(sampleRate, bitsPerSample, channels, std::move(onBuffer));
  }
  void stop() override {
    if (m_dev.made()) m_dev.get().stop();
  }

 private:
  LazyDevice<IMicrophone> m_dev{"lexorMakeMicrophone", &makeNullMicrophone};
};

}  // namespace

std::shared_ptr<ISoundOut> makeSystemSoundOut() { return std::make_shared<ModuleSoundOut>(); }

std::shared_ptr<IMicrophone> makeSystemMicrophone() { return std::make_shared<ModuleMicrophone>(); }

void installSystemSound() {
  services().sound = makeSystemSoundOut();
  services().microphone = makeSystemMicrophone();
  // The devices must go while the application object still exists, not at
  // the end of the process with the service registry.
  static bool cleanupAdded = false;
  if (!cleanupAdded && QCoreApplication::instance()) {
    cleanupAdded = true;
    qAddPostRoutine([] {
      services().sound = makeNullSoundOut();
      services().microphone = makeNullMicrophone();
    });
  }
}

}  // namespace lexor
