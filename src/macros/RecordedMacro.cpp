#include "macros/RecordedMacro.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

#include "platform/EKivoError.h"
#include "platform/files/WholeFile.h"

namespace {

const char Bom[] = "\xEF\xBB\xBF";

// "E=" + five numbers of at most 11 characters, four bars and CR LF.
constexpr qsizetype MaxEventLine = 2 + 5 * 11 + 4 + 2;

// UTF-8 as it stands: QString::fromUtf8 would drop a byte-order mark at the
// start of a name, so the name would not survive a save.
QString DecodeUtf8(const char* AData, qsizetype ASize) {
  QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return Decoder.decode(QByteArrayView(AData, ASize));
}

// Writes the decimal text of AValue at AOut and moves AOut past it.
void WriteInt(char*& AOut, std::int64_t AValue) {
  std::uint64_t Magnitude = std::uint64_t(AValue);
  if (AValue < 0) {
    *AOut++ = '-';
    Magnitude = std::uint64_t(0) - Magnitude;
  }
  int Digits = 1;
  for (std::uint64_t Rest = Magnitude; Rest >= 10; Rest /= 10) ++Digits;
  char* P = AOut + Digits;
  AOut = P;
  do {
    *--P = char('0' + Magnitude % 10);
    Magnitude /= 10;
  } while (Magnitude != 0);
}

void AppendInt(QByteArray& AOut, std::int64_t AValue) {
  char Buffer[24];
  char* End = Buffer;
  WriteInt(End, AValue);
  AOut.append(Buffer, End - Buffer);
}

// A signed 32-bit decimal integer filling [ABegin, AEnd) exactly: an
// optional sign, then at least one digit, nothing else.
bool ParseInt32(const char* ABegin, const char* AEnd, std::int32_t& AValue) {
  const char* P = ABegin;
  bool Negative = false;
  if (P < AEnd && (*P == '-' || *P == '+')) {
    Negative = *P == '-';
    ++P;
  }
  if (P == AEnd) return false;
  std::int64_t Magnitude = 0;
  for (; P < AEnd; ++P) {
    const unsigned Digit = unsigned(static_cast<unsigned char>(*P)) - unsigned('0');
    if (Digit > 9) return false;
    Magnitude = Magnitude * 10 + Digit;
    if (Magnitude > 2147483648LL) return false;
  }
  if (!Negative && Magnitude > 2147483647LL) return false;
  AValue = static_cast<std::int32_t>(Negative ? -Magnitude : Magnitude);
  return true;
}

std::int32_t ParseOr(const char* ABegin, const char* AEnd, std::int32_t ADefault) {
  std::int32_t Value;
  return ParseInt32(ABegin, AEnd, Value) ? Value : ADefault;
}

// Whether the line's text before its first "=" is AKey, ignoring ASCII case;
// AValue then points just after that "=".
bool KeyIs(const char* ABegin, const char* AEnd, const char* AKey, const char*& AValue) {
  const char* Equals = static_cast<const char*>(std::memchr(ABegin, '=', AEnd - ABegin));
  if (!Equals) return false;
  const std::size_t KeyLength = std::strlen(AKey);
  if (std::size_t(Equals - ABegin) != KeyLength) return false;
  for (std::size_t I = 0; I < KeyLength; ++I) {
    char Ch = ABegin[I];
    if (Ch >= 'A' && Ch <= 'Z') Ch = char(Ch - 'A' + 'a');
    char Want = AKey[I];
    if (Want >= 'A' && Want <= 'Z') Want = char(Want - 'A' + 'a');
    if (Ch != Want) return false;
  }
  AValue = Equals + 1;
  return true;
}

// The event of the text after "E=", when it has at least five pieces.
bool ParseEventLine(const char* ABegin, const char* AEnd, TMacroMouseEvent& AEvent) {
  const char* Pieces[5][2];
  const char* P = ABegin;
  int Count = 0;
  while (Count < 5) {
    const char* Bar = static_cast<const char*>(std::memchr(P, '|', AEnd - P));
    const char* PieceEnd = Bar ? Bar : AEnd;
    Pieces[Count][0] = P;
    Pieces[Count][1] = PieceEnd;
    ++Count;
    if (!Bar) break;
    P = Bar + 1;
  }
  if (Count < 5) return false;
  AEvent.DeltaMs = static_cast<std::uint32_t>(ParseOr(Pieces[0][0], Pieces[0][1], 0));
  AEvent.Kind = static_cast<TMacroEventKind>(
      static_cast<std::uint8_t>(ParseOr(Pieces[1][0], Pieces[1][1], 0) & 0xFF));
  AEvent.X = ParseOr(Pieces[2][0], Pieces[2][1], 0);
  AEvent.Y = ParseOr(Pieces[3][0], Pieces[3][1], 0);
  AEvent.Button = ParseOr(Pieces[4][0], Pieces[4][1], -1);
  return true;
}

}  // namespace

