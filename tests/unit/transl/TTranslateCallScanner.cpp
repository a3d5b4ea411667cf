/*
 * Finds the calls of a named function in C++ source text and decodes arguments that are plain
 * string literals, working on characters and positions rather than a parsed syntax tree.
 * StripComments runs first in both FindCalls and AllLiterals, so their own scans need not know
 * about comments. ReadLiteral decodes one literal, and SkipQuoted builds on it to step over quoted
 * text that could hold brackets, commas or function names. Both take the position by reference,
 * move it past what they consumed and leave it alone when they return false.
 */
#include "TTranslateCallScanner.h"

namespace {

bool IsIdentifierChar(QChar AChar) { return AChar.isLetterOrNumber() || AChar == u'_'; }

void SkipBlanks(const QString& AText, qsizetype& AAt) {
  while (AAt < AText.size() && AText.at(AAt).isSpace()) ++AAt;
}

int HexValue(QChar AChar) {
  const char16_t C = AChar.unicode();
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'a' && C <= u'f') return C - u'a' + 10;
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return -1;
}

// Reads up to AMaxDigits digits of ABase.
char32_t ReadNumber(const QString& AText, qsizetype& AAt, int ABase, int AMaxDigits) {
  // Eight hex digits, the longest run a caller asks for, just fit the 32 bits. The digits 2014 in
  // base 16 go 2, 32, 513, 8212; with no digit the result is 0.
  char32_t Value = 0;
  for (int Digits = 0; Digits < AMaxDigits && AAt < AText.size(); ++Digits) {
    const int Digit = HexValue(AText.at(AAt));
    if (Digit < 0 || Digit >= ABase) break;
    Value = Value * static_cast<char32_t>(ABase) + static_cast<char32_t>(Digit);
    ++AAt;
  }
  return Value;
}

void AppendCodePoint(QString& AOut, char32_t ACode) { AOut += QString::fromUcs4(&ACode, 1); }

// A literal starting at AAt ("...", u8"...", u"...", U"...", L"...", R"d(...)d"
// with any of those prefixes). On success AAt is past it and AOut holds
// its decoded text.
bool ReadLiteral(const QString& AText, qsizetype& AAt, QString& AOut) {
  // Work on a copy: AAt and AOut change only on success, so a caller can try a literal and go on
  // from the same place.
  qsizetype I = AAt;
  for (const QString& Prefix :
       {QStringLiteral("u8"), QStringLiteral("u"), QStringLiteral("U"), QStringLiteral("L")}) {
    // A prefix is taken only with a quote or R" straight after it; for u8"x" the entry u alone
    // would not match, as an 8 follows.
    if (AText.mid(I, Prefix.size()) == Prefix &&
        (AText.mid(I + Prefix.size(), 1) == u"\"" || AText.mid(I + Prefix.size(), 2) == u"R\"")) {
      I += Prefix.size();
      break;
    }
  }
  if (AText.mid(I, 2) == u"R\"") {
    const qsizetype Open = AText.indexOf(u'(', I + 2);
    if (Open < 0) return false;
    // The delimiter before the parenthesis must come back in the ending: R"x(raw (text))x" looks
    // for )x", so the inner parentheses stay in the text. Escapes are left undecoded.
    const QString Closing = u')' + AText.mid(I + 2, Open - I - 2) + u'"';
    const qsizetype End = AText.indexOf(Closing, Open + 1);
    if (End < 0) return false;
    AOut = AText.mid(Open + 1, End - Open - 1);
    AAt = End + Closing.size();
    return true;
  }
  if (AText.mid(I, 1) != u"\"") return false;
  ++I;
  QString Out;
  while (I < AText.size()) {
    const QChar C = AText.at(I++);
    if (C == u'"') {
      AOut = Out;
      AAt = I;
      return true;
    }
    if (C != u'\\' || I >= AText.size()) {
      Out += C;
      continue;
    }
    const QChar E = AText.at(I++);
    switch (E.unicode()) {
      case u'n':
        Out += u'\n';
        break;
      case u't':
        Out += u'\t';
        break;
      case u'r':
        Out += u'\r';
        break;
      case u'a':
        Out += u'\a';
        break;
      case u'b':
        Out += u'\b';
        break;
      case u'f':
        Out += u'\f';
        break;
      case u'v':
        Out += u'\v';
        break;
      case u'x':
        AppendCodePoint(Out, ReadNumber(AText, I, 16, 8));
        break;
      case u'u':
        AppendCodePoint(Out, ReadNumber(AText, I, 16, 4));
        break;
      case u'U':
        AppendCodePoint(Out, ReadNumber(AText, I, 16, 8));
        break;
      default:
        if (E >= u'0' && E <= u'7') {
          // Step back so ReadNumber sees the first digit as well: \101 goes 1, 8, 65, the letter
          // A.
          --I;
          AppendCodePoint(Out, ReadNumber(AText, I, 8, 3));
        } else {
          Out += E;  // \\ \" \' \?
        }
    }
  }
  return false;  // unterminated
}

