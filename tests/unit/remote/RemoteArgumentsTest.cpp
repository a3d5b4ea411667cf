// Which command line options make a remote command, and which leave a
// plain start.
#include <gtest/gtest.h>

#include <optional>

#include "remote/RemoteArguments.h"

namespace {

TEST(TRemoteArguments, CommandsAndPlainStarts) {
  using enum TRemoteCommand;
  struct TCase {
    QStringList Arguments;
    std::optional<TRemoteCommand> Command;
    bool Conflict;
  } Cases[] = {
      {{"kivo-autoclicker"}, std::nullopt, false},
      {{"kivo-autoclicker", "--start"}, rcStart, false},
      {{"kivo-autoclicker", "--stop"}, rcStop, false},
      {{"kivo-autoclicker", "--toggle"}, rcToggle, false},
      {{"kivo-autoclicker", "--record"}, rcRecord, false},
      // Qt's own options stay Qt's.
      {{"kivo-autoclicker", "-platform", "offscreen", "--toggle"}, rcToggle, false},
      {{"kivo-autoclicker", "-platform", "offscreen"}, std::nullopt, false},
      {{"kivo-autoclicker", "--toggle", "--toggle"}, rcToggle, false},
      {{"kivo-autoclicker", "--start", "--stop"}, rcStop, true},
      // The program's own path is not an option, nor is anything after "--".
      {{"--start"}, std::nullopt, false},
      {{"kivo-autoclicker", "--", "--start"}, std::nullopt, false},
      // Only the exact spellings.
      {{"kivo-autoclicker", "--Start", "-start", "--start=1", "start"}, std::nullopt, false},
  };
  for (const TCase& Case : Cases) {
    const TRemoteArguments Result = RemoteArgumentsOf(Case.Arguments);
    EXPECT_EQ(Result.Command, Case.Command) << Case.Arguments.join(' ').toStdString();
    EXPECT_EQ(Result.Conflict, Case.Conflict) << Case.Arguments.join(' ').toStdString();
  }
}

}  // namespace
