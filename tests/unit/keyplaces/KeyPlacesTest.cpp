// Our keys against the kernel's own names for the places, both ways.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/keycodes/KeyPlaces.h"

namespace {

// Checks the mapping between TKey and the kernel's key codes in both directions. A table of pairs
// fixes known places, and a walk over the whole range of TKey makes sure that no key is forgotten
// and no place is used twice. Two small tables hold the exceptions: keys without a place, and
// either-side keys that share the place of the left key. The walk reads both, so a new key of
// either kind has to be entered there. The last tests cover codes that name no key and the order
// of modifier codes.
struct TPlaceCase {
  TKey Key;
  int Code;
};

// Written with the kernel's names, since several are easily confused: keyMenu is KEY_COMPOSE,
// keyPrintScreen is KEY_SYSRQ and not KEY_PRINT, and keyBrowserStop is KEY_STOP while keyMediaStop
// is KEY_STOPCD.
constexpr TPlaceCase Cases[] = {
    {TKey::keyEscape, KEY_ESC}, {TKey::key1, KEY_1}, {TKey::key9, KEY_9}, {TKey::key0, KEY_0},
    {TKey::keyMinus, KEY_MINUS}, {TKey::keyEqual, KEY_EQUAL},
    {TKey::keyBackspace, KEY_BACKSPACE}, {TKey::keyTab, KEY_TAB}, {TKey::keyQ, KEY_Q},
    {TKey::keyP, KEY_P}, {TKey::keyBracketLeft, KEY_LEFTBRACE},
    {TKey::keyBracketRight, KEY_RIGHTBRACE}, {TKey::keyReturn, KEY_ENTER},
    {TKey::keyControlLeft, KEY_LEFTCTRL}, {TKey::keyA, KEY_A}, {TKey::keyL, KEY_L},
    {TKey::keySemicolon, KEY_SEMICOLON}, {TKey::keyApostrophe, KEY_APOSTROPHE},
    {TKey::keyGrave, KEY_GRAVE}, {TKey::keyShiftLeft, KEY_LEFTSHIFT},
    {TKey::keyBackslash, KEY_BACKSLASH}, {TKey::keyZ, KEY_Z}, {TKey::keyM, KEY_M},
    {TKey::keyComma, KEY_COMMA}, {TKey::keyPeriod, KEY_DOT}, {TKey::keySlash, KEY_SLASH},
    {TKey::keyShiftRight, KEY_RIGHTSHIFT}, {TKey::keyMultiply, KEY_KPASTERISK},
    {TKey::keyAltLeft, KEY_LEFTALT}, {TKey::keySpace, KEY_SPACE},
    {TKey::keyCapsLock, KEY_CAPSLOCK}, {TKey::keyF1, KEY_F1}, {TKey::keyF10, KEY_F10},
    {TKey::keyF11, KEY_F11}, {TKey::keyF12, KEY_F12}, {TKey::keyF13, KEY_F13},
    {TKey::keyF24, KEY_F24}, {TKey::keyNumLock, KEY_NUMLOCK},
    {TKey::keyScrollLock, KEY_SCROLLLOCK}, {TKey::keyNumpad0, KEY_KP0},
    {TKey::keyNumpad1, KEY_KP1}, {TKey::keyNumpad5, KEY_KP5}, {TKey::keyNumpad9, KEY_KP9},
    {TKey::keySubtract, KEY_KPMINUS}, {TKey::keyAdd, KEY_KPPLUS},
    {TKey::keyDecimal, KEY_KPDOT}, {TKey::keyDivide, KEY_KPSLASH},
    {TKey::keySeparator, KEY_KPCOMMA}, {TKey::keyLess, KEY_102ND},
    {TKey::keyControlRight, KEY_RIGHTCTRL}, {TKey::keyPrintScreen, KEY_SYSRQ},
    {TKey::keyAltRight, KEY_RIGHTALT}, {TKey::keyHome, KEY_HOME}, {TKey::keyUp, KEY_UP},
    {TKey::keyPageUp, KEY_PAGEUP}, {TKey::keyLeft, KEY_LEFT}, {TKey::keyRight, KEY_RIGHT},
    {TKey::keyEnd, KEY_END}, {TKey::keyDown, KEY_DOWN}, {TKey::keyPageDown, KEY_PAGEDOWN},
    {TKey::keyInsert, KEY_INSERT}, {TKey::keyDelete, KEY_DELETE},
    {TKey::keyPause, KEY_PAUSE}, {TKey::keySuperLeft, KEY_LEFTMETA},
    {TKey::keySuperRight, KEY_RIGHTMETA}, {TKey::keyMenu, KEY_COMPOSE},
    {TKey::keyHelp, KEY_HELP}, {TKey::keySleep, KEY_SLEEP}, {TKey::keyPrint, KEY_PRINT},
    {TKey::keySelect, KEY_SELECT}, {TKey::keyClear, KEY_CLEAR},
    {TKey::keyVolumeMute, KEY_MUTE}, {TKey::keyVolumeDown, KEY_VOLUMEDOWN},
    {TKey::keyVolumeUp, KEY_VOLUMEUP}, {TKey::keyMediaNext, KEY_NEXTSONG},
    {TKey::keyMediaPrevious, KEY_PREVIOUSSONG}, {TKey::keyMediaStop, KEY_STOPCD},
    {TKey::keyMediaPlay, KEY_PLAYPAUSE}, {TKey::keyBrowserBack, KEY_BACK},
    {TKey::keyBrowserForward, KEY_FORWARD}, {TKey::keyBrowserRefresh, KEY_REFRESH},
    {TKey::keyBrowserStop, KEY_STOP}, {TKey::keyBrowserSearch, KEY_SEARCH},
    {TKey::keyBrowserFavorites, KEY_BOOKMARKS}, {TKey::keyBrowserHome, KEY_HOMEPAGE},
    {TKey::keyLaunchMail, KEY_MAIL}, {TKey::keyLaunchMedia, KEY_MEDIA},
    {TKey::keyLaunchApp1, KEY_COMPUTER}, {TKey::keyLaunchApp2, KEY_CALC},
};

// Keys without a place of their own.
constexpr TKey Placeless[] = {TKey::keyNone,        TKey::keyBreak,      TKey::keyExecute,
                              TKey::keyMouseMiddle, TKey::keyMouseBack,  TKey::keyMouseForward};

// Either-side keys: pressed at the left place, which reads back as the left key.
constexpr TPlaceCase EitherSide[] = {{TKey::keyShift, KEY_LEFTSHIFT},
                                     {TKey::keyControl, KEY_LEFTCTRL},
                                     {TKey::keyAlt, KEY_LEFTALT}};

TEST(KeyPlaces, KnownPlacesBothWays) {
  for (const TPlaceCase& Case : Cases) {
    SCOPED_TRACE(Case.Code);
    EXPECT_EQ(KeyCodeFromKey(Case.Key), Case.Code);
    EXPECT_EQ(KeyFromKeyCode(static_cast<TKeyCode>(Case.Code)), Case.Key);
  }
  // One code can name only one key, so the way back cannot give the either-side key: keyShift goes
  // to KEY_LEFTSHIFT, which comes back as keyShiftLeft.
  for (const TPlaceCase& Case : EitherSide) {
    EXPECT_EQ(KeyCodeFromKey(Case.Key), Case.Code);
    EXPECT_NE(KeyFromKeyCode(static_cast<TKeyCode>(Case.Code)), Case.Key);
  }
}

// Every key of ours: placeless, either-side, or at a place of its own that
// names it back, inside the kernel's range.
TEST(KeyPlaces, EveryKeyHasOnePlaceOrNone) {
  // The places already claimed by a key in this walk.
  std::set<TKeyCode> Seen;
  // Walks the numeric values, so it relies on keyNone being the first and keyMouseForward the last
  // of the keys. If a key is added behind keyMouseForward, this bound has to move with it.
  for (auto Index = static_cast<std::uint16_t>(TKey::keyNone);
       Index <= static_cast<std::uint16_t>(TKey::keyMouseForward); ++Index) {
    const auto Key = static_cast<TKey>(Index);
    SCOPED_TRACE(Index);
    const TKeyCode Code = KeyCodeFromKey(Key);
    if (std::find(std::begin(Placeless), std::end(Placeless), Key) != std::end(Placeless)) {
      // 0 is the answer for "no place", which is why a key that has a place must never give it.
      EXPECT_EQ(Code, 0);
      continue;
    }
    // A key that was added without a place and is not listed in Placeless stops the test here.
    ASSERT_NE(Code, 0);
    EXPECT_LE(Code, KEY_MAX);
    // Skipped before the set is touched: keyShift and keyShiftLeft both give KEY_LEFTSHIFT, and
    // the second one would be reported as a duplicate.
    if (std::any_of(std::begin(EitherSide), std::end(EitherSide),
                    [&](const TPlaceCase& ACase) { return ACase.Key == Key; }))
      continue;
    EXPECT_EQ(KeyFromKeyCode(Code), Key);
    // insert reports false in second if the place is already in the set, meaning two keys claim
    // it.
    EXPECT_TRUE(Seen.insert(Code).second) << "place " << Code << " twice";
  }
}

TEST(KeyPlaces, UnknownPlacesNameNoKey) {
  // 0 must not lead back to one of the placeless keys. KEY_KPENTER is a real place, but none of
  // our keys stands for it, and it is not folded into keyReturn. 0xFFFF lies beyond KEY_MAX, so a
  // lookup must check its range first.
  for (TKeyCode Code : {0, 84, KEY_KPENTER, KEY_MAX, 0xFFFF})
    EXPECT_EQ(KeyFromKeyCode(Code), TKey::keyNone) << Code;
}

// The codes come in a fixed order, control, alt, shift, meta, whichever way the flags were
// combined: kmShift | kmControl gives KEY_LEFTCTRL first. Each modifier is pressed at its left
// place.
TEST(KeyPlaces, ModifiersInPressOrder) {
  struct TCase {
    TKeyModifiers Modifiers;
    std::vector<TKeyCode> Codes;
  };
  const TCase ModifierCases[] = {
      {0, {}},
      {kmShift, {KEY_LEFTSHIFT}},
      {kmShift | kmControl, {KEY_LEFTCTRL, KEY_LEFTSHIFT}},
      {kmMeta | kmAlt, {KEY_LEFTALT, KEY_LEFTMETA}},
      {kmAlt | kmControl | kmShift | kmMeta,
       {KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTSHIFT, KEY_LEFTMETA}},
  };
  for (const TCase& Case : ModifierCases) {
    // Room for one code for each of the four modifiers; the caller provides the array.
    TKeyCode Codes[4] = {};
    const int Count = KeyCodesOfModifiers(Case.Modifiers, Codes);
    // Only the first Count entries are compared, as the rest were not asked for. Without modifiers
    // Count is 0 and the list is empty.
    EXPECT_EQ(std::vector<TKeyCode>(Codes, Codes + Count), Case.Codes) << int(Case.Modifiers);
  }
}

}  // namespace
