#pragma once
// Sample formats of the sound services and the conversions between them.
// The suite's own sounds are 8-bit mono 11025 Hz samples and small wave files;
// a device may take neither, so the services convert on the way out (and the
// microphone converts what the device gives to what the caller asked for).
#include "platform/services.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lexor {

enum class SampleKind { UInt8, Int16, Int32, Float };

struct PcmFormat {
  int sampleRate = 11025;
  int channels = 1;
  SampleKind kind = SampleKind::UInt8;

  int bytesPerSample() const;
  int bytesPerFrame() const { return bytesPerSample() * channels; }
  bool valid() const { return sampleRate > 0 && channels > 0 && channels <= 8; }
  bool operator==(const PcmFormat&) const = default;
};

// The format of a Pcm (8 bits unsigned, 16 bits signed); nullopt for other widths.
std::optional<PcmFormat> formatOf(const Pcm& pcm);

// Converts a stream of samples chunk by chunk: sample type, channel count
// (mono is copied to every channel, several channels are averaged to mono)
// and rate (linear interpolation). Partial frames and the resampling position
// carry over between chunks, so a stream converts the same in any chunking.
class PcmConverter {
 public:
  PcmConverter(PcmFormat from, PcmFormat to);
  std::vector<std::uint8_t> push(std::span<const std::uint8_t> in);
  // Ends the stream: converts what the interpolation still held back.
  std::vector<std::uint8_t> finish();

 private:
  void decodeFrames(std::span<const std::uint8_t> in);
  void produce(std::vector<std::uint8_t>& out, bool final);

  PcmFormat m_from;
  PcmFormat m_to;
  std::vector<std::uint8_t> m_partial;  // bytes of an incomplete input frame
  std::vector<double> m_frames;         // pending input frames, m_to.channels values each
  std::uint64_t m_pos = 0;              // output position in input frames x m_to.sampleRate
};

std::vector<std::uint8_t> convertPcm(std::span<const std::uint8_t> in, PcmFormat from, PcmFormat to);

// Decodes a RIFF wave file of PCM samples (8 or 16 bits, 1 to 8 channels).
// nullopt when it is not such a file. A data chunk that claims more than the
// file holds is cut to what is there.
std::optional<Pcm> decodeWave(std::span<const std::uint8_t> bytes);

}  // namespace lexor
