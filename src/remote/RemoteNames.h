#pragma once
// Where the running program takes remote commands on the session bus: a
// bus name from the vendor's web site host reversed ("www." dropped) with
// the application's name appended, the object path spelled from it, and an
// interface below it. The built-in site gives
// example.kivo_autoclicker.KivoAutoClicker.
#include <QString>

// The bus name for AHost and AApplication. Every element is made valid for
// a bus name, an interface name and an object path at once: characters
// outside [A-Za-z0-9_] become '_', an element that starts with a digit
// gets a leading '_'.
QString BusNameFromHost(const QString& AHost, const QString& AApplication);
// "/a/b/C" for the bus name "a.b.C".
QString ObjectPathOfBusName(const QString& ABusName);

QString RemoteServiceName();
QString RemoteObjectPath();
QString RemoteInterfaceName();
