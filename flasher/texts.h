/*
 * Holds the user-visible strings as inline const QString constants, so each file that includes
 * this header shares one instance of each. Most are literals. Three wrap the selector's byte
 * constants through QString::fromUtf8, so those messages read the same as they do in the selector.
 */
#pragma once
// The flasher's own texts: captions, messages and the strings its windows show.
#include "selector/cmselectormain.h"

#include <QString>

namespace tidelex::texts {

inline const QString kCaption = QStringLiteral("随风词窗口");
inline const QString kProgram = QStringLiteral("tidelex2003");
inline const QString kApp = QStringLiteral("tidelex2003");
// kApp and kSection name the settings application and section. WordLists::ChangeBook saves and
// reads each book's StartWordNo under them.
inline const QString kSection = QStringLiteral("BdcSettings");

// Start-up.
inline const QString kWin95 =
    QStringLiteral("本软件要求 中文 Windows 98/NT4.0/2000 , 不能在 Windows 95 上运行.");
inline const QString kNoSoundCard = QStringLiteral("没有声卡或声卡驱动程序安装不正确,不能发声。");
inline const QString kBookWontOpen = QString::fromUtf8(lexsel::kMsgBookWontOpen);

// Word lists.
inline const QString kTagOpenError = QStringLiteral("单词标志文件打开错误.");
inline const QString kTagReadError = QStringLiteral("单词标志文件读错误.");
inline const QString kIndexOpenError = QString::fromUtf8(lexsel::kMsgIndexWontOpen);
inline const QString kIndexReadError = QString::fromUtf8(lexsel::kMsgIndexUnreadable);
inline const QString kDataReadError = QStringLiteral("数据文件读错误，无法使用");
inline const QString kLibOpenError = QStringLiteral("词库文件打开错误.");
// Shown by WordLists::ChooseDateRange when NotebookMode is -1.
inline const QString kNoDateForNotebook = QStringLiteral("学习笔记本单词时不能按日期选择单词范围");
// Shown by WordLists::ChangeDegreeRange when the upper bound is below the lower one.
inline const QString kDegreeOrder = QStringLiteral("范围应该从小到大。");
inline const QString kDegreeNoWords = QStringLiteral("该陌生程度范围内没有单词，请重新选择陌生程度。");
// Shown by WordLists::BuildFirstList when the handed-over words cannot be read.
inline const QString kHandOverMissing =
    QStringLiteral("找不到《澄心记》交来的单词文件 tdtask.dat，没有单词可以浏览。");

// Window and menu.
inline const QString kDoubleClick = QStringLiteral("鼠标右键点击单词窗口，然后在弹出的菜单上进行操作。");
inline const QString kHandOverRefusal = QStringLiteral(
    "这次的《随风记》是从《澄心记》中启动的，所以不能进行本操作。要进行本操作，则应退出《随风记》，然后再启动。");
inline const QString kTwoLinesOnlyFloating = QStringLiteral("仅当“位置”被设成“浮动位置”时该选项才有意义。");
inline const QString kHideHint = QStringLiteral("按热键 Ctrl+F11 隐藏窗口，再按一下则窗口重现");
inline const QString kKeysHeld = QStringLiteral("以下热键已被其他程序占用，在《随风记》中不起作用：");

}  // namespace tidelex::texts
