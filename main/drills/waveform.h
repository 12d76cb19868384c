#pragma once
// WaveForm: follow-reading. For each word of the range the recorded voice is
// played and its waveform drawn; the learner records the word from the
// microphone, sees the two waveforms one above the other and hears the
// recording. Playing and recording run while the window keeps handling
// events; WaveStatus (the button table) and Busy decide what a key or a
// click may do meanwhile.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <string>

class QLabel;
class QTimer;

namespace lexmain {

class PagePanel;
class PagePicture;

inline constexpr char kWaveEnd[] = "跟读对比结束.";
inline constexpr char kRecordError[] = "录音出错。";
inline constexpr char kRecordCheckMic[] = "请检查麦克风（录音设备）是否接好。";
// The one box of a recorder that cannot start: "录音出错。", and when the
// device failed the hint to check the microphone with the engine's text.
QString recordErrorText(const QString& deviceError);
inline constexpr char kMicFileError[] = "麦克风临时文件打不开 .";
inline constexpr char kYourWave[] = "您的波形";
inline constexpr char kYourWaveTooLong[] = "您的波形（太长，只能显示前15秒）";
inline constexpr char kNoRealVoice[] = "无真人发音";

class WaveForm final : public QDialog {
  Q_OBJECT
 public:
  // The button states: idle, standard voice playing, recording, own recording playing.
  enum Status { Idle = 0, Standard = 1, Recording = 2, OwnPlaying = 4 };

  explicit WaveForm(QWidget* parent = nullptr);
  ~WaveForm() override;

  // Sets WaveStatus and the buttons; other values change nothing.
  void WaveSetStatus(int state);
  void ShowNextWord();
  void btStandard_Click();
  void btRecord_Click();
  void btManSound_Click();

  int WaveStatus = Idle;
  int HasOwnRecording = 0;
  int HasStandardWave = 0;
  int Busy = 0;
  int WordsDone = 0;
  int WordIndex = -1;
  int ListMode = 2;
  std::string CurrentWord;
  int Degree = 0;

  PagePicture* piBrowse;
  PagePicture* piSrc;
  QLabel* lbNoSound;
  PagePicture* piMan;
  QLabel* lbYourWave;
  PagePanel* btStandard;
  PagePanel* btManSound;
  PagePanel* btRecord;
  PagePanel* btNext;
  PagePanel* btReturn;
  QLabel* lbPercentage;
  QLabel* pnBrowseDegree;
  QTimer* timerBegin;
  QLabel* lbword;
  QLabel* lbPron;
  QLabel* lbMean;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;

 private:
  void build();
  bool previewKey(QKeyEvent& e);
  void stopRecordingIfAny();
  void showWordsLeft();
  int m_painting = 0;
  bool m_closing = false;
};

}  // namespace lexmain
