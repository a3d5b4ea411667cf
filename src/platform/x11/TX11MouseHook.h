#pragma once
#include <QString>
#include <memory>

#include "platform/TClock.h"
#include "platform/TMouseHook.h"

// The mouse hook on X11: the RECORD extension, on two connections
// of its own (control and data), so it sees the pointer events of every
// client, XTest-injected ones included, our own among them. Wheel notches
// come as buttons 4-7, one event per notch. Keys, when wanted, carry the X
// keycode less 8; the server's auto-repeat of a held key shows here as
// further presses with no release between them, so the presses of a key
// already down at the installation are left out until its release (which
// is handed over). The data connection is
// drained from the Qt event loop, so the callback runs on the thread that
// installed it (which needs a Qt event dispatcher). Event times are the
// server's time stamps put on AClock's tick count.
class TX11MouseHook : public TMouseHook {
 public:
  // ADisplayName empty: the DISPLAY environment variable, read here.
  explicit TX11MouseHook(TClock& AClock, const QString& ADisplayName = QString());
  ~TX11MouseHook() override;
  TX11MouseHook(const TX11MouseHook&) = delete;
  TX11MouseHook& operator=(const TX11MouseHook&) = delete;

  // Replaces an installed hook. False, without any message, when the display
  // cannot be opened or has no RECORD extension.
  bool Install(THookProc AProc) override;
  // Nothing is delivered after this returns, also when called from inside
  // the callback.
  void Remove() override;
  void SetKeysWanted(bool AWanted) override;
  bool IsInstalled() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
