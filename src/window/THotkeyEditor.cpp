/*
 * Builds the dialog for the start, stop and record hotkeys and the start hotkey's mode, and offers
 * the result to a callback. The constructor fills the widgets from the given values, and from then
 * on the widgets hold the edited state. On OK, accept() reads them back through Hotkeys() and
 * StartMode() and passes both on. Rows and hotkey set share one index, and the mode box's index is
 * the mode's value, so these orders must change together.
 */
#include "window/THotkeyEditor.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QStandardItemModel>
#include <algorithm>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "window/THotkeyField.h"

THotkeyEditor::THotkeyEditor(const THotkeySet& AHotkeys, TKeyNames& AKeyNames,
                             std::function<bool(const THotkeySet&, THotkeyMode)> AApply,
                             const QString& ADesktopNote, QWidget* AParent, THotkeyMode AMode,
                             bool ACanHold, bool AMouseButtons)
    : QDialog(AParent), FApply(std::move(AApply)) {
  setObjectName(QStringLiteral("HotkeyEditor"));
  setWindowTitle(Translate(QStringLiteral("Hotkeys")));
  auto* Layout = new QVBoxLayout(this);
  auto* Grid = new QGridLayout;
  // Both arrays follow the order of THotkeySet. Names stays untranslated, so the object names are
  // the same in each language.
  const QString Captions[haCount] = {Translate(QStringLiteral("Start:")),
                                     Translate(QStringLiteral("Stop:")),
                                     Translate(QStringLiteral("Start recording:"))};
  const char* const Names[haCount] = {"Start", "Stop", "Record"};
  for (int I = 0; I < haCount; ++I) {
    Labels[I] = new QLabel(Captions[I], this);
    Fields[I] = new THotkeyField(AKeyNames, this);
    Fields[I]->setObjectName(QStringLiteral("edtHotkey") + QLatin1String(Names[I]));
    Fields[I]->SetHotkey(AHotkeys[I]);
    Fields[I]->SetCapturesMouseButtons(AMouseButtons);
    Fields[I]->setMinimumWidth(180);
    Labels[I]->setBuddy(Fields[I]);
    Fields[I]->setAccessibleName(Captions[I]);
    ClearButtons[I] = new QToolButton(this);
    ClearButtons[I]->setObjectName(QStringLiteral("btnClear") + QLatin1String(Names[I]));
    ClearButtons[I]->setText(Translate(QStringLiteral("Clear")));
    ClearButtons[I]->setAccessibleName(Translate(QStringLiteral("Clear")) + QStringLiteral(" ") +
                                       Captions[I]);
    THotkeyField* Field = Fields[I];
    connect(ClearButtons[I], &QToolButton::clicked, Field, [Field] { Field->Clear(); });
    Grid->addWidget(Labels[I], I, 0);
    Grid->addWidget(Fields[I], I, 1);
    Grid->addWidget(ClearButtons[I], I, 2);
    // A disabled field still holds its hotkey, so Hotkeys() then returns the set that was passed
    // in.
    if (!ADesktopNote.isEmpty()) {
      Fields[I]->setEnabled(false);
      ClearButtons[I]->setEnabled(false);
    }
  }
  lblMode = new QLabel(Translate(QStringLiteral("Start hotkey:")), this);
  cbStartMode = new QComboBox(this);
  cbStartMode->setObjectName(QStringLiteral("cbStartMode"));
  // The items stand in the order of the THotkeyMode values; StartMode() casts the index straight
  // back.
  cbStartMode->addItem(Translate(QStringLiteral("Press to start")));
  cbStartMode->addItem(Translate(QStringLiteral("Toggle: press again to stop")));
  cbStartMode->addItem(Translate(QStringLiteral("Hold to click")));
  lblMode->setBuddy(cbStartMode);
  cbStartMode->setAccessibleName(lblMode->text());
  const int Row = haCount;
  Grid->addWidget(lblMode, Row, 0);
  Grid->addWidget(cbStartMode, Row, 1, 1, 2);
  Layout->addLayout(Grid);
  lblHoldNote = new QLabel(this);
  lblHoldNote->setObjectName(QStringLiteral("lblHoldNote"));
  lblHoldNote->setWordWrap(true);
  if (!ACanHold) {
    // The item stays listed, greyed, so the reason can be read beside it.
    if (auto* Model = qobject_cast<QStandardItemModel*>(cbStartMode->model()))
      Model->item(hmHold)->setEnabled(false);
    lblHoldNote->setText(Translate(
        QStringLiteral("Hold to click is not offered here: the hotkeys of this desktop do not "
                       "report when a key is let go.")));
  }
  lblHoldNote->setVisible(!ACanHold);
  Layout->addWidget(lblHoldNote);
  // A stored hold mode that cannot work here opens as press: hmHold with ACanHold false selects
  // hmPress, and OK then hands on hmPress.
  cbStartMode->setCurrentIndex(AMode == hmHold && !ACanHold ? hmPress : AMode);

  lblNote = new QLabel(ADesktopNote, this);
  lblNote->setObjectName(QStringLiteral("lblNote"));
  lblNote->setWordWrap(true);
  lblNote->setVisible(!ADesktopNote.isEmpty());
  Layout->addWidget(lblNote);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->button(QDialogButtonBox::Ok)->setText(Translate(QStringLiteral("OK")));
  Buttons->button(QDialogButtonBox::Cancel)->setText(Translate(QStringLiteral("Cancel")));
  // Return in a field is a combination to capture, never OK by itself.
  Buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
  Buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
  // The call is virtual, so it reaches THotkeyEditor::accept() although the base method is named.
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  Layout->addWidget(Buttons);
  setLayoutDirection(QGuiApplication::layoutDirection());
}

// Reads the stored value of each field, not its text. A capture still waiting for its combination
// has not changed that value, and a cleared field gives vk 0.
THotkeySet THotkeyEditor::Hotkeys() const {
  THotkeySet Set;
  for (int I = 0; I < haCount; ++I) Set[I] = Fields[I]->Hotkey();
  return Set;
}

// When FApply returns false the base accept() is not called, so the dialog stays open with the
// entries as they are. Without an FApply it just closes.
void THotkeyEditor::accept() {
  if (!FApply || FApply(Hotkeys(), StartMode())) QDialog::accept();
}

// The clamp keeps the cast in range: an index of -1, which a combo box gives when nothing is
// selected, becomes 0, the first item.
THotkeyMode THotkeyEditor::StartMode() const {
  return static_cast<THotkeyMode>(std::clamp(cbStartMode->currentIndex(), 0, int(hmHold)));
}
