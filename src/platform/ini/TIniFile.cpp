/*
 * Reads and writes single values of an ini file and keeps its other lines as they are. The text
 * becomes a list of lines marked as section, key or other; a lookup finds the section's header,
 * then a key before the next header, ignoring case. A write replaces or inserts one line, joins
 * the list again and commits it through QSaveFile. No content is kept between calls: the file is
 * read afresh for each. Reads fall back to the default, while a write that cannot be done throws.
 */
#include "platform/ini/TIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

#include "platform/EKivoError.h"

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

enum class TLineKind { lkOther, lkSection, lkKey };

struct TIniLine {
  QByteArray Body;  // without its line end
  QByteArray End;   // "\n", "\r\n", or empty for a last line without one
  TLineKind Kind = TLineKind::lkOther;
  QString Name;   // section or key name, trimmed
  QString Value;  // trimmed value of a key line
};

bool SameName(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

void Classify(TIniLine& ALine) {
  // Only the copies in Name and Value are decoded; Body keeps the raw bytes, so bytes that are not
  // UTF-8 survive a rewrite.
  const QString Text = QString::fromUtf8(ALine.Body).trimmed();
  if (Text.isEmpty() || Text.startsWith(';')) return;
  if (Text.startsWith('[')) {
    // Text after the ']' is ignored. Without a ']' the line stays lkOther, even when it holds a
    // '='.
    const qsizetype Close = Text.indexOf(']');
    if (Close > 0) {
      ALine.Kind = TLineKind::lkSection;
      ALine.Name = Text.mid(1, Close - 1).trimmed();
    }
    return;
  }
  // The first '=' divides the line: "a=b=c" is the key "a" with the value "b=c". With nothing
  // before it, the line is no key.
  const qsizetype Equals = Text.indexOf('=');
  if (Equals <= 0) return;
  const QString Name = Text.left(Equals).trimmed();
  if (Name.isEmpty()) return;
  ALine.Kind = TLineKind::lkKey;
  ALine.Name = Name;
  ALine.Value = Text.mid(Equals + 1).trimmed();
}

// The file as a list of lines; unchanged lines are written back as read.
class TIniDocument {
 public:
  explicit TIniDocument(const QByteArray& AText) {
    QByteArray Text = AText;
    // Set aside so that the first line starts with its own text; Text() puts it back in front.
    if (Text.startsWith(Utf8Bom)) {
      FBom = Utf8Bom;
      Text.remove(0, Utf8Bom.size());
    }
    qsizetype Start = 0;
    // A closing line break adds no empty line: "a\n" makes one line, and an empty text makes none.
    while (Start < Text.size()) {
      const qsizetype NewLine = Text.indexOf('\n', Start);
      TIniLine Line;
      if (NewLine < 0) {
        Line.Body = Text.mid(Start);
        Start = Text.size();
      } else {
        Line.Body = Text.mid(Start, NewLine - Start);
        Line.End = "\n";
        Start = NewLine + 1;
      }
      // A '\r' counts as part of the line end only before a '\n'; at the end of an unfinished last
      // line it stays in the body.
      if (!Line.End.isEmpty() && Line.Body.endsWith('\r')) {
        Line.Body.chop(1);
        Line.End.prepend('\r');
      }
      Classify(Line);
      FLines.push_back(std::move(Line));
    }
    // New lines take the first line end found in the file, or "\n" when there is none.
    for (const TIniLine& Line : FLines) {
      if (!Line.End.isEmpty()) {
        FLineEnd = Line.End;
        break;
      }
    }
  }

  std::optional<QString> Value(const QString& ASection, const QString& AKey) const {
    // The first section of that name counts, and the first such key in it. SetValue looks up the
    // same way, so a written value is the one read next.
    const qsizetype Header = FindSection(ASection);
    if (Header < 0) return std::nullopt;
    const qsizetype Key = FindKey(Header, AKey);
    if (Key < 0) return std::nullopt;
    return FLines[Key].Value;
  }

  void SetValue(const QString& ASection, const QString& AKey, QString AValue) {
    // A line break in the value would start a new line that could pass for a key or a section.
    // "a\r\nb" is stored with two spaces between the letters.
    AValue.replace('\r', ' ').replace('\n', ' ');
    TIniLine KeyLine;
    KeyLine.Body = (AKey + "=" + AValue).toUtf8();
    KeyLine.End = FLineEnd;
    // Sets the kind and name, without which a later lookup in this document would pass the line
    // over.
    Classify(KeyLine);

    const qsizetype Header = FindSection(ASection);
    if (Header < 0) {
      TIniLine HeaderLine;
      HeaderLine.Body = ("[" + ASection + "]").toUtf8();
      HeaderLine.End = FLineEnd;
      Classify(HeaderLine);
      InsertAt(static_cast<qsizetype>(FLines.size()), std::move(HeaderLine));
      InsertAt(static_cast<qsizetype>(FLines.size()), std::move(KeyLine));
      return;
    }
    const qsizetype Key = FindKey(Header, AKey);
    if (Key >= 0) {
      // Keeps the old line's own end, so a last line without a break stays that way. The rest is
      // written anew: "Size = 1" becomes "Size=2".
      KeyLine.End = FLines[Key].End;
      FLines[Key] = std::move(KeyLine);
      return;
    }
    // After the section's last key, so blank lines and comments that lead
    // into the next section stay in front of it.
    qsizetype After = Header;
    const qsizetype End = SectionEnd(Header);
    for (qsizetype I = Header + 1; I < End; ++I)
      if (FLines[I].Kind == TLineKind::lkKey) After = I;
    // With the header at 0, keys at 1 and 2 and a blank line at 3, the new key goes in at 3. In a
    // section without keys it lands right below the header.
    InsertAt(After + 1, std::move(KeyLine));
  }

  QByteArray Text() const {
    QByteArray Result = FBom;
    for (const TIniLine& Line : FLines) Result += Line.Body + Line.End;
    return Result;
  }

 private:
  qsizetype FindSection(const QString& ASection) const {
    for (qsizetype I = 0; I < static_cast<qsizetype>(FLines.size()); ++I)
      if (FLines[I].Kind == TLineKind::lkSection && SameName(FLines[I].Name, ASection)) return I;
    return -1;
  }

  qsizetype SectionEnd(qsizetype AHeader) const {
    qsizetype I = AHeader + 1;
    while (I < static_cast<qsizetype>(FLines.size()) && FLines[I].Kind != TLineKind::lkSection) ++I;
    // One past the section's last line: the next header, or the number of lines for the last
    // section.
    return I;
  }

  qsizetype FindKey(qsizetype AHeader, const QString& AKey) const {
    const qsizetype End = SectionEnd(AHeader);
    for (qsizetype I = AHeader + 1; I < End; ++I)
      if (FLines[I].Kind == TLineKind::lkKey && SameName(FLines[I].Name, AKey)) return I;
    return -1;
  }

  // A line put after the last one of a file that does not end in a line
  // break would join it, so that line gets one first.
  void InsertAt(qsizetype AIndex, TIniLine ALine) {
    if (AIndex > 0 && FLines[AIndex - 1].End.isEmpty()) FLines[AIndex - 1].End = FLineEnd;
    FLines.insert(FLines.begin() + AIndex, std::move(ALine));
  }

  QByteArray FBom;
  QByteArray FLineEnd = "\n";
  std::vector<TIniLine> FLines;
};

int HexDigit(QChar AChar) {
  const char16_t C = AChar.unicode();
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

bool IsReadOnly(const QFileInfo& AInfo) {
  // The mode's write bits (WriteUser is this process's access, not a bit).
  constexpr QFile::Permissions AnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // They count even for a user who could override them (root), so a file
  // or folder marked read-only is never replaced.
  return !AInfo.isWritable() || (AInfo.permissions() & AnyWrite) == 0;
}

}  // namespace

bool ParseIniInteger(const QString& AText, std::int32_t& AValue) {
  // At least one digit must follow the prefix; a bare "0x" goes on to the decimal part and fails
  // at the 'x'. So does a signed "-0x1".
  if (AText.size() > 2 && AText[0] == '0' && (AText[1] == 'x' || AText[1] == 'X')) {
    std::uint64_t Value = 0;
    for (qsizetype I = 2; I < AText.size(); ++I) {
      const int Digit = HexDigit(AText[I]);
      if (Digit < 0) return false;
      Value = Value * 16 + static_cast<std::uint64_t>(Digit);
      // Checked after each digit, which keeps the 64-bit value from overflowing however long the
      // text is.
      if (Value > 0xFFFFFFFFu) return false;
    }
    // All 32-bit patterns are taken, so 0xFFFFFFFF gives -1.
    AValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(Value));
    return true;
  }
  qsizetype I = 0;
  bool Negative = false;
  if (I < AText.size() && (AText[I] == '-' || AText[I] == '+')) Negative = AText[I++] == '-';
  // Refuses an empty text and a sign on its own.
  if (I == AText.size()) return false;
  std::int64_t Value = 0;
  for (; I < AText.size(); ++I) {
    const char16_t C = AText[I].unicode();
    if (C < '0' || C > '9') return false;
    Value = Value * 10 + (C - '0');
    // The limit is one above INT32_MAX, because the sign is applied later and -2147483648 is
    // valid. A positive 2147483648 passes here and is refused below.
    if (Value > std::int64_t{1} << 31) return false;
  }
  if (Negative) Value = -Value;
  if (Value > INT32_MAX || Value < INT32_MIN) return false;
  AValue = static_cast<std::int32_t>(Value);
  return true;
}

