#pragma once
// Per-process state of the card, notebook, user-book and root functions.
#include "platform/files.h"
#include "platform/records.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace corvex {

struct CardsState {
  // Card-library read handle (vcOpenCardLib .. vcCloseCardLib); the card
  // getters and the card search read through it.
  std::unique_ptr<QFile> lib;
  // Where the next card search step starts.
  std::int64_t searchPos = 1;
  // The library as the search read it, once per opening of the handle.
  std::optional<std::string> searchLib;
  // The box left open by vcOpenAndGetCardNum for vcReadCardFile: its bytes.
  std::optional<lexor::Bytes> openBox;
};

struct NotesState {
  // Current notebook: index path as given, library path = index + ".lib".
  std::string curIndex;
  std::string curLib;
};

struct RootsState {
  // Root library opened for reading: its records and the next one to read.
  std::optional<lexor::Bytes> lib;
  std::size_t next = 0;
  int count = -1;
  // Root library opened for saving: written to a temporary file and renamed
  // in only when the whole library was written (vcCloseRootLib).
  std::unique_ptr<lexor::AtomicFile> saving;
  // Root text file (.sea) open for vcDispRoot / vcAddRootList.
  std::unique_ptr<QFile> sea;
};

struct CollectionsState {
  CardsState cards;
  NotesState notes;
  RootsState roots;
};

}  // namespace corvex
