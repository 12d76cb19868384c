#pragma once
// The folder list of the folder window: the folders from the root down to the
// open folder, then the open folder's subfolders. A click highlights a
// folder; a double click (or Enter) opens it.
#include <QListWidget>

namespace uplift {

class FolderList : public QListWidget {
  Q_OBJECT
 public:
  explicit FolderList(QWidget* parent = nullptr);

  // Opens a folder; false (and nothing changed) when it cannot be read.
  bool setPath(const QString& folder);
  QString path() const { return m_path; }
  // The highlighted folder (the open one when nothing else is).
  QString highlighted() const;

 signals:
  void highlightedChanged(const QString& folder);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_path;
};

}  // namespace uplift
