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
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "platform/TEventLoopRunner.h"
#include "platform/TPlatform.h"

class TFakeClock;

// One call the program made on the input sink.
struct TSentInput {
  enum TKind : std::uint8_t { siMove, siPress, siRelease, siPressKey, siReleaseKey, siScroll };
  TKind Kind = siMove;
  TPoint Point;                                // moves only
  TMouseButton Button = TMouseButton::mbLeft;  // presses and releases only
  TKeyCode Key = 0;                            // key presses and releases only
  TScrollAxis Axis = TScrollAxis::saVertical;  // scrolls only
  std::int32_t Amount = 0;                     // scrolls only
  bool operator==(const TSentInput&) const = default;
  static TSentInput Move(std::int32_t AX, std::int32_t AY) { return {siMove, {AX, AY}, {}}; }
  static TSentInput Press(TMouseButton AButton) { return {siPress, {}, AButton}; }
  static TSentInput Release(TMouseButton AButton) { return {siRelease, {}, AButton}; }
  static TSentInput PressKey(TKeyCode AKey) { return {siPressKey, {}, {}, AKey}; }
  static TSentInput ReleaseKey(TKeyCode AKey) { return {siReleaseKey, {}, {}, AKey}; }
  static TSentInput Scroll(TScrollAxis AAxis, std::int32_t AAmount) {
    return {siScroll, {}, {}, 0, AAxis, AAmount};
  }
};

// gtest prints a sent input as its kind and what it carries.
void PrintTo(const TSentInput& AInput, std::ostream* AOut);

// A sent input with the virtual time it was sent at, in ms.
struct TSentAt {
  std::int64_t Ms;
  TSentInput Input;
  bool operator==(const TSentAt&) const = default;
};
void PrintTo(const TSentAt& ASent, std::ostream* AOut);

class TFakeInputSink : public TInputSink {
 public:
  explicit TFakeInputSink(TFakeClock& AClock) : FClock(AClock) {}
  void MoveTo(TPoint APoint) override;
  void Press(TMouseButton AButton) override;
  void Release(TMouseButton AButton) override;
  void PressKey(TKeyCode AKey) override;
  void ReleaseKey(TKeyCode AKey) override;
  void Scroll(TScrollAxis AAxis, std::int32_t AAmount) override;
  void WarmUp(bool AKeys) override;
  // False plays a desktop that lets us have the pointer alone.
  bool SendsKeys() const override { return KeysSent; }
  bool KeysSent = true;
  struct TEntry {
    std::int64_t AtUs;
    TSentInput Input;
  };
  std::vector<TEntry> Log;
  // Each warm-up, kept apart from the log: it sends nothing.
  struct TWarmUp {
    std::int64_t AtUs;
    bool Keys;
  };
  std::vector<TWarmUp> WarmUps;
  std::vector<TSentInput> Inputs() const;
  // The log with times in ms counted from AFromMs.
  std::vector<TSentAt> SentSince(std::int64_t AFromMs) const;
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
    TKeyCombination Combination;
  };
  bool Register(int AId, const TKeyCombination& ACombination) override;
  bool Unregister(int AId) override;
  // Delivers the hotkey AId when it is registered and not refused.
  void Fire(int AId);
  // Its key going up, where releases are reported.
  void FireRelease(int AId);
  bool ReportsReleases() const override { return Releases; }
  bool Releases = true;
  bool WatchesMouseButtons() const override { return MouseButtons; }
  bool MouseButtons = true;
  std::map<int, TKeyCombination> Registered;
  std::set<int> Refused;
  // Combinations another program holds: refused under any id.
  std::vector<TKeyCombination> Taken;
  std::vector<TCall> Calls;
};

class TFakeKeyNames : public TKeyNames {
 public:
  QString KeyName(TKey AKey) override { return Names.value(AKey); }
  TKeyCode KeyCodeOf(TKey AKey) override { return Places.value(AKey); }
  QMap<TKey, QString> Names;
  QMap<TKey, TKeyCode> Places;  // the layout's; none: it does not say
};

class TFakeTimerSource;

