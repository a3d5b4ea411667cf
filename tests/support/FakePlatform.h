#pragma once
// Fake backends for the window tests: they record what the window sends,
// let a test fire hotkeys and hook events, answer dialogs from a script and
// drive a virtual clock.
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/TPlatform.h"

class TFakeClock;

class TFakeInputSink : public TInputSink {
 public:
  explicit TFakeInputSink(TFakeClock& AClock) : FClock(AClock) {}
  void SendInput(const TMouseInputRecord& ARecord) override;
  struct TEntry {
    std::int64_t AtUs;
    TMouseInputRecord Record;
  };
  std::vector<TEntry> Log;
  std::vector<TMouseInputRecord> Records() const;
  void Clear() { Log.clear(); }

 private:
  TFakeClock& FClock;
};

class TFakePointer : public TPointer {
 public:
  bool GetCursorPos(TPoint& APoint) override {
    if (Fails) return false;
    APoint = Position;
    return true;
  }
  TPoint Position{100, 200};
  bool Fails = false;
};

class TFakeScreenMetrics : public TScreenMetrics {
 public:
  TRect VirtualScreen() override { return Virtual; }
  TRect PrimaryWorkArea() override { return WorkArea; }
  int CaptionHeight() override { return Caption; }
  int FrameHeight() override { return Frame; }
  TRect Virtual{0, 0, 1920, 1080};
  TRect WorkArea{0, 0, 1920, 1040};
  int Caption = 23;
  int Frame = 4;
};

class TFakeHotkeys : public THotkeys {
 public:
  struct TCall {
    bool RegisterCall;
    int Id;
    std::uint32_t Modifiers;
    std::uint32_t Vk;
  };
  bool Register(int AId, std::uint32_t AModifiers, std::uint32_t AVk) override;
  bool Unregister(int AId) override;
  // Delivers WM_HOTKEY for AId when it is registered and not refused.
  void Fire(int AId);
  std::map<int, std::pair<std::uint32_t, std::uint32_t>> Registered;  // id -> (mods, vk)
  std::set<int> Refused;
  std::vector<TCall> Calls;
};

class TFakeKeyNames : public TKeyNames {
 public:
  QString KeyName(std::uint32_t AVk) override { return Names.value(AVk); }
  QMap<std::uint32_t, QString> Names;
};

class TFakeTimerSource;

// Virtual time starting at 0. Timers fire only when the test advances time
// (Advance) or when the window waits (WaitUntil); Sleep moves time on
// without firing anything, as a blocked thread would.
class TFakeClock : public TClock {
 public:
  std::uint32_t GetTickCount() override;
  std::int64_t NowUs() override { return FNowUs; }
  void Sleep(std::uint32_t AMs) override;
  void ProcessMessages() override;
  bool WaitUntil(std::int64_t ADeadlineUs, const std::function<bool()>& AStop) override;
  std::unique_ptr<TTimerSource> CreateTimer() override;

  // Moves time on by AMs, firing timers and scheduled actions in time order.
  void Advance(std::int64_t AMs);
  // Runs AAction when virtual time reaches AAtMs (milliseconds from 0).
  void At(std::int64_t AAtMs, std::function<void()> AAction);
  std::int64_t NowMs() const { return FNowUs / 1000; }

  std::uint32_t TickBase = 5000;  // GetTickCount at time 0; set near 2^32 to test a wrap
  std::vector<std::uint32_t> Sleeps;

 private:
  friend class TFakeTimerSource;
  void RunUntil(std::int64_t ATargetUs, const std::function<bool()>& AStop, bool& AStopped);
  std::int64_t FNowUs = 0;
  std::vector<TFakeTimerSource*> FTimers;
  std::multimap<std::int64_t, std::function<void()>> FActions;
};

class TFakeWindowPlacement : public TWindowPlacement {
 public:
  void SetTopMost(QWidget* AWindow, bool ATopMost) override;
  void BringToFront(QWidget* AWindow) override;
  std::map<const QWidget*, bool> TopMost;
  std::vector<std::pair<std::string, bool>> Calls;  // ("topmost", on) or ("front", true)
};

class TFakeUserStore : public TUserStore {
 public:
  bool ReadString(const QString& AKeyPath, const QString& AName, QString& AValue) override;
  TStoreResult WriteString(const QString& AKeyPath, const QString& AName,
                           const QString& AValue) override;
  QMap<QString, QString> Values;  // "keypath|name" -> value
  bool FailOpen = false;
  bool FailWrite = false;
  int Writes = 0;
};

class TFakeDialogs : public TDialogs {
 public:
  struct TShown {
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
  };
  TModalResult MessageDlg(const QString& AText, TMsgDlgType AType,
                          TMsgDlgButtons AButtons) override;
  bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) override;
  void ShowError(const QString& AText) override { Errors << AText; }

  std::deque<TModalResult> Answers;                    // next MessageDlg results
  std::deque<std::pair<bool, QString>> InputAnswers;   // next InputQuery results
  std::vector<TShown> Shown;
  QStringList InputPrompts;  // "caption|prompt|start text"
  QStringList Errors;
};

class TFakeShell : public TShell {
 public:
  void OpenUrl(const QString& AUrl) override { Opened << AUrl; }
  bool LaunchFile(const QString& APath) override {
    Launched << APath;
    return LaunchResult;
  }
  QStringList Opened;
  QStringList Launched;
  bool LaunchResult = true;
};

class TFakeMouseHook : public TMouseHook {
 public:
  bool Install(THookProc AProc) override;
  void Remove() override;
  // Delivers one low-level mouse event while installed.
  void Emit(std::uint32_t AMessage, TPoint APoint, int ACode = 0);
  bool Installed() const { return static_cast<bool>(FProc); }
  bool InstallFails = false;
  int Installs = 0;
  int Removes = 0;

 private:
  THookProc FProc;
};

class TFakePlatform {
 public:
  TFakePlatform() : Input(Clock) {}
  TPlatform Platform() {
    return TPlatform{Input, Pointer, Screens, Hotkeys, KeyNames, Clock,
                     Placement, UserStore, Dialogs, Shell, MouseHook};
  }
  TFakeClock Clock;
  TFakeInputSink Input;
  TFakePointer Pointer;
  TFakeScreenMetrics Screens;
  TFakeHotkeys Hotkeys;
  TFakeKeyNames KeyNames;
  TFakeWindowPlacement Placement;
  TFakeUserStore UserStore;
  TFakeDialogs Dialogs;
  TFakeShell Shell;
  TFakeMouseHook MouseHook;
};
