#pragma once
#include <QString>
#include <cstdint>
#include <functional>

// Offered by a hotkey backend whose keys the desktop assigns rather than the
// program (the GlobalShortcuts portal): how the binding stands, and the
// trigger the desktop gave each hotkey in its own words. The window finds it
// on its THotkeys; a backend that grabs keys itself does not offer it.
class THotkeyStatus {
 public:
  enum TState : std::uint8_t {
    hsPending,     // asked, no answer yet
    hsBound,       // the desktop took the shortcuts
    hsRefused,     // the desktop (or the user) turned them down
    hsUnavailable  // no portal, or one without global shortcuts
  };
  virtual ~THotkeyStatus() = default;
  virtual TState HotkeyState() const = 0;
  // Empty when the desktop assigned nothing to AId (yet).
  virtual QString AssignedTrigger(int AId) const = 0;
  // On the user-interface thread, after every change of the state or of a
  // trigger.
  std::function<void()> OnHotkeyStatusChanged;
};
