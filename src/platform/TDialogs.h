#pragma once
#include <QString>

enum class TMsgDlgType { mtInformation, mtWarning, mtConfirmation, mtError };
enum class TMsgDlgButtons { mbOK, mbYesNo };
enum class TModalResult { mrOk, mrYes, mrNo, mrCancel };

// MessageDlg, InputQuery, a save dialog and the application's default error box.
class TDialogs {
 public:
  virtual ~TDialogs() = default;
  virtual TModalResult MessageDlg(const QString& AText, TMsgDlgType AType,
                                  TMsgDlgButtons AButtons) = 0;
  // Returns whether OK was pressed; AValue holds the start text and the result.
  virtual bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) = 0;
  // A file to save to: AFileName holds the proposed path and the choice;
  // false when cancelled. AFilter is like "Macros (*.kivomac)".
  virtual bool SaveFileDialog(const QString& ACaption, const QString& AFilter,
                              QString& AFileName) = 0;
  virtual void ShowError(const QString& AText) = 0;
};
