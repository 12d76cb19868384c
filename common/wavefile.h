#pragma once
// Writing PCM wave files step by step: create, write blocks, close.
// The file always carries a valid RIFF header for the samples written so far,
// so an export that stops midway (full disk, an error) leaves a playable file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ktcomm {

// The 16-byte PCM format of a wave file, in its on-disk order.
struct PcmFormat {
  std::uint16_t m_formatTag = 1;  // 1 = PCM, the only one written
  std::uint16_t m_channels = 1;
  std::uint32_t m_samplesPerSec = 11025;
  std::uint32_t m_avgBytesPerSec = 11025;
  std::uint16_t m_blockAlign = 1;
  std::uint16_t m_bitsPerSample = 8;
};

// A consistent PCM format for 8- or 16-bit, mono or stereo samples.
PcmFormat pcmFormat(std::uint32_t samplesPerSec, int bitsPerSample, int channels);

// The caller fills the path (GBK, at most kWavePathBytes - 1 bytes) and the
// format; the rest belongs to the writer while the file is open. A record that
// goes away with its file open closes it properly.
inline constexpr std::size_t kWavePathBytes = 240;

struct WaveFileRecord {
  std::string m_path;
  PcmFormat m_format;

  // Writer's own state.
  int m_fd = -1;
  std::uint32_t m_dataBytes = 0;
  bool m_failed = false;

  WaveFileRecord() = default;
  WaveFileRecord(const WaveFileRecord&) = delete;
  WaveFileRecord& operator=(const WaveFileRecord&) = delete;
  ~WaveFileRecord();
  bool isOpen() const { return m_fd >= 0; }
};

// Creates (or truncates) the file and writes the 44-byte header for no data.
// Nonzero when created; 0 for a path too long or empty, a format that is not
// 8/16-bit mono/stereo PCM with matching block and byte rates, or a file that
// cannot be created. A record still open is closed first.
int CreateWaveFile(WaveFileRecord& record);
// Appends sample bytes and updates the header's sizes. The bytes written, or -1
// when the file is not open, would pass 4 GB, or a write fails; after a failure
// the file keeps its whole blocks written so far, with a header that says so,
// and later writes are refused.
int WriteWaveFile(WaveFileRecord& record, std::span<const std::uint8_t> data);
// Pads an odd data chunk to an even length, writes the final sizes and closes.
// Nonzero when the file is complete and closed; 0 when it was not open or the
// last writes failed (the file is closed either way).
int CloseWaveFile(WaveFileRecord& record);

}  // namespace ktcomm
