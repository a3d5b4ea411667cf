/*
 * Turns a virtual-key code and modifier bits into text such as "Win+Shift+F5". The key is named
 * first, from the table, the character and function-key ranges or AKeyNames, because the modifiers
 * shown depend on whether a name was found.
 */
#include "hotkeys/HotkeyText.h"

#include "platform/TKeyNames.h"
#include "platform/keycodes/VirtualKeyCodes.h"

namespace {

struct TNamedKey {
  std::uint32_t Vk;
  const char* Name;
};

// Searched before the other sources, so the three mouse buttons never reach AKeyNames.
constexpr TNamedKey NamedKeys[] = {
    {0x08, "BkSp"}, {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},  {0x20, "Space"},
    {0x21, "PgUp"}, {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"}, {0x25, "Left"},
    {0x26, "Up"},   {0x27, "Right"}, {0x28, "Down"},  {0x2D, "Ins"},  {0x2E, "Del"},
    {0x04, "MButton"}, {0x05, "XButton1"}, {0x06, "XButton2"},
};

// The menu-shortcut key names; anything else is the keyboard layout's.
QString KeyNameOf(std::uint32_t AVk, TKeyNames& AKeyNames) {
  const std::uint32_t Key = AVk & 0xFFFFu;
  if (Key > 255) return QString();
  for (const auto& [NamedVk, Name] : NamedKeys)
    if (NamedVk == Key) return QString::fromLatin1(Name);
  if ((Key >= 0x30 && Key <= 0x39) || (Key >= 0x41 && Key <= 0x5A))
    return QString(QChar(char16_t(Key)));
  if (Key >= 0x70 && Key <= 0x87) return QStringLiteral("F") + QString::number(Key - 0x6F);
  // The lookup takes a platform key, so a code KeyFromVk does not know is asked for as keyNone.
  return AKeyNames.KeyName(KeyFromVk(Key));
}

}  // namespace

QString HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers, TKeyNames& AKeyNames) {
  const QString Prefix = (AModifiers & hfWin) ? QStringLiteral("Win+") : QString();
  const QString Name = KeyNameOf(AVk, AKeyNames);
  // Win is kept apart in Prefix because it alone survives a missing name.
  if (Name.isEmpty()) return Prefix;
  QString Rest;
  if (AModifiers & hfShift) Rest += QStringLiteral("Shift+");
  if (AModifiers & hfControl) Rest += QStringLiteral("Ctrl+");
  if (AModifiers & hfAlt) Rest += QStringLiteral("Alt+");
  return Prefix + Rest + Name;
}