QByteArray TRecordedMacro::SaveToBytes() const {
  QByteArray Out;
  Out.reserve(qsizetype(64 + FName.size() * 3 + FEvents.size() * MaxEventLine));
  Out.append(Bom, 3);
  if (!FName.isEmpty()) {
    // A line break inside the name would end the line and let the rest be
    // read as lines of their own; it is written as a blank.
    QByteArray Name = FName.toUtf8();
    Name.replace('\r', ' ').replace('\n', ' ');
    Out.append("Name=");
    Out.append(Name);
    Out.append("\r\n");
  }
  Out.append("DurationMs=");
  AppendInt(Out, FDurationMs);
  Out.append("\r\n");
  // The event lines are written straight into room made for the longest
  // ones: an append per piece cost half the time of a save.
  const qsizetype Head = Out.size();
  Out.resize(Head + qsizetype(FEvents.size()) * MaxEventLine);
  char* W = Out.data() + Head;
  for (const TMacroMouseEvent& Event : FEvents) {
    *W++ = 'E';
    *W++ = '=';
    // The offset is written as the signed value of its 32 bits.
    WriteInt(W, static_cast<std::int32_t>(Event.DeltaMs));
    *W++ = '|';
    WriteInt(W, static_cast<std::uint8_t>(Event.Kind));
    *W++ = '|';
    WriteInt(W, Event.X);
    *W++ = '|';
    WriteInt(W, Event.Y);
    *W++ = '|';
    WriteInt(W, Event.Button);
    *W++ = '\r';
    *W++ = '\n';
  }
  Out.truncate(W - Out.constData());
  return Out;
}

std::unique_ptr<TRecordedMacro> TRecordedMacro::LoadFromBytes(const QByteArray& ABytes) {
  auto Macro = std::make_unique<TRecordedMacro>();
  const char* P = ABytes.constData();
  const char* End = P + ABytes.size();
  if (End - P >= 3 && std::memcmp(P, Bom, 3) == 0) P += 3;
  // The line count bounds the event count, so a large file is read without
  // reallocating the list. The shortest event line ("E=||||" and a line end)
  // bounds it too, so a file of blank lines reserves nothing much.
  std::size_t Lines = 1;
  for (char Ending : {'\n', '\r'}) {
    std::size_t Count = 1;
    for (const char* Q = P; (Q = static_cast<const char*>(std::memchr(Q, Ending, End - Q))); ++Q)
      ++Count;
    Lines = std::max(Lines, Count);
  }
  Macro->FEvents.reserve(std::min(Lines, std::size_t(End - P) / 7 + 1));

  bool HaveName = false;
  bool HaveDuration = false;
  while (P < End) {
    // The line runs up to CR LF, a lone CR or a lone LF.
    const char* LineEnd = P;
    while (LineEnd < End && *LineEnd != '\n' && *LineEnd != '\r') ++LineEnd;
    const char* Next = LineEnd;
    if (Next < End) {
      if (*Next == '\r' && Next + 1 < End && Next[1] == '\n')
        Next += 2;
      else
        ++Next;
    }

    const char* Value;
    if (LineEnd - P >= 2 && P[0] == 'E' && P[1] == '=') {
      TMacroMouseEvent Event;
      if (ParseEventLine(P + 2, LineEnd, Event)) Macro->FEvents.push_back(Event);
    } else if (!HaveName && KeyIs(P, LineEnd, "Name", Value)) {
      HaveName = true;
      Macro->FName = DecodeUtf8(Value, LineEnd - Value);
    } else if (!HaveDuration && KeyIs(P, LineEnd, "DurationMs", Value)) {
      HaveDuration = true;
      Macro->FDurationMs = static_cast<std::uint32_t>(ParseOr(Value, LineEnd, 0));
    }
    P = Next;
  }
  // Lines that are no events (or a file of lone CRs and LFs) can leave much
  // unused room.
  if (Macro->FEvents.capacity() - Macro->FEvents.size() > Macro->FEvents.size() / 8 + 64)
    Macro->FEvents.shrink_to_fit();
  return Macro;
}

void TRecordedMacro::SaveToFile(const QString& AFileName) {
  // Written beside the target, flushed to the disk and renamed over it, so
  // the old file stays whole until the new one is complete.
  // Typed keys may hold a password: such a macro is its owner's alone.
  QString Reason;
  const TFileAccess Access =
      MacroHoldsKeys(*this) ? TFileAccess::faOwnerOnly : TFileAccess::faUsual;
  if (!WriteWholeFile(AFileName, SaveToBytes(), Reason, Access))
    throw EKivoError(QStringLiteral("Cannot write file \"%1\". %2").arg(AFileName, Reason));
  FFileName = AFileName;
}

std::unique_ptr<TRecordedMacro> TRecordedMacro::LoadFromFile(const QString& AFileName) {
  // A FIFO or device in a macro's place is never opened, so it cannot block.
  QByteArray Bytes;
  QString Reason;
  switch (ReadWholeFile(AFileName, Bytes, Reason)) {
    case TReadOutcome::roRead:
      break;
    case TReadOutcome::roFailed:
      throw EKivoError(QStringLiteral("Cannot read file \"%1\". %2").arg(AFileName, Reason));
    case TReadOutcome::roMissing:
    case TReadOutcome::roDirectory:
    case TReadOutcome::roNotAFile:
      throw EKivoError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, Reason));
  }
  auto Macro = LoadFromBytes(Bytes);
  Macro->FFileName = AFileName;
  return Macro;
}

std::optional<TMouseButton> MacroButton(std::int32_t AButton) {
  switch (AButton) {
    case 0:
      return TMouseButton::mbLeft;
    case 1:
      return TMouseButton::mbRight;
    case 2:
      return TMouseButton::mbMiddle;
    default:
      return std::nullopt;
  }
}

std::int32_t MacroButtonNumber(TMouseButton AButton) {
  switch (AButton) {
    case TMouseButton::mbLeft:
      return 0;
    case TMouseButton::mbRight:
      return 1;
    case TMouseButton::mbMiddle:
      return 2;
  }
  return -1;
}

bool MacroHoldsKeys(const TRecordedMacro& AMacro) {
  for (const TMacroMouseEvent& Event : AMacro.Events())
    if (Event.Kind == mekKeyDown || Event.Kind == mekKeyUp) return true;
  return false;
}
