/*
 * Translates virtual-key codes to keys and back, and hotkey flags to modifiers and back, without
 * keeping state. Keys are looked up in the runs first and then in the named entries; flags are
 * mapped bit by bit through one small table. Each pair of functions reads the same tables in
 * opposite directions, so a new entry takes effect both ways, provided that neither its code nor
 * its key is already listed.
 */
#include "platform/keycodes/VirtualKeyCodes.h"

namespace {

struct TVkKey {
  std::uint32_t Vk;
  TKey Key;
};

// Runs of keys whose codes follow each other.
struct TVkRange {
  std::uint32_t FirstVk;
  TKey First;
  TKey Last;
};

// The keys of a run must be consecutive in TKey, in the order of their codes: only the ends are
// stored and the rest is computed.
constexpr TVkRange Ranges[] = {
    {0x30, TKey::key0, TKey::key9},
    {0x41, TKey::keyA, TKey::keyZ},
    {0x60, TKey::keyNumpad0, TKey::keyNumpad9},
    {0x70, TKey::keyF1, TKey::keyF24},
};

// The either-side modifiers (0x10 to 0x12) and the sided ones (0xA0 to 0xA5) have entries of their
// own, so a side survives the way there and back.
constexpr TVkKey NamedKeys[] = {
    {0x03, TKey::keyBreak}, {0x08, TKey::keyBackspace},
    {0x09, TKey::keyTab}, {0x0C, TKey::keyClear}, {0x0D, TKey::keyReturn},
    {0x10, TKey::keyShift}, {0x11, TKey::keyControl}, {0x12, TKey::keyAlt},
    {0x13, TKey::keyPause}, {0x14, TKey::keyCapsLock}, {0x1B, TKey::keyEscape},
    {0x20, TKey::keySpace}, {0x21, TKey::keyPageUp}, {0x22, TKey::keyPageDown},
    {0x23, TKey::keyEnd}, {0x24, TKey::keyHome}, {0x25, TKey::keyLeft}, {0x26, TKey::keyUp},
    {0x27, TKey::keyRight}, {0x28, TKey::keyDown}, {0x29, TKey::keySelect},
    {0x2A, TKey::keyPrint}, {0x2B, TKey::keyExecute}, {0x2C, TKey::keyPrintScreen},
    {0x2D, TKey::keyInsert}, {0x2E, TKey::keyDelete}, {0x2F, TKey::keyHelp},
    {0x5B, TKey::keySuperLeft}, {0x5C, TKey::keySuperRight}, {0x5D, TKey::keyMenu},
    {0x5F, TKey::keySleep}, {0x6A, TKey::keyMultiply}, {0x6B, TKey::keyAdd},
    {0x6C, TKey::keySeparator}, {0x6D, TKey::keySubtract}, {0x6E, TKey::keyDecimal},
    {0x6F, TKey::keyDivide}, {0x90, TKey::keyNumLock}, {0x91, TKey::keyScrollLock},
    {0xA0, TKey::keyShiftLeft}, {0xA1, TKey::keyShiftRight}, {0xA2, TKey::keyControlLeft},
    {0xA3, TKey::keyControlRight}, {0xA4, TKey::keyAltLeft}, {0xA5, TKey::keyAltRight},
    {0xA6, TKey::keyBrowserBack}, {0xA7, TKey::keyBrowserForward},
    {0xA8, TKey::keyBrowserRefresh}, {0xA9, TKey::keyBrowserStop},
    {0xAA, TKey::keyBrowserSearch}, {0xAB, TKey::keyBrowserFavorites},
    {0xAC, TKey::keyBrowserHome}, {0xAD, TKey::keyVolumeMute}, {0xAE, TKey::keyVolumeDown},
    {0xAF, TKey::keyVolumeUp}, {0xB0, TKey::keyMediaNext}, {0xB1, TKey::keyMediaPrevious},
    {0xB2, TKey::keyMediaStop}, {0xB3, TKey::keyMediaPlay}, {0xB4, TKey::keyLaunchMail},
    {0xB5, TKey::keyLaunchMedia}, {0xB6, TKey::keyLaunchApp1}, {0xB7, TKey::keyLaunchApp2},
    {0xBA, TKey::keySemicolon}, {0xBB, TKey::keyEqual}, {0xBC, TKey::keyComma},
    {0xBD, TKey::keyMinus}, {0xBE, TKey::keyPeriod}, {0xBF, TKey::keySlash},
    {0xC0, TKey::keyGrave}, {0xDB, TKey::keyBracketLeft}, {0xDC, TKey::keyBackslash},
    {0xDD, TKey::keyBracketRight}, {0xDE, TKey::keyApostrophe}, {0xE2, TKey::keyLess},
    {0x04, TKey::keyMouseMiddle}, {0x05, TKey::keyMouseBack}, {0x06, TKey::keyMouseForward},
};

constexpr std::uint32_t Index(TKey AKey) { return static_cast<std::uint16_t>(AKey); }

struct TModifierBit {
  std::uint32_t Flag;
  TKeyModifier Modifier;
};

constexpr TModifierBit ModifierBits[] = {
    {hfAlt, kmAlt}, {hfControl, kmControl}, {hfShift, kmShift}, {hfWin, kmMeta}};

}  // namespace

// 0x72 is 2 past 0x70 and gives keyF3, and so does 0x10072, whose upper bits are masked off. 0x3A
// is 10 past 0x30, beyond the digit run's span of 9, and with no named entry ends as keyNone.
TKey KeyFromVk(std::uint32_t AVk) {
  const std::uint32_t Vk = AVk & 0xFFFFu;
  // The lower bound has to be tested first: the subtraction is unsigned and would wrap to a huge
  // offset for a smaller code.
  for (const TVkRange& Range : Ranges)
    if (Vk >= Range.FirstVk && Vk - Range.FirstVk <= Index(Range.Last) - Index(Range.First))
      return static_cast<TKey>(Index(Range.First) + (Vk - Range.FirstVk));
  for (const TVkKey& Entry : NamedKeys)
    if (Entry.Vk == Vk) return Entry.Key;
  return TKey::keyNone;
}

// The reverse sum: keyF3 is 2 past keyF1, so 0x70 + 2 = 0x72. A key in neither table gives 0.
std::uint32_t VkFromKey(TKey AKey) {
  for (const TVkRange& Range : Ranges)
    if (Index(AKey) >= Index(Range.First) && Index(AKey) <= Index(Range.Last))
      return Range.FirstVk + (Index(AKey) - Index(Range.First));
  for (const TVkKey& Entry : NamedKeys)
    if (Entry.Key == AKey) return Entry.Vk;
  return 0;
}

// 0x4006 gives kmControl and kmShift; the 0x4000 bit matches no entry and is lost, so converting
// back yields 0x0006.
TKeyModifiers ModifiersFromHotkeyFlags(std::uint32_t AFlags) {
  TKeyModifiers Result = 0;
  for (const TModifierBit& Bit : ModifierBits)
    if (AFlags & Bit.Flag) Result |= Bit.Modifier;
  return Result;
}

std::uint32_t HotkeyFlagsFromModifiers(TKeyModifiers AModifiers) {
  std::uint32_t Result = 0;
  for (const TModifierBit& Bit : ModifierBits)
    if (AModifiers & Bit.Modifier) Result |= Bit.Flag;
  return Result;
}
