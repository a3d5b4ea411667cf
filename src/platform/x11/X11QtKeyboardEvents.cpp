/*
 * Repeats the XKB state event selection on Qt's own xcb connection, this time without the pointer
 * buttons. The selection belongs to the client that makes it, so a connection of our own would not
 * change what Qt receives. The extension's major opcode is looked up first, because the request is
 * built by hand and sent raw.
 */
#include "platform/x11/X11QtKeyboardEvents.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// From the XKB protocol: SelectEvents, the StateNotify event and its parts.
constexpr std::uint8_t XkbSelectEvents = 1;
constexpr std::uint16_t XkbUseCoreKbd = 0x0100;
constexpr std::uint16_t XkbStateNotifyMask = 1u << 2;
constexpr std::uint16_t XkbAllStateParts = 0x3FFF;
constexpr std::uint16_t XkbPointerButtons = 1u << 13;

// Sent byte for byte, so field order and widths must stay. The last two fields belong in the
// request only while AffectWhich names the state event and Clear and SelectAll do not.
struct TSelectStateDetails {
  std::uint8_t MajorOpcode = 0;  // filled in by xcb
  std::uint8_t MinorOpcode = XkbSelectEvents;
  std::uint16_t Length = 0;  // filled in by xcb
  std::uint16_t DeviceSpec = XkbUseCoreKbd;
  std::uint16_t AffectWhich = XkbStateNotifyMask;
  std::uint16_t Clear = 0;
  std::uint16_t SelectAll = 0;
  std::uint16_t AffectMap = 0;
  std::uint16_t Map = 0;
  std::uint16_t AffectState = XkbAllStateParts;
  // 0x3FFF without bit 13 is 0x1FFF; AffectState still covers that bit, so it is switched off, not
  // left as it was.
  std::uint16_t StateDetails = XkbAllStateParts & ~XkbPointerButtons;
};
static_assert(sizeof(TSelectStateDetails) == 20);

}  // namespace

bool LeavePointerButtonsOutOfQtKeyboardEvents(QString& AError) {
  const auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
  if (!Connection) {
    AError = QStringLiteral("Qt does not run on xcb");
    return false;
  }
  static const char Name[] = "XKEYBOARD";
  xcb_query_extension_reply_t* Extension = xcb_query_extension_reply(
      Connection, xcb_query_extension(Connection, sizeof Name - 1, Name), nullptr);
  const bool Present = Extension && Extension->present;
  const std::uint8_t Major = Extension ? Extension->major_opcode : 0;
  std::free(Extension);
  if (!Present) {
    AError = QStringLiteral("the X server has no XKEYBOARD extension");
    return false;
  }
  TSelectStateDetails Request;
  iovec Parts[3]{};  // xcb's own use comes first
  Parts[2].iov_base = &Request;
  Parts[2].iov_len = sizeof Request;
  xcb_protocol_request_t Shape{};
  Shape.count = 1;
  Shape.ext = nullptr;  // so the major opcode is ours to give
  Shape.opcode = Major;
  Shape.isvoid = 1;
  // Checked, so an error comes back to xcb_request_check below and not into Qt's event queue.
  const xcb_void_cookie_t Cookie{xcb_send_request(Connection, XCB_REQUEST_CHECKED, Parts + 2, &Shape)};
  if (xcb_generic_error_t* Error = xcb_request_check(Connection, Cookie)) {
    AError = QStringLiteral("XKB refused the event selection (error %1)").arg(Error->error_code);
    std::free(Error);
    return false;
  }
  return true;
}