// Virtual time starting at 0. Timers fire only when the test advances time.
class TFakeClock : public TClock {
 public:
  std::uint32_t GetTickCount() override;
  std::int64_t NowUs() override { return FNowUs; }
  std::unique_ptr<TTimerSource> CreateTimer() override;

  // Moves time on by AMs, firing timers and scheduled actions in time order.
  void Advance(std::int64_t AMs);
  // Moves time on by AMs with nothing fired, as a thread busy for that long.
  void Block(std::int64_t AMs) { FNowUs += AMs * 1000; }
  // Runs AAction when virtual time reaches AAtMs (milliseconds from 0).
  void At(std::int64_t AAtMs, std::function<void()> AAction);
  std::int64_t NowMs() const { return FNowUs / 1000; }

  std::uint32_t TickBase = 5000;  // GetTickCount at time 0; set near 2^32 to test a wrap

 private:
  friend class TFakeTimerSource;
  void RunUntil(std::int64_t ATargetUs);
  std::int64_t FNowUs = 0;
  std::vector<TFakeTimerSource*> FTimers;
  std::multimap<std::int64_t, std::function<void()>> FActions;
};

class TFakeWindowPlacement : public TWindowPlacement {
 public:
  bool SetTopMost(QWidget* AWindow, bool ATopMost) override;
  void BringToFront(QWidget* AWindow) override;
  std::map<const QWidget*, bool> TopMost;
  bool TopMostFails = false;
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
  bool SaveFileDialog(const QString& ACaption, const QString& AFilter, QString& AFileName) override;
  void ShowError(const QString& AText) override { Errors << AText; }

  std::deque<TModalResult> Answers;                   // next MessageDlg results
  std::deque<std::pair<bool, QString>> InputAnswers;  // next InputQuery results
  std::vector<TShown> Shown;
  QStringList InputPrompts;                          // "caption|prompt|start text"
  std::deque<std::pair<bool, QString>> FileAnswers;  // next SaveFileDialog results
  QStringList FilePrompts;                           // "caption|filter|proposed path"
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
  explicit TFakeMouseHook(TFakeClock& AClock) : FClock(AClock) {}
  bool Install(THookProc AProc) override;
  void Remove() override;
  void SetKeysWanted(bool AWanted) override { FKeysWanted = AWanted; }
  // Delivers one event while installed, as given. Key events reach the
  // callback only when keys were wanted at Install, as from a real hook,
  // unless KeysAlways plays a hook that sends them anyway.
  void Emit(const TMouseEvent& AEvent);
  // The same stamped with the clock's tick count.
  void Emit(TMouseEventKind AKind, TPoint APoint, TMouseButton AButton = TMouseButton::mbLeft);
  void EmitKey(TMouseEventKind AKind, TKeyCode AKey, TPoint APoint = {});
  void EmitWheel(TScrollAxis AAxis, std::int32_t AAmount, TPoint APoint = {});
  bool Installed() const { return static_cast<bool>(FProc); }
  bool KeysWanted() const { return FKeysWanted; }
  bool InstallFails = false;
  bool KeysAlways = false;
  int Installs = 0;
  int Removes = 0;

 private:
  TFakeClock& FClock;
  THookProc FProc;
  bool FKeysWanted = false;
  bool FKeysDelivered = false;
};

class TFakePlatform {
 public:
  TFakePlatform() : Input(Clock), MouseHook(Clock) {}
  TPlatform Platform() {
    TPlatform Services{Input,     Pointer, Screens, Hotkeys,   KeyNames,     Clock,   Placement,
                       UserStore, Dialogs, Shell,   MouseHook, InputBackend, X11Reach};
    Services.EisMissing = EisMissing;
    return Services;
  }
  TInputBackend InputBackend = TInputBackend::ibX11;
  TX11Reach X11Reach = TX11Reach::xrWholeDesktop;
  bool EisMissing = false;
  TFakeClock Clock;
  TFakeInputSink Input;
  // For an engine built without a window: the window's own thread.
  TEventLoopRunner Runner{Clock, Input};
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
