/*
 * Converts between keys and keyboard places by scanning small constant tables: runs of consecutive
 * keys first, then single entries. Both directions read these same two tables, so an entry added
 * to either works both ways, while the either-side keys are consulted only on the way from key to
 * place. The modifier list carries its own copy of four places, which has to agree with the
 * tables. Nothing here keeps state, and a failed lookup gives 0 or keyNone.
 */
#include "platform/keycodes/KeyPlaces.h"

namespace {

struct TKeyPlace {
  TKey Key;
  TKeyCode Code;
};

// Runs of keys whose places follow each other.
struct TPlaceRange {
  TKey First;
  TKey Last;
  TKeyCode FirstCode;
};

// Only the ends of a run are stored, so the keys between them must be consecutive in TKey. F11 and
// F12 sit at 87 and 88, away from F10 at 68, and are therefore single entries below. The runs
// cover 2 to 10, 59 to 68 and 183 to 194; a single entry with a code in there would never be found
// by code, as runs are searched first.
constexpr TPlaceRange Ranges[] = {
    {TKey::key1, TKey::key9, 2},      {TKey::keyF1, TKey::keyF10, 59},
    {TKey::keyF13, TKey::keyF24, 183},
};

// One place per key, so each direction gives back the other. Break (Control
// with Pause) and Execute have no key of their own.
constexpr TKeyPlace Places[] = {
    {TKey::keyEscape, 1},         {TKey::key0, 11},
    {TKey::keyMinus, 12},         {TKey::keyEqual, 13},
    {TKey::keyBackspace, 14},     {TKey::keyTab, 15},
    {TKey::keyQ, 16},             {TKey::keyW, 17},
    {TKey::keyE, 18},             {TKey::keyR, 19},
    {TKey::keyT, 20},             {TKey::keyY, 21},
    {TKey::keyU, 22},             {TKey::keyI, 23},
    {TKey::keyO, 24},             {TKey::keyP, 25},
    {TKey::keyBracketLeft, 26},   {TKey::keyBracketRight, 27},
    {TKey::keyReturn, 28},        {TKey::keyControlLeft, 29},
    {TKey::keyA, 30},             {TKey::keyS, 31},
    {TKey::keyD, 32},             {TKey::keyF, 33},
    {TKey::keyG, 34},             {TKey::keyH, 35},
    {TKey::keyJ, 36},             {TKey::keyK, 37},
    {TKey::keyL, 38},             {TKey::keySemicolon, 39},
    {TKey::keyApostrophe, 40},    {TKey::keyGrave, 41},
    {TKey::keyShiftLeft, 42},     {TKey::keyBackslash, 43},
    {TKey::keyZ, 44},             {TKey::keyX, 45},
    {TKey::keyC, 46},             {TKey::keyV, 47},
    {TKey::keyB, 48},             {TKey::keyN, 49},
    {TKey::keyM, 50},             {TKey::keyComma, 51},
    {TKey::keyPeriod, 52},        {TKey::keySlash, 53},
    {TKey::keyShiftRight, 54},    {TKey::keyMultiply, 55},
    {TKey::keyAltLeft, 56},       {TKey::keySpace, 57},
    {TKey::keyCapsLock, 58},      {TKey::keyNumLock, 69},
    {TKey::keyScrollLock, 70},    {TKey::keyNumpad7, 71},
    {TKey::keyNumpad8, 72},       {TKey::keyNumpad9, 73},
    {TKey::keySubtract, 74},      {TKey::keyNumpad4, 75},
    {TKey::keyNumpad5, 76},       {TKey::keyNumpad6, 77},
    {TKey::keyAdd, 78},           {TKey::keyNumpad1, 79},
    {TKey::keyNumpad2, 80},       {TKey::keyNumpad3, 81},
    {TKey::keyNumpad0, 82},       {TKey::keyDecimal, 83},
    {TKey::keyLess, 86},          {TKey::keyF11, 87},
    {TKey::keyF12, 88},           {TKey::keyControlRight, 97},
    {TKey::keyDivide, 98},        {TKey::keyPrintScreen, 99},
    {TKey::keyAltRight, 100},     {TKey::keyHome, 102},
    {TKey::keyUp, 103},           {TKey::keyPageUp, 104},
    {TKey::keyLeft, 105},         {TKey::keyRight, 106},
    {TKey::keyEnd, 107},          {TKey::keyDown, 108},
    {TKey::keyPageDown, 109},     {TKey::keyInsert, 110},
    {TKey::keyDelete, 111},       {TKey::keyVolumeMute, 113},
    {TKey::keyVolumeDown, 114},   {TKey::keyVolumeUp, 115},
    {TKey::keyPause, 119},        {TKey::keySeparator, 121},
    {TKey::keySuperLeft, 125},    {TKey::keySuperRight, 126},
    {TKey::keyMenu, 127},         {TKey::keyBrowserStop, 128},
    {TKey::keyHelp, 138},         {TKey::keyLaunchApp2, 140},
    {TKey::keySleep, 142},        {TKey::keyLaunchMail, 155},
    {TKey::keyBrowserFavorites, 156}, {TKey::keyLaunchApp1, 157},
    {TKey::keyBrowserBack, 158},  {TKey::keyBrowserForward, 159},
    {TKey::keyMediaNext, 163},    {TKey::keyMediaPlay, 164},
    {TKey::keyMediaPrevious, 165}, {TKey::keyMediaStop, 166},
    {TKey::keyBrowserHome, 172},  {TKey::keyBrowserRefresh, 173},
    {TKey::keyPrint, 210},        {TKey::keyBrowserSearch, 217},
    {TKey::keyLaunchMedia, 226},  {TKey::keySelect, 353},
    {TKey::keyClear, 355},
};

// Keys that name either of two places are pressed at the left one; a place
// read back names the side.
constexpr TKeyPlace EitherSide[] = {
    {TKey::keyShift, 42}, {TKey::keyControl, 29}, {TKey::keyAlt, 56}};

constexpr std::uint32_t Index(TKey AKey) { return static_cast<std::uint16_t>(AKey); }

}  // namespace

