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
#include "window/TClickOptionsPanel.h"
#include "window/TLanguageMenu.h"
#include "window/TMacroLibraryPanel.h"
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
  btnStart = MakeFixedButton(this, "btnStart", QStringLiteral("Start"), {8, 8, 130, 32});
  btnStop = MakeFixedButton(this, "btnStop", QStringLiteral("Stop"), {146, 8, 130, 32});
  btnStop->setEnabled(false);
  btnStart->setIcon(TwoStateIcon(QStringLiteral("play")));
  btnStop->setIcon(TwoStateIcon(QStringLiteral("stop")));
  for (QPushButton* Button : {btnStart, btnStop}) {
    Button->setIconSize(QSize(16, 16));
    Button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
  }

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
  grpSafety =
      MakeFixedGroup(this, "grpSafety", QStringLiteral("Additional"), {Right, 404, RightWidth, 76});
  chkMinimizeToTrayOnStart =
      MakeFixed<QCheckBox>(grpSafety, "chkMinimizeToTrayOnStart", {8, 24, 258, 20});
  chkMinimizeToTrayOnStart->setText(QStringLiteral("Minimize to tray when starting"));
  chkTopMost = MakeFixed<QCheckBox>(grpSafety, "chkTopMost", {8, 48, 258, 20});
  chkTopMost->setText(QStringLiteral("Always on top"));

  // Bottom row.
  lblHotkeys =
      MakeFixedLabel(this, "lblHotkeys", QStringLiteral("Hotkeys"), {8, 490, ClientWidth - 16, 20});
  // The options that open a dialog of their own, left of the bottom row.
  btnHotkeys = MakeFixedButton(this, "btnHotkeys", QStringLiteral("Hotkeys..."), {8, 526, 120, 28});
  btnFailsafe =
      MakeFixedButton(this, "btnFailsafe", QStringLiteral("Failsafe..."), {134, 526, 120, 28});
  Button1 = MakeFixedButton(this, "Button1", QStringLiteral("About..."),
                            {ClientWidth - 8 - 96, 526, 96, 28});
  FLanguage = std::make_unique<TLanguageMenu>(
      *this, QRect{ClientWidth - 8 - 96 - 6 - 44, 526, 44, 28}, FPlatform.UserStore,
      FPlatform.Dialogs, [this] { TranslateInterface(); });

  // Status bar.
  Panel1 = MakeFixed<QFrame>(this, "Panel1",
                             {0, ClientHeight - StatusBarHeight, ClientWidth, StatusBarHeight});
  Panel1->setFrameShape(QFrame::NoFrame);
  auto* Bevel1 = MakeFixed<QFrame>(Panel1, "Bevel1", {0, 0, ClientWidth, 2});
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Label1 = MakeFixedLabel(Panel1, "Label1", QStringLiteral("Ready"), {8, 3, 300, 18});
  Label2 = MakeFixed<TWebLinkLabel>(Panel1, "Label2", {312, 3, ClientWidth - 8 - 312, 18});
  Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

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
  Wire(btnStart, &TFrmMain::btnStartClick);
  Wire(btnStop, &TFrmMain::btnStopClick);
  Wire(FTarget.btnCreateMacros, &TFrmMain::btnCreateMacrosClick);
  Wire(&FLibraryPanel->RemoveButton(), &TFrmMain::bRemoveClick);
  Wire(&FLibraryPanel->RenameButton(), &TFrmMain::bRenameClick);
  Wire(&FLanguage->Button(), &TFrmMain::btnLangClick);
  Wire(Button1, &TFrmMain::Button1Click);
  Wire(btnFailsafe, &TFrmMain::btnFailsafeClick);
  Wire(btnHotkeys, &TFrmMain::btnHotkeysClick);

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
  WireCheck(chkMinimizeToTrayOnStart, &TFrmMain::chkMinimizeToTrayOnStartClick);
  WireCheck(chkTopMost, &TFrmMain::chkTopMostClick);

  connect(FClickOptions->cbClickType, &QComboBox::activated, this,
          [this](int) { RunGuarded([this] { cbClickTypeChange(); }); });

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
