// The sound, speech and MP3 modules: loaded on first use, and a module that
// cannot be loaded leaves the program as a machine without that library.
#include "platform/defaults.h"
#include "platform/modules.h"
#include "platform/mp3encoder.h"
#include "platform/sounddevices.h"
#include "platform/speech.h"
#include "platform/testsupport/testservices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lexor;

namespace {

Pcm shortTone() {
  Pcm pcm;
  pcm.data.assign(1102, 128);
  for (std::size_t i = 0; i < pcm.data.size(); i += 10) pcm.data[i] = 200;
  return pcm;
}

// What each service does, as the program sees it.
struct Seen {
  bool soundAvailable, soundPlays, micAvailable, micStarts, speechAvailable, speechGivesSamples, mp3Encodes;
  bool operator==(const Seen&) const = default;
};

Seen see(ISoundOut& out, IMicrophone& mic, ISpeech& speech, bool mp3Encodes) {
  return {out.available(), out.play(shortTone()), mic.available(), mic.start(11025, 8, 1, [](const auto&) {}),
          speech.available(), !speech.synthesize(QStringLiteral("apple")).data.empty(), mp3Encodes};
}

// A unix socket at path while it lives: listening, as a running sound server's,
// or only bound, as the one a server that is gone leaves behind.
struct UnixSocket {
  UnixSocket(const QByteArray& path, bool listening) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof addr.sun_path - 1));
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
         (!listening || ::listen(fd, 4) == 0);
  }
  ~UnixSocket() { ::close(fd); }
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;
  int fd = -1;
  bool ok = false;
};

// XDG_RUNTIME_DIR set to folder, PULSE_SERVER unset, while it lives.
struct RuntimeFolderScope {
  explicit RuntimeFolderScope(const QString& folder)
      : runtime(qgetenv("XDG_RUNTIME_DIR")), server(qgetenv("PULSE_SERVER")),
        hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), hadServer(qEnvironmentVariableIsSet("PULSE_SERVER")) {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    qunsetenv("PULSE_SERVER");
  }
  ~RuntimeFolderScope() {
    if (hadRuntime) qputenv("XDG_RUNTIME_DIR", runtime);
    else qunsetenv("XDG_RUNTIME_DIR");
    if (hadServer) qputenv("PULSE_SERVER", server);
    else qunsetenv("PULSE_SERVER");
  }
  QByteArray runtime, server;
  bool hadRuntime, hadServer;
};

struct NoSpeech final : ISpeech {
  bool available() const override { return false; }
  Pcm synthesize(const QString&) override { return {}; }
};

}  // namespace

TEST(Modules, MissingModulesAreMachinesWithoutTheLibraries) {
  QTemporaryDir empty;
  setModuleFolderForTesting(empty.path());
  struct Restore {
    ~Restore() { setModuleFolderForTesting(QString()); }
  } restore;
  std::vector<std::int16_t> samples(4410, 1000);

  // No sound card, no speech, and an MP3 export that fails as a refused
  // encoding does: the callers' own messages follow from these.
  auto nullOut = makeNullSoundOut();
  auto nullMic = makeNullMicrophone();
  NoSpeech noSpeech;
  const Seen without = see(*nullOut, *nullMic, noSpeech, false);

  auto out = makeSystemSoundOut();
  auto mic = makeSystemMicrophone();
  EspeakSpeech speech;
  const Seen missing = see(*out, *mic, speech, encodeMp3(samples, 1, 11025, 16).has_value());
  EXPECT_EQ(missing, without);
  for (Module m : {Module::Sound, Module::Speech, Module::Mp3}) EXPECT_FALSE(moduleLoadedForTesting(m));

  // Back in their folder, the next use finds them.
  setModuleFolderForTesting(QString());
  EXPECT_TRUE(encodeMp3(samples, 1, 11025, 16).has_value());
  EXPECT_TRUE(moduleLoadedForTesting(Module::Mp3));
}

TEST(Modules, EachLoadsOnItsFirstUse) {
  // Whether a module is in the process is only meaningful in a fresh one:
  // the check runs in a new run of this test program that does nothing else.
  if (qEnvironmentVariableIsSet("LEXOR_MODULE_FIRST_USE")) {
    struct Case {
      Module module;
      std::function<void()> use;
    };
    auto out = makeSystemSoundOut();
    auto mic = makeSystemMicrophone();
    EspeakSpeech speech;
    std::vector<std::int16_t> samples(4410, 1000);
    // Made, stopped and asked whether it plays: nothing needs the device yet.
    out->stop();
    EXPECT_FALSE(out->isPlaying());
    mic->stop();
    {
      // Whether there is sound, with a sound server listening at the default
      // socket: answered without the module, which loads with the first sound.
      QTemporaryDir runtime;
      ASSERT_TRUE(QDir(runtime.path()).mkdir(QStringLiteral("pulse")));
      const RuntimeFolderScope scope(runtime.path());
      const UnixSocket server(QFile::encodeName(runtime.path() + QStringLiteral("/pulse/native")), true);
      ASSERT_TRUE(server.ok);
      EXPECT_TRUE(out->available());
      EXPECT_FALSE(moduleLoadedForTesting(Module::Sound));
    }
    const Case cases[] = {
        {Module::Sound, [&] { out->play(shortTone()); }},
        {Module::Speech, [&] { speech.available(); }},
        {Module::Mp3, [&] { encodeMp3(samples, 1, 11025, 16); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(moduleFileName(c.module).toStdString());
      EXPECT_FALSE(moduleLoadedForTesting(c.module));
      c.use();
      EXPECT_TRUE(moduleLoadedForTesting(c.module));
    }
    return;
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LEXOR_MODULE_FIRST_USE"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Modules.EachLoadsOnItsFirstUse")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << qPrintable(output);
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(output);
}

TEST(Modules, SoundServerListeningOnlyWhenSomeoneAccepts) {
  QTemporaryDir dir;
  const QByteArray base = QFile::encodeName(dir.path());
  const UnixSocket running(base + "/running", true);
  const UnixSocket gone(base + "/gone", false);
  ASSERT_TRUE(running.ok && gone.ok);
  QFile file(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  struct Case {
    QByteArray path;
    bool listening;
  };
  const Case cases[] = {
      {base + "/running", true},
      {base + "/gone", false},  // left behind by a server that ended
      {base + "/file", false},
      {base + "/missing", false},
      {"", false},
      {base + "/" + QByteArray(200, 'x'), false},  // longer than a socket path can be
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(soundServerListening(c.path), c.listening);
  }
}

TEST(Modules, DefaultSoundServerSocketIsTheClientsOwn) {
  const RuntimeFolderScope scope(QStringLiteral("/run/user/1000"));
  EXPECT_EQ(defaultSoundServerSocket(), QByteArray("/run/user/1000/pulse/native"));
  // A client sent elsewhere, or no runtime folder: nothing to look at.
  qputenv("PULSE_SERVER", "tcp:elsewhere");
  EXPECT_TRUE(defaultSoundServerSocket().isEmpty());
  qunsetenv("PULSE_SERVER");
  qputenv("XDG_RUNTIME_DIR", "");
  EXPECT_TRUE(defaultSoundServerSocket().isEmpty());
}