TIniFile::TIniFile(const QString& AFileName) : FFileName(AFileName) {}

std::optional<QString> TIniFile::ReadFromText(const QByteArray& AText, const QString& ASection,
                                              const QString& AKey) {
  return TIniDocument(AText).Value(ASection, AKey);
}

QByteArray TIniFile::WriteToText(const QByteArray& AText, const QString& ASection,
                                 const QString& AKey, const QString& AValue) {
  TIniDocument Document(AText);
  Document.SetValue(ASection, AKey, AValue);
  return Document.Text();
}

QString TIniFile::ReadString(const QString& ASection, const QString& AKey,
                             const QString& ADefault) const {
  QFile File(FFileName);
  if (!File.open(QIODevice::ReadOnly)) return ADefault;
  // The default stands in for a missing key only; a key with nothing after its '=' gives an empty
  // text.
  return ReadFromText(File.readAll(), ASection, AKey).value_or(ADefault);
}

std::int32_t TIniFile::ReadInteger(const QString& ASection, const QString& AKey,
                                   std::int32_t ADefault) const {
  QFile File(FFileName);
  if (!File.open(QIODevice::ReadOnly)) return ADefault;
  const std::optional<QString> Text = ReadFromText(File.readAll(), ASection, AKey);
  std::int32_t Value = ADefault;
  // A failed parse leaves Value alone, so "12x" reads as the default.
  if (Text) ParseIniInteger(*Text, Value);
  return Value;
}

