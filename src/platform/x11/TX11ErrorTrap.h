#pragma once

struct _XDisplay;

// Catches the X errors of the requests made while it lives, on one
// connection: make the requests, call Sync, then ask Failed. X reports a
// refused request only as an asynchronous error, so this is the way to check
// one. Errors outside a trap are ignored rather than ending the process.
class TX11ErrorTrap {
 public:
  explicit TX11ErrorTrap(_XDisplay* ADisplay);
  ~TX11ErrorTrap();
  TX11ErrorTrap(const TX11ErrorTrap&) = delete;
  TX11ErrorTrap& operator=(const TX11ErrorTrap&) = delete;

  // Waits for the server to handle every request so far; true when any of
  // them (since the trap was made or last reset) failed.
  bool Sync();
  bool Failed() const { return FErrors > 0; }
  unsigned char LastErrorCode() const { return FLastCode; }
  void Reset() { FErrors = 0; }

  // Makes sure Xlib's fatal default handler is replaced by one that ignores
  // errors no trap is waiting for. Idempotent.
  static void InstallQuietHandler();

 private:
  friend struct TX11ErrorTrapAccess;
  _XDisplay* FDisplay;
  TX11ErrorTrap* FOuter;
  int FErrors = 0;
  unsigned char FLastCode = 0;
};
