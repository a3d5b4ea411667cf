// Key and wheel events in the macro file: their lines both ways, the rule
// that the first five pieces carry the meaning, and which macros hold keys.
#include <gtest/gtest.h>

#include "macros/RecordedMacro.h"

namespace {

QByteArray Crlf(std::initializer_list<const char*> ALines) {
  QByteArray Out("\xEF\xBB\xBF");
  for (const char* Line : ALines) Out += QByteArray(Line) + "\r\n";
  return Out;
}

TEST(KeyEventLines, WrittenAndReadBack) {
  TRecordedMacro Macro;
  Macro.SetDurationMs(400);
  Macro.Events() = {{100, mekKeyDown, 640, 400, 30},
                    {150, mekKeyUp, 640, 400, 30},
                    {200, mekWheel, 641, 401, -240},
                    {210, mekHWheel, 641, 401, 120},
                    {220, mekWheel, -5, -6, 1},
                    {300, mekKeyDown, 0, 0, 767},
                    {400, static_cast<TMacroEventKind>(9), 1, 2, 77}};
  const QByteArray Expected =
      Crlf({"DurationMs=400", "E=100|3|640|400|30", "E=150|4|640|400|30", "E=200|5|641|401|-240",
            "E=210|6|641|401|120", "E=220|5|-5|-6|1", "E=300|3|0|0|767", "E=400|9|1|2|77"});
  EXPECT_EQ(Macro.SaveToBytes(), Expected);
  EXPECT_EQ(TRecordedMacro::LoadFromBytes(Expected)->Events(), Macro.Events());
}

TEST(KeyEventLines, TheFirstFivePiecesCarryTheEvent) {
  const struct {
    const char* Line;
    std::vector<TMacroMouseEvent> Events;
  } Cases[] = {
      // Pieces after the fifth (a later version's scan code, modifiers) are
      // passed over.
      {"E=100|3|1|2|30|57|0x1e|extra", {{100, mekKeyDown, 1, 2, 30}}},
      {"E=100|6|1|2|-120|", {{100, mekHWheel, 1, 2, -120}}},
      // Four pieces are no event.
      {"E=100|3|1|2", {}},
      // An empty or broken fifth piece takes the default, as for buttons.
      {"E=100|4|1|2|", {{100, mekKeyUp, 1, 2, -1}}},
      {"E=100|5|1|2|x", {{100, mekWheel, 1, 2, -1}}},
      // Kinds this version does not know are kept as read.
      {"E=100|7|1|2|3", {{100, static_cast<TMacroEventKind>(7), 1, 2, 3}}},
      {"E=100|200|1|2|3|4", {{100, static_cast<TMacroEventKind>(200), 1, 2, 3}}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Line);
    EXPECT_EQ(TRecordedMacro::LoadFromBytes(Crlf({Case.Line}))->Events(), Case.Events);
  }
}

// Mouse events between key lines read as they would alone.
TEST(KeyEventLines, TheMousePartReadsAsBefore) {
  const QByteArray Mixed = Crlf({"E=10|0|5|5|-1", "E=20|3|5|5|30", "E=30|1|5|5|0", "E=40|5|5|5|120",
                                 "E=50|4|5|5|30|99", "E=60|2|5|5|0"});
  const QByteArray MouseOnly = Crlf({"E=10|0|5|5|-1", "E=30|1|5|5|0", "E=60|2|5|5|0"});
  std::vector<TMacroMouseEvent> MousePart;
  const auto Read = TRecordedMacro::LoadFromBytes(Mixed);
  for (const auto& Event : Read->Events())
    if (Event.Kind <= mekUp) MousePart.push_back(Event);
  EXPECT_EQ(MousePart, TRecordedMacro::LoadFromBytes(MouseOnly)->Events());
}

TEST(KeyEventLines, OnlyKeyEventsMakeAMacroHoldKeys) {
  const struct {
    std::vector<TMacroMouseEvent> Events;
    bool HoldsKeys;
  } Cases[] = {
      {{}, false},
      {{{1, mekMove, 0, 0, -1}, {2, mekDown, 0, 0, 0}, {3, mekWheel, 0, 0, 120}}, false},
      {{{1, mekHWheel, 0, 0, 120}, {2, static_cast<TMacroEventKind>(7), 0, 0, 30}}, false},
      {{{1, mekMove, 0, 0, -1}, {2, mekKeyDown, 0, 0, 30}}, true},
      {{{1, mekKeyUp, 0, 0, 30}}, true},
  };
  for (const auto& Case : Cases) {
    TRecordedMacro Macro;
    Macro.Events() = Case.Events;
    EXPECT_EQ(MacroHoldsKeys(Macro), Case.HoldsKeys) << Case.Events.size();
  }
}

}  // namespace
