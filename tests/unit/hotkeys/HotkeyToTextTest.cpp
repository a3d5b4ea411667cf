/*
 * Checks the text shown for a stored hotkey, and the conversions between Windows codes and the
 * program's own keys and modifiers. The fixture passes HotkeyToText a fake keyboard layout with
 * two names of its own, which separates keys from the fixed table from keys the layout must name.
 * The THotkeyCodes tests need no fixture: they try KeyFromVk and ModifiersFromHotkeyFlags on
 * samples, then convert there and back over a whole range.
 */
#include <gtest/gtest.h>

#include <map>

#include "hotkeys/HotkeyText.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "support/FakePlatform.h"

namespace {

struct THotkeyTextCase {
  std::uint32_t Vk;
  std::uint32_t Modifiers;
  const char* Expected;
};

class THotkeyToText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout is asked by TKey, not by Windows code, so 0xBA has to become keySemicolon before
    // this name is found.
    KeyNames.Names[TKey::keySemicolon] = ";";
    KeyNames.Names[TKey::keyNumLock] = "Num Lock";
  }
  QString Text(std::uint32_t AVk, std::uint32_t AModifiers) {
    return HotkeyToText(AVk, AModifiers, KeyNames);
  }
  TFakeKeyNames KeyNames;
};

// The order is fixed as Win, Shift, Ctrl, Alt and does not depend on how the flags were combined.
TEST_F(THotkeyToText, NamesModifiersInMenuShortcutOrder) {
  const THotkeyTextCase Cases[] = {
      {0x53, hfControl | hfShift, "Shift+Ctrl+S"},  // the default start hotkey
      {0x58, hfControl | hfShift, "Shift+Ctrl+X"},
      {0x70, hfWin, "Win+F1"},
      {0x41, hfWin | hfAlt, "Win+Alt+A"},
      {0x53, hfAlt | hfControl | hfShift, "Shift+Ctrl+Alt+S"},
      {0x2E, 0, "Del"},
      {0x5A, hfWin | hfShift | hfControl | hfAlt, "Win+Shift+Ctrl+Alt+Z"},
      {0x53, hfControl | hfShift | 0x4000 | 0x100, "Shift+Ctrl+S"},  // other bits unshown
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Text(Case.Vk, Case.Modifiers), QString::fromUtf8(Case.Expected))
        << Case.Vk << "/" << Case.Modifiers;
}

