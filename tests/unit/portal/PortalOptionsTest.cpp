// Typed portal options: each set with its D-Bus type, read back only as it.
#include <gtest/gtest.h>

#include <QDBusObjectPath>

#include "platform/portal/TPortalOptions.h"

namespace {

// A plain int or bool would go out as i or b, which the portal refuses
// where it wants u: they must not compile.
template <class T>
constexpr bool CanSet = requires(TPortalOptions AOptions, T AValue) {
  // A call that does not compile makes this false instead of stopping the build, which lets the
  // asserts below check that a type is refused.
  AOptions.Set(QString(), AValue);
};
static_assert(CanSet<uint> && CanSet<QString>);
static_assert(!CanSet<int> && !CanSet<bool>);

TEST(TPortalOptions, EachValueKeepsItsType) {
  TPortalOptions Options;
  // Set returns the options, so calls can be chained. The u suffix matters, as a plain 3 is an
  // int.
  Options.Set(QStringLiteral("types"), 3u).Set(QStringLiteral("token"), QStringLiteral("t"));
  EXPECT_EQ(Options.Map().value(QStringLiteral("types")).metaType(), QMetaType::fromType<uint>());
  EXPECT_EQ(Options.Map().value(QStringLiteral("token")).metaType(),
            QMetaType::fromType<QString>());
}

TEST(TPortalOptions, AValueOfAnotherTypeReadsAsNone) {
  const QVariantMap Map{{QStringLiteral("u"), QVariant::fromValue(7u)},
                        {QStringLiteral("i"), QVariant::fromValue(7)},
                        {QStringLiteral("s"), QStringLiteral("7")}};
  EXPECT_EQ(OptionOf<uint>(Map, QStringLiteral("u")), 7u);
  // QVariant could convert this int to 7u, but the reader compares types and does not convert. A
  // wrong type and a missing key give the same empty result.
  EXPECT_EQ(OptionOf<uint>(Map, QStringLiteral("i")), std::nullopt);
  EXPECT_EQ(OptionOf<uint>(Map, QStringLiteral("s")), std::nullopt);
  EXPECT_EQ(OptionOf<uint>(Map, QStringLiteral("missing")), std::nullopt);
  EXPECT_EQ(OptionOf<QString>(Map, QStringLiteral("s")), QStringLiteral("7"));
  EXPECT_EQ(OptionOf<QString>(Map, QStringLiteral("u")), std::nullopt);
}

TEST(TPortalOptions, AHandleIsAStringOrAnObjectPath) {
  const QString Path = QStringLiteral("/org/freedesktop/portal/desktop/session/1_2/t");
  EXPECT_EQ(PortalHandleIn(Path), Path);
  EXPECT_EQ(PortalHandleIn(QVariant::fromValue(QDBusObjectPath(Path))), Path);
  // Any other type, or an invalid variant, gives an empty string and no error.
  EXPECT_EQ(PortalHandleIn(QVariant::fromValue(5u)), "");
  EXPECT_EQ(PortalHandleIn(QVariant()), "");
}

TEST(TPortalOptions, OnlyADictionaryIsAVariantMap) {
  QVariantMap Map;
  // The second argument receives the entries, and the return value tells whether the variant held
  // a dictionary.
  EXPECT_TRUE(DBusVariantMap(QVariantMap{{QStringLiteral("a"), 1u}}, Map));
  EXPECT_EQ(Map.value(QStringLiteral("a")).toUInt(), 1u);
  EXPECT_FALSE(DBusVariantMap(QStringLiteral("a"), Map));
  EXPECT_FALSE(DBusVariantMap(QVariant(), Map));
}

}  // namespace
