/*
 * Builds the display text of a hotkey. KeyNameOf tries a fixed list, then the digit, letter and
 * function-key ranges, then the layout's names, and HotkeyToText puts the modifiers in front in a
 * fixed order.
 */
#include "hotkeys/HotkeyDlg.h"

#include "platform/THotkeys.h"
#include "platform/TKeyNames.h"

namespace {

// The menu-shortcut key names; anything else is the keyboard layout's.
QString KeyNameOf(std::uint32_t AVk, TKeyNames& AKeyNames) {
  const std::uint32_t Key = AVk & 0xFFFFu;
  // A code beyond one byte gets an empty name, which HotkeyToText treats as having no key.
  if (Key > 255) return QString();
  switch (Key) {
    case 0x08: return QStringLiteral("BkSp");
    case 0x09: return QStringLiteral("Tab");
    case 0x0D: return QStringLiteral("Enter");
    case 0x1B: return QStringLiteral("Esc");
    case 0x20: return QStringLiteral("Space");
    case 0x21: return QStringLiteral("PgUp");
    case 0x22: return QStringLiteral("PgDn");
    case 0x23: return QStringLiteral("End");
    case 0x24: return QStringLiteral("Home");
    case 0x25: return QStringLiteral("Left");
    case 0x26: return QStringLiteral("Up");
    case 0x27: return QStringLiteral("Right");
    case 0x28: return QStringLiteral("Down");
    case 0x2D: return QStringLiteral("Ins");
    case 0x2E: return QStringLiteral("Del");
    default: break;
  }
  // These codes equal the ASCII characters, so 0x41 becomes "A".
  if ((Key >= 0x30 && Key <= 0x39) || (Key >= 0x41 && Key <= 0x5A))
    return QString(QChar(char16_t(Key)));
  // 0x70 - 0x6F is 1, hence F1; 0x87 gives F24.
  if (Key >= 0x70 && Key <= 0x87) return QStringLiteral("F") + QString::number(Key - 0x6F);
  return AKeyNames.KeyName(Key);
}

}  // namespace

QString HotkeyToText(std::uint32_t AVk, std::uint32_t AModifiers, TKeyNames& AKeyNames) {
  const QString Prefix = (AModifiers & MOD_WIN) ? QStringLiteral("Win+") : QString();
  const QString Name = KeyNameOf(AVk, AKeyNames);
  // Without a key name Shift, Ctrl and Alt are dropped, yet Win stays: MOD_WIN alone gives "Win+".
  if (Name.isEmpty()) return Prefix;
  QString Rest;
  if (AModifiers & MOD_SHIFT) Rest += QStringLiteral("Shift+");
  if (AModifiers & MOD_CONTROL) Rest += QStringLiteral("Ctrl+");
  if (AModifiers & MOD_ALT) Rest += QStringLiteral("Alt+");
  return Prefix + Rest + Name;
}
