// The Qt message boxes and input dialog, answered as a user would: a timer
// finds the modal dialog once it is up and presses a button or a key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/qt/TQtDialogs.h"
#include "support/QtApp.h"

namespace {

// Runs AAnswer on the first modal dialog that shows up.
class TAnswerer {
 public:
  // The timer starts here, so the object has to exist before the blocking dialog call. Its ticks
  // are delivered by the event loop that the modal dialog runs, which is how the answer gets in
  // while the caller is still waiting.
  explicit TAnswerer(std::function<void(QWidget&)> AAnswer) : FAnswer(std::move(AAnswer)) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (QWidget* Dialog = QApplication::activeModalWidget()) {
        // Stopped before the answer runs, so that one object answers one dialog even if the answer
        // processes further events.
        FTimer.stop();
        FAnswer(*Dialog);
      }
    });
    FTimer.start();
  }

 private:
  std::function<void(QWidget&)> FAnswer;
  QTimer FTimer;
};

// Sends the press straight to the dialog and returns once it has been handled, without needing
// keyboard focus or an active window. No release follows.
void PressKey(QWidget& AWidget, int AKey) {
  QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
  QCoreApplication::sendEvent(&AWidget, &Press);
}

TEST(TQtDialogsTest, MessageBoxKindsButtonsAndAnswers) {
  EnsureQtApp();
  struct TCase {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int Key;  // what the user presses
    QMessageBox::Icon Icon;
    TModalResult Result;
  };
  // Escape is tried on both button sets: with OK alone it still gives mrOk, while with Yes and No
  // it gives mrNo.
  const std::vector<TCase> Cases{
      {TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK, Qt::Key_Return, QMessageBox::Information,
       TModalResult::mrOk},
      {TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK, Qt::Key_Escape, QMessageBox::Warning,
       TModalResult::mrOk},
      {TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo, Qt::Key_Return, QMessageBox::Question,
       TModalResult::mrYes},
      {TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo, Qt::Key_Escape, QMessageBox::Question,
       TModalResult::mrNo},
      {TMsgDlgType::mtError, TMsgDlgButtons::mbOK, Qt::Key_Return, QMessageBox::Critical,
       TModalResult::mrOk},
  };
  TQtDialogs Dialogs;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(int(Case.Type));
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
    TAnswerer Answer([&](QWidget& ADialog) {
      auto* Box = qobject_cast<QMessageBox*>(&ADialog);
      ASSERT_NE(Box, nullptr);
      Text = Box->text();
      Icon = Box->icon();
      Buttons = int(Box->buttons().size());
      PressKey(*Box, Case.Key);
    });
    // Blocks until the answerer has pressed the key, so Text, Icon and Buttons are filled in by
    // the time it returns.
    const TModalResult Result = Dialogs.MessageDlg("Macro saved.", Case.Type, Case.Buttons);
    EXPECT_EQ(Result, Case.Result);
    EXPECT_EQ(Text, "Macro saved.");
    EXPECT_EQ(Icon, Case.Icon);
    EXPECT_EQ(Buttons, Case.Buttons == TMsgDlgButtons::mbYesNo ? 2 : 1);
  }
}

TEST(TQtDialogsTest, InputQueryGivesTheEditedTextOnlyOnOk) {
  EnsureQtApp();
  TQtDialogs Dialogs;
  // Both rounds type the new name and differ only in how the dialog closes, so the rejected round
  // shows that an edit is dropped and Value keeps "Old name".
  for (bool Accept : {true, false}) {
    SCOPED_TRACE(Accept);
    QString Caption, Prompt, StartText;
    TAnswerer Answer([&](QWidget& ADialog) {
      auto* Dialog = qobject_cast<QInputDialog*>(&ADialog);
      ASSERT_NE(Dialog, nullptr);
      Caption = Dialog->windowTitle();
      Prompt = Dialog->labelText();
      // Read before the text is replaced, because this has to be the value the caller passed in.
      StartText = Dialog->textValue();
      Dialog->setTextValue("New name");
      if (Accept)
        Dialog->accept();
      else
        Dialog->reject();
    });
    QString Value = "Old name";
    EXPECT_EQ(Dialogs.InputQuery("Rename", "New macro name:", Value), Accept);
    EXPECT_EQ(Value, Accept ? "New name" : "Old name");
    EXPECT_EQ(Caption, "Rename");
    EXPECT_EQ(Prompt, "New macro name:");
    EXPECT_EQ(StartText, "Old name");
  }
}

}  // namespace
