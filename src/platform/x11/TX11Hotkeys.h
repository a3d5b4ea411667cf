#pragma once
#include <QString>
#include <memory>

#include "platform/THotkeys.h"

class TX11OwnModifiers;

// RegisterHotKey on X11: passive key grabs on the root window, on a
// connection of our own whose events are read from the Qt event loop, so the
// grabs can be checked one by one (a refused grab shows only as an X error)
// and Qt's own connection is left as it is. Each combination is grabbed with
// every state of CapsLock, NumLock and ScrollLock; a keyboard mapping change
// grabs again. A held key gives one OnHotkey per press, whether the server
// repeats it as release/press pairs or as presses alone. OnHotkey is called
// from the event loop, like a posted message. While our own input holds
// modifiers down (a macro holding Alt), each combination is grabbed with
// them added too, so that the user's combination still works.
class TX11Hotkeys : public THotkeys {
 public:
  // ADisplayName empty: $DISPLAY. Check IsOpen afterwards. AOwn: what our
  // input sinks hold down, when given; it must outlive this object.
  TX11Hotkeys(const QString& ADisplayName, QString& AError, TX11OwnModifiers* AOwn = nullptr);
  ~TX11Hotkeys() override;
  TX11Hotkeys(const TX11Hotkeys&) = delete;
  TX11Hotkeys& operator=(const TX11Hotkeys&) = delete;

  bool IsOpen() const;
  // The key going up arrives on the grabbing connection.
  bool ReportsReleases() const override { return true; }
  // Through passive button grabs on the root window.
  bool WatchesMouseButtons() const override { return true; }
  // False, with nothing left grabbed, when the key has no X counterpart or
  // no key on this keyboard, when this object already holds the combination,
  // or when another client holds any variant of it.
  bool Register(int AId, const TKeyCombination& ACombination) override;
  // Releases every combination registered under AId; false when none was.
  bool Unregister(int AId) override;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