// Moves AAt past a literal or a character literal that starts there.
bool SkipQuoted(const QString& AText, qsizetype& AAt) {
  QString Ignored;
  if (ReadLiteral(AText, AAt, Ignored)) return true;
  // AAt must lie inside the text here; the loop conditions of the callers ensure it.
  if (AText.at(AAt) != u'\'') return false;
  // 1'000: a digit separator, not a character literal.
  if (AAt > 0 && AText.at(AAt - 1).isDigit()) return false;
  // An escape counts as two characters, so in '\'' the scan goes from 1 to 3 and stops at the
  // closing quote, not the escaped one.
  qsizetype I = AAt + 1;
  while (I < AText.size() && AText.at(I) != u'\'') I += AText.at(I) == u'\\' ? 2 : 1;
  AAt = I + 1;
  return true;
}

// One or more adjacent literals, optionally inside one of the wrappers, and
// nothing else.
bool ReadLiteralArgument(const QString& AArgument, QString& AText) {
  const QString Argument = AArgument.trimmed();
  qsizetype At = 0;
  bool Wrapped = false;
  for (const char* Wrapper : {"QStringLiteral", "QString::fromUtf8", "QString::fromLatin1",
                              "QLatin1StringView", "QLatin1String", "QStringView", "QString"}) {
    const QString Name = QString::fromLatin1(Wrapper);
    qsizetype After = Name.size();
    // QString also begins QStringLiteral, but there no parenthesis follows the shorter name, so
    // the order of the list does not decide the match.
    if (!Argument.startsWith(Name)) continue;
    SkipBlanks(Argument, After);
    if (After < Argument.size() && Argument.at(After) == u'(') {
      At = After + 1;
      Wrapped = true;
      break;
    }
  }
  QString Text;
  int Pieces = 0;
  for (;;) {
    SkipBlanks(Argument, At);
    QString Piece;
    if (!ReadLiteral(Argument, At, Piece)) break;
    Text += Piece;
    ++Pieces;
  }
  if (Pieces == 0) return false;
  if (Wrapped) {
    if (At >= Argument.size() || Argument.at(At) != u')') return false;
    ++At;
    SkipBlanks(Argument, At);
  }
  // Anything left over makes it no literal: in QStringLiteral("A") + Suffix the scan stops at the
  // plus sign. AText is set only after this check.
  if (At != Argument.size()) return false;
  AText = Text;
  return true;
}

}  // namespace

QString StripComments(const QString& ASource) {
  QString Out;
  Out.reserve(ASource.size());
  qsizetype I = 0;
  while (I < ASource.size()) {
    if (ASource.mid(I, 2) == u"//") {
      const qsizetype End = ASource.indexOf(u'\n', I);
      I = End < 0 ? ASource.size() : End;
      Out += u' ';
      continue;
    }
    if (ASource.mid(I, 2) == u"/*") {
      const qsizetype End = ASource.indexOf(QStringLiteral("*/"), I + 2);
      I = End < 0 ? ASource.size() : End + 2;
      Out += u' ';
      continue;
    }
    // An identifier as a whole, so a literal prefix is seen only where a
    // literal starts (not in "menu" followed by a quote).
    if (IsIdentifierChar(ASource.at(I)) && (I == 0 || !IsIdentifierChar(ASource.at(I - 1)))) {
      qsizetype At = I;
      if (SkipQuoted(ASource, At)) {
        Out += ASource.mid(I, At - I);
        I = At;
        continue;
      }
      qsizetype End = I;
      while (End < ASource.size() && IsIdentifierChar(ASource.at(End))) ++End;
      Out += ASource.mid(I, End - I);
      I = End;
      continue;
    }
    qsizetype At = I;
    if ((ASource.at(I) == u'"' || ASource.at(I) == u'\'') && SkipQuoted(ASource, At)) {
      Out += ASource.mid(I, At - I);
      I = At;
      continue;
    }
    Out += ASource.at(I++);
  }
  return Out;
}

