/*
 * Builds the folder window's folder tree as one flat list. setPath fills it with the ancestors
 * from the root to the open folder, indented two spaces per level, then the open folder's
 * subfolders one level deeper. Each row keeps its full path under Qt::UserRole. Highlighting a row
 * emits highlightedChanged with that path, and activating a row opens it through setPath, which
 * refills the list.
 */
#include "folderlist.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace uplift {

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item) emit highlightedChanged(item->data(Qt::UserRole).toString());
  });
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString folder = item->data(Qt::UserRole).toString();
    // Activating the folder that is already open is ignored, which spares a refill that would only
    // rebuild the same rows.
    if (folder != m_path) setPath(folder);
  });
}

bool FolderList::setPath(const QString& folder) {
  const QFileInfo info(folder);
  const QString canonical = info.canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, so a missing folder fails here. On
  // failure m_path and the rows stay as they were.
  if (canonical.isEmpty() || !info.isDir() || !info.isReadable() || !QDir(canonical).isReadable()) return false;
  m_path = canonical;
  // Signals are held while the rows are cleared and added, so listeners see one highlightedChanged
  // at the end rather than one per row change.
  QSignalBlocker block(this);
  clear();
  // Ancestors from the root down, each one step further in.
  QStringList chain;
  // Example: /home/tom gives the chain /, /home, /home/tom. The loop stops at the root or when
  // cdUp fails.
  for (QDir d(m_path);; ) {
    chain.prepend(d.absolutePath());
    if (d.isRoot() || !d.cdUp()) break;
  }
  int depth = 0;
  QListWidgetItem* open = nullptr;
  for (const QString& f : chain) {
    // The root's file name is empty, so its row shows the whole path.
    const QString name = QDir(f).isRoot() ? f : QFileInfo(f).fileName();
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirOpenIcon), QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(Qt::UserRole, f);
    open = item;
    ++depth;
  }
  // Subfolders are sorted by name with case ignored. After /, /home and /home/tom, depth is 3, so
  // each subfolder gets six spaces.
  for (const QString& sub : QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), QString(depth * 2, QLatin1Char(' ')) + sub, this);
    item->setData(Qt::UserRole, QDir(m_path).filePath(sub));
  }
  setCurrentItem(open);
  block.unblock();
  // Sent by hand after unblocking, because the current-row change happened while signals were
  // held.
  emit highlightedChanged(m_path);
  return true;
}

void FolderList::keyPressEvent(QKeyEvent* event) {
  QListWidget::keyPressEvent(event);
  // Enter opens the folder and nothing else: passed on, it would press the
  // window's default button and start an upgrade the learner did not ask for.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
}

QString FolderList::highlighted() const {
  const QListWidgetItem* item = currentItem();
  return item ? item->data(Qt::UserRole).toString() : m_path;
}

}  // namespace uplift
