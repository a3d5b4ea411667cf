#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The program's looks: style sheets kept in its resources under
// :/style/<name in lower case, blanks as hyphens>.qss, applied to the
// whole application on top of the Fusion style.
class TStyleManager {
 public:
  // The names of the styles in the resources, e.g. "Midnight Express Green".
  static QStringList StyleNames();
  static bool IsStyleAvailable(const QString& AName);
  // Applies the named style. When it is missing or cannot be read, nothing
  // changes (the application keeps its look) and, with AShowErrorDialog,
  // the reason is shown in an error box of our own. True when applied.
  static bool TrySetStyle(const QString& AName, bool AShowErrorDialog = true);
  // The name of the style last applied; empty for the default look.
  static QString ActiveStyleName();

  // Shows a failure; a critical message box unless replaced (tests do).
  static std::function<void(const QString&)> OnError;

 private:
  static QString ResourcePath(const QString& AName);
  static QString FActiveStyleName;
};
