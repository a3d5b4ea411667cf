#pragma once
// The status bar along the window's bottom edge (Panel1): a line along its
// top (Bevel1), the status line (Label1) and the web link (Label2), whose
// site and behaviour are the About box's. The compact strip hides it.
class QFrame;
class QLabel;
class QString;
class QWidget;
class TWebLinkLabel;

class TStatusBar {
 public:
  // The bar on AWindow from ATop down, AWidth by AHeight, made now so its
  // link takes its place in the tab order.
  TStatusBar(QWidget& AWindow, int ATop, int AWidth, int AHeight);

  QFrame& Bar() const { return *FBar; }
  TWebLinkLabel& Link() const { return *FLink; }
  void SetStatus(const QString& AText);
  // "Ready" in the current language.
  void TranslateTexts();

 private:
  QFrame* FBar;
  QLabel* FStatus;
  TWebLinkLabel* FLink;
};
