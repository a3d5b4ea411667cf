#pragma once
// Start and Stop at the top of the window (btnStart, btnStop), each with its
// picture in a normal and a grey form. Between a start and its stop only
// Stop can be pressed; the window wires their clicks.
class QIcon;
class QPushButton;
class QWidget;

class TSessionButtons {
 public:
  // Both on AWindow, made now (Start first) so they lead the tab order.
  TSessionButtons(QWidget& AWindow, const QIcon& AStartIcon, const QIcon& AStopIcon);

  QPushButton& StartButton() const { return *FStart; }
  QPushButton& StopButton() const { return *FStop; }
  // ARunning: a session runs or waits to start; otherwise one can start.
  void ShowRunning(bool ARunning);
  // The captions in the current language.
  void TranslateTexts();

 private:
  QPushButton* FStart;
  QPushButton* FStop;
};
