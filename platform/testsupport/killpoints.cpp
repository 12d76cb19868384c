/*
 * Forks a child to run a save, has it SIGKILLed at a numbered rename, sync or delete, or at a
 * random moment, then reopens the folders and compares them with snapshots taken before and after
 * one full run. Every trial begins with putOld, so each kill starts from the same old state.
 * filesUnder makes the snapshots, and putFiles and emptyFolder set folders up for fixtures.
 * FolderLockHolder keeps a second process holding a folder lock until it is destroyed.
 */
#include "killpoints.h"

#include "platform/files.h"
#include "platform/fileset.h"
#include "testservices.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace lexor::test {
namespace {

// True when the child was ended at point n (false: the save ran to its end).
bool runChild(const std::function<void()>& save, FaultPoint point, int n) {
  // The child asks for the kill at point n and then runs the save; if no kill comes, it leaves
  // with _exit(0).
  const pid_t child = ::fork();
  if (child == 0) {
    killAtForTesting(point, n);
    save();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Only a SIGKILL counts as a kill; a normal exit or any other signal means the save passed every
  // asked point.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Picks save temporaries, the journal, and any path containing "~save.", so files inside such a
// scratch folder are caught as well.
QStringList leftovers(const std::map<QString, std::string>& s) {
  QStringList out;
  for (const auto& [name, bytes] : s) {
    const QString file = QFileInfo(name).fileName();
    if (isSaveTempName(file) || file == QLatin1String(kJournalName) || name.contains(QStringLiteral("~save.")))
      out << name;
  }
  return out;
}

}  // namespace

FolderState filesUnder(const QString& folder) {
  FolderState s;
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    // Lock and in-use markers say who works on a folder, not what it holds.
    const QString name = QFileInfo(f).fileName();
    if (name == QLatin1String(".lexor.lock") || name == QLatin1String(".lexor.inuse")) continue;
    // Keys are paths relative to folder, so snapshots of different folders compare; a folder
    // stores kFolderMark, so empty folders take part in comparisons too.
    s[QDir(folder).relativeFilePath(f)] = QFileInfo(f).isDir() ? std::string(kFolderMark) : readBytes(f);
  }
  return s;
}

void putFiles(const QString& folder, const FolderState& files) {
  for (const auto& [name, bytes] : files) {
    const QString path = QDir(folder).filePath(name);
    // A marked entry becomes a folder; for a file, its parent folders are made first so nested
    // names can be written.
    if (bytes == kFolderMark) {
      QDir().mkpath(path);
    } else {
      QDir().mkpath(QFileInfo(path).absolutePath());
      writeBytes(path, bytes);
    }
  }
}

void emptyFolder(const QString& folder) {
  QDir d(folder);
  for (const QFileInfo& fi : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // A symlink to a folder is removed as a link, so its target is never emptied.
    if (fi.isDir() && !fi.isSymLink()) QDir(fi.filePath()).removeRecursively();
    else d.remove(fi.fileName());
  }
}

KillReport killAtEveryPoint(const KillSaveCase& c) {
  KillReport r;
  c.putOld();
  const FolderState before = c.state();
  // Point 0 is the baseline run: the save should finish, and its result becomes the after state
  // every kill is judged against.
  if (runChild(c.save, FaultPoint::Rename, 0)) r.problems << QStringLiteral("the save died by itself");
  c.reopen();
  const FolderState after = c.state();
  // If the save leaves the folders as they were, old and new states are the same and no kill could
  // show a difference.
  if (after == before) r.problems << QStringLiteral("the save changed nothing: the case shows nothing");
  for (const FaultPoint point : {FaultPoint::Rename, FaultPoint::Sync, FaultPoint::Delete}) {
    const QString kind = point == FaultPoint::Rename ? QStringLiteral("rename")
                         : point == FaultPoint::Sync ? QStringLiteral("sync")
                                                     : QStringLiteral("delete");
    // n counts the points of one kind; the first n the save never reaches ends the loop. For
    // example, with 3 renames, n 1 to 3 are killed and n 4 runs to the end.
    for (int n = 1; n < 400; ++n) {
      c.putOld();
      if (!runChild(c.save, point, n)) break;
      ++r.points;
      c.reopen();
      const FolderState got = c.state();
      // After a kill, the reopened folders must hold exactly the old set or exactly the new one.
      if (got != before && got != after) r.problems << QStringLiteral("%1 %2: a mixed set").arg(kind).arg(n);
      const QStringList left = leftovers(got);
      if (!left.isEmpty()) r.problems << QStringLiteral("%1 %2: left %3").arg(kind).arg(n).arg(left.join(QLatin1Char(' ')));
      c.reopen();
      // Reopening must settle everything the first time; a second reopen that still changes the
      // state is reported.
      if (c.state() != got) r.problems << QStringLiteral("%1 %2: a second open changed the folder").arg(kind).arg(n);
    }
  }
  return r;
}

RandomKillCounts killAtRandomMoments(const KillSaveCase& c, int trials, unsigned seed) {
  RandomKillCounts n;
  c.putOld();
  const FolderState before = c.state();
  const auto start = std::chrono::steady_clock::now();
  // The timed run covers the fork and the wait, so the random moments span everything a trial
  // does.
  runChild(c.save, FaultPoint::Rename, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  c.reopen();
  const FolderState after = c.state();
  std::mt19937 rng(seed);
  // Moments spread over the whole save, the fork included, and a little after.
  std::uniform_int_distribution<long> moment(0, std::max<long>(1, took.count() * 6 / 5));
  for (int t = 0; t < trials; ++t) {
    c.putOld();
    const pid_t child = ::fork();
    if (child == 0) {
      c.save();
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(moment(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ++n.trials;
    // A child that finished before the kill reports a normal exit, so only earlier kills are
    // counted here.
    if (WIFSIGNALED(status)) ++n.killedMidway;
    c.reopen();
    const FolderState got = c.state();
    if (!leftovers(got).isEmpty()) ++n.leftovers;
    if (got == before) {
      ++n.oldSet;
      continue;
    }
    if (got == after) {
      ++n.newSet;
      continue;
    }
    bool torn = false;
    for (const auto& [name, bytes] : got) {
      // Leftover files are skipped here because they are counted on their own.
      if (!leftovers({{name, bytes}}).isEmpty()) continue;  // counted above
      const auto a = before.find(name), b = after.find(name);
      // A file is torn when its bytes match neither the old nor the new file of that name; a name
      // absent from both states counts as torn too.
      if ((a == before.end() || a->second != bytes) && (b == after.end() || b->second != bytes)) torn = true;
    }
    // A state that is neither the old nor the new one, but has no torn file, counts as mixed.
    ++(torn ? n.torn : n.mixed);
  }
  return n;
}

FolderLockHolder::FolderLockHolder(const QString& folder) {
  int fds[2];
  // The pipe lets the child report whether it got the lock; if the pipe fails, m_pid stays -1 and
  // nothing is forked.
  if (::pipe(fds) != 0) return;
  m_pid = ::fork();
  if (m_pid == 0) {
    FolderLock lock(folder);
    // After reporting, the child waits in pause() while holding the lock, until the destructor
    // kills it.
    const char c = lock.locked() ? 'l' : 'n';
    (void)!::write(fds[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  // The parent blocks until the child's byte arrives; held is true only after a successful fork
  // and an 'l' reply.
  m_held = m_pid > 0 && ::read(fds[0], &c, 1) == 1 && c == 'l';
  ::close(fds[0]);
  ::close(fds[1]);
}

FolderLockHolder::~FolderLockHolder() {
  // Only a forked child is killed and reaped; a holder whose pipe or fork failed has nothing to
  // end.
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
}

}  // namespace lexor::test
