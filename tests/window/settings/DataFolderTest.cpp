// Where the data folder is, from the environment.
#include <gtest/gtest.h>

#include "settings/DataFolder.h"

namespace {

// Checks the choice of the data folder: AppData comes first, then XdgConfigHome if it is absolute,
// then .config under Home, and last the program's own folder.
struct TFolderCase {
  const char* Name;
  const char* AppData;
  const char* XdgConfigHome;
  const char* Home;
  const char* Expected;
};

// An empty string counts as unset, and a delimiter at the end is not doubled.
const TFolderCase FolderCases[] = {
    {"AppData", "/data", "/xdg", "/home/u", "/data/Kivo Auto Clicker"},
    {"AppDataWithDelimiter", "/data/", "/xdg", "/home/u", "/data/Kivo Auto Clicker"},
    {"EmptyAppDataUsesXdg", "", "/xdg", "/home/u", "/xdg/Kivo Auto Clicker"},
    {"RelativeXdgIsIgnored", "", "rel/xdg", "/home/u", "/home/u/.config/Kivo Auto Clicker"},
    {"NoXdgUsesHomeConfig", "", "", "/home/u", "/home/u/.config/Kivo Auto Clicker"},
    {"NothingUsesExeFolder", "", "", "", "/opt/kivo/Kivo Auto Clicker"},
};

TEST(TDataFolderTest, Cases) {
  for (const TFolderCase& Case : FolderCases)
    EXPECT_EQ(
        DataFolderFrom(Case.AppData, Case.XdgConfigHome, Case.Home, "/opt/kivo").toStdString(),
        Case.Expected)
        << Case.Name;
}

}  // namespace
