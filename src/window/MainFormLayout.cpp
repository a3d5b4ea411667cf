// The main window's controls, placed by hand as on a fixed dialog. The
// window has no layout manager on purpose: a layout would impose a minimum
// size, and the compact status window shrinks this same window to a strip.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "settings/TSettingsSchema.h"
#include "widgets/FixedDialogFrame.h"
#include "widgets/ImageResources.h"
#include "widgets/TSpinEdit.h"
#include "widgets/TWebLinkLabel.h"
#include "window/FixedControls.h"
#include "window/MainForm.h"
#include "window/TAdditionalPanel.h"
#include "window/TClickOptionsPanel.h"
#include "window/TLanguageMenu.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TStatusBar.h"
#include "window/TTray.h"

static void InitKivoResources() { Q_INIT_RESOURCE(kivo); }

namespace {

constexpr int ClientWidth = 569;
constexpr int ClientHeight = 585;
constexpr int StatusBarHeight = 23;

// Normal and disabled pictures in one icon, so a button shows the grey form
// by itself while it is disabled.
QIcon TwoStateIcon(const QString& AName) {
  const QString Normal = ImageResource(QStringLiteral(":/icons/") + AName);
  const QString Disabled = ImageResource(QStringLiteral(":/icons/%1_gray").arg(AName));
  QIcon Icon;
  for (int Size : {16, 32, 64}) {
    Icon.addFile(Normal, QSize(Size, Size), QIcon::Normal);
    Icon.addFile(Disabled, QSize(Size, Size), QIcon::Disabled);
  }
  return Icon;
}

}  // namespace

