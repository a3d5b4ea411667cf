/*
 * Shows application-modal Qt dialogs and turns their outcome into the program's own results. Each
 * dialog lives on the stack, goes through Prepare for its modality, transient parent and position,
 * and then blocks in exec, whose nested event loop runs until the user answers. The input and save
 * dialogs write to the caller's string only on acceptance, so cancelling leaves it as it was.
 */
#include "platform/qt/TQtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

static QString DialogTitle() { return QGuiApplication::applicationDisplayName(); }

void TQtDialogs::Prepare(QWidget& ADialog) const {
  ADialog.setWindowModality(Qt::ApplicationModal);
  ADialog.winId();  // a native window exists now, so it can get a transient parent
  // FOwner becomes null by itself when the owner is destroyed. An owner nested in another widget
  // is resolved to its top-level window, which holds the native handle.
  if (FOwner && ADialog.windowHandle() && FOwner->window()->windowHandle())
    ADialog.windowHandle()->setTransientParent(FOwner->window()->windowHandle());
  // The size must be settled before centring: a 400 by 200 box on a free area of 1920 by 1040
  // starting at 0,0 goes to about 760,420.
  ADialog.adjustSize();
  if (QScreen* Screen = QGuiApplication::primaryScreen()) {
    QRect Bounds = ADialog.frameGeometry();
    Bounds.moveCenter(Screen->availableGeometry().center());
    ADialog.move(Bounds.topLeft());
  }
}

TModalResult TQtDialogs::MessageDlg(const QString& AText, TMsgDlgType AType,
                                    TMsgDlgButtons AButtons) {
  QMessageBox Box;
  Box.setWindowTitle(DialogTitle());
  Box.setText(AText);
  switch (AType) {
    case TMsgDlgType::mtInformation:
      Box.setIcon(QMessageBox::Information);
      break;
    case TMsgDlgType::mtWarning:
      Box.setIcon(QMessageBox::Warning);
      break;
    case TMsgDlgType::mtConfirmation:
      Box.setIcon(QMessageBox::Question);
      break;
    case TMsgDlgType::mtError:
      Box.setIcon(QMessageBox::Critical);
      break;
  }
  if (AButtons == TMsgDlgButtons::mbYesNo) {
    Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Enter answers Yes, while Escape or closing the box answers No, so a dismissed question gives
    // mrNo.
    Box.setDefaultButton(QMessageBox::Yes);
    Box.setEscapeButton(QMessageBox::No);
  } else {
    Box.setStandardButtons(QMessageBox::Ok);
  }
  Prepare(Box);
  const int Result = Box.exec();
  if (AButtons == TMsgDlgButtons::mbYesNo)
    return Result == QMessageBox::Yes ? TModalResult::mrYes : TModalResult::mrNo;
  return Result == QMessageBox::Ok ? TModalResult::mrOk : TModalResult::mrCancel;
}

bool TQtDialogs::InputQuery(const QString& ACaption, const QString& APrompt, QString& AValue) {
  QInputDialog Dialog;
  Dialog.setInputMode(QInputDialog::TextInput);
  Dialog.setWindowTitle(ACaption);
  Dialog.setLabelText(APrompt);
  Dialog.setTextValue(AValue);
  Prepare(Dialog);
  if (Dialog.exec() != QDialog::Accepted) return false;
  AValue = Dialog.textValue();
  return true;
}

bool TQtDialogs::SaveFileDialog(const QString& ACaption, const QString& AFilter,
                                QString& AFileName) {
  QFileDialog Dialog(nullptr, ACaption, AFileName, AFilter);
  Dialog.setAcceptMode(QFileDialog::AcceptSave);
  Dialog.setFileMode(QFileDialog::AnyFile);
  Dialog.selectFile(AFileName);
  Prepare(Dialog);
  // The list is checked as well, since first() on an empty one is not allowed.
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty()) return false;
  AFileName = Dialog.selectedFiles().first();
  return true;
}

void TQtDialogs::ShowError(const QString& AText) {
  MessageDlg(AText, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
}
