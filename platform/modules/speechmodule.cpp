// The speech module (liblexor_speech.so): espeak-ng, loaded on first use by
// speech.cpp so the program does not link the synthesiser at start.
#include <cstddef>
#include <cstdint>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <mutex>
#include <vector>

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

bool startLocked(const char* dataFolder) {
  if (g_started) return g_ok;
  g_started = true;
  espeak_ng_InitializePath(dataFolder && *dataFolder ? dataFolder : nullptr);
  espeak_ng_ERROR_CONTEXT context = nullptr;
  espeak_ng_STATUS status = espeak_ng_Initialize(&context);
  espeak_ng_ClearErrorContext(&context);
  if (status != ENS_OK) return false;
  if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK) return false;
  espeak_SetSynthCallback(collectSamples);
  // The accent of the records' phonetics and of the recorded word sounds
  // (Received Pronunciation); plain British English where the data lacks it.
  if (espeak_ng_SetVoiceByName("en-GB-x-rp") != ENS_OK && espeak_ng_SetVoiceByName("en") != ENS_OK) return false;
  g_rate = espeak_ng_GetSampleRate();
  g_ok = g_rate > 0;
  return g_ok;
}

}  // namespace

// Starts the synthesiser once per process (dataFolder: the folder holding
// "espeak-ng-data", or empty for the library's own search); later calls give
// the first result. 1 when it runs.
extern "C" __attribute__((visibility("default"))) int lexorSpeechStart(const char* dataFolder) {
  std::lock_guard<std::mutex> lock(g_speechMutex);
  return startLocked(dataFolder) ? 1 : 0;
}

namespace {

int synthesizeLocked(const char* utf8, std::size_t size, unsigned flags, std::vector<std::uint8_t>* out) {
  if (!startLocked(nullptr)) return 0;
  const espeak_ng_STATUS status =
      espeak_ng_Synthesize(utf8, size + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | flags, nullptr, out);
  if (status != ENS_OK || espeak_ng_Synchronize() != ENS_OK) {
    out->clear();
    return 0;
  }
  return g_rate;
}

}  // namespace

// UTF-8 text to 16-bit mono samples appended to out; the sample rate, or 0
// when the synthesiser does not run or the text could not be spoken.
extern "C" __attribute__((visibility("default"))) int lexorSpeechSynthesize(const char* utf8, std::size_t size,
                                                                           std::vector<std::uint8_t>* out) {
  std::lock_guard<std::mutex> lock(g_speechMutex);
  return synthesizeLocked(utf8, size, 0, out);
}

// As lexorSpeechSynthesize, but text within [[ ]] is read as the
// synthesiser's phoneme mnemonics, spoken as they stand.
extern "C" __attribute__((visibility("default"))) int lexorSpeechSynthesizePhonemes(const char* utf8, std::size_t size,
                                                                                   std::vector<std::uint8_t>* out) {
  std::lock_guard<std::mutex> lock(g_speechMutex);
  return synthesizeLocked(utf8, size, espeakPHONEMES, out);
}
