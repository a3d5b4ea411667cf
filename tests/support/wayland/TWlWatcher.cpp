/*
 * Starts the watcher program as a client of the given compositor and turns the text lines it
 * writes into events, flags and rectangles that a test can wait on. A reader thread takes bytes
 * from a pipe, cuts them into lines and parses them under one mutex, then wakes the waiting test
 * thread through a condition variable. The waits share one helper and differ just in their
 * condition. A test usually takes Count() as a mark, sends input, and passes the mark to a wait or
 * to EventsFrom, so older events cannot satisfy it.
 */
#include "support/wayland/TWlWatcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "support/wayland/TSway.h"

TWlWatcher::TWlWatcher(TSway& ASway, bool ATakeKeyboard) {
  int Pipe[2];
  // On this and the later early return there is no child and no reader thread, so the waits find
  // nothing and return false at their time-out.
  if (pipe2(Pipe, O_CLOEXEC) != 0) return;
  // Room for a burst while this side is slow to be scheduled.
  fcntl(Pipe[0], F_SETPIPE_SZ, 1 << 20);
  std::vector<std::string> Argv = {KIVO_WAYLAND_WATCHER};
  if (ATakeKeyboard) Argv.push_back("--keyboard");
  FPid = ASway.SpawnClient(Argv, Pipe[1]);
  // The parent's copy of the write end must go: read() reports end of file only when every write
  // end is closed, and the destructor's join depends on that.
  close(Pipe[1]);
  if (FPid <= 0) {
    close(Pipe[0]);
    return;
  }
  FReader = std::thread([this, Fd = Pipe[0]] { Read(Fd); });
}

