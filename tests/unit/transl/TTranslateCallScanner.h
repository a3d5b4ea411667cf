#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Finds the calls of Translate in C++ source text. A call whose argument is
// nothing but string literals (bare, or wrapped in QStringLiteral,
// QString::fromUtf8, QString::fromLatin1, QLatin1String or QString) gives
// its text; any other argument is kept as written, so a test can ask what
// reaches that call.
struct TTranslateCall {
  bool IsLiteral = false;
  QString Text;      // the decoded literal, when IsLiteral
  QString Argument;  // the argument as written, blanks collapsed
};

// Comments are removed first; literals keep their place.
QString StripComments(const QString& ASource);
std::vector<TTranslateCall> FindCalls(const QString& ASource, const QString& AFunction);
// The first argument of every call of AFunction that is a literal.
QStringList LiteralArguments(const QString& ASource, const QString& AFunction);
// Every string literal of the source, decoded.
QStringList AllLiterals(const QString& ASource);
