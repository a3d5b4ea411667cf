#pragma once
// The lines of an INI file and the profile-function edits on them, for the
// INI layer's own files.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace IniDetail {

inline const QByteArray Utf8Bom("\xEF\xBB\xBF");

enum class TLineKind { lkOther, lkSection, lkKey };

struct TIniLine {
  QByteArray Body;  // without its line end
  QByteArray End;   // "\n", "\r\n", or empty for a last line without one
  TLineKind Kind = TLineKind::lkOther;
  QString Name;   // section or key name, trimmed
  QString Value;  // trimmed value of a key line
};

inline bool SameName(const QString& A, const QString& B) {
  return A.compare(B, Qt::CaseInsensitive) == 0;
}

inline void Classify(TIniLine& ALine) {
  const QString Text = QString::fromUtf8(ALine.Body).trimmed();
  if (Text.isEmpty() || Text.startsWith(';')) return;
  if (Text.startsWith('[')) {
    const qsizetype Close = Text.indexOf(']');
    if (Close > 0) {
      ALine.Kind = TLineKind::lkSection;
      ALine.Name = Text.mid(1, Close - 1).trimmed();
    }
    return;
  }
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
    if (Text.startsWith(Utf8Bom)) {
      FBom = Utf8Bom;
      Text.remove(0, Utf8Bom.size());
    }
    qsizetype Start = 0;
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
      if (!Line.End.isEmpty() && Line.Body.endsWith('\r')) {
        Line.Body.chop(1);
        Line.End.prepend('\r');
      }
      Classify(Line);
      FLines.push_back(std::move(Line));
    }
    for (const TIniLine& Line : FLines) {
      if (!Line.End.isEmpty()) {
        FLineEnd = Line.End;
        break;
      }
    }
  }

  std::optional<QString> Value(const QString& ASection, const QString& AKey) const {
    const qsizetype Header = FindSection(ASection);
    if (Header < 0) return std::nullopt;
    const qsizetype Key = FindKey(Header, AKey);
    if (Key < 0) return std::nullopt;
    return FLines[Key].Value;
  }

  void SetValue(const QString& ASection, const QString& AKey, QString AValue) {
    AValue.replace('\r', ' ').replace('\n', ' ');
    TIniLine KeyLine;
    KeyLine.Body = (AKey + "=" + AValue).toUtf8();
    KeyLine.End = FLineEnd;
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

}  // namespace IniDetail
