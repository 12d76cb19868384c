/*
 * Loads each module with dlopen the first time a symbol of it is asked for, from the platform
 * library's folder or a folder a test set. moduleSymbol goes through handleOf, which takes that
 * module's slot mutex and calls load only on the first try, keeping the handle or nullptr. A
 * failed load is not tried again until setModuleFolderForTesting resets every slot. The folder is
 * read under its own mutex, so a test can switch it while other threads load.
 */
#include "modules.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>

namespace lexor {
namespace {

// One slot per Module value. tried stays true after a failed load, so later calls return nullptr
// without another dlopen.
struct Slot {
  std::mutex mutex;
  bool tried = false;
  void* handle = nullptr;
};

std::array<Slot, 3>& moduleSlots() {
  // A function-local static is built on first use, whatever order other statics are initialized
  // in.
  static std::array<Slot, 3> s;
  return s;
}

std::mutex g_folderMutex;
QString g_testFolder;

// The enum's values 0, 1 and 2 index the three slots directly.
Slot& slotOf(Module m) { return moduleSlots()[static_cast<std::size_t>(m)]; }

QString folderToUse() {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  return g_testFolder.isEmpty() ? moduleFolder() : g_testFolder;
}

void* load(Module m) {
  const QString path = folderToUse() + QLatin1Char('/') + moduleFileName(m);
  // Never unloaded: the sound library keeps threads and global objects that
  // must not lose their code while the process runs.
  void* h = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  // The caller only sees nullptr; the reason goes to stderr.
  if (!h) std::fprintf(stderr, "lexor: %s\n", dlerror());
  return h;
}

void* handleOf(Module m) {
  Slot& s = slotOf(m);
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.tried) {
    s.tried = true;
    s.handle = load(m);
  }
  return s.handle;
}

}  // namespace

QString moduleFileName(Module m) {
  switch (m) {
    case Module::Sound: return QStringLiteral("liblexor_sound.so");
    case Module::Speech: return QStringLiteral("liblexor_speech.so");
    case Module::Mp3: return QStringLiteral("liblexor_mp3.so");
  }
  return QString();
}

QString moduleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || !info.dli_fname) return QString();
  return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

bool moduleFilePresent(Module m) {
  struct stat st {};
  const QByteArray path = QFile::encodeName(folderToUse() + QLatin1Char('/') + moduleFileName(m));
  // Only a regular file counts; a folder with the module's name does not.
  return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void* moduleSymbol(Module m, const char* name) {
  void* h = handleOf(m);
  return h ? dlsym(h, name) : nullptr;
}

void setModuleFolderForTesting(const QString& folder) {
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_testFolder = folder;
  }
  // The next use tries again; a module once loaded is found again by dlopen.
  for (Slot& s : moduleSlots()) {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.tried = false;
    s.handle = nullptr;
  }
}

bool moduleLoadedForTesting(Module m) {
  // dlopen with RTLD_NOLOAD only answers whether it is in the process.
  const QString path = folderToUse() + QLatin1Char('/') + moduleFileName(m);
  void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
  // A successful RTLD_NOLOAD adds a reference to the library, which this dlclose gives back.
  if (h) dlclose(h);
  return h != nullptr;
}

}  // namespace lexor
