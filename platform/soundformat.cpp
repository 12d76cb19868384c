/*
 * Converts sound samples between sample kinds, channel counts and rates, and reads RIFF wave files
 * into a Pcm. A PcmConverter takes input in chunks: decodeFrames turns whole input frames into
 * doubles, already mapped to the output channel count, and produce resamples them by linear
 * interpolation and encodes them as bytes. finish flushes what produce held back and resets the
 * state; convertPcm runs one push and one finish over a whole buffer.
 */
#include "platform/soundformat.h"

#include "platform/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lexor {

int PcmFormat::bytesPerSample() const {
  switch (kind) {
    case SampleKind::UInt8: return 1;
    case SampleKind::Int16: return 2;
    case SampleKind::Int32: return 4;
    case SampleKind::Float: return 4;
  }
  return 1;
}

std::optional<PcmFormat> formatOf(const Pcm& pcm) {
  PcmFormat f;
  f.sampleRate = pcm.sampleRate;
  f.channels = pcm.channels;
  if (pcm.bitsPerSample == 8) f.kind = SampleKind::UInt8;
  else if (pcm.bitsPerSample == 16) f.kind = SampleKind::Int16;
  else return std::nullopt;
  if (!f.valid()) return std::nullopt;
  return f;
}

namespace {

// Each kind is scaled with the same factor encodeSample uses, so 8-bit 0 gives -1.0, 128 gives 0
// and 255 gives 0.9921875. A NaN or infinite float decodes as silence.
double decodeSample(const std::uint8_t* p, SampleKind kind) {
  switch (kind) {
    case SampleKind::UInt8: return (static_cast<int>(p[0]) - 128) / 128.0;
    case SampleKind::Int16: return static_cast<std::int16_t>(getU16(p)) / 32768.0;
    case SampleKind::Int32: return static_cast<std::int32_t>(getU32(p)) / 2147483648.0;
    case SampleKind::Float: {
      float f;
      std::uint32_t bits = getU32(p);
      std::memcpy(&f, &bits, sizeof f);
      return std::isfinite(f) ? static_cast<double>(f) : 0.0;
    }
  }
  return 0.0;
}

// Values are rounded and clamped to the target range, so a full-scale 1.0 becomes 32767 in 16 bits
// and 255 in 8 bits instead of wrapping. Integer samples are appended low byte first.
void encodeSample(std::vector<std::uint8_t>& out, double v, SampleKind kind) {
  auto put32 = [&out](std::uint32_t u) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  };
  switch (kind) {
    case SampleKind::UInt8:
      out.push_back(static_cast<std::uint8_t>(std::clamp<long>(std::lround(v * 128.0) + 128, 0, 255)));
      return;
    case SampleKind::Int16: {
      auto s = static_cast<std::int16_t>(std::clamp<long>(std::lround(v * 32768.0), -32768, 32767));
      auto u = static_cast<std::uint16_t>(s);
      out.push_back(static_cast<std::uint8_t>(u));
      out.push_back(static_cast<std::uint8_t>(u >> 8));
      return;
    }
    case SampleKind::Int32: {
      auto s = static_cast<std::int32_t>(
          std::clamp<long long>(std::llround(v * 2147483648.0), INT32_MIN, INT32_MAX));
      put32(static_cast<std::uint32_t>(s));
      return;
    }
    case SampleKind::Float: {
      float f = static_cast<float>(std::clamp(v, -1.0, 1.0));
      std::uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      put32(bits);
      return;
    }
  }
}

}  // namespace

PcmConverter::PcmConverter(PcmFormat from, PcmFormat to) : m_from(from), m_to(to) {}

// Input is appended to the leftover bytes of the previous chunk, and only whole frames are
// decoded: with 16-bit stereo (4-byte frames) a 10-byte chunk gives two frames and keeps two
// bytes.
void PcmConverter::decodeFrames(std::span<const std::uint8_t> in) {
  const std::size_t frameBytes = static_cast<std::size_t>(m_from.bytesPerFrame());
  const std::size_t bps = static_cast<std::size_t>(m_from.bytesPerSample());
  m_partial.insert(m_partial.end(), in.begin(), in.end());
  const std::size_t whole = m_partial.size() / frameBytes;
  std::vector<double> src(static_cast<std::size_t>(m_from.channels));
  for (std::size_t f = 0; f < whole; ++f) {
    const std::uint8_t* p = m_partial.data() + f * frameBytes;
    for (int c = 0; c < m_from.channels; ++c) src[static_cast<std::size_t>(c)] = decodeSample(p + c * bps, m_from.kind);
    // Averaging happens only for a mono target; otherwise output channel c copies input channel c
    // modulo the input count, so mono is duplicated and four channels going to two keep the first
    // two.
    if (m_to.channels == 1 && m_from.channels > 1) {
      double sum = 0;
      for (double v : src) sum += v;
      m_frames.push_back(sum / m_from.channels);
    } else {
      for (int c = 0; c < m_to.channels; ++c) m_frames.push_back(src[static_cast<std::size_t>(c % m_from.channels)]);
    }
  }
  m_partial.erase(m_partial.begin(), m_partial.begin() + static_cast<std::ptrdiff_t>(whole * frameBytes));
}

