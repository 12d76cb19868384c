#pragma once
// Engine exports of one family (see vcapi.h): word sounds from the
// pronunciation library, effect sounds, wave export of word lists, microphone
// recording and the two waveform pictures of follow-reading.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace corvex {

// ---- sound library and playback -------------------------------------------
// Opens the sound index (path as the caller gives it); 0, or -1.
int vcOpenPron(std::string_view indexPath);
void vcClosePron();
// Number of sound-out devices (0 or 1 here).
int vcIfAudioReady();
// Looks for the samples: a mounted disc folder (/media/*/*, /run/media/*/*,
// /mnt/*) holding cdFileName at its root, else wdpron2/<localFileName> in the
// program folder. 1 found, 0 not.
int vcIfSoundFileReady(std::string_view cdFileName, std::string_view localFileName);
// Plays a word's recorded voice to its end.
// 1 played; 2 a word is already playing; 3 not in the sound index; 0 anything else.
int vcMakeSound(std::string_view word);
// 1 when the sound index has the word.
int vcCanSpeak(std::string_view word);

// ---- effect sounds (sound/ beside the programs) ----------------------------
void vcRightSound();    // waits until it has ended
void vcWrongSound();
void vcFireSound();
void vcExplodeSound();
void vcMissSound();     // a short tone when its file is missing
void vcOrderSound();

// ---- wave export of words of the open book library ------------------------
// Writes the voices of `count` words (positions in the open book library) into
// wave files: one file under wavePath, or with wordsPerFile > 0 and fewer than
// count, files <wavePath less .wav>001.wav, 002.wav ... 1 done, -1 failed (a
// file that cannot be created or finished, a voice too large to hold).
// `reserved` is ignored. count beyond positions.size() is cut to it.
int vcGenWordMp3WaveFile(std::string_view wavePath, int count, std::span<const std::int32_t> positions,
                         std::int32_t reserved, int wordsPerFile);
// The same at CD quality: 44100 Hz, 16 bits, stereo.
int vcGenWordCdWaveFile(std::string_view wavePath, int count, std::span<const std::int32_t> positions,
                        std::int32_t reserved, int wordsPerFile);

// ---- microphone recording and waveforms -----------------------------------
// Starts recording the microphone into lexormic.wav in the current folder.
// 1 started; 0 the recording file could not be made; -1 the microphone could
// not be opened, which the calling window reports with kWaveInOpenError.
inline constexpr char kWaveInOpenError[] = "wave in open error. ErrorNo 5";
int vcRecordMic();
// Stops recording and finishes lexormic.wav.
void vcStopRecordMic();
// Fills the word's 450 column levels from its voice; unchanged when it cannot be read.
void vcSetVisualWaveDataStandard(std::string_view word);
// clearFlag != 0: clears the recording's levels, 0. Else fills them from
// lexormic.wav: 0, 1 when the recording was longer than the 165750 samples
// shown, -1 after an error message.
int vcSetVisualWaveDataMan(int clearFlag);
// Draws the levels as vertical bars with the painter's current pen.
void vcDrawSrcWave(QPainter& painter, int height);
void vcDrawManWave(QPainter& painter, int height);
// Plays lexormic.wav and returns when it has ended.
void vcPlayYourSound();

// The two level tables, for windows and tests that look at them.
std::span<const std::int32_t> standardWaveLevels();
std::span<const std::int32_t> userWaveLevels();

}  // namespace corvex
