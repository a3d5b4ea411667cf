// The bus name, object path and interface of the remote control: derived
// from a host, always valid for the bus.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "remote/RemoteNames.h"

namespace {

// The bus's rules for a well-known name that is also a valid interface:
// two or more elements of [A-Za-z0-9_], none starting with a digit, at
// most 255 characters.
bool IsValidInterfaceName(const QString& AName) {
  static const QRegularExpression Rule(
      QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
  return AName.size() <= 255 && Rule.match(AName).hasMatch();
}

TEST(TRemoteNames, BusNameFromHost) {
  struct TCase {
    const char* Host;
    const char* Application;
    const char* Expected;
  } Cases[] = {
      {"www.kivo-autoclicker.example", "Kivo Auto Clicker", "example.kivo_autoclicker.KivoAutoClicker"},
      {"kivo-autoclicker.example", "Kivo Auto Clicker", "example.kivo_autoclicker.KivoAutoClicker"},
      {"WWW.Shop.Example.CO.UK", "Kivo Auto Clicker", "uk.co.example.shop.KivoAutoClicker"},
      {"7zip.example", "Kivo Auto Clicker", "example._7zip.KivoAutoClicker"},
      {"www.example", "2 Click", "example._2Click"},
      {"localhost", "Kivo", "localhost.Kivo"},
      {"www", "Kivo", "www.Kivo"},
      {"", "Kivo", "local.Kivo"},
      {"..example..", "Kivo", "example.Kivo"},
      {"xn--bcher-kva.example", "Kivo", "example.xn__bcher_kva.Kivo"},
      {"example.org", "Kivo Clicker 2000!", "org.example.KivoClicker2000"},
      {"example.org", "", "org.example.Application"},
  };
  for (const TCase& Case : Cases) {
    const QString Name = BusNameFromHost(QString::fromUtf8(Case.Host), QString::fromUtf8(Case.Application));
    EXPECT_EQ(Name.toStdString(), Case.Expected) << Case.Host;
    EXPECT_TRUE(IsValidInterfaceName(Name + ".Remote")) << Name.toStdString();
  }
}

TEST(TRemoteNames, AVeryLongHostStillGivesAValidName) {
  QStringList Labels;
  for (int I = 0; I < 20; ++I) Labels << QString(40, QChar(u'a' + I));
  const QString Name = BusNameFromHost(Labels.join(u'.'), QStringLiteral("Kivo Auto Clicker"));
  EXPECT_TRUE(IsValidInterfaceName(Name + ".Remote")) << Name.toStdString();
  EXPECT_TRUE(Name.endsWith(".KivoAutoClicker"));
  // The top-level label stays first: the name still says whose it is.
  EXPECT_TRUE(Name.startsWith(QString(40, QChar(u'a' + 19)) + '.'));
}

TEST(TRemoteNames, TheBuiltInNamesFitTogether) {
  EXPECT_EQ(RemoteServiceName(), "example.kivo_autoclicker.KivoAutoClicker");
  EXPECT_EQ(RemoteObjectPath(), "/example/kivo_autoclicker/KivoAutoClicker");
  EXPECT_EQ(RemoteInterfaceName(), "example.kivo_autoclicker.KivoAutoClicker.Remote");
}

}  // namespace
