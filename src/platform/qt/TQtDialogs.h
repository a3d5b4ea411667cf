#pragma once
#include <QPointer>
#include <QWidget>

#include "platform/TDialogs.h"

// Message boxes and the input dialog on Qt Widgets. Boxes are centred on the
// screen; they are made transient for the owner window (when one is set) so
// that closing a box while that window is hidden does not look like the
// last window of the program closing.
class TQtDialogs : public TDialogs {
 public:
  TModalResult MessageDlg(const QString& AText, TMsgDlgType AType,
                          TMsgDlgButtons AButtons) override;
  bool InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) override;
  bool SaveFileDialog(const QString& ACaption, const QString& AFilter, QString& AFileName) override;
  void ShowError(const QString& AText) override;

  void SetOwner(QWidget* AOwner) { FOwner = AOwner; }

 private:
  void Prepare(QWidget& ADialog) const;
  QPointer<QWidget> FOwner;
};
