// The print face goes into the user's font folder at load, refreshed when it differs.
#include "engine/fixtures/bookfixture.h"
#include "engine/printface.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvex {
namespace {

// Sets an environment variable for the life of the object and puts back the earlier state when it
// goes out of scope, so one test's XDG_DATA_HOME or HOME never reaches the next test.
class EnvVar {
 public:
  // It records whether the variable was set at all, not only its value, because a variable that
  // was absent must be removed again rather than left set to an empty value.
  EnvVar(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
    qputenv(name, value);
  }
  ~EnvVar() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; every caller here passes a
  // string literal.
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

// A failed read gives the marker text "<missing>", so an absent file never compares equal to any
// expected face content used below.
std::string read(const QString& path) {
  const lexor::ReadResult r = lexor::readFile(path);
  return r ? std::string(r.data.begin(), r.data.end()) : std::string("<missing>");
}

TEST(PrintFace, CopiedIntoTheUsersFontFolderAndRefreshedWhenItDiffers) {
  fixtures::ProgramFolder prog;
  QTemporaryDir data;
  // With XDG_DATA_HOME pointing at a temporary folder, userFontFolder resolves to its fonts
  // subfolder and the real user's fonts are never touched.
  EnvVar xdg("XDG_DATA_HOME", data.path().toLocal8Bit());
  const QString installed = data.filePath(QStringLiteral("fonts/Qelktprn.ttf"));
  EXPECT_EQ(userFontFolder(), data.filePath(QStringLiteral("fonts")));

  // The program folder has no font folder yet, so installing reports NoSource and creates nothing.
  EXPECT_EQ(installPrintFace(), FaceInstall::NoSource);
  EXPECT_FALSE(QFileInfo::exists(installed));

  ASSERT_TRUE(QDir(prog.root()).mkpath(QStringLiteral("font")));
  ASSERT_TRUE(lexor::saveFile(prog.path(QStringLiteral("font/Qelktprn.ttf")), std::string_view("face one")));
  EXPECT_EQ(installPrintFace(), FaceInstall::Copied);
  EXPECT_EQ(read(installed), "face one");
  EXPECT_EQ(installPrintFace(), FaceInstall::AlreadyThere);

  // Same file name, new contents: the installed copy now differs and must be copied again.
  ASSERT_TRUE(lexor::saveFile(prog.path(QStringLiteral("font/Qelktprn.ttf")), std::string_view("face two")));
  EXPECT_EQ(installPrintFace(), FaceInstall::Copied);
  EXPECT_EQ(read(installed), "face two");
  // Hidden files are listed too, so a temporary file left over from replacing the face would show
  // up here.
  EXPECT_EQ(QDir(data.filePath(QStringLiteral("fonts"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("Qelktprn.ttf")})
      << "no temporary file left behind";
}

// Start-up compares the two faces a block at a time: a difference in any
// block, or in the length, must still bring the program's face.
TEST(PrintFace, AnInstalledCopyThatDiffersAnywhereIsReplaced) {
  // Each byte is i * 7 + i / 251 cut to a char; for i = 300 that is 2101, stored as 53.
  // Neighbouring bytes differ, so a single changed byte is never hidden by a run of equal values.
  std::string face(100'003, '\0');  // a few blocks and a short one
  for (std::size_t i = 0; i < face.size(); ++i) face[i] = static_cast<char>(i * 7 + i / 251);
  auto changedAt = [&](std::size_t at) {
    std::string s = face;
    // XOR with 0x20 flips one bit, so the byte always differs while the length stays the same.
    s[at] = static_cast<char>(s[at] ^ 0x20);
    return s;
  };
  const struct {
    const char* what;
    std::string installed;
    FaceInstall expected;
  } cases[] = {
      {"the same face", face, FaceInstall::AlreadyThere},
      {"first byte", changedAt(0), FaceInstall::Copied},
      {"a byte in the second block", changedAt(40'000), FaceInstall::Copied},
      {"last byte", changedAt(face.size() - 1), FaceInstall::Copied},
      {"one byte short", face.substr(0, face.size() - 1), FaceInstall::Copied},
      {"one byte more", face + "x", FaceInstall::Copied},
      {"empty", std::string(), FaceInstall::Copied},
  };
  // Each case gets fresh program and data folders, so a copy made in one case cannot affect the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::ProgramFolder prog;
    QTemporaryDir data;
    EnvVar xdg("XDG_DATA_HOME", data.path().toLocal8Bit());
    ASSERT_TRUE(QDir(prog.root()).mkpath(QStringLiteral("font")));
    ASSERT_TRUE(lexor::saveFile(prog.path(QStringLiteral("font/Qelktprn.ttf")), face));
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("fonts")));
    const QString installed = data.filePath(QStringLiteral("fonts/Qelktprn.ttf"));
    ASSERT_TRUE(lexor::saveFile(installed, c.installed));
    EXPECT_EQ(installPrintFace(), c.expected);
    // Whatever the outcome, the installed file must end up equal to the program's face.
    EXPECT_EQ(read(installed), face);
  }
}

// A relative XDG_DATA_HOME is not used; the folder falls back to HOME/.local/share/fonts.
TEST(PrintFace, RelativeDataHomeFallsBackToTheHomeFolder) {
  QTemporaryDir home;
  EnvVar h("HOME", home.path().toLocal8Bit());
  EnvVar xdg("XDG_DATA_HOME", "relative/share");
  EXPECT_EQ(userFontFolder(), QDir::cleanPath(home.path() + QStringLiteral("/.local/share/fonts")));
}

}  // namespace
}  // namespace corvex
