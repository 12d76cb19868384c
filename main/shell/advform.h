#pragma once
// The news window ("最新消息"): the new messages one at a time, each with its
// link when it has one. The message on screen when it closes counts as the
// last one viewed.
#include "newslist.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace lexmain {

class AdvForm final : public QDialog {
  Q_OBJECT
 public:
  explicit AdvForm(QWidget* parent = nullptr);
  ~AdvForm() override;

  QFrame* picArea;
  QLabel* lbNewMsg;
  QLabel* lblTipText;
  QLabel* lbToLink;
  QLabel* lbLink;
  QPushButton* cmdOK;
  QPushButton* cmdNextTip;
  QPushButton* btPreTip;

  // Loads the message file; -1 when there are new messages to show, else 0.
  int LoadTips(const QString& fileName);
  void DisplayCurrentTip();
  void ShowNextMsg();
  void ShowPreviousMsg();
  const NewsList& news() const { return m_news; }

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lbLink_Click();
  void Form_Unload();
  NewsList m_news;
  bool m_unloaded = false;
};

}  // namespace lexmain