std::vector<TTranslateCall> FindCalls(const QString& ASource, const QString& AFunction) {
  const QString Code = StripComments(ASource);
  std::vector<TTranslateCall> Calls;
  qsizetype From = 0;
  while (From < Code.size()) {
    // Literals are stepped over whole: a name inside one is no call.
    if (From == 0 || !IsIdentifierChar(Code.at(From - 1))) {
      qsizetype Past = From;
      if (SkipQuoted(Code, Past)) {
        From = Past;
        continue;
      }
    }
    if (Code.mid(From, AFunction.size()) != AFunction ||
        (From > 0 && IsIdentifierChar(Code.at(From - 1)))) {
      ++From;
      continue;
    }
    qsizetype At = From + AFunction.size();
    // The scan resumes right after the name, not after the call, so calls nested in the argument
    // are found as well.
    From = At;
    if (At < Code.size() && IsIdentifierChar(Code.at(At))) continue;
    SkipBlanks(Code, At);
    if (At >= Code.size() || Code.at(At) != u'(') continue;
    // The first argument: up to a comma or the closing parenthesis at depth 0.
    const qsizetype Start = At + 1;
    qsizetype I = Start;
    int Depth = 0;
    while (I < Code.size()) {
      const QChar C = Code.at(I);
      if ((I == 0 || !IsIdentifierChar(Code.at(I - 1))) && SkipQuoted(Code, I)) continue;
      if (C == u'(' || C == u'[' || C == u'{') ++Depth;
      if (C == u')' || C == u']' || C == u'}') {
        // At depth 0 the bracket closes the call itself; in F(G(a, b), c) the inner comma sits at
        // depth 1, so the argument is G(a, b).
        if (Depth == 0) break;
        --Depth;
      }
      if (C == u',' && Depth == 0) break;
      ++I;
    }
    const QString Argument = Code.mid(Start, I - Start);
    TTranslateCall Call;
    Call.Argument = Argument.simplified();
    // A declaration or definition of the function itself, not a call.
    if (Call.Argument.startsWith(QStringLiteral("const ")) || Call.Argument.isEmpty()) continue;
    // Read from the raw argument, since simplified() would also shrink runs of blanks inside a
    // literal.
    Call.IsLiteral = ReadLiteralArgument(Argument, Call.Text);
    Calls.push_back(Call);
  }
  return Calls;
}

QStringList LiteralArguments(const QString& ASource, const QString& AFunction) {
  QStringList Texts;
  for (const TTranslateCall& Call : FindCalls(ASource, AFunction))
    if (Call.IsLiteral) Texts << Call.Text;
  return Texts;
}

QStringList AllLiterals(const QString& ASource) {
  const QString Code = StripComments(ASource);
  QStringList Texts;
  qsizetype I = 0;
  while (I < Code.size()) {
    if (I > 0 && IsIdentifierChar(Code.at(I - 1))) {
      ++I;
      continue;
    }
    QString Text;
    if (!ReadLiteral(Code, I, Text)) {
      qsizetype At = I;
      // Without this step the quote in '"' would open a string, and the text after it would be
      // taken for a literal.
      if (Code.at(I) == u'\'' && SkipQuoted(Code, At))
        I = At;
      else
        ++I;
      continue;
    }
    // Adjacent literals are one text.
    for (;;) {
      qsizetype At = I;
      SkipBlanks(Code, At);
      QString Next;
      if (!ReadLiteral(Code, At, Next)) break;
      Text += Next;
      I = At;
    }
    Texts << Text;
  }
  return Texts;
}
