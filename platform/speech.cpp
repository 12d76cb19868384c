/*
 * Speech through a module loaded on demand: each call looks up its entry point by name, and a
 * missing module or symbol means no speech. Synthesis returns 16-bit mono Pcm at the rate the
 * module reports, which pcmWavBytes wraps in a 44-byte wave header and saveSpeechWav writes to a
 * file.
 */
#include "speech.h"

#include "defaults.h"
#include "files.h"
#include "modules.h"
#include "records.h"

#include <QFile>

namespace lexor {

namespace {

using StartFn = int (*)(const char*);
using SynthesizeFn = int (*)(const char*, std::size_t, std::vector<std::uint8_t>*);

// The synthesiser lives in the speech module, loaded on first use; without
// the module there is no speech, as when the library cannot start.
template <typename Fn>
Fn entry(const char* name) {
  return reinterpret_cast<Fn>(moduleSymbol(Module::Speech, name));
}

}  // namespace

// False when the module or its start entry is missing or start returns 0; the folder is passed in
// the file system's encoding.
bool startSpeech(const QString& dataFolder) {
  auto start = entry<StartFn>("lexorSpeechStart");
  const QByteArray path = QFile::encodeName(dataFolder);
  return start && start(path.constData()) != 0;
}

bool EspeakSpeech::available() const { return startSpeech(); }

namespace {

// The module fills pcm.data and returns the sample rate; a rate of zero or less is a failure, so
// the data is cleared and callers only need to test for empty data.
Pcm synthesizeWith(const char* function, const QString& text) {
  Pcm pcm;
  pcm.bitsPerSample = 16;
  pcm.channels = 1;
  auto synthesize = entry<SynthesizeFn>(function);
  if (!synthesize || text.trimmed().isEmpty()) return pcm;
  const QByteArray utf8 = text.toUtf8();
  const int rate = synthesize(utf8.constData(), static_cast<std::size_t>(utf8.size()), &pcm.data);
  if (rate <= 0) {
    pcm.data.clear();
    return pcm;
  }
  pcm.sampleRate = rate;
  return pcm;
}

}  // namespace

Pcm EspeakSpeech::synthesize(const QString& text) { return synthesizeWith("lexorSpeechSynthesize", text); }

Pcm EspeakSpeech::synthesizePhonemes(const QString& text) {
  return synthesizeWith("lexorSpeechSynthesizePhonemes", text);
}

// An odd data size gets a zero pad byte, counted in the RIFF size but not the data size. For
// 16-bit mono at 22050 Hz, blockAlign is 2 and the byte rate 44100.
std::vector<std::uint8_t> pcmWavBytes(const Pcm& pcm) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.data.size());
  const auto blockAlign = static_cast<std::uint16_t>(pcm.channels * (pcm.bitsPerSample / 8));
  const std::uint32_t pad = dataBytes & 1;  // chunks are word-aligned
  RecordWriter w(44 + pcm.data.size() + pad);
  w.bytes(std::string_view("RIFF")).u32(36 + dataBytes + pad).bytes(std::string_view("WAVEfmt "));
  w.u32(16).u16(1 /* PCM */).u16(static_cast<std::uint16_t>(pcm.channels));
  w.u32(static_cast<std::uint32_t>(pcm.sampleRate)).u32(static_cast<std::uint32_t>(pcm.sampleRate) * blockAlign);
  w.u16(blockAlign).u16(static_cast<std::uint16_t>(pcm.bitsPerSample));
  w.bytes(std::string_view("data")).u32(dataBytes).bytes(std::span<const std::uint8_t>(pcm.data)).zeros(pad);
  return w.take();
}

// False when synthesis yields no samples; otherwise the result of saveFile.
bool saveSpeechWav(ISpeech& speech, const QString& text, const QString& path) {
  const Pcm pcm = speech.synthesize(text);
  if (pcm.data.empty()) return false;
  return saveFile(path, pcmWavBytes(pcm));
}

std::shared_ptr<ISpeech> makeSystemSpeech() { return std::make_shared<EspeakSpeech>(); }

}  // namespace lexor
