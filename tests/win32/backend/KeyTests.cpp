// Our keys as Windows codes, and their names on the running layout.
#include <windows.h>

#include <map>
#include <utility>

#include "TTestRunner.h"
#include "TestEnvironment.h"
#include "platform/win32/TWin32KeyNames.h"
#include "platform/keycodes/VirtualKeyCodes.h"

KIVO_TEST(keys, EveryKeyHasItsOwnCode) {
  std::map<unsigned, int> Owner;
  for (int Key = int(TKey::keyBreak); Key <= int(TKey::keyLess); ++Key) {
    const unsigned Code = VkFromKey(TKey(Key));
    KIVO_CHECK(Code != 0 && Code < 0xFF, "key " << Key);
    const auto [It, New] = Owner.emplace(Code, Key);
    KIVO_CHECK(New, "keys " << It->second << " and " << Key << " share code " << Code);
  }
  KIVO_CHECK_EQ(VkFromKey(TKey::keyNone), 0u);
  // Anchors of the ranges the table computes.
  KIVO_CHECK_EQ(VkFromKey(TKey::key9), unsigned('9'));
  KIVO_CHECK_EQ(VkFromKey(TKey::keyZ), unsigned('Z'));
  KIVO_CHECK_EQ(VkFromKey(TKey::keyNumpad9), unsigned(VK_NUMPAD9));
  KIVO_CHECK_EQ(VkFromKey(TKey::keyF24), unsigned(VK_F24));
  KIVO_CHECK_EQ(HotkeyFlagsFromModifiers(kmAlt | kmControl | kmShift | kmMeta),
                unsigned(MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN));
}

KIVO_TEST(keys, NamesFromTheLayout) {
  TWin32KeyNames Names;
  auto Name = [&](TKey AKey) { return Names.KeyName(AKey).toStdString(); };
  struct TRow {
    TKey Key;
    const char* Expected;
  };
  // A US layout, as the driver's display has.
  const TRow Rows[] = {{TKey::keyA, "A"}, {TKey::keyQ, "Q"}, {TKey::key5, "5"},
                       {TKey::keyF1, "F1"}, {TKey::keyF12, "F12"}};
  for (const TRow& Row : Rows) KIVO_CHECK_EQ(Name(Row.Key), std::string(Row.Expected));
  const TKey Named[] = {TKey::keySpace, TKey::keyEscape, TKey::keyReturn, TKey::keyTab,
                        TKey::keyInsert, TKey::keyDelete, TKey::keyHome, TKey::keySemicolon,
                        TKey::keyControlLeft, TKey::keyDecimal};
  for (const TKey Key : Named) KIVO_CHECK(!Name(Key).empty(), "key " << int(Key));
  // The extended-key bit tells the navigation block from the numeric pad.
  // (Wine has no scan code for the pad's digits while NumLock is off: no
  // name, which is no clash.)
  const std::pair<TKey, TKey> Pairs[] = {{TKey::keyInsert, TKey::keyNumpad0},
                                         {TKey::keyDelete, TKey::keyDecimal},
                                         {TKey::keyHome, TKey::keyNumpad7},
                                         {TKey::keyPageUp, TKey::keyNumpad9}};
  for (const auto& [Navigation, Pad] : Pairs)
    KIVO_CHECK(Name(Navigation) != Name(Pad),
               int(Navigation) << " and " << int(Pad) << " are both " << Name(Pad));
  KIVO_CHECK(Name(TKey::keyNone).empty());
}

// Where the running (US) layout puts the typing keys; the rest it leaves to
// the standard places.
KIVO_TEST(keys, PlacesFromTheLayout) {
  TWin32KeyNames Names;
  struct TRow {
    TKey Key;
    TKeyCode Place;
  };
  const TRow Rows[] = {{TKey::keyA, 30},   {TKey::keyQ, 16},         {TKey::keyZ, 44},
                       {TKey::key1, 2},    {TKey::keySemicolon, 39}, {TKey::keyF5, 0},
                       {TKey::keyLeft, 0}, {TKey::keyNumpad1, 0},    {TKey::keyNone, 0}};
  for (const TRow& Row : Rows) KIVO_CHECK_EQ(Names.KeyCodeOf(Row.Key), Row.Place);
}
