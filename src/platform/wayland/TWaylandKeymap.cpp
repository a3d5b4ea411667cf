#include "platform/wayland/TWaylandKeymap.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/wayland/TWaylandConnection.h"

namespace {

constexpr int SeatKeymapTimeoutMs = 1000;
// Far above any real keymap (a full one is some 60 KiB): a bound on what a
// compositor can make us map.
constexpr std::uint32_t MaxKeymapSize = 4u << 20;

// The keymap event of a wl_keyboard made only to hear it.
struct TSeatKeymap {
  QByteArray Text;
  bool Done = false;
};

void OnKeymap(void* AData, wl_keyboard*, std::uint32_t AFormat, std::int32_t AFd,
              std::uint32_t ASize) {
  auto* Seat = static_cast<TSeatKeymap*>(AData);
  Seat->Done = true;
  struct stat Info {};
  // A file shorter than it is said to be would fault on reading past its end.
  if (AFormat == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && ASize > 0 && ASize <= MaxKeymapSize &&
      fstat(AFd, &Info) == 0 && Info.st_size >= off_t(ASize)) {
    void* Map = mmap(nullptr, ASize, PROT_READ, MAP_PRIVATE, AFd, 0);
    if (Map != MAP_FAILED) {
      const char* Text = static_cast<const char*>(Map);
      Seat->Text = QByteArray(Text, static_cast<qsizetype>(strnlen(Text, ASize)));
      munmap(Map, ASize);
    }
  }
  close(AFd);
}
void OnEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void OnLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void OnKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OnModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t) {}
void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener SeatKeymapListener = {OnKeymap, OnEnter,     OnLeave,
                                                 OnKey,    OnModifiers, OnRepeatInfo};

// The keymap the seat's keyboard has now, as the compositor gives it to any
// client; empty when it gives none.
QByteArray SeatKeymapText(TWaylandConnection& AConnection) {
  // The capabilities as they are now: a keyboard may have come since.
  AConnection.Roundtrip();
  if (!AConnection.Seat() || !(AConnection.SeatCapabilities() & WL_SEAT_CAPABILITY_KEYBOARD))
    return QByteArray();
  TSeatKeymap Seat;
  wl_keyboard* Keyboard = wl_seat_get_keyboard(AConnection.Seat());
  wl_keyboard_add_listener(Keyboard, &SeatKeymapListener, &Seat);
  AConnection.DispatchUntil([&] { return Seat.Done; }, SeatKeymapTimeoutMs);
  if (wl_keyboard_get_version(Keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
    wl_keyboard_release(Keyboard);
  else
    wl_keyboard_destroy(Keyboard);
  AConnection.Flush();
  return Seat.Text;
}

}  // namespace

std::unique_ptr<TWaylandKeymap> TWaylandKeymap::ForSeat(TWaylandConnection& AConnection,
                                                        QString& AError) {
  std::unique_ptr<TWaylandKeymap> Keymap(new TWaylandKeymap());
  if (!Keymap->Compile(SeatKeymapText(AConnection), AError)) return nullptr;
  return Keymap;
}

TWaylandKeymap::~TWaylandKeymap() {
  xkb_keymap_unref(FKeymap);
  xkb_context_unref(FContext);
}

bool TWaylandKeymap::Compile(const QByteArray& AText, QString& AError) {
  FContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!FContext) {
    AError = QStringLiteral("cannot set up libxkbcommon");
    return false;
  }
  if (!AText.isEmpty()) {
    FKeymap = xkb_keymap_new_from_string(FContext, AText.constData(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS);
    FIsTheSeats = FKeymap != nullptr;
  }
  if (!FKeymap) {
    const xkb_rule_names Names = {"evdev", "pc105", "us", "", ""};
    FKeymap = xkb_keymap_new_from_names(FContext, &Names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  if (!FKeymap) {
    AError = QStringLiteral(
        "cannot make a keymap for the virtual keyboard: the XKB data (evdev rules, us "
        "layout) is missing");
    return false;
  }
  // Our own text of it, whatever the seat's looked like: the compositor
  // compiles exactly what we compiled.
  char* Text = xkb_keymap_get_as_string(FKeymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!Text) {
    AError = QStringLiteral("cannot write the virtual keyboard's keymap");
    return false;
  }
  FText = QByteArray(Text, static_cast<qsizetype>(std::strlen(Text) + 1));
  std::free(Text);
  return true;
}

int TWaylandKeymap::OpenFile(QString& AError) const {
  const int Fd = memfd_create("kivo-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (Fd < 0) {
    AError = QStringLiteral("cannot make the keymap file: %1")
                 .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return -1;
  }
  qsizetype Done = 0;
  while (Done < FText.size()) {
    const ssize_t Wrote = write(Fd, FText.constData() + Done, std::size_t(FText.size() - Done));
    if (Wrote < 0 && errno == EINTR) continue;
    if (Wrote <= 0) {
      AError = QStringLiteral("cannot write the keymap file: %1")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
      close(Fd);
      return -1;
    }
    Done += Wrote;
  }
  // The compositor maps it as it is; nobody may change it under it. A kernel
  // without seals still hands over a good file.
  fcntl(Fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return Fd;
}