void TFrmMain::CreateControls() {
  using enum TSettingId;
  InitKivoResources();
  setObjectName(QStringLiteral("FrmMain"));
  setWindowTitle(QStringLiteral("VozuVozeduz"));
  MakeFixedDialogFrame(this, Qt::Window, ClientWidth, ClientHeight);
  // The same picture as the desktop entry's icon.
  setWindowIcon(QIcon(ImageResource(QStringLiteral(":/icons/kivo-autoclicker"))));

  // Top row.
  FSessionButtons = std::make_unique<TSessionButtons>(*this, TwoStateIcon(QStringLiteral("play")),
                                                      TwoStateIcon(QStringLiteral("stop")));

  // Target, with the macro list in it.
  FPick = std::make_unique<TPickAction>(FPlatform.Pointer, FPlatform.Clock);
  FTarget.Create(*this, FPick->IsAvailable(), [this](QGroupBox& AGroup) -> QWidget& {
    FLibraryPanel = std::make_unique<TMacroLibraryPanel>(
        AGroup, FLibrary, FPlatform.Dialogs,
        TMacroLibraryPanelActions{[this] { return FSession->IsRunning() || FPlayer->IsPlaying(); },
                                  [this](const QString& AText) { SetStatus(AText); }});
    return FLibraryPanel->RenameButton();
  });
  FLibraryPanel->List().setAccessibleName(FTarget.rbMacros->text());
  ConnectTargetActions();

  // Click interval, click type (with the key row), start delay and repeat.
  const int Right = 284;
  const int RightWidth = ClientWidth - Right - 8;
  FClickOptions =
      std::make_unique<TClickOptionsPanel>(*this, FPlatform.KeyNames, Right, RightWidth);
  ConnectKeyControls();

  // Additional.
  FAdditional = std::make_unique<TAdditionalPanel>(*this, QRect{Right, 404, RightWidth, 76},
                                                   QRect{134, 526, 120, 28});

  // Bottom row.
  FHotkeys = std::make_unique<THotkeyPanel>(
      *this, QRect{8, 490, ClientWidth - 16, 20}, QRect{8, 526, 120, 28}, FPlatform.Hotkeys,
      FPlatform.HotkeyStatus, FPlatform.KeyNames, FPlatform.Dialogs,
      THotkeyPanelActions{[this] { SaveSettings(); },
                          [this](const QString& AText) { SetStatus(AText); }});
  // The options that open a dialog of their own, left of the bottom row.
  QWidget::setTabOrder(&FHotkeys->Button(), FAdditional->btnFailsafe);
  Button1 = MakeFixedButton(this, "Button1", QStringLiteral("About..."),
                            {ClientWidth - 8 - 96, 526, 96, 28});
  FLanguage = std::make_unique<TLanguageMenu>(
      *this, QRect{ClientWidth - 8 - 96 - 6 - 44, 526, 44, 28}, FPlatform.UserStore,
      FPlatform.Dialogs, [this] { TranslateInterface(); });

  // Status bar.
  FStatusBar = std::make_unique<TStatusBar>(*this, ClientHeight - StatusBarHeight, ClientWidth,
                                            StatusBarHeight);

  // Tray icon, shown for the whole life of the window.
  auto Guarded = [this](void (TFrmMain::*AHandler)()) {
    return [this, AHandler] { RunGuarded([this, AHandler] { (this->*AHandler)(); }); };
  };
  FTray = std::make_unique<TTray>(
      *this, FPlatform.Placement, TwoStateIcon(QStringLiteral("play")),
      TTrayActions{[this] { return IsRunning(); },
                   [this] { return !IsRecording() && !IsWaitingForRecordStart(); },
                   Guarded(&TFrmMain::btnStartClick), Guarded(&TFrmMain::btnStopClick),
                   Guarded(&TFrmMain::RestoreFromTray),
                   // The close box's way: a running session stops, the settings are written.
                   [this] { close(); }},
      // A window manager forgets the stacking state of a window it unmapped.
      [this] {
        if (FTopMostApplied) ApplyTopMost(true);
      },
      Guarded(&TFrmMain::TrayIcon1Click));

  // Handlers. Check boxes answer every state change, radio buttons becoming
  // checked, the click-type box only a pick by the user.
  auto Wire = [this](QPushButton* AButton, void (TFrmMain::*AHandler)()) {
    connect(AButton, &QPushButton::clicked, this,
            [this, AHandler] { RunGuarded([this, AHandler] { (this->*AHandler)(); }); });
  };
  Wire(&FSessionButtons->StartButton(), &TFrmMain::btnStartClick);
  Wire(&FSessionButtons->StopButton(), &TFrmMain::btnStopClick);
  Wire(FTarget.btnCreateMacros, &TFrmMain::btnCreateMacrosClick);
  Wire(&FLibraryPanel->RemoveButton(), &TFrmMain::bRemoveClick);
  Wire(&FLibraryPanel->RenameButton(), &TFrmMain::bRenameClick);
  Wire(&FLanguage->Button(), &TFrmMain::btnLangClick);
  Wire(Button1, &TFrmMain::Button1Click);
  Wire(FAdditional->btnFailsafe, &TFrmMain::btnFailsafeClick);
  Wire(&FHotkeys->Button(), &TFrmMain::btnHotkeysClick);

  auto WireRadio = [this](QRadioButton* ARadio, void (TFrmMain::*AHandler)()) {
    connect(ARadio, &QRadioButton::toggled, this, [this, AHandler](bool AChecked) {
      if (AChecked) RunGuarded([this, AHandler] { (this->*AHandler)(); });
    });
  };
  WireRadio(FTarget.rbCurrentCursorPosition, &TFrmMain::rbCurrentCursorPositionClick);
  WireRadio(FTarget.rbCoordinates, &TFrmMain::rbCoordinatesClick);
  WireRadio(FTarget.rbMacros, &TFrmMain::rbMacrosClick);
  WireRadio(FClickOptions->rbRepeatCount, &TFrmMain::rbRepeatCountClick);
  WireRadio(FClickOptions->rbUntilStopped, &TFrmMain::rbUntilStoppedClick);

  auto WireCheck = [this](QCheckBox* ACheck, void (TFrmMain::*AHandler)()) {
    connect(ACheck, &QCheckBox::toggled, this,
            [this, AHandler](bool) { RunGuarded([this, AHandler] { (this->*AHandler)(); }); });
  };
  WireCheck(FClickOptions->chkJitter, &TFrmMain::chkJitterClick);
  WireCheck(FAdditional->chkMinimizeToTrayOnStart, &TFrmMain::chkMinimizeToTrayOnStartClick);
  WireCheck(FAdditional->chkTopMost, &TFrmMain::chkTopMostClick);

  connect(FClickOptions->cbClickType, &QComboBox::activated, this,
          [this](int) { RunGuarded([this] { cbClickTypeChange(); }); });

  TWebLinkLabel* Label2 = &FStatusBar->Link();
  connect(Label2, &TWebLinkLabel::Clicked, this, [this] { RunGuarded([this] { Label2Click(); }); });
  connect(Label2, &TWebLinkLabel::MouseEntered, this,
          [this] { RunGuarded([this] { Label2MouseEnter(); }); });
  connect(Label2, &TWebLinkLabel::MouseLeft, this,
          [this] { RunGuarded([this] { Label2MouseLeave(); }); });

  // Centred on the screen.
  if (QScreen* Screen = QGuiApplication::primaryScreen()) {
    const QRect Available = Screen->availableGeometry();
    move(Available.center() - QPoint(ClientWidth / 2, ClientHeight / 2));
  }
}

namespace {

// The controls sit at fixed places, which a layout direction does not move:
// each one goes to the other side of its container. Groups and the status
// bar are containers; every other control mirrors its own inside.
void MirrorChildren(QWidget* AContainer, int AWidth) {
  for (QWidget* Child : AContainer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (Child->isWindow()) continue;
    Child->move(AWidth - Child->x() - Child->width(), Child->y());
    if (qobject_cast<QGroupBox*>(Child) || Child->objectName() == QLatin1String("Panel1"))
      MirrorChildren(Child, Child->width());
  }
}

}  // namespace

void TFrmMain::MirrorControls() { MirrorChildren(this, ClientWidth); }
