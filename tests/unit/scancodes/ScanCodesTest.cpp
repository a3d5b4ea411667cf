#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "platform/win32/ScanCodes.h"

namespace {

struct TScanCase {
  TKeyCode Key;
  std::uint8_t Code;
  bool Extended;
};

// The keys whose codes are easy to get wrong: the E0 keys, the two that
// Windows reports otherwise than the keyboard sends, and the ends of the
// range that keeps its numbers.
const TScanCase KCases[] = {
    {1, 0x01, false},    // Esc
    {28, 0x1C, false},   // Enter
    {29, 0x1D, false},   // left Control
    {30, 0x1E, false},   // A
    {42, 0x2A, false},   // left Shift
    {54, 0x36, false},   // right Shift: no E0
    {55, 0x37, false},   // pad *
    {56, 0x38, false},   // left Alt
    {71, 0x47, false},   // pad 7
    {83, 0x53, false},   // pad .
    {86, 0x56, false},   // the key beside left Shift
    {87, 0x57, false},   // F11
    {88, 0x58, false},   // F12
    {69, 0x45, true},    // Num Lock
    {119, 0x45, false},  // Pause
    {96, 0x1C, true},    // pad Enter
    {97, 0x1D, true},    // right Control
    {98, 0x35, true},    // pad /
    {99, 0x37, true},    // Print
    {100, 0x38, true},   // right Alt
    {102, 0x47, true},   // Home
    {103, 0x48, true},   // Up
    {104, 0x49, true},   // Page Up
    {105, 0x4B, true},   // Left
    {106, 0x4D, true},   // Right
    {107, 0x4F, true},   // End
    {108, 0x50, true},   // Down
    {109, 0x51, true},   // Page Down
    {110, 0x52, true},   // Insert
    {111, 0x53, true},   // Delete
    {125, 0x5B, true},   // left Windows
    {126, 0x5C, true},   // right Windows
    {127, 0x5D, true},   // Menu
    {183, 0x64, false},  // F13
    {194, 0x76, false},  // F24
};

}  // namespace

TEST(TScanCodes, KeysAndTheirCodes) {
  for (const TScanCase& Case : KCases) {
    const TScanCode Scan{Case.Code, Case.Extended};
    EXPECT_EQ(ScanCodeFromKeyCode(Case.Key), Scan) << "key " << Case.Key;
    EXPECT_EQ(KeyCodeFromScanCode(Scan), Case.Key) << "key " << Case.Key;
  }
}

// Every place with a code comes back from it, and no two places share one:
// a recorded key replays as itself.
TEST(TScanCodes, OneCodePerPlaceBothWays) {
  std::map<std::pair<int, bool>, TKeyCode> Owner;
  int Keys = 0;
  for (int Key = 0; Key <= 0x2FF; ++Key) {
    const TScanCode Scan = ScanCodeFromKeyCode(TKeyCode(Key));
    if (Scan.Code == 0) {
      EXPECT_FALSE(Scan.Extended) << "key " << Key;
      continue;
    }
    ++Keys;
    EXPECT_EQ(KeyCodeFromScanCode(Scan), Key) << "key " << Key;
    const auto [It, New] = Owner.emplace(std::pair{int(Scan.Code), Scan.Extended}, TKeyCode(Key));
    EXPECT_TRUE(New) << "keys " << It->second << " and " << Key << " share a code";
  }
  // A full PC keyboard and its media keys.
  EXPECT_GE(Keys, 104);
  for (int Code = 0; Code <= 0xFF; ++Code)
    for (const bool Extended : {false, true}) {
      const TScanCode Scan{std::uint8_t(Code), Extended};
      const TKeyCode Key = KeyCodeFromScanCode(Scan);
      if (Key == 0) continue;
      const bool ReadOnly = Scan == TScanCode{0x54, false} || Scan == TScanCode{0x46, true};
      if (!ReadOnly) {
        EXPECT_EQ(ScanCodeFromKeyCode(Key), Scan) << "code " << Code << " " << Extended;
      }
    }
}

TEST(TScanCodes, CodesThatNameNoKey) {
  const TScanCode NoKey[] = {
      {0x00, false}, {0x00, true},
      {0x2A, true}, {0x36, true},   // the shifts a keyboard adds around some keys
      {0x1E, true},                 // A has no E0 form
      {0xFF, false}, {0xFF, true},
  };
  for (const TScanCode& Scan : NoKey)
    EXPECT_EQ(KeyCodeFromScanCode(Scan), 0) << int(Scan.Code) << " " << Scan.Extended;
  EXPECT_EQ(ScanCodeFromKeyCode(0), TScanCode{});
  EXPECT_EQ(ScanCodeFromKeyCode(84), TScanCode{});      // a gap in the numbering
  EXPECT_EQ(ScanCodeFromKeyCode(0x110), TScanCode{});   // BTN_LEFT: a button, no key
  EXPECT_EQ(ScanCodeFromKeyCode(0xFFFF), TScanCode{});
}

// The codes a key sends only with a modifier held, read as the key itself.
TEST(TScanCodes, ModifiedCodesReadAsTheKey) {
  EXPECT_EQ(KeyCodeFromScanCode({0x54, false}), 99);   // Alt+Print
  EXPECT_EQ(KeyCodeFromScanCode({0x46, true}), 119);   // Ctrl+Pause
  EXPECT_EQ(KeyCodeFromScanCode({0x46, false}), 70);   // Scroll Lock itself
}
