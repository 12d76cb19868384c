#include "common/mp3.h"

#include "platform/soundformat.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/records.h"

#include <lame/lame.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace ktcomm {
namespace {

constexpr std::uint64_t kMaxWaveBytes = std::uint64_t{512} << 20;
constexpr int kChunkFrames = 8192;
// The bit rates an MP3 stream can announce; LAME would quietly round others.
constexpr int kBitRates[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};

struct LameCloser {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

}  // namespace

std::optional<WaveSamples> parseWave(const std::vector<std::uint8_t>& bytes) {
  // The platform's reader walks the chunks; LAME takes one or two channels.
  std::optional<lexor::Pcm> pcm = lexor::decodeWave(bytes);
  if (!pcm || (pcm->channels != 1 && pcm->channels != 2) || pcm->sampleRate < 1000) return std::nullopt;
  WaveSamples w;
  w.m_sampleRate = pcm->sampleRate;
  w.m_channels = pcm->channels;
  const std::vector<std::uint8_t>& d = pcm->data;
  if (pcm->bitsPerSample == 8) {
    w.m_samples.resize(d.size());
    for (std::size_t i = 0; i < d.size(); ++i)
      w.m_samples[i] = static_cast<std::int16_t>((static_cast<int>(d[i]) - 128) * 256);
  } else {
    w.m_samples.resize(d.size() / 2);
    for (std::size_t i = 0; i < w.m_samples.size(); ++i)
      w.m_samples[i] = static_cast<std::int16_t>(lexor::getU16(d.data() + 2 * i));
  }
  return w;
}

int vcEncodeWavToMp3(std::string_view wavePath, std::string_view mp3Path, int kbps) {
  if (wavePath.empty() || mp3Path.empty() ||
      std::find(std::begin(kBitRates), std::end(kBitRates), kbps) == std::end(kBitRates))
    return -1;
  lexor::ReadResult in = lexor::readFile(lexor::resolveGbkPath(wavePath), kMaxWaveBytes);
  if (!in) return -1;
  std::optional<WaveSamples> wave = parseWave(in.data);
  if (!wave) return -1;

  std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
  if (!gf) return -1;
  lame_set_num_channels(gf.get(), wave->m_channels);
  lame_set_in_samplerate(gf.get(), wave->m_sampleRate);
  lame_set_mode(gf.get(), wave->m_channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(gf.get(), vbr_off);
  lame_set_brate(gf.get(), kbps);
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) return -1;

  const int ch = wave->m_channels;
  const std::size_t frames = wave->m_samples.size() / static_cast<std::size_t>(ch);
  std::vector<unsigned char> out;
  std::vector<unsigned char> buf(kChunkFrames * 5 / 4 + 7200);
  std::vector<short> left(kChunkFrames);
  for (std::size_t at = 0; at < frames; at += kChunkFrames) {
    const int n = static_cast<int>(std::min<std::size_t>(kChunkFrames, frames - at));
    short* pcm = wave->m_samples.data() + at * ch;
    int got;
    if (ch == 2) {
      got = lame_encode_buffer_interleaved(gf.get(), pcm, n, buf.data(), static_cast<int>(buf.size()));
    } else {
      std::copy_n(pcm, n, left.data());
      got = lame_encode_buffer(gf.get(), left.data(), left.data(), n, buf.data(),
                               static_cast<int>(buf.size()));
    }
    if (got < 0) return -1;
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  const int tail = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
  if (tail < 0) return -1;
  out.insert(out.end(), buf.begin(), buf.begin() + tail);

  // The first frame was reserved for the tag that tells players the exact length.
  std::vector<unsigned char> tag(8192);
  const std::size_t tagLen = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
  if (tagLen > 0 && tagLen <= tag.size() && tagLen <= out.size())
    std::copy_n(tag.data(), tagLen, out.begin());

  return lexor::saveFile(lexor::resolveGbkPath(mp3Path), out) ? 0 : -1;
}

}  // namespace ktcomm
