// The compact status window: the main window itself, shrunk to a strip in
// the bottom-right corner of the work area with a status caption.
//
// How the bounds map to Qt: the bounds are the outer rectangle of the
// window, frame and title bar included, in device pixels, as the screen
// metrics report them. Qt places a top-level window by its frame (move) and
// sizes it by its client area (resize), so the client size is the outer size
// less the frame margins the window system reports. Without a frame (the
// offscreen platform, or before the window manager has framed the window)
// outer and client rectangles coincide and the numbers hold exactly. Device
// pixels are turned into Qt's logical pixels by the window's pixel ratio.
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QWindow>
#include <cmath>

#include "app/MainForm.h"

namespace {

constexpr int CompactMinWidth = 200;
constexpr int CompactMargin = 16;

int ToDevice(double ALogical, double ARatio) { return int(std::lround(ALogical * ARatio)); }
int ToLogical(int ADevice, double ARatio) { return int(std::lround(ADevice / ARatio)); }

}  // namespace

static TRect OuterBounds(const QWidget& AWindow) {
  const double Ratio = AWindow.devicePixelRatioF();
  const QRect Frame = AWindow.frameGeometry();
  TRect Result;
  Result.Left = ToDevice(Frame.left(), Ratio);
  Result.Top = ToDevice(Frame.top(), Ratio);
  Result.Right = Result.Left + ToDevice(Frame.width(), Ratio);
  Result.Bottom = Result.Top + ToDevice(Frame.height(), Ratio);
  return Result;
}

static void SetOuterBounds(QWidget& AWindow, const TRect& ABounds) {
  const double Ratio = AWindow.devicePixelRatioF();
  const QRect Frame = AWindow.frameGeometry();
  const QRect Client = AWindow.geometry();
  const int ExtraWidth = Frame.width() - Client.width();
  const int ExtraHeight = Frame.height() - Client.height();
  // A client area of zero pixels is refused by some window systems.
  const int Width = std::max(1, ToLogical(ABounds.Width(), Ratio) - ExtraWidth);
  const int Height = std::max(1, ToLogical(ABounds.Height(), Ratio) - ExtraHeight);
  AWindow.setFixedSize(Width, Height);
  AWindow.move(ToLogical(ABounds.Left, Ratio), ToLogical(ABounds.Top, Ratio));
}

void TFrmMain::EnterCompactUi(const QString& AText) {
  if (!FRecUiActive) {
    FRecUiSavedBounds = OuterBounds(*this);
    FRecUiSavedCaption = windowTitle();
    FRecUiSavedTopMost = chkTopMost->isChecked();
    FRecUiActive = true;
  }
  const int Height = FPlatform.Screens.CaptionHeight() + 2 * FPlatform.Screens.FrameHeight();
  const int Width = std::max(CompactMinWidth, FRecUiSavedBounds.Width() / 2);
  const TRect WorkArea = FPlatform.Screens.PrimaryWorkArea();
  Panel1->hide();
  // The border stays the fixed dialog border the window always has.
  TRect Bounds;
  Bounds.Left = WorkArea.Right - Width - CompactMargin;
  Bounds.Top = WorkArea.Bottom - Height - CompactMargin;
  Bounds.Right = Bounds.Left + Width;
  Bounds.Bottom = Bounds.Top + Height;
  SetOuterBounds(*this, Bounds);
  setWindowTitle(QStringLiteral("  ") + AText);
  show();
  raise();
  ApplyTopMost(true);
}

void TFrmMain::SetCompactUiText(const QString& AText) {
  if (!FRecUiActive) return;
  setWindowTitle(QStringLiteral("  ") + AText);
}

void TFrmMain::LeaveCompactUi() {
  if (!FRecUiActive) return;
  ApplyTopMost(false);
  SetOuterBounds(*this, FRecUiSavedBounds);
  setWindowTitle(FRecUiSavedCaption);
  Panel1->show();
  if (FRecUiSavedTopMost) {
    chkTopMost->setChecked(true);
    ApplyTopMost(true);
  } else {
    chkTopMost->setChecked(false);
    ApplyTopMost(false);
  }
  FRecUiActive = false;
  show();
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  FPlatform.Placement.BringToFront(this);
}
