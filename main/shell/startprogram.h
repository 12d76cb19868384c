#pragma once
// Start-up of the main program: checks, libraries, fonts, sound library,
// dictionaries, speech, then the splash.
#include <QString>

namespace lexmain {

inline constexpr char kMsgWindows95[] =
    "本软件要求 中文 Windows 98/NT4.0/2000 , 不能在 Windows 95 上运行.";
inline constexpr char kMsgSecondInstance[] =
    "您已经启动了一份<<澄心记2003>>.您可以按 Alt+Tab键切换过去。如果您无法继续使用，请重新启动Windows后再试";
inline constexpr char kMsgSoundIndex[] = "声音文件打开错误.";
inline constexpr char kMsgDictionary[] = "词典文件可能被损坏，打不开，请重新安装本软件。";
inline constexpr char kMsgNoSoundCard[] = "没有声卡或声卡驱动程序安装不正确,不能发声。";
// The caption under which the running main program can be found.
inline constexpr char kInstanceCaption[] = "澄心记2003";
inline constexpr char kSoundCdMarker[] = "lexor2003.usr";

// Runs every check in order. True when the splash window is up and the
// program goes on in the event loop; false when a check ended the program
// (its message already shown, no window left).
bool StartProgram();

// Starts speech synthesis once the event loop is free again: called when the
// first window after the splash is up.
void warmUpSpeech();

// Fonts of the program folder's font/ folder, registered for this process
// only; removed again when the program ends. registerProgramFont finds the
// file (relative to the current folder); the files found are registered on
// a thread by registerProgramFontsAhead, called when the first window after
// the splash is up. Every window that may use them is opened after
// waitForProgramFonts (runAreaCommand, openLearningWindow).
void registerProgramFont(const QString& relativePath);
void registerProgramFontsAhead();
void waitForProgramFonts();
void removeProgramFonts();

}  // namespace lexmain
