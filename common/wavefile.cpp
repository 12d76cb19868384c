/*
 * Writes PCM wave files through a POSIX descriptor kept in the record. CreateWaveFile checks the
 * record, opens the file and writes a 44-byte header with zero sizes. WriteWaveFile appends
 * samples, then rewrites the two size fields in place after every block. CloseWaveFile adds the
 * pad byte and final sizes, syncs and closes. m_dataBytes counts sample bytes so far, m_failed
 * refuses writes after an error, and m_fd of -1 marks the record closed.
 */
#include "common/wavefile.h"

#include "platform/paths.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace ktcomm {
namespace {

// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header.
constexpr std::size_t kHeaderBytes = 44;
// The RIFF size 36 + data + pad must fit 32 bits, so data with its pad byte can reach at most
// 0xFFFFFFFF - 36.
constexpr std::uint32_t kMaxData = 0xFFFFFFFFu - 36u - 1u;  // room for the pad byte

void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Accepts only PCM tag 1, 1 or 2 channels and 8 or 16 bits, with a matching block align and byte
// rate. 16-bit stereo at 44100 needs align 4 and 176400 bytes per second. The product is taken in
// 64 bits so a wrapped value cannot pass.
bool validFormat(const PcmFormat& f) {
  if (f.m_formatTag != 1) return false;
  if (f.m_channels != 1 && f.m_channels != 2) return false;
  if (f.m_bitsPerSample != 8 && f.m_bitsPerSample != 16) return false;
  if (f.m_samplesPerSec == 0) return false;
  const std::uint32_t align = f.m_channels * f.m_bitsPerSample / 8u;
  return f.m_blockAlign == align &&
         static_cast<std::uint64_t>(f.m_avgBytesPerSec) ==
             static_cast<std::uint64_t>(f.m_samplesPerSec) * align;
}

// Loops over partial writes and retries EINTR. `done` holds the bytes written even on failure,
// which WriteWaveFile uses to keep what reached the file. A return of 0 counts as failure, so the
// loop cannot spin.
bool writeAll(int fd, const std::uint8_t* p, std::size_t len, std::size_t* done) {
  *done = 0;
  while (*done < len) {
    ssize_t n = ::write(fd, p + *done, len - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    *done += static_cast<std::size_t>(n);
  }
  return true;
}

// pwrite leaves the file offset at the end, so the next append follows the samples, not the
// patched field.
bool pwriteAll(int fd, const std::uint8_t* p, std::size_t len, off_t at) {
  std::size_t done = 0;
  while (done < len) {
    ssize_t n = ::pwrite(fd, p + done, len - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// RIFF size at 4 and data size at 40, for `data` bytes plus an optional pad byte.
bool patchSizes(int fd, std::uint32_t data, std::uint32_t pad) {
  std::uint8_t b[4];
  put32(b, 36u + data + pad);
  if (!pwriteAll(fd, b, 4, 4)) return false;
  put32(b, data);
  return pwriteAll(fd, b, 4, 40);
}

}  // namespace

// Derives block align and byte rate from the arguments without checking them; CreateWaveFile
// rejects formats it cannot write.
PcmFormat pcmFormat(std::uint32_t samplesPerSec, int bitsPerSample, int channels) {
  PcmFormat f;
  f.m_channels = static_cast<std::uint16_t>(channels);
  f.m_bitsPerSample = static_cast<std::uint16_t>(bitsPerSample);
  f.m_samplesPerSec = samplesPerSec;
  f.m_blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
  f.m_avgBytesPerSec = samplesPerSec * f.m_blockAlign;
  return f;
}

WaveFileRecord::~WaveFileRecord() {
  if (isOpen()) CloseWaveFile(*this);
}

int CreateWaveFile(WaveFileRecord& record) {
  // The previous file is finished and its descriptor released before the counters are reset.
  if (record.isOpen()) CloseWaveFile(record);
  record.m_dataBytes = 0;
  record.m_failed = false;
  // The path is refused when empty, kWavePathBytes or longer, or holding a zero byte, which would
  // end the C string open receives.
  if (record.m_path.empty() || record.m_path.size() >= kWavePathBytes ||
      record.m_path.find('\0') != std::string::npos || !validFormat(record.m_format))
    return 0;
  const QByteArray path = QFile::encodeName(lexor::resolveGbkPath(record.m_path));
  // O_TRUNC replaces an existing file; O_CLOEXEC keeps the descriptor out of child processes.
  int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;

  const PcmFormat& f = record.m_format;
  std::uint8_t h[kHeaderBytes];
  std::copy_n("RIFF", 4, h);
  put32(h + 4, 36);
  std::copy_n("WAVEfmt ", 8, h + 8);
  put32(h + 16, 16);
  put16(h + 20, f.m_formatTag);
  put16(h + 22, f.m_channels);
  put32(h + 24, f.m_samplesPerSec);
  put32(h + 28, f.m_avgBytesPerSec);
  put16(h + 32, f.m_blockAlign);
  put16(h + 34, f.m_bitsPerSample);
  std::copy_n("data", 4, h + 36);
  put32(h + 40, 0);
  std::size_t done = 0;
  // If the header cannot be written in full, the partial file is closed and removed.
  if (!writeAll(fd, h, kHeaderBytes, &done)) {
    ::close(fd);
    ::unlink(path.constData());
    return 0;
  }
  // The descriptor is stored only now, so isOpen is true only with a complete header.
  record.m_fd = fd;
  return 1;
}

int WriteWaveFile(WaveFileRecord& record, std::span<const std::uint8_t> data) {
  if (!record.isOpen() || record.m_failed) return -1;
  // An empty block succeeds without touching the file.
  if (data.empty()) return 0;
  // INT_MAX keeps the count within the return type. The subtraction cannot underflow, because
  // m_dataBytes never exceeds kMaxData.
  if (data.size() > INT_MAX || data.size() > kMaxData - record.m_dataBytes) return -1;
  std::size_t done = 0;
  const bool ok = writeAll(record.m_fd, data.data(), data.size(), &done);
  if (!ok) {
    // Keep the whole blocks that reached the disk and say so in the header.
    record.m_failed = true;
    const std::uint32_t align = record.m_format.m_blockAlign;
    std::uint32_t kept = record.m_dataBytes + static_cast<std::uint32_t>(done);
    // Rounded down to whole frames: 400 + 557 = 957 with align 4 keeps 956.
    kept -= kept % align;
    record.m_dataBytes = kept;
    // The partial frame is cut off, and the sizes are patched only if the cut worked. Either way
    // the call returns -1.
    if (::ftruncate(record.m_fd, static_cast<off_t>(kHeaderBytes + kept)) == 0)
      patchSizes(record.m_fd, kept, 0);
    return -1;
  }
  record.m_dataBytes += static_cast<std::uint32_t>(done);
  // If patching fails, the samples stay in the file but the record is marked failed.
  if (!patchSizes(record.m_fd, record.m_dataBytes, 0)) {
    record.m_failed = true;
    return -1;
  }
  return static_cast<int>(done);
}

int CloseWaveFile(WaveFileRecord& record) {
  // Closing a closed record does nothing and returns 0.
  if (!record.isOpen()) return 0;
  bool ok = !record.m_failed;
  if (ok) {
    // An odd data chunk gets a zero byte, which counts in the RIFF size but not in the data size.
    std::uint32_t pad = record.m_dataBytes % 2;
    if (pad) {
      const std::uint8_t zero = 0;
      std::size_t done = 0;
      ok = writeAll(record.m_fd, &zero, 1, &done);
      // If the pad byte was not written, the sizes are patched without it.
      if (!ok) pad = 0;
    }
    // patchSizes comes first in the expression so it runs even when the pad write failed.
    ok = patchSizes(record.m_fd, record.m_dataBytes, pad) && ok;
    // fsync follows the patch so the final sizes are on disk.
    ok = ::fsync(record.m_fd) == 0 && ok;
  }
  // The descriptor is closed and cleared whatever happened before, including for a failed record.
  ok = ::close(record.m_fd) == 0 && ok;
  record.m_fd = -1;
  return ok ? 1 : 0;
}

}  // namespace ktcomm
