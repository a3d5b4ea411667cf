// How the bounds map to Qt: the bounds are the outer rectangle of the
// window, frame and title bar included, in device pixels, as the screen
// metrics report them. Qt places a top-level window by its frame (move) and
// sizes it by its client area (resize), so the client size is the outer size
// less the frame margins the window system reports. Without a frame (the
// offscreen platform, or before the window manager has framed the window)
// outer and client rectangles coincide and the numbers hold exactly. Device
// pixels are turned into Qt's logical pixels by the window's pixel ratio.
#include "window/TCompactStrip.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/TScreenMetrics.h"
#include "platform/TWindowPlacement.h"

namespace {

constexpr int CompactMinWidth = 200;
constexpr int CompactMargin = 16;

int ToDevice(double ALogical, double ARatio) { return int(std::lround(ALogical * ARatio)); }
int ToLogical(int ADevice, double ARatio) { return int(std::lround(ADevice / ARatio)); }

TRect OuterBounds(const QWidget& AWindow) {
  const double Ratio = AWindow.devicePixelRatioF();
  const QRect Frame = AWindow.frameGeometry();
  TRect Result;
  Result.Left = ToDevice(Frame.left(), Ratio);
  Result.Top = ToDevice(Frame.top(), Ratio);
  Result.Right = Result.Left + ToDevice(Frame.width(), Ratio);
  Result.Bottom = Result.Top + ToDevice(Frame.height(), Ratio);
  return Result;
}

void SetOuterBounds(QWidget& AWindow, const TRect& ABounds) {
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

}  // namespace

TCompactStrip::TCompactStrip(QWidget& AWindow, QWidget& AStatusBar, TScreenMetrics& AScreens,
                             TWindowPlacement& APlacement, TCompactStripHost AHost)
    : FWindow(AWindow),
      FStatusBar(AStatusBar),
      FScreens(AScreens),
      FPlacement(APlacement),
      FHost(std::move(AHost)) {}

void TCompactStrip::Enter(const QString& AText) {
  if (!FActive) {
    FSavedBounds = OuterBounds(FWindow);
    FSavedCaption = FWindow.windowTitle();
    FSavedTopMost = FHost.TopMostChosen();
    FActive = true;
  }
  const int Height = FScreens.CaptionHeight() + 2 * FScreens.FrameHeight();
  const int Width = std::max(CompactMinWidth, FSavedBounds.Width() / 2);
  const TRect WorkArea = FScreens.PrimaryWorkArea();
  FStatusBar.hide();
  // The border stays the fixed dialog border the window always has.
  TRect Bounds;
  Bounds.Left = WorkArea.Right - Width - CompactMargin;
  Bounds.Top = WorkArea.Bottom - Height - CompactMargin;
  Bounds.Right = Bounds.Left + Width;
  Bounds.Bottom = Bounds.Top + Height;
  SetOuterBounds(FWindow, Bounds);
  FWindow.setWindowTitle(QStringLiteral("  ") + AText);
  FWindow.show();
  FWindow.raise();
  FHost.ApplyTopMost(true);
}

void TCompactStrip::SetText(const QString& AText) {
  if (!FActive) return;
  FWindow.setWindowTitle(QStringLiteral("  ") + AText);
}

void TCompactStrip::Leave() {
  if (!FActive) return;
  FHost.ApplyTopMost(false);
  SetOuterBounds(FWindow, FSavedBounds);
  FWindow.setWindowTitle(FSavedCaption);
  FStatusBar.show();
  if (FSavedTopMost) {
    FHost.ChooseTopMost(true);
    FHost.ApplyTopMost(true);
  } else {
    FHost.ChooseTopMost(false);
    FHost.ApplyTopMost(false);
  }
  FActive = false;
  FWindow.show();
  if (FWindow.isMinimized()) FWindow.setWindowState(FWindow.windowState() & ~Qt::WindowMinimized);
  FPlacement.BringToFront(&FWindow);
}
