#include "speech.h"

#include "defaults.h"
#include "files.h"
#include "records.h"

#include <QFile>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace lexor {

namespace {

// espeak-ng keeps global state and is not reentrant: one synthesis at a time.
std::mutex g_speechMutex;
bool g_started = false;
bool g_ok = false;
int g_rate = 0;

int collectSamples(short* wav, int count, espeak_EVENT* events) {
  if (!wav || count <= 0 || !events) return 0;
  auto* out = static_cast<std::vector<std::uint8_t>*>(events->user_data);
  if (!out) return 0;
  for (int i = 0; i < count; ++i) {
    const auto s = static_cast<std::uint16_t>(wav[i]);
    out->push_back(static_cast<std::uint8_t>(s & 0xff));
    out->push_back(static_cast<std::uint8_t>(s >> 8));
  }
  return 0;
}

bool startLocked(const QString& dataFolder) {
  if (g_started) return g_ok;
  g_started = true;
  const QByteArray path = QFile::encodeName(dataFolder);
  espeak_ng_InitializePath(dataFolder.isEmpty() ? nullptr : path.constData());
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK) return false;
  if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return false;
  espeak_SetSynthCallback(collectSamples);
  if (espeak_ng_SetVoiceByName("en-us") != ENS_OK && espeak_ng_SetVoiceByName("en") != ENS_OK) return false;
  g_rate = espeak_ng_GetSampleRate();
  g_ok = g_rate > 0;
  return g_ok;
}

}  // namespace

bool startSpeech(const QString& dataFolder) {
  std::lock_guard<std::mutex> lock(g_speechMutex);
  return startLocked(dataFolder);
}

bool EspeakSpeech::available() const { return startSpeech(); }

Pcm EspeakSpeech::synthesize(const QString& text) {
  Pcm pcm;
  pcm.bitsPerSample = 16;
  pcm.channels = 1;
  std::lock_guard<std::mutex> lock(g_speechMutex);
  if (!startLocked(QString()) || text.trimmed().isEmpty()) return pcm;
  pcm.sampleRate = g_rate;
  const QByteArray utf8 = text.toUtf8();
  const espeak_ng_STATUS status =
      espeak_ng_Synthesize(utf8.constData(), static_cast<std::size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                           espeakCHARS_UTF8, nullptr, &pcm.data);
  if (status != ENS_OK || espeak_ng_Synchronize() != ENS_OK) pcm.data.clear();
  return pcm;
}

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

bool saveSpeechWav(ISpeech& speech, const QString& text, const QString& path) {
  const Pcm pcm = speech.synthesize(text);
  if (pcm.data.empty()) return false;
  return saveFile(path, pcmWavBytes(pcm));
}

std::shared_ptr<ISpeech> makeSystemSpeech() { return std::make_shared<EspeakSpeech>(); }

}  // namespace lexor
