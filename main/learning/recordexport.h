#pragma once
// The record popup of the page-learning window: reading a range onto tape,
// and the export of a range as spoken words to a CD-audio wave file or MP3.
// The tape window and the export (its options dialog and the files) belong
// to the pronunciation tools, reached through the area commands
// "RecordForm" and "RecordOpForm"; without them the items are disabled.
#include <QString>
#include <cstdint>
#include <vector>

class QMenu;
class QWidget;

namespace lexmain {

class PageToolbarHost;

inline constexpr char kNoSoundFiles[] = "您没有在启动软件前放光盘，也没有将声音文件拷贝到硬盘，不能录音。";
inline constexpr char kNoTapeSound[] = "声卡驱动程序不对或没有放光盘，不能录制磁带。";

// The words of the range dialog's run: BookIndex(PageFirstPos + i) for
// i < RangeWordCount, stopping at the end of the index.
std::vector<std::int32_t> RangeBookPositions();

// The menu with "录制成磁带", "录制成CD文件" and "录制成MP3文件".
QMenu* makeRecordMenu(PageToolbarHost& host, QWidget* parent);

// The menu commands over the page-learning window's book.
void muRecordTape_click(PageToolbarHost& host);
void muRecordCD_click(PageToolbarHost& host);
void muRecordMp3_click(PageToolbarHost& host);

}  // namespace lexmain
