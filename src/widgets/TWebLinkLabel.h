#pragma once
#include <QLabel>

// The web link of the status bar: link colour, hand cursor, and signals for
// the mouse coming, going and clicking. Tab reaches it and Enter or Space
// opens it, as a click does.
class TWebLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TWebLinkLabel(QWidget* AParent = nullptr);
  static QColor LinkColor() { return QColor(107, 212, 51); }

 signals:
  void Clicked();
  void MouseEntered();
  void MouseLeft();

 protected:
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;

 private:
  bool FPressed = false;
};
