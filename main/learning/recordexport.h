#pragma once
// Export of a run of pages as spoken words: a CD-quality wave file (or
// numbered files of so many words each), or MP3 made from a temporary
// 8-bit wave. The menu muRecord pops up below the toolbar's Record button.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class QMenu;
class QWidget;

namespace lexmain {

class PageToolbarHost;

inline constexpr char kNoSoundFiles[] = "您没有在启动软件前放光盘，也没有将声音文件拷贝到硬盘，不能录音。";
inline constexpr char kRecordFailed[] = "录音文件生成错误。";
inline constexpr char kMp3Done[] = "mp3录音文件制作完毕。";
extern const char kCdDone[];

// Number of files a run of `count` words gives with `perFile` words a file
// (0, or not fewer than count: one unnumbered file).
int exportFileCount(int count, int perFile);
// The words of the range dialog's run: BookIndex(PageFirstPos + i) for
// i < RangeWordCount, stopping at the end of the index.
std::vector<std::int32_t> RangeBookPositions();
// "<base>001.wav" ... for part i (1-based) of a split export; the base alone
// plus ext when there is one file.
QString exportPartPath(const QString& base, int part, int parts, const QString& ext);

// Writes the CD wave file(s) base + ".wav" (or base001.wav ...). True when
// the engine wrote them.
bool exportCdWave(const QString& base, std::span<const std::int32_t> positions, int perFile);
// Writes base + ".mp3", or base001.mp3 ... for a split, through temporary
// waves base + "ktmp3" (numbered likewise), which are gone afterwards in
// every case. True when every part was encoded.
bool exportMp3(const QString& base, std::span<const std::int32_t> positions, int perFile);

// The menu with "录制成磁带" (disabled: the tape-recording window is not part
// of this program yet), "录制成CD文件" and "录制成MP3文件".
QMenu* makeRecordMenu(PageToolbarHost& host, QWidget* parent);

// The menu commands over the page-learning window's book.
void muRecordCD_click(PageToolbarHost& host);
void muRecordMp3_click(PageToolbarHost& host);

}  // namespace lexmain
