/*
 * Turns a key combination into the text of a preferred trigger. PortalTriggerOf takes the key's
 * name from KeysymNameOf, which works out digits, letters, numpad digits and function keys by
 * arithmetic and looks the other keys up in a switch. An empty name means the key cannot be
 * expressed, and makes the whole trigger empty.
 */
#include "platform/globalshortcuts/PortalTrigger.h"

#include <utility>

namespace {

// APrefix and the number of AKey counted from AFirst, which is AFirstNumber.
QString Numbered(const char* APrefix, TKey AKey, TKey AFirst, int AFirstNumber) {
  // The TKey values from AFirst to AKey must run without gaps, or the number is wrong. F5 lies 4
  // after F1, so it gives 4 + 1 and the text "F5".
  return QLatin1String(APrefix) +
         QString::number(static_cast<int>(AKey) - static_cast<int>(AFirst) + AFirstNumber);
}

bool InRange(TKey AKey, TKey AFirst, TKey ALast) { return AKey >= AFirst && AKey <= ALast; }

}  // namespace

QString KeysymNameOf(TKey AKey) {
  if (InRange(AKey, TKey::key0, TKey::key9)) return Numbered("", AKey, TKey::key0, 0);
  // keyC lies 2 after keyA and gives "c". The small letter is the keysym of the bare key; Shift is
  // told by its modifier instead.
  if (InRange(AKey, TKey::keyA, TKey::keyZ))
    return QChar(u'a' + (static_cast<int>(AKey) - static_cast<int>(TKey::keyA)));
  if (InRange(AKey, TKey::keyNumpad0, TKey::keyNumpad9)) return Numbered("KP_", AKey, TKey::keyNumpad0, 0);
  if (InRange(AKey, TKey::keyF1, TKey::keyF24)) return Numbered("F", AKey, TKey::keyF1, 1);
  // Keysym names are case-sensitive, "space" but "Tab", so a new entry has to be spelled exactly
  // as the keysym is.
  const char* Name = nullptr;
  switch (AKey) {
    case TKey::keyBreak: Name = "Break"; break;
    case TKey::keyBackspace: Name = "BackSpace"; break;
    case TKey::keyTab: Name = "Tab"; break;
    case TKey::keyClear: Name = "Clear"; break;
    case TKey::keyReturn: Name = "Return"; break;
    case TKey::keyPause: Name = "Pause"; break;
    case TKey::keyCapsLock: Name = "Caps_Lock"; break;
    case TKey::keyEscape: Name = "Escape"; break;
    case TKey::keySpace: Name = "space"; break;
    case TKey::keyPageUp: Name = "Page_Up"; break;
    case TKey::keyPageDown: Name = "Page_Down"; break;
    case TKey::keyEnd: Name = "End"; break;
    case TKey::keyHome: Name = "Home"; break;
    case TKey::keyLeft: Name = "Left"; break;
    case TKey::keyUp: Name = "Up"; break;
    case TKey::keyRight: Name = "Right"; break;
    case TKey::keyDown: Name = "Down"; break;
    case TKey::keySelect: Name = "Select"; break;
    // Both keys share one keysym name, so a trigger cannot tell them apart.
    case TKey::keyPrint: case TKey::keyPrintScreen: Name = "Print"; break;
    case TKey::keyExecute: Name = "Execute"; break;
    case TKey::keyInsert: Name = "Insert"; break;
    case TKey::keyDelete: Name = "Delete"; break;
    case TKey::keyHelp: Name = "Help"; break;
    case TKey::keyMenu: Name = "Menu"; break;
    case TKey::keySleep: Name = "XF86Sleep"; break;
    // The KP_ names keep these keys apart from the ones further down: keySubtract is
    // "KP_Subtract", while keyMinus is "minus".
    case TKey::keyMultiply: Name = "KP_Multiply"; break;
    case TKey::keyAdd: Name = "KP_Add"; break;
    case TKey::keySeparator: Name = "KP_Separator"; break;
    case TKey::keySubtract: Name = "KP_Subtract"; break;
    case TKey::keyDecimal: Name = "KP_Decimal"; break;
    case TKey::keyDivide: Name = "KP_Divide"; break;
    case TKey::keyNumLock: Name = "Num_Lock"; break;
    case TKey::keyScrollLock: Name = "Scroll_Lock"; break;
    // Browser, media and launch keys have their keysyms in the XF86 vendor set, which the prefix
    // belongs to.
    case TKey::keyBrowserBack: Name = "XF86Back"; break;
    case TKey::keyBrowserForward: Name = "XF86Forward"; break;
    case TKey::keyBrowserRefresh: Name = "XF86Refresh"; break;
    case TKey::keyBrowserStop: Name = "XF86Stop"; break;
    case TKey::keyBrowserSearch: Name = "XF86Search"; break;
    case TKey::keyBrowserFavorites: Name = "XF86Favorites"; break;
    case TKey::keyBrowserHome: Name = "XF86HomePage"; break;
    case TKey::keyVolumeMute: Name = "XF86AudioMute"; break;
    case TKey::keyVolumeDown: Name = "XF86AudioLowerVolume"; break;
    case TKey::keyVolumeUp: Name = "XF86AudioRaiseVolume"; break;
    case TKey::keyMediaNext: Name = "XF86AudioNext"; break;
    case TKey::keyMediaPrevious: Name = "XF86AudioPrev"; break;
    case TKey::keyMediaStop: Name = "XF86AudioStop"; break;
    case TKey::keyMediaPlay: Name = "XF86AudioPlay"; break;
    case TKey::keyLaunchMail: Name = "XF86Mail"; break;
    case TKey::keyLaunchMedia: Name = "XF86AudioMedia"; break;
    case TKey::keyLaunchApp1: Name = "XF86MyComputer"; break;
    case TKey::keyLaunchApp2: Name = "XF86Calculator"; break;
    // Punctuation goes by the word for the character, not by the character itself: ';' is
    // "semicolon".
    case TKey::keySemicolon: Name = "semicolon"; break;
    case TKey::keyEqual: Name = "equal"; break;
    case TKey::keyComma: Name = "comma"; break;
    case TKey::keyMinus: Name = "minus"; break;
    case TKey::keyPeriod: Name = "period"; break;
    case TKey::keySlash: Name = "slash"; break;
    case TKey::keyGrave: Name = "grave"; break;
    case TKey::keyBracketLeft: Name = "bracketleft"; break;
    case TKey::keyBackslash: Name = "backslash"; break;
    case TKey::keyBracketRight: Name = "bracketright"; break;
    case TKey::keyApostrophe: Name = "apostrophe"; break;
    case TKey::keyLess: Name = "less"; break;
    default: break;  // no key, or a modifier key on its own
  }
  // Null is left for a key the switch does not name, and becomes the empty text that
  // PortalTriggerOf tests for.
  return Name ? QString::fromLatin1(Name) : QString();
}

QString PortalTriggerOf(const TKeyCombination& ACombination) {
  const QString Key = KeysymNameOf(ACombination.Key);
  // Modifiers without a key make no trigger, so they are dropped too; BindShortcuts then sends no
  // preference.
  if (Key.isEmpty()) return {};
  QString Trigger;
  // The order of this table is the order in the text, whatever the values of the bits: kmMeta and
  // kmControl with F5 give "CTRL+LOGO+F5".
  static const std::pair<TKeyModifier, const char*> Modifiers[] = {
      {kmControl, "CTRL+"}, {kmAlt, "ALT+"}, {kmShift, "SHIFT+"}, {kmMeta, "LOGO+"}};
  for (const auto& [Bit, Name] : Modifiers)
    if (ACombination.Modifiers & Bit) Trigger += QLatin1String(Name);
  // Each modifier's text brings its own '+', so the key is appended as it is, and a key without
  // modifiers stays plain.
  return Trigger + Key;
}
