#include "platform/sounddevices.h"

#include "platform/defaults.h"
#include "platform/modules.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lexor {
namespace {

// The real devices come from the sound module, loaded and asked for its
// device the first time a program plays, or asks whether there is sound and
// the sound server's socket does not answer (ModuleSoundOut::available):
// until then nothing is playing and nothing needs the module. A module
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
  // Asked at every start of the programs. Loading the module (Qt Multimedia,
  // the sound server's client and the codecs it links) and asking the
  // server for its default device is the largest single step of a start;
  // a sound server that accepts a connection on its socket always has an
  // output to offer (one without a card plays into its dummy output), so
  // until the first sound is played that answers, and the module loads with
  // the first sound. Anything less certain (no module file, no server at
  // the default socket, the client sent elsewhere) asks the module.
  bool available() const override {
    if (!m_dev.made() && moduleFilePresent(Module::Sound)) {
      const QByteArray socket = defaultSoundServerSocket();
      if (!socket.isEmpty() && soundServerListening(socket)) return true;
    }
    return m_dev.get().available();
  }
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

bool soundServerListening(const QByteArray& socketPath) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (socketPath.isEmpty() || static_cast<std::size_t>(socketPath.size()) >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  const bool listening = rc == 0 || errno == EAGAIN || errno == EINPROGRESS;
  ::close(fd);
  return listening;
}

QByteArray defaultSoundServerSocket() {
  if (qEnvironmentVariableIsSet("PULSE_SERVER")) return {};
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty()) return {};
  return runtime + "/pulse/native";
}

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
