// The MP3 module (liblexor_mp3.so): constant-bit-rate encoding with LAME,
// loaded on first use by mp3encoder.cpp.
#include <lame/lame.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kChunkFrames = 8192;

struct LameCloser {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

int encode(std::int16_t* samples, std::size_t frames, int ch, int sampleRate, int kbps,
           std::vector<unsigned char>& out) {
  std::unique_ptr<lame_global_flags, LameCloser> gf(lame_init());
  if (!gf) return -1;
  lame_set_num_channels(gf.get(), ch);
  lame_set_in_samplerate(gf.get(), sampleRate);
  lame_set_mode(gf.get(), ch == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(gf.get(), vbr_off);
  lame_set_brate(gf.get(), kbps);
  lame_set_write_id3tag_automatic(gf.get(), 0);
  if (lame_init_params(gf.get()) < 0) return -1;

  std::vector<unsigned char> buf(kChunkFrames * 5 / 4 + 7200);
  std::vector<short> left(kChunkFrames);
  for (std::size_t at = 0; at < frames; at += kChunkFrames) {
    const int n = static_cast<int>(std::min<std::size_t>(kChunkFrames, frames - at));
    short* pcm = samples + at * ch;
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
  return 0;
}

}  // namespace

// Interleaved 16-bit samples (one or two channels) to a whole MP3 stream in
// out; 0 when encoded, -1 when the encoder refused the parameters or failed.
extern "C" __attribute__((visibility("default"))) int lexorMp3Encode(std::int16_t* samples, std::size_t frames,
                                                                    int channels, int sampleRate, int kbps,
                                                                    std::vector<unsigned char>* out) {
  out->clear();
  const int r = encode(samples, frames, channels, sampleRate, kbps, *out);
  if (r != 0) out->clear();
  return r;
}
