// Sample conversions of the sound services and the wave-file decoder.
#include "platform/records.h"
#include "platform/soundformat.h"

#include <gtest/gtest.h>

namespace lexor {
namespace {

constexpr PcmFormat kU8Mono{11025, 1, SampleKind::UInt8};

Bytes s16(std::initializer_list<std::int16_t> v) {
  RecordWriter w;
  for (auto x : v) w.i16(x);
  return w.take();
}

TEST(SoundFormat, Conversions) {
  struct Case {
    const char* name;
    Bytes in;
    PcmFormat from, to;
    Bytes out;
  };
  const std::vector<Case> cases = {
      {"8-bit mono to 16-bit stereo", {0, 128, 255, 129}, kU8Mono, {11025, 2, SampleKind::Int16},
       s16({-32768, -32768, 0, 0, 32512, 32512, 256, 256})},
      // Twice the rate: the new samples lie halfway; the last one is held at the end.
      {"double rate", {128, 192}, kU8Mono, {22050, 1, SampleKind::Int16}, s16({0, 8192, 16384, 16384})},
      {"half rate", {128, 0, 255, 1, 130}, kU8Mono, {5512, 1, SampleKind::UInt8}, {128, 255, 130}},
      {"stereo to mono averages", s16({1000, 3000, -32768, -32768}), {11025, 2, SampleKind::Int16}, kU8Mono,
       {136, 0}},
      {"same format, partial frame dropped", {1, 2, 3}, {11025, 1, SampleKind::Int16},
       {11025, 1, SampleKind::Int16}, {1, 2}},
      {"to float", {0, 192}, kU8Mono, {11025, 1, SampleKind::Float},
       {0x00, 0x00, 0x80, 0xbf, 0x00, 0x00, 0x00, 0x3f}},
      {"from 32-bit", {0, 0, 0, 0x80, 0, 0, 0, 0x40}, {11025, 1, SampleKind::Int32}, kU8Mono, {0, 192}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(convertPcm(c.in, c.from, c.to), c.out);
  }
}

TEST(SoundFormat, StreamConvertsTheSameInAnyChunking) {
  // A device's 48 kHz stereo capture to the recorder's 11025 Hz 16-bit mono.
  const PcmFormat dev{48000, 2, SampleKind::Int16}, want{11025, 1, SampleKind::Int16};
  Bytes in;
  for (int i = 0; i < 4801; ++i) {
    RecordWriter w;
    w.i16(static_cast<std::int16_t>(i * 13 % 20000 - 10000)).i16(static_cast<std::int16_t>(-i * 7 % 9000));
    in.insert(in.end(), w.data().begin(), w.data().end());
  }
  const Bytes whole = convertPcm(in, dev, want);
  EXPECT_EQ(whole.size(), 2u * (4801u * 11025u / 48000u + 1u));
  for (std::size_t chunk : {1u, 3u, 4u, 1000u, 5510u}) {
    SCOPED_TRACE(chunk);
    PcmConverter conv(dev, want);
    Bytes out;
    for (std::size_t off = 0; off < in.size(); off += chunk) {
      const std::size_t n = std::min(chunk, in.size() - off);
      Bytes part = conv.push(std::span(in).subspan(off, n));
      out.insert(out.end(), part.begin(), part.end());
    }
    Bytes tail = conv.finish();
    out.insert(out.end(), tail.begin(), tail.end());
    EXPECT_EQ(out, whole);
  }
}

std::string chunk(const std::string& id, const std::string& body) {
  RecordWriter w;
  w.bytes(id).u32(static_cast<std::uint32_t>(body.size())).bytes(body);
  if (body.size() % 2) w.u8(0);
  return {w.data().begin(), w.data().end()};
}

std::string fmt(std::uint16_t tag, std::uint16_t ch, std::uint32_t rate, std::uint16_t bits) {
  RecordWriter w;
  w.u16(tag).u16(ch).u32(rate).u32(rate * ch * bits / 8).u16(static_cast<std::uint16_t>(ch * bits / 8)).u16(bits);
  return {w.data().begin(), w.data().end()};
}

std::string riff(const std::string& chunks) {
  RecordWriter w;
  w.bytes("RIFF").u32(static_cast<std::uint32_t>(4 + chunks.size())).bytes("WAVE").bytes(chunks);
  return {w.data().begin(), w.data().end()};
}

TEST(SoundFormat, DecodeWave) {
  struct Case {
    const char* name;
    std::string file;
    std::optional<Pcm> pcm;
  };
  auto pcm = [](int rate, int ch, int bits, Bytes data) {
    Pcm p;
    p.sampleRate = rate;
    p.channels = ch;
    p.bitsPerSample = bits;
    p.data = std::move(data);
    return std::optional<Pcm>(p);
  };
  std::string truncated = riff(chunk("fmt ", fmt(1, 1, 8000, 8)) + chunk("data", "abcd"));
  truncated.resize(truncated.size() - 2);
  const std::vector<Case> cases = {
      {"8-bit mono", riff(chunk("fmt ", fmt(1, 1, 11025, 8)) + chunk("data", "\x01\x02\x03")),
       pcm(11025, 1, 8, {1, 2, 3})},
      {"odd chunk before, 16-bit stereo",
       riff(chunk("LIST", "abc") + chunk("fmt ", fmt(1, 2, 22050, 16)) + chunk("data", "12345678")),
       pcm(22050, 2, 16, {'1', '2', '3', '4', '5', '6', '7', '8'})},
      {"data cut to the file and to whole frames", truncated, pcm(8000, 1, 8, {'a', 'b'})},
      {"not RIFF", "RIFX" + riff(chunk("fmt ", fmt(1, 1, 11025, 8))).substr(4), std::nullopt},
      {"float samples", riff(chunk("fmt ", fmt(3, 1, 11025, 32)) + chunk("data", "abcd")), std::nullopt},
      {"data before fmt", riff(chunk("data", "ab") + chunk("fmt ", fmt(1, 1, 11025, 8))), std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = decodeWave(std::span(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size()));
    ASSERT_EQ(got.has_value(), c.pcm.has_value());
    if (!got) continue;
    EXPECT_EQ(got->sampleRate, c.pcm->sampleRate);
    EXPECT_EQ(got->channels, c.pcm->channels);
    EXPECT_EQ(got->bitsPerSample, c.pcm->bitsPerSample);
    EXPECT_EQ(got->data, c.pcm->data);
  }
}

}  // namespace
}  // namespace lexor
