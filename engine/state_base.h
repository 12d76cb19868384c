#pragma once
// Per-process state of the base families (see state.h): flags, the files of
// the current book and the meaning library. Every file is owned here, so
// dropping the state (resetEngine) closes all of them.
#include "engine/bookread.h"
#include "engine/vcapi/vc_base.h"

#include <QFile>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvex {

struct BaseState {
  BaseState();

  // Flags (see the flag setters).
  int m_upperCaseFlag = 1;
  int m_gameCutMeanFlag = 0;
  int m_reviewNoteBookFlag = 0;
  int m_browseUpperCaseFlag = 0;
  int m_showGradeFlag = 1;
  // The common library's kind of system, taken when the engine is first used.
  int m_windowsKind = 0;

  // User-folder enumeration of vcFindFirstClient / vcFindNextClient.
  bool m_findOpen = false;
  QStringList m_findNames;
  int m_findNext = 0;

  // The open book library; words are read from it at every call, never cached.
  booklib::OpenFile m_bookLib;
  std::int64_t m_bookLibLength = 0;

  // The open book index, loaded whole; m_indexRead is where the next read starts.
  bool m_indexOpen = false;
  booklib::RecordArray<std::int32_t> m_index;
  std::size_t m_indexRead = 0;

  // The open tag file (header and tags, matched to the index at open).
  bool m_tagOpen = false;
  booklib::RecordArray<std::int32_t> m_tags;
  LoadReconcile m_tagReconcile;

  // The open page file (page records, then the trailing record).
  bool m_pageOpen = false;
  booklib::RecordArray<PageTag> m_pages;
  LoadReconcile m_pageReconcile;

  // The date file open for appending.
  std::unique_ptr<QFile> m_dateFile;

  // The meaning library, searched on disk.
  std::unique_ptr<QFile> m_meanLib;
};

}  // namespace corvex