TEST_F(THotkeyToText, UsesTheFixedKeyTable) {
  const THotkeyTextCase Cases[] = {
      {0x08, 0, "BkSp"},  {0x09, 0, "Tab"},  {0x0D, 0, "Enter"}, {0x1B, 0, "Esc"},
      {0x20, 0, "Space"}, {0x21, 0, "PgUp"}, {0x22, 0, "PgDn"},  {0x23, 0, "End"},
      {0x24, 0, "Home"},  {0x25, 0, "Left"}, {0x26, 0, "Up"},    {0x27, 0, "Right"},
      {0x28, 0, "Down"},  {0x2D, 0, "Ins"},  {0x2E, 0, "Del"},   {0x30, 0, "0"},
      {0x39, 0, "9"},     {0x41, 0, "A"},    {0x5A, 0, "Z"},     {0x70, 0, "F1"},
      {0x7B, 0, "F12"},   {0x87, 0, "F24"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Text(Case.Vk, Case.Modifiers), QString::fromUtf8(Case.Expected)) << Case.Vk;
}

TEST_F(THotkeyToText, AsksTheKeyboardLayoutForOtherKeys) {
  EXPECT_EQ(Text(0xBA, hfShift), "Shift+;");
  EXPECT_EQ(Text(0x90, 0), "Num Lock");
  // Only the low 16 bits name the key.
  EXPECT_EQ(Text(0x100BA, hfControl), "Ctrl+;");
  // 0x10053 masked to 16 bits is 0x53, so the fixed table still applies and the layout is not
  // needed for the S.
  EXPECT_EQ(Text(0x10053, hfControl), "Ctrl+S");
}

// Shift, Ctrl and Alt vanish together with the name, while "Win+" stays. 300 is 0x12C, which fits
// in 16 bits and so is not cut down to some other key.
TEST_F(THotkeyToText, AnUnnamedKeyLeavesOnlyTheWinPrefix) {
  const THotkeyTextCase Cases[] = {
      {300, hfControl | hfShift, ""},
      {300, hfWin | hfControl | hfShift, "Win+"},
      {0xFFFF, hfAlt, ""},
      {0x07, hfControl, ""},  // a key the layout cannot name
      {0x07, hfWin | hfControl, "Win+"},
      {0, 0, ""},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Text(Case.Vk, Case.Modifiers), QString::fromUtf8(Case.Expected))
        << Case.Vk << "/" << Case.Modifiers;
}

// settings.ini keeps Windows codes; the platform gets our keys and modifiers.
TEST(THotkeyCodes, TurnStoredCodesIntoKeys) {
  // Similar keys must stay apart: 0x10 is either Shift but 0xA0 the left one, and 0x03 is Break
  // but 0x13 Pause. Codes without a key give keyNone.
  const struct {
    std::uint32_t Vk;
    TKey Key;
  } Cases[] = {
      {0x53, TKey::keyS},        {0x41, TKey::keyA},       {0x5A, TKey::keyZ},
      {0x30, TKey::key0},        {0x39, TKey::key9},       {0x60, TKey::keyNumpad0},
      {0x69, TKey::keyNumpad9},  {0x70, TKey::keyF1},      {0x87, TKey::keyF24},
      {0x03, TKey::keyBreak},    {0x13, TKey::keyPause},   {0x2C, TKey::keyPrintScreen},
      {0x2A, TKey::keyPrint},    {0x10, TKey::keyShift},   {0xA0, TKey::keyShiftLeft},
      {0x5B, TKey::keySuperLeft}, {0xBA, TKey::keySemicolon}, {0xE2, TKey::keyLess},
      {0xB3, TKey::keyMediaPlay}, {0x10053, TKey::keyS},   // only the low 16 bits count
      {0x04, TKey::keyMouseMiddle}, {0x05, TKey::keyMouseBack}, {0x06, TKey::keyMouseForward},
      {0x07, TKey::keyNone},     {300, TKey::keyNone},     {0, TKey::keyNone},
  };
  for (const auto& Case : Cases) EXPECT_EQ(KeyFromVk(Case.Vk), Case.Key) << Case.Vk;
}

TEST(THotkeyCodes, TurnStoredModifierBitsIntoModifiers) {
  EXPECT_EQ(ModifiersFromHotkeyFlags(0x0006), kmControl | kmShift);
  EXPECT_EQ(ModifiersFromHotkeyFlags(0x0009), kmAlt | kmMeta);
  // The low four bits, 0xF, select all four modifiers; 0x4000 is dropped.
  EXPECT_EQ(ModifiersFromHotkeyFlags(0x400F), kmAlt | kmControl | kmShift | kmMeta);
  EXPECT_EQ(ModifiersFromHotkeyFlags(0x4100), 0);  // other bits are left out
}

// The table is one, read both ways: every key has a code of its own that
// turns back into it, so a hotkey stored by one backend means the same key
// to every other.
TEST(THotkeyCodes, EveryKeyRoundTripsThroughItsOwnCode) {
  std::map<std::uint32_t, int> Owner;
  // Walks TKey by number, so it covers just the keys from keyBreak to keyLess; one added outside
  // that range would not be checked.
  for (int Key = int(TKey::keyBreak); Key <= int(TKey::keyLess); ++Key) {
    const std::uint32_t Vk = VkFromKey(TKey(Key));
    ASSERT_TRUE(Vk != 0 && Vk < 0xFF) << "key " << Key;
    EXPECT_EQ(KeyFromVk(Vk), TKey(Key)) << "key " << Key;
    // emplace keeps an existing entry, so on a clash It points to the earlier key and the message
    // can name both.
    const auto [It, New] = Owner.emplace(Vk, Key);
    EXPECT_TRUE(New) << "keys " << It->second << " and " << Key << " share code " << Vk;
  }
  // keyNone lies outside the loop and is the one checked key that has 0 as its code.
  EXPECT_EQ(VkFromKey(TKey::keyNone), 0u);
}

TEST(THotkeyCodes, ModifierBitsRoundTrip) {
  // 0 to 15 are all the combinations of the four modifier flags, no modifier included.
  for (TKeyModifiers Modifiers = 0; Modifiers < 16; ++Modifiers)
    EXPECT_EQ(ModifiersFromHotkeyFlags(HotkeyFlagsFromModifiers(Modifiers)), Modifiers);
  EXPECT_EQ(HotkeyFlagsFromModifiers(kmControl | kmShift), 0x0006u);
  EXPECT_EQ(HotkeyFlagsFromModifiers(kmAlt | kmMeta), 0x0009u);
}

}  // namespace