// keyF3 lies two past keyF1 and gives 59 + 2 = 61. keyBreak and keyExecute are in no table and
// give 0, which no entry uses as a place.
TKeyCode KeyCodeFromKey(TKey AKey) {
  for (const TPlaceRange& Range : Ranges)
    if (Index(AKey) >= Index(Range.First) && Index(AKey) <= Index(Range.Last))
      return static_cast<TKeyCode>(Range.FirstCode + (Index(AKey) - Index(Range.First)));
  for (const TKeyPlace& Place : Places)
    if (Place.Key == AKey) return Place.Code;
  for (const TKeyPlace& Place : EitherSide)
    if (Place.Key == AKey) return Place.Code;
  return 0;
}

// Not a full inverse: EitherSide is left out, so keyShift goes out as 42 and comes back as
// keyShiftLeft.
TKey KeyFromKeyCode(TKeyCode ACode) {
  if (ACode == 0) return TKey::keyNone;
  // For 61 the offset 61 - 59 = 2 is within the F1 run's span of 9 and gives keyF3; 69 is 10 past
  // the start, so it falls through to keyNumLock below.
  for (const TPlaceRange& Range : Ranges)
    if (ACode >= Range.FirstCode &&
        ACode - Range.FirstCode <= static_cast<int>(Index(Range.Last) - Index(Range.First)))
      return static_cast<TKey>(Index(Range.First) + (ACode - Range.FirstCode));
  for (const TKeyPlace& Place : Places)
    if (Place.Code == ACode) return Place.Key;
  return TKey::keyNone;
}

// Fills ACodes from the front and returns how many entries it set; the rest keep what they held.
// Control with Shift gives 29, 42 and a count of 2.
int KeyCodesOfModifiers(TKeyModifiers AModifiers, TKeyCode (&ACodes)[4]) {
  // The order of the entries is the order of the output. The array parameter has room for exactly
  // these four, so another entry needs a larger array in the signature too.
  constexpr struct {
    TKeyModifier Modifier;
    TKeyCode Code;
  } Order[] = {{kmControl, 29}, {kmAlt, 56}, {kmShift, 42}, {kmMeta, 125}};
  int Count = 0;
  for (const auto& Entry : Order)
    if (AModifiers & Entry.Modifier) ACodes[Count++] = Entry.Code;
  return Count;
}
