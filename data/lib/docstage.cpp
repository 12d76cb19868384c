// Texts, effect sounds, fonts and the sound-disc marker.
#include "data/lib/builder.h"
#include "data/lib/phoneticfont.h"
#include "data/lib/tones.h"

#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/speech.h"

#include <QFile>
#include <QFileInfo>

namespace databuild {

namespace {

// Text files that the programs read in code page 936: tips, news, help pages.
const char* const kDocFiles[] = {"tipnew.txt",  "tipreview.txt", "tipcard.txt",       "tipnullbox.txt",
                                 "tiproot.txt", "tipflc.txt",    "tester.TXT",         "news.txt",
                                 "lexor2003help.htm", "lexorfaq.htm"};

// Fonts the programs register from font/: the screen face for phonetics,
// copied, and the source of the print face QelPhonetic, which is made from it
// (its glyphs at the print codes).
struct FontCopy {
  const char* source;
  const char* target;
};
const FontCopy kFonts[] = {{"DejaVuSans.ttf", "pron.fon"}};
const char kPrintFaceSource[] = "CharisSIL-Regular.ttf";

QString findFont(const QStringList& dirs, const char* name) {
  for (const QString& dir : dirs) {
    const QString candidate = QDir(dir).filePath(QString::fromLatin1(name));
    if (QFileInfo::exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace

bool buildDocs(BuildContext& ctx, QString* error) {
  for (const char* name : kDocFiles) {
    const QString from = QDir(ctx.options.texts).filePath(QStringLiteral("doc/") + QString::fromLatin1(name));
    QFile f(from);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("cannot read %1").arg(from);
      return false;
    }
    int unmapped = 0;
    const std::string text = lexor::toGbk(QString::fromUtf8(f.readAll()), &unmapped);
    if (unmapped > 0) {
      // Our own texts must be fully representable; a '?' in a help page is a bug.
      if (error) *error = QStringLiteral("%1 holds %2 characters outside code page 936").arg(from).arg(unmapped);
      return false;
    }
    const QString to = ctx.path(QStringLiteral("doc/") + QString::fromLatin1(name));
    if (!lexor::saveFile(to, text)) {
      if (error) *error = QStringLiteral("cannot write %1").arg(to);
      return false;
    }
  }
  for (const EffectSound& fx : effectSounds()) {
    const QString to = ctx.path(QStringLiteral("sound/") + QString::fromStdString(fx.fileName));
    if (!lexor::saveFile(to, lexor::pcmWavBytes(fx.pcm))) {
      if (error) *error = QStringLiteral("cannot write %1").arg(to);
      return false;
    }
  }
  for (const FontCopy& font : kFonts) {
    const QString found = findFont(ctx.options.fontDirs, font.source);
    if (found.isEmpty()) {
      if (error) *error = QStringLiteral("font %1 not found in %2").arg(QString::fromLatin1(font.source), ctx.options.fontDirs.join(u' '));
      return false;
    }
    const lexor::ReadResult data = lexor::readFile(found, 64ull << 20);
    const QString to = ctx.path(QStringLiteral("font/") + QString::fromLatin1(font.target));
    if (!data || !lexor::saveFile(to, data.data)) {
      if (error) *error = QStringLiteral("cannot copy %1 to %2").arg(found, to);
      return false;
    }
  }
  const QString printSource = findFont(ctx.options.fontDirs, kPrintFaceSource);
  if (printSource.isEmpty()) {
    if (error) *error = QStringLiteral("font %1 not found in %2").arg(QString::fromLatin1(kPrintFaceSource), ctx.options.fontDirs.join(u' '));
    return false;
  }
  if (!makePhoneticFont(phoneticFontScript(), printSource, ctx.path(QStringLiteral("font")), error))
    return false;
  // The marker that identifies a sound disc: the program folder, copied to a
  // disc or mounted as one, carries the sounds in wdpron2/ beside it.
  if (!lexor::saveFile(ctx.path(QStringLiteral("lexor2003.usr")), std::string_view("lexor2003 sound library\r\n"))) {
    if (error) *error = QStringLiteral("cannot write the sound-disc marker");
    return false;
  }
  return true;
}

}  // namespace databuild
