#pragma once
// The options and results of portal calls, a{sv}. The portal refuses a
// value of the wrong D-Bus type (a plain int where it wants u), so options
// are set through overloads that each give one type, and read back only
// when they have the type asked for.
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class TPortalOptions {
 public:
  TPortalOptions& Set(const QString& AKey, const QString& AValue);  // s
  TPortalOptions& Set(const QString& AKey, uint AValue);            // u
  // An int or a bool is no D-Bus u: say which type is meant.
  TPortalOptions& Set(const QString& AKey, int AValue) = delete;
  TPortalOptions& Set(const QString& AKey, bool AValue) = delete;
  const QVariantMap& Map() const { return FMap; }

 private:
  QVariantMap FMap;
};

// The value of AKey when it has exactly the type T (QString for s, uint for
// u...); none when it is missing or of any other type.
template <class T>
std::optional<T> OptionOf(const QVariantMap& AMap, const QString& AKey) {
  const auto It = AMap.constFind(AKey);
  if (It == AMap.cend() || It->metaType() != QMetaType::fromType<T>()) return std::nullopt;
  return It->value<T>();
}

// A handle the portal gives (session_handle): a string in the portal's
// documentation, an object path in some versions. Empty when it is neither.
QString PortalHandleIn(const QVariant& AValue);

// An a{sv} from a D-Bus message: Qt hands dictionaries over still marshalled.
// False when AValue is anything else.
bool DBusVariantMap(const QVariant& AValue, QVariantMap& AMap);