TWlWatcher::~TWlWatcher() {
  // The order matters: the reader blocks in read() until the child is gone and its end of the pipe
  // is closed, so joining before the signal would hang. Waiting for the child also keeps it from
  // staying a zombie.
  if (FPid > 0) {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  if (FReader.joinable()) FReader.join();
}

void TWlWatcher::Read(int AFd) {
  std::string Pending;
  char Buffer[65536];
  for (;;) {
    const ssize_t Got = read(AFd, Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) break;
    Pending.append(Buffer, static_cast<std::size_t>(Got));
    std::size_t Start = 0;
    // Taken after read() returns, so a blocked read never holds up a test that wants the lock. All
    // complete lines of one read are parsed under it and announced once.
    std::lock_guard<std::mutex> Guard(FLock);
    for (std::size_t End; (End = Pending.find('\n', Start)) != std::string::npos; Start = End + 1)
      Parse(Pending.substr(Start, End - Start));
    // Keeps an unfinished last line for the next read: "ready\npoi" parses "ready", sets Start to
    // 6 and leaves "poi".
    Pending.erase(0, Start);
    FChanged.notify_all();
  }
  close(AFd);
  std::lock_guard<std::mutex> Guard(FLock);
  // Lets a waiting test return at once when the watcher exits instead of sitting out its time-out.
  FEnded = true;
  FChanged.notify_all();
}

// Runs with FLock held by Read. State words set a flag and return; event words fill E and fall
// through to the push at the end; an unknown word adds nothing.
void TWlWatcher::Parse(const std::string& ALine) {
  std::istringstream In(ALine);
  std::string Word;
  In >> Word;
  TWlPointerEvent E;
  if (Word == "output") {
    int Index, X, Y, W, H;
    std::string Name;
    In >> Index >> Name >> X >> Y >> W >> H;
    // Position and size become two corners: 1920 0 1280 720 gives {1920, 0, 3200, 720}. The index
    // is not stored, since the lines come in index order and match the vector's.
    FOutputs.push_back(TRect{X, Y, X + W, Y + H});
    return;
  }
  if (Word == "ready") {
    FReady = true;
    return;
  }
  if (Word == "pointer") {
    FPointer = true;
    return;
  }
  if (Word == "keyboard") {
    FKeyboard = true;
    return;
  }
  if (Word == "error") {
    // Keeps the whole line, first word included, and ends every wait from here on.
    FError = ALine;
    return;
  }
  if (Word == "enter") {
    E.Kind = TWlEventKind::wekEnter;
    In >> E.Output >> E.X >> E.Y >> E.ReceivedUs;
  } else if (Word == "leave") {
    E.Kind = TWlEventKind::wekLeave;
    In >> E.Output >> E.ReceivedUs;
  } else if (Word == "motion") {
    E.Kind = TWlEventKind::wekMotion;
    In >> E.Output >> E.X >> E.Y >> E.TimeMs >> E.ReceivedUs;
  } else if (Word == "button") {
    int State = 0;
    E.Kind = TWlEventKind::wekButton;
    In >> E.Output >> E.Button >> State >> E.TimeMs >> E.ReceivedUs;
    E.Pressed = State == 1;
  } else if (Word == "axissource") {
    E.Kind = TWlEventKind::wekAxisSource;
    In >> E.Source >> E.ReceivedUs;
  } else if (Word == "axis") {
    E.Kind = TWlEventKind::wekAxis;
    In >> E.Output >> E.Axis >> E.Value >> E.TimeMs >> E.ReceivedUs;
  } else if (Word == "axisdiscrete") {
    E.Kind = TWlEventKind::wekAxisDiscrete;
    In >> E.Axis >> E.Steps >> E.ReceivedUs;
  } else if (Word == "axisstop") {
    E.Kind = TWlEventKind::wekAxisStop;
    In >> E.Axis >> E.TimeMs >> E.ReceivedUs;
  } else if (Word == "kbenter") {
    E.Kind = TWlEventKind::wekKeyboardEnter;
    In >> E.Output >> E.ReceivedUs;
    FKeyboardFocus = true;
  } else if (Word == "kbleave") {
    E.Kind = TWlEventKind::wekKeyboardLeave;
    In >> E.ReceivedUs;
    // Unlike the ready, pointer and keyboard flags, which stay set, this one follows the current
    // focus.
    FKeyboardFocus = false;
  } else if (Word == "key") {
    int State = 0;
    E.Kind = TWlEventKind::wekKey;
    In >> E.Button >> State >> E.TimeMs >> E.ReceivedUs;
    E.Pressed = State == 1;
  } else if (Word == "modifiers") {
    E.Kind = TWlEventKind::wekModifiers;
    In >> E.Modifiers[0] >> E.Modifiers[1] >> E.Modifiers[2] >> E.Modifiers[3] >> E.ReceivedUs;
  } else if (Word == "frame") {
    E.Kind = TWlEventKind::wekFrame;
    In >> E.ReceivedUs;
  } else {
    return;
  }
  FEvents.push_back(E);
}

bool TWlWatcher::Wait(const std::function<bool()>& ADone, int ATimeoutMs) {
  // ADone may keep state (how far it has looked): ask it once per wake-up.
  std::unique_lock<std::mutex> Guard(FLock);
  bool Done = false;
  // ADone runs with FLock held, so it must not call Count() or another method that locks. It is
  // asked before the end and error checks, so a condition already met still counts after the
  // watcher has gone.
  FChanged.wait_for(Guard, std::chrono::milliseconds(ATimeoutMs), [&] {
    Done = ADone();
    return Done || FEnded || !FError.empty();
  });
  // The result of wait_for would also be true for an exit or an error, so the condition's own
  // answer is returned.
  return Done;
}

bool TWlWatcher::WaitReady(int ATimeoutMs) {
  return Wait([this] { return FReady; }, ATimeoutMs);
}

bool TWlWatcher::WaitPointer(int ATimeoutMs) {
  return Wait([this] { return FPointer; }, ATimeoutMs);
}

bool TWlWatcher::WaitKeyboard(int ATimeoutMs) {
  return Wait([this] { return FKeyboard && FKeyboardFocus; }, ATimeoutMs);
}

bool TWlWatcher::WaitFor(std::size_t AFrom,
                         const std::function<bool(const TWlPointerEvent&)>& APredicate,
                         int ATimeoutMs) {
  // Lives across wake-ups, so APredicate sees each event once, however often new ones arrive.
  std::size_t Checked = AFrom;
  return Wait(
      [&] {
        for (; Checked < FEvents.size(); ++Checked)
          if (APredicate(FEvents[Checked])) return true;
        return false;
      },
      ATimeoutMs);
}

bool TWlWatcher::WaitForPosition(std::size_t AFrom, TWlPointerEvent& AEvent, int ATimeoutMs) {
  // The last position of the first group that has one: an enter can come
  // with a motion in the same frame.
  return Wait(
      [&] {
        // Each wake-up scans again from AFrom. With leave, frame, enter, motion, frame, the first
        // frame is passed over because no position was seen yet, and the second returns the
        // motion. After a false result AEvent may hold a position whose frame had not come.
        bool Seen = false;
        for (std::size_t I = AFrom; I < FEvents.size(); ++I) {
          if (FEvents[I].IsPosition()) {
            AEvent = FEvents[I];
            Seen = true;
          } else if (Seen && FEvents[I].Kind == TWlEventKind::wekFrame) {
            return true;
          }
        }
        return false;
      },
      ATimeoutMs);
}

std::vector<TWlPointerEvent> TWlWatcher::EventsFrom(std::size_t AFrom, bool AWithFrames) const {
  std::lock_guard<std::mutex> Guard(FLock);
  std::vector<TWlPointerEvent> Result;
  // AFrom counts frames too, as Count() does, so an index into a result without frames is no
  // offset into the full list.
  for (std::size_t I = AFrom; I < FEvents.size(); ++I)
    if (AWithFrames || FEvents[I].Kind != TWlEventKind::wekFrame) Result.push_back(FEvents[I]);
  return Result;
}

std::size_t TWlWatcher::Count() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FEvents.size();
}

std::vector<TRect> TWlWatcher::Outputs() const {
  // The output lines come before "ready", so the list is complete once WaitReady has returned
  // true.
  std::lock_guard<std::mutex> Guard(FLock);
  return FOutputs;
}

std::string TWlWatcher::Error() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FError;
}
