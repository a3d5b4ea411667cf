// The main window's controls, placed by hand as on a fixed dialog. The
// window has no layout manager on purpose: a layout would impose a minimum
// size, and the compact status window shrinks this same window to a strip.
#include <QButtonGroup>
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
#include "window/MainForm.h"
#include "window/TLanguageMenu.h"
#include "window/TMacroLibraryPanel.h"
#include "window/TTray.h"

static void InitKivoResources() { Q_INIT_RESOURCE(kivo); }

namespace {

constexpr int ClientWidth = 569;
constexpr int ClientHeight = 585;
constexpr int StatusBarHeight = 23;

template <class T>
T* Make(QWidget* AParent, const char* AName, QRect AGeometry) {
  auto* Control = new T(AParent);
  Control->setObjectName(QString::fromLatin1(AName));
  Control->setGeometry(AGeometry);
  return Control;
}

QPushButton* MakeButton(QWidget* AParent, const char* AName, const QString& ACaption,
                        QRect AGeometry) {
  auto* Button = Make<QPushButton>(AParent, AName, AGeometry);
  Button->setText(ACaption);
  Button->setAutoDefault(false);
  return Button;
}

QLabel* MakeLabel(QWidget* AParent, const char* AName, const QString& ACaption, QRect AGeometry) {
  auto* Label = Make<QLabel>(AParent, AName, AGeometry);
  Label->setText(ACaption);
  return Label;
}

// A field of a stored option: its range and start value from the schema.
TSpinEdit* MakeSpin(QWidget* AParent, const char* AName, QRect AGeometry, TSettingId AId,
                    QLabel* ALabel) {
  const TSetting& Setting = TSettingsSchema::Of(AId);
  auto* Spin = Make<TSpinEdit>(AParent, AName, AGeometry);
  Spin->SetRange(Setting.Range->Min, Setting.Range->Max);
  Spin->SetValue(Setting.Default);
  if (ALabel) {
    ALabel->setBuddy(Spin);
    Spin->setAccessibleName(ALabel->text());
  }
  return Spin;
}

QGroupBox* MakeGroup(QWidget* AParent, const char* AName, const QString& ACaption,
                     QRect AGeometry) {
  auto* Group = Make<QGroupBox>(AParent, AName, AGeometry);
  Group->setTitle(ACaption);
  return Group;
}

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
  btnStart = MakeButton(this, "btnStart", QStringLiteral("Start"), {8, 8, 130, 32});
  btnStop = MakeButton(this, "btnStop", QStringLiteral("Stop"), {146, 8, 130, 32});
  btnStop->setEnabled(false);
  btnStart->setIcon(TwoStateIcon(QStringLiteral("play")));
  btnStop->setIcon(TwoStateIcon(QStringLiteral("stop")));
  for (QPushButton* Button : {btnStart, btnStop}) {
    Button->setIconSize(QSize(16, 16));
    Button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 10px; }"));
  }

  // Target.
  GroupBox1 = MakeGroup(this, "GroupBox1", QStringLiteral("Target"), {8, 48, 268, 432});
  rbCurrentCursorPosition =
      Make<QRadioButton>(GroupBox1, "rbCurrentCursorPosition", {10, 24, 248, 20});
  rbCurrentCursorPosition->setText(QStringLiteral("Cursor position"));
  rbCurrentCursorPosition->setChecked(true);
  rbCoordinates = Make<QRadioButton>(GroupBox1, "rbCoordinates", {10, 52, 100, 20});
  rbCoordinates->setText(QStringLiteral("Coordinates:"));
  edtCoordX = MakeSpin(GroupBox1, "edtCoordX", {110, 50, 68, 23}, siCoordX, nullptr);
  Label3 = MakeLabel(GroupBox1, "Label3", QStringLiteral("X"), {180, 50, 10, 23});
  Label3->setAlignment(Qt::AlignCenter);
  Label3->setEnabled(false);
  edtCoordY = MakeSpin(GroupBox1, "edtCoordY", {192, 50, 68, 23}, siCoordY, nullptr);
  edtCoordX->setAccessibleName(QStringLiteral("X"));
  edtCoordY->setAccessibleName(QStringLiteral("Y"));
  // Below the coordinates: the pick button and the spread (MainFormTargets.cpp).
  rbMacros = Make<QRadioButton>(GroupBox1, "rbMacros", {10, 162, 248, 20});
  rbMacros->setText(QStringLiteral("Macros:"));
  btnCreateMacros =
      MakeButton(GroupBox1, "btnCreateMacros", QStringLiteral("Create"), {10, 188, 80, 27});
  btnCreateMacros->setEnabled(false);
  FLibraryPanel = std::make_unique<TMacroLibraryPanel>(
      *GroupBox1, FLibrary, FPlatform.Dialogs,
      TMacroLibraryPanelActions{[this] { return FSession->IsRunning() || FPlayer->IsPlaying(); },
                                [this](const QString& AText) { SetStatus(AText); }});
  FLibraryPanel->List().setAccessibleName(rbMacros->text());
  auto* TargetGroup = new QButtonGroup(this);
  TargetGroup->setObjectName(QStringLiteral("TargetButtons"));
  for (QRadioButton* Radio : {rbCurrentCursorPosition, rbCoordinates, rbMacros})
    TargetGroup->addButton(Radio);
  CreateTargetControls();

  // Click interval.
  const int Right = 284;
  const int RightWidth = ClientWidth - Right - 8;
  grpInterval =
      MakeGroup(this, "grpInterval", QStringLiteral("Click Interval"), {Right, 8, RightWidth, 112});
  lblH = MakeLabel(grpInterval, "lblH", QStringLiteral("Hours"), {8, 22, 60, 17});
  lblM = MakeLabel(grpInterval, "lblM", QStringLiteral("Minutes"), {70, 22, 60, 17});
  lblS = MakeLabel(grpInterval, "lblS", QStringLiteral("Seconds"), {132, 22, 60, 17});
  lblMS = MakeLabel(grpInterval, "lblMS", QStringLiteral("Milliseconds"),
                    {194, 22, RightWidth - 196, 17});
  seHours = MakeSpin(grpInterval, "seHours", {8, 42, 58, 23}, siIntervalHours, lblH);
  seMinutes = MakeSpin(grpInterval, "seMinutes", {70, 42, 58, 23}, siIntervalMinutes, lblM);
  seSeconds = MakeSpin(grpInterval, "seSeconds", {132, 42, 58, 23}, siIntervalSeconds, lblS);
  seMillis = MakeSpin(grpInterval, "seMillis", {194, 42, 64, 23}, siIntervalMillis, lblMS);
  chkJitter = Make<QCheckBox>(grpInterval, "chkJitter", {8, 82, 130, 20});
  chkJitter->setText(QStringLiteral("Jitter +/- (ms)"));
  seJitterMs = MakeSpin(grpInterval, "seJitterMs", {140, 80, 60, 23}, siJitterMs, nullptr);
  seJitterMs->setAccessibleName(chkJitter->text());
  seJitterMs->setEnabled(false);

  // Click type.
  grpClickType =
      MakeGroup(this, "grpClickType", QStringLiteral("Click Type"), {Right, 128, RightWidth, 116});
  cbButton = Make<QComboBox>(grpClickType, "cbButton", {8, 24, 126, 24});
  cbClickType = Make<QComboBox>(grpClickType, "cbClickType", {140, 24, 126, 24});
  for (QComboBox* Combo : {cbButton, cbClickType}) Combo->setEditable(false);
  cbButton->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle")});
  cbClickType->addItems(
      {QStringLiteral("Single"), QStringLiteral("Double"), QStringLiteral("Hold")});
  lblHold = MakeLabel(grpClickType, "lblHold", QStringLiteral("Hold time (ms)"), {8, 84, 126, 30});
  lblHold->setWordWrap(true);
  lblHold->setEnabled(false);
  seHoldMs = MakeSpin(grpClickType, "seHoldMs", {140, 86, 80, 23}, siHoldMs, lblHold);
  seHoldMs->setEnabled(false);
  // The key row between the boxes and the hold time, the record-keyboard
  // box under Create.
  CreateKeyControls();

  // Start delay.
  grpDelay =
      MakeGroup(this, "grpDelay", QStringLiteral("Start Delay"), {Right, 252, RightWidth, 56});
  lblDelayMs = MakeLabel(grpDelay, "lblDelayMs", QStringLiteral("Delay (s)"), {8, 26, 126, 23});
  seStartDelaySS =
      MakeSpin(grpDelay, "seStartDelaySS", {140, 26, 80, 23}, siStartDelayS, lblDelayMs);

  // Repeat.
  grpClicks = MakeGroup(this, "grpClicks", QStringLiteral("Repeat"), {Right, 316, RightWidth, 80});
  rbUntilStopped = Make<QRadioButton>(grpClicks, "rbUntilStopped", {8, 24, 258, 20});
  rbUntilStopped->setText(QStringLiteral("Repeat until stopped"));
  rbUntilStopped->setChecked(true);
  rbRepeatCount = Make<QRadioButton>(grpClicks, "rbRepeatCount", {8, 52, 126, 20});
  rbRepeatCount->setText(QStringLiteral("Repeat"));
  seRepeat = MakeSpin(grpClicks, "seRepeat", {140, 50, 80, 23}, siRepeatCount, nullptr);
  seRepeat->setAccessibleName(rbRepeatCount->text());
  seRepeat->setEnabled(false);
  auto* RepeatGroup = new QButtonGroup(this);
  RepeatGroup->setObjectName(QStringLiteral("RepeatButtons"));
  RepeatGroup->addButton(rbUntilStopped);
  RepeatGroup->addButton(rbRepeatCount);

  // Additional.
  grpSafety =
      MakeGroup(this, "grpSafety", QStringLiteral("Additional"), {Right, 404, RightWidth, 76});
  chkMinimizeToTrayOnStart =
      Make<QCheckBox>(grpSafety, "chkMinimizeToTrayOnStart", {8, 24, 258, 20});
  chkMinimizeToTrayOnStart->setText(QStringLiteral("Minimize to tray when starting"));
  chkTopMost = Make<QCheckBox>(grpSafety, "chkTopMost", {8, 48, 258, 20});
  chkTopMost->setText(QStringLiteral("Always on top"));

  // Bottom row.
  lblHotkeys =
      MakeLabel(this, "lblHotkeys", QStringLiteral("Hotkeys"), {8, 490, ClientWidth - 16, 20});
  // The options that open a dialog of their own, left of the bottom row.
  btnHotkeys = MakeButton(this, "btnHotkeys", QStringLiteral("Hotkeys..."), {8, 526, 120, 28});
  btnFailsafe =
      MakeButton(this, "btnFailsafe", QStringLiteral("Failsafe..."), {134, 526, 120, 28});
  Button1 =
      MakeButton(this, "Button1", QStringLiteral("About..."), {ClientWidth - 8 - 96, 526, 96, 28});
  FLanguage = std::make_unique<TLanguageMenu>(
      *this, QRect{ClientWidth - 8 - 96 - 6 - 44, 526, 44, 28}, FPlatform.UserStore,
      FPlatform.Dialogs, [this] { TranslateInterface(); });

  // Status bar.
  Panel1 = Make<QFrame>(this, "Panel1",
                        {0, ClientHeight - StatusBarHeight, ClientWidth, StatusBarHeight});
  Panel1->setFrameShape(QFrame::NoFrame);
  auto* Bevel1 = Make<QFrame>(Panel1, "Bevel1", {0, 0, ClientWidth, 2});
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Ready"), {8, 3, 300, 18});
  Label2 = Make<TWebLinkLabel>(Panel1, "Label2", {312, 3, ClientWidth - 8 - 312, 18});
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
  Wire(btnCreateMacros, &TFrmMain::btnCreateMacrosClick);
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
  WireRadio(rbCurrentCursorPosition, &TFrmMain::rbCurrentCursorPositionClick);
  WireRadio(rbCoordinates, &TFrmMain::rbCoordinatesClick);
  WireRadio(rbMacros, &TFrmMain::rbMacrosClick);
  WireRadio(rbRepeatCount, &TFrmMain::rbRepeatCountClick);
  WireRadio(rbUntilStopped, &TFrmMain::rbUntilStoppedClick);

  auto WireCheck = [this](QCheckBox* ACheck, void (TFrmMain::*AHandler)()) {
    connect(ACheck, &QCheckBox::toggled, this,
            [this, AHandler](bool) { RunGuarded([this, AHandler] { (this->*AHandler)(); }); });
  };
  WireCheck(chkJitter, &TFrmMain::chkJitterClick);
  WireCheck(chkMinimizeToTrayOnStart, &TFrmMain::chkMinimizeToTrayOnStartClick);
  WireCheck(chkTopMost, &TFrmMain::chkTopMostClick);

  connect(cbClickType, &QComboBox::activated, this,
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