bool TIniFile::ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const {
  // A number other than 0 is true. A word such as "true" is no number and gives the default.
  return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& ASection, const QString& AKey, const QString& AValue) {
  const QFileInfo Info(FFileName);
  const QString Path = Info.absoluteFilePath();
  // Made up front, so that each failure below throws the same message with the full path.
  const EKivoError Refused(QString("Unable to write to %1").arg(Path));

  QByteArray Old;
  // A file that does not exist counts as empty, and the write then creates it with the section and
  // the key.
  if (Info.exists()) {
    QFile File(Path);
    if (IsReadOnly(Info) || !File.open(QIODevice::ReadOnly)) throw Refused;
    Old = File.readAll();
  }
  // QSaveFile makes its temporary file in this folder, so the folder has to be writable as well as
  // the file.
  const QFileInfo Folder(Info.absolutePath());
  if (!Folder.isDir() || IsReadOnly(Folder)) throw Refused;

  const QByteArray New = WriteToText(Old, ASection, AKey, AValue);
  QSaveFile File(Path);
  if (!File.open(QIODevice::WriteOnly)) throw Refused;
  if (File.write(New) != New.size()) throw Refused;  // QSaveFile drops the temporary file
  // The old file is replaced only here, so a throw before this leaves its content whole.
  if (!File.commit()) throw Refused;
}

void TIniFile::WriteInteger(const QString& ASection, const QString& AKey, std::int32_t AValue) {
  // Written in decimal, even where the old value was hexadecimal.
  WriteString(ASection, AKey, QString::number(AValue));
}

void TIniFile::WriteBool(const QString& ASection, const QString& AKey, bool AValue) {
  // Written as numbers because ReadBool reads through ReadInteger.
  WriteString(ASection, AKey, AValue ? "1" : "0");
}
