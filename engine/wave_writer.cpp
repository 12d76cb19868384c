/*
 * Builds a RIFF wave file: create writes a header with zero size fields, write appends sample
 * bytes and counts them, and finish pads the data, patches both sizes and commits the file. Calls
 * go create, any number of writes, then finish or discard.
 */
#include "engine/wave_writer.h"

#include "platform/files.h"
#include "platform/records.h"

namespace corvex {

WaveWriter::WaveWriter() = default;
WaveWriter::~WaveWriter() = default;

bool WaveWriter::create(const QString& path, const WaveFormat& f) {
  discard();
  // Bytes per frame: 2 channels of 16 bits give 2 * 2 = 4. The byte rate is the sample rate times
  // this.
  const std::uint16_t block = static_cast<std::uint16_t>(f.channels * (f.bitsPerSample / 8));
  const std::uint32_t fmtSize = f.extraSizeField ? 18 : 16;
  lexor::RecordWriter h(46);
  h.bytes("RIFF").u32(0).bytes("WAVE").bytes("fmt ").u32(fmtSize);
  h.u16(1).u16(f.channels).u32(f.sampleRate).u32(f.sampleRate * block).u16(block).u16(f.bitsPerSample);
  if (f.extraSizeField) h.u16(0);
  h.bytes("data").u32(0);
  m_file = std::make_unique<lexor::AtomicFile>(path);
  m_headerBytes = static_cast<std::uint32_t>(h.size());
  m_dataBytes = 0;
  if (!m_file->open() || !m_file->write(h.data())) {
    discard();
    return false;
  }
  return true;
}

bool WaveWriter::write(std::span<const std::uint8_t> bytes) {
  if (!m_file) return false;
  // The RIFF sizes are 32 bits; a file that would outgrow them fails.
  if (bytes.size() > 0xFFFFFFF0ull - m_headerBytes - m_dataBytes) return false;
  if (!m_file->write(bytes)) return false;
  m_dataBytes += static_cast<std::uint32_t>(bytes.size());
  return true;
}

bool WaveWriter::finish() {
  if (!m_file) return false;
  lexor::Bytes riff, data;
  riff.assign(4, 0);
  data.assign(4, 0);
  // A data chunk of odd length is followed by a pad byte, as RIFF requires.
  bool ok = true;
  if (m_dataBytes & 1u) {
    const std::uint8_t pad = 0;
    ok = m_file->write(&pad, 1);
  }
  const std::uint32_t padded = m_dataBytes + (m_dataBytes & 1u);
  // The RIFF size counts everything after its own 8 bytes: a 46-byte header with 1001 data bytes
  // gives 46 - 8 + 1002 = 1040.
  lexor::putU32(riff, 0, m_headerBytes - 8 + padded);
  lexor::putU32(data, 0, m_dataBytes);
  // The data size field is the header's last four bytes.
  ok = ok && m_file->writeAt(4, riff.data(), 4) && m_file->writeAt(m_headerBytes - 4, data.data(), 4) &&
       m_file->commit();
  m_file.reset();
  return ok;
}

void WaveWriter::discard() {
  if (m_file) m_file->discard();
  m_file.reset();
  m_dataBytes = 0;
}

}  // namespace corvex