// m_pos counts in input frames times the output rate: its quotient by the output rate is the input
// frame, its remainder the fraction towards the next, and each output frame adds the input rate.
// From 11025 to 22050 Hz, positions 0, 11025 and 22050 give frame 0, halfway to frame 1, and frame
// 1.
void PcmConverter::produce(std::vector<std::uint8_t>& out, bool final) {
  const auto ch = static_cast<std::size_t>(m_to.channels);
  const std::size_t have = m_frames.size() / ch;
  const auto outRate = static_cast<std::uint64_t>(m_to.sampleRate);
  const auto inRate = static_cast<std::uint64_t>(m_from.sampleRate);
  for (;;) {
    const std::size_t idx = static_cast<std::size_t>(m_pos / outRate);
    const std::uint64_t frac = m_pos % outRate;
    if (idx >= have) break;
    // The interpolation needs the next frame; at the end of the stream the last one is held.
    std::size_t next = idx + 1;
    if (frac != 0 && next >= have) {
      // Mid-stream, a fraction with no next frame yet waits for the next chunk.
      if (!final) break;
      next = idx;
    }
    const double t = static_cast<double>(frac) / static_cast<double>(outRate);
    for (std::size_t c = 0; c < ch; ++c) {
      double a = m_frames[idx * ch + c];
      double v = frac == 0 ? a : a + (m_frames[std::min(next, have - 1) * ch + c] - a) * t;
      encodeSample(out, v, m_to.kind);
    }
    m_pos += inRate;
  }
  // Drop the frames the position has passed; keep positions small.
  const std::size_t drop = std::min<std::size_t>(static_cast<std::size_t>(m_pos / outRate), have);
  if (drop > 0) {
    m_frames.erase(m_frames.begin(), m_frames.begin() + static_cast<std::ptrdiff_t>(drop * ch));
    m_pos -= drop * outRate;
  }
}

std::vector<std::uint8_t> PcmConverter::push(std::span<const std::uint8_t> in) {
  std::vector<std::uint8_t> out;
  if (!m_from.valid() || !m_to.valid()) return out;
  decodeFrames(in);
  produce(out, false);
  return out;
}

// A partial input frame left in m_partial is discarded; the reset lets the converter start a new
// stream.
std::vector<std::uint8_t> PcmConverter::finish() {
  std::vector<std::uint8_t> out;
  if (!m_from.valid() || !m_to.valid()) return out;
  produce(out, true);
  m_frames.clear();
  m_partial.clear();
  m_pos = 0;
  return out;
}

std::vector<std::uint8_t> convertPcm(std::span<const std::uint8_t> in, PcmFormat from, PcmFormat to) {
  // Equal formats are copied less any trailing partial frame: 5 bytes of 16-bit mono give 4.
  if (from == to) return {in.begin(), in.end() - static_cast<std::ptrdiff_t>(in.size() % static_cast<std::size_t>(from.bytesPerFrame()))};
  PcmConverter conv(from, to);
  std::vector<std::uint8_t> out = conv.push(in);
  std::vector<std::uint8_t> tail = conv.finish();
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// Chunks are walked from offset 12; fmt must precede data, which ends the search. The rate is
// capped at 1048576, and formatOf rejects widths other than 8 and 16 and invalid channel counts,
// so the frame size below is never zero. Data is cut to whole frames.
std::optional<Pcm> decodeWave(std::span<const std::uint8_t> bytes) {
  RecordReader r(bytes);
  auto riff = r.bytes(0, 4);
  auto form = r.bytes(8, 4);
  if (!riff || !form || *riff != "RIFF" || *form != "WAVE") return std::nullopt;
  std::optional<Pcm> fmt;
  std::size_t off = 12;
  while (r.has(off, 8)) {
    std::string_view id = *r.bytes(off, 4);
    const std::uint32_t size = *r.u32(off + 4);
    const std::size_t body = off + 8;
    const std::size_t avail = bytes.size() - body;
    if (id == "fmt ") {
      if (size < 16 || !r.has(body, 16)) return std::nullopt;
      const std::uint16_t tag = *r.u16(body);
      Pcm p;
      p.channels = *r.u16(body + 2);
      p.sampleRate = static_cast<int>(std::min<std::uint32_t>(*r.u32(body + 4), 1u << 20));
      p.bitsPerSample = *r.u16(body + 14);
      // 0xFFFE (extensible) is accepted when its samples are plain 8 or 16 bits.
      if ((tag != 1 && tag != 0xFFFE) || !formatOf(p)) return std::nullopt;
      fmt = std::move(p);
    } else if (id == "data") {
      if (!fmt) return std::nullopt;
      const std::size_t n = std::min<std::size_t>(size, avail);
      const std::size_t frame = static_cast<std::size_t>(fmt->channels * fmt->bitsPerSample / 8);
      fmt->data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                       bytes.begin() + static_cast<std::ptrdiff_t>(body + n - n % frame));
      return fmt;
    }
    if (size > avail) break;
    off = body + size + (size & 1u);  // chunks are word-aligned
  }
  return std::nullopt;
}

}  // namespace lexor
