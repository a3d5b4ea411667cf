// The stored combinations as the portal's preferred triggers.
#include <gtest/gtest.h>

#include "platform/globalshortcuts/PortalTrigger.h"

namespace {

// Pins the text PortalTriggerOf makes of a key combination and the key names KeysymNameOf gives.
// Modifiers come out in the order CTRL, ALT, SHIFT, LOGO however the flags were combined, followed
// by the key. Without a keysym the whole text is empty, even when modifiers are set.
TEST(TPortalTrigger, CombinationsInTheShortcutSyntax) {
  struct TCase {
    TKeyCombination Combination;
    const char* Trigger;
  } Cases[] = {
      {{TKey::keyS, kmControl | kmShift}, "CTRL+SHIFT+s"},
      {{TKey::keyA, kmAlt | kmControl}, "CTRL+ALT+a"},
      {{TKey::keyF1, kmMeta}, "LOGO+F1"},
      {{TKey::keyF24, 0}, "F24"},
      {{TKey::key0, kmShift}, "SHIFT+0"},
      {{TKey::key9, 0}, "9"},
      {{TKey::keyNumpad7, kmControl}, "CTRL+KP_7"},
      {{TKey::keyZ, kmAlt | kmControl | kmShift | kmMeta}, "CTRL+ALT+SHIFT+LOGO+z"},
      {{TKey::keyDelete, 0}, "Delete"},
      {{TKey::keySpace, kmControl}, "CTRL+space"},
      {{TKey::keyPageDown, 0}, "Page_Down"},
      {{TKey::keyBracketLeft, kmControl}, "CTRL+bracketleft"},
      {{TKey::keyVolumeUp, 0}, "XF86AudioRaiseVolume"},
      // No keysym: the desktop chooses.
      {{TKey::keyNone, kmControl | kmShift}, ""},
      {{TKey::keyShift, kmControl}, ""},
      {{TKey::keyControlLeft, 0}, ""},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(PortalTriggerOf(Case.Combination).toStdString(), Case.Trigger)
        << int(Case.Combination.Key);
}

TEST(TPortalTrigger, EveryLetterAndFunctionKeyHasItsKeysym) {
  for (int I = 0; I < 26; ++I)
    EXPECT_EQ(KeysymNameOf(TKey(int(TKey::keyA) + I)), QString(QChar(u'a' + I)));
  for (int I = 0; I < 24; ++I)
    EXPECT_EQ(KeysymNameOf(TKey(int(TKey::keyF1) + I)), QStringLiteral("F%1").arg(I + 1));
}

}  // namespace
