/*
 * Provides window-based message boxes and dialogs and registers them in the shared services.
 * BoxMessages maps the message enums onto a QMessageBox, widens it to fit its caption and maps the
 * pressed button back to an answer. WidgetDialogs sends every file and folder choice through one
 * non-native QFileDialog, whose size, kind and date columns come from ChineseFileColumns.
 * installWidgetServices loads Qt's Chinese catalogue first, then replaces the messages and dialogs
 * services and calls ensureDefaultServices last.
 */
#include "widgetservices.h"

#include "platform/services.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTranslator>

namespace lexor {
namespace {

// Message service that builds one modal QMessageBox per show call, parented to the active window.
class BoxMessages final : public IMessages {
 public:
  explicit BoxMessages(QString applicationTitle) : m_applicationTitle(std::move(applicationTitle)) {}
  MsgAnswer show(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
    // activeWindow may be null, in which case the box has no parent window.
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    if (!title.isEmpty())
      box.setWindowTitle(title);
    else
      box.setWindowTitle(m_applicationTitle.isEmpty() ? QApplication::applicationDisplayName() : m_applicationTitle);
    // Each MsgIcon value maps to one QMessageBox icon; Error becomes Critical.
    switch (icon) {
      case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
      case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
      case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
      case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
      case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    using B = QMessageBox::StandardButton;
    // The Default variants add the same buttons as their plain forms but make No or Cancel the
    // default, so Enter picks the safer answer.
    switch (buttons) {
      case MsgButtons::Ok: box.setStandardButtons(B::Ok); break;
      case MsgButtons::OkCancel: box.setStandardButtons(B::Ok | B::Cancel); break;
      case MsgButtons::YesNo: box.setStandardButtons(B::Yes | B::No); break;
      case MsgButtons::YesNoCancel: box.setStandardButtons(B::Yes | B::No | B::Cancel); break;
      case MsgButtons::RetryCancel: box.setStandardButtons(B::Retry | B::Cancel); break;
      case MsgButtons::AbortRetryIgnore: box.setStandardButtons(B::Abort | B::Retry | B::Ignore); break;
      case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(B::Yes | B::No);
        box.setDefaultButton(B::No);
        break;
      case MsgButtons::YesNoCancelDefaultNo:
        box.setStandardButtons(B::Yes | B::No | B::Cancel);
        box.setDefaultButton(B::No);
        break;
      case MsgButtons::OkCancelDefaultCancel:
        box.setStandardButtons(B::Ok | B::Cancel);
        box.setDefaultButton(B::Cancel);
        break;
    }
    // A short text makes a box too narrow for its caption, which the window
    // manager then cuts to nothing: the box is as wide as its caption needs,
    // with room for the icon and the frame's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
      // Worked example: a caption 200 pixels wide in the box's font gives a spacer of 200 +
      // kCaptionExtra = 320 pixels.
      const int need = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kCaptionExtra;
      // The spacer has zero height and spans every column of a new bottom row, so it sets a
      // minimum width without adding height.
      grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                    grid->columnCount());
    }
    // exec returns the pressed standard button; Cancel and any result not listed here map to
    // MsgAnswer::Cancel.
    switch (box.exec()) {
      case B::Ok: return MsgAnswer::Ok;
      case B::Yes: return MsgAnswer::Yes;
      case B::No: return MsgAnswer::No;
      case B::Retry: return MsgAnswer::Retry;
      case B::Abort: return MsgAnswer::Abort;
      case B::Ignore: return MsgAnswer::Ignore;
      default: return MsgAnswer::Cancel;
    }
  }

 private:
  // Caption used when show gets an empty title; if this is empty too, the application's display
  // name is used.
  QString m_applicationTitle;
};

// The file list's size, kind and date columns as a Chinese desktop shows
// them: Qt takes the kind from the English file-type names and the date from
// the system locale, whatever the program's language.
class ChineseFileColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Only the display text of columns 1 to 3 of a QFileSystemModel source is replaced; the name
  // column, other roles and any other source model pass through unchanged.
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
      case 1:
        if (info.isDir()) return QString();
        // Sizes round up to whole kilobytes: 1 byte and 1024 bytes both give 1 KB, 1025 gives 2
        // KB, and an empty file gives 0 KB. Folders show no size.
        return QStringLiteral("%1 KB").arg((info.size() + 1023) / 1024);
      // The kind column shows one of two fixed Chinese words, one for folders and one for files,
      // whatever the extension.
      case 2: return info.isDir() ? QStringLiteral("文件夹") : QStringLiteral("文件");
      // Date only, with no time: a four-digit year, then zero-padded month and day.
      default: return info.lastModified().toString(QStringLiteral("yyyy-MM-dd"));
    }
  }
};

// Runs one modal file dialog for open, save or folder choice. Returns the first selected path, or
// an empty string when the dialog is not accepted.
QString chooseFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                   QFileDialog::FileMode mode, QFileDialog::AcceptMode accept) {
  QFileDialog dialog(parent, title, dir, filter);
  // Our own chooser, so that its columns can be given in Chinese.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The proxy is parented to the dialog, so it is deleted with it; a proxy takes effect only on
  // the widget-based dialog chosen just above.
  dialog.setProxyModel(new ChineseFileColumns(&dialog));
  dialog.setFileMode(mode);
  dialog.setAcceptMode(accept);
  // In folder mode files are hidden, so only directories are listed.
  if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted) return QString();
  // value(0) gives an empty string if the selection list is empty.
  return dialog.selectedFiles().value(0);
}

// Dialogs service: each call runs its dialog modally and returns once the user closes it.
class WidgetDialogs final : public IDialogs {
 public:
  int exec(QDialog& dialog) override { return dialog.exec(); }
  QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                       const QString& filter) override {
    return chooseFile(parent, title, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
  }
  QString saveFileName(QWidget* parent, const QString& title, const QString& dir,
                       const QString& filter) override {
    return chooseFile(parent, title, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
  }
  QString existingFolder(QWidget* parent, const QString& title, const QString& dir) override {
    return chooseFile(parent, title, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
  }
  // Returns nullopt when the font dialog is cancelled, so the caller keeps its current font.
  std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok) return std::nullopt;
    return f;
  }
};

}  // namespace

// After one success the static pointer makes every later call return true at once; after a
// failure, the next call tries again.
bool loadQtTranslations() {
  static QTranslator* loaded = nullptr;
  if (loaded) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  // "qt" names the catalogue of all Qt modules; the program is Chinese on any locale.
  if (!translator->load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // The failed translator is deleted here, so no unused object stays parented to the
    // application.
    delete translator;
    return false;
  }
  loaded = translator;
  return true;
}

void installWidgetServices(const QString& applicationTitle) {
  // Loaded before the services are created, so message boxes shown later have Chinese standard
  // buttons; a failed load is ignored.
  loadQtTranslations();
  services().messages = std::make_shared<BoxMessages>(applicationTitle);
  services().dialogs = std::make_shared<WidgetDialogs>();
  // Called after both assignments, so the two services set here are already in place when it runs.
  ensureDefaultServices();
}

}  // namespace lexor
