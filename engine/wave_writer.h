#pragma once
// Writes the microphone recording as a RIFF wave file (its "fmt " chunk has
// the 18-byte form with a zero extra-size field). The sizes in the header are
// filled in when the file is finished. Goes through the save helper: until it
// is finished the target is untouched, and a failed write leaves no broken file.
#include <QString>
#include <cstdint>
#include <memory>
#include <span>

namespace lexor {
class AtomicFile;
}

namespace corvex {

struct WaveFormat {
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 11025;
  std::uint16_t bitsPerSample = 8;
  // true: an 18-byte "fmt " chunk ending in a zero extra-size field (46-byte header).
  bool extraSizeField = false;
};

class WaveWriter {
 public:
  WaveWriter();
  ~WaveWriter();  // an unfinished file is discarded
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  bool create(const QString& path, const WaveFormat& format);
  bool write(std::span<const std::uint8_t> bytes);
  // Sets both sizes and puts the file in place. False when anything failed.
  bool finish();
  void discard();
  bool isOpen() const { return m_file != nullptr; }
  std::uint32_t dataBytes() const { return m_dataBytes; }

 private:
  std::unique_ptr<lexor::AtomicFile> m_file;
  std::uint32_t m_headerBytes = 0;
  std::uint32_t m_dataBytes = 0;
};

}  // namespace corvex
