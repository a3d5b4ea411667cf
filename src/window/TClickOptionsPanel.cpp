/*
 * Creates the click controls, turns their state into a TClickOptions and enables the fields that
 * apply. The constructor sets English texts and a matching first state; TranslateTexts replaces
 * the texts and gives chkClickKey its only caption. ReadInto collects the values through
 * IntervalMs and ClickKey and maps the combo boxes by item position, so the item order must stay
 * the same wherever the items are listed. The rules keep no state of their own: they work from the
 * controls and, where it matters, the mode passed in.
 */
#include "window/TClickOptionsPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "engine/ClickTiming.h"
#include "i18n/Translation.h"
#include "platform/TKeyNames.h"
#include "platform/keycodes/KeyPlaces.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "widgets/TSpinEdit.h"
#include "window/FixedControls.h"
#include "window/THotkeyField.h"

namespace {

// The position of "Hold" in cbClickType; it must agree with case 2 of KindOfIndex and with the
// item lists.
constexpr int ClickTypeHold = 2;

// Goes by position in cbButton: 0 is Left, 1 is Right, 2 is Middle. An empty selection is index -1
// and takes the default.
TMouseButton ButtonOfIndex(int AIndex) {
  switch (AIndex) {
    case 1:
      return TMouseButton::mbRight;
    case 2:
      return TMouseButton::mbMiddle;
    default:
      return TMouseButton::mbLeft;  // also nothing selected
  }
}

// Goes by position in cbClickType, so a reordered list would silently change the kind. Index -1
// gives a single click.
TClickKind KindOfIndex(int AIndex) {
  switch (AIndex) {
    case 1:
      return TClickKind::ckDouble;
    case 2:
      return TClickKind::ckHold;
    default:
      return TClickKind::ckSingle;
  }
}

// Replaces the item texts in place and keeps the user's choice (or the
// absence of one).
void TranslateComboItems(QComboBox* ABox, const char* const (&ATexts)[3]) {
  const int Selected = ABox->currentIndex();
  // Changing texts or the index can emit signals that listeners would take for a user's choice.
  // The earlier blocking state is put back at the end instead of a plain false, so a block set by
  // the caller survives.
  const bool WasBlocked = ABox->blockSignals(true);
  // The count is checked as well, so a box with fewer than three items is not written past its
  // end.
  for (int I = 0; I < 3 && I < ABox->count(); ++I)
    ABox->setItemText(I, Translate(QString::fromUtf8(ATexts[I])));
  ABox->setCurrentIndex(Selected);
  ABox->blockSignals(WasBlocked);
}

}  // namespace

TClickOptionsPanel::TClickOptionsPanel(QWidget& AWindow, TKeyNames& AKeyNames, int ALeft,
                                       int AWidth)
    : FKeyNames(AKeyNames) {
  using enum TSettingId;
  QWidget* const Window = &AWindow;
  // The groups stack with gaps of 8 pixels: the interval ends at 8 + 112 = 120 and the click type
  // starts at 128, which ends at 244 before the delay at 252, which ends at 308 before the repeat
  // at 316. A changed height has to move every group below it.
  const int Right = ALeft;
  const int RightWidth = AWidth;
  // Click interval.
  grpInterval = MakeFixedGroup(Window, "grpInterval", QStringLiteral("Click Interval"),
                               {Right, 8, RightWidth, 112});
  lblH = MakeFixedLabel(grpInterval, "lblH", QStringLiteral("Hours"), {8, 22, 60, 17});
  lblM = MakeFixedLabel(grpInterval, "lblM", QStringLiteral("Minutes"), {70, 22, 60, 17});
  lblS = MakeFixedLabel(grpInterval, "lblS", QStringLiteral("Seconds"), {132, 22, 60, 17});
  // Takes the rest of the row: 194 + (RightWidth - 196) ends 2 pixels before the group's right
  // edge.
  lblMS = MakeFixedLabel(grpInterval, "lblMS", QStringLiteral("Milliseconds"),
                         {194, 22, RightWidth - 196, 17});
  seHours = MakeFixedSpin(grpInterval, "seHours", {8, 42, 58, 23}, siIntervalHours, lblH);
  seMinutes = MakeFixedSpin(grpInterval, "seMinutes", {70, 42, 58, 23}, siIntervalMinutes, lblM);
  seSeconds = MakeFixedSpin(grpInterval, "seSeconds", {132, 42, 58, 23}, siIntervalSeconds, lblS);
  seMillis = MakeFixedSpin(grpInterval, "seMillis", {194, 42, 64, 23}, siIntervalMillis, lblMS);
  chkJitter = MakeFixed<QCheckBox>(grpInterval, "chkJitter", {8, 82, 130, 20});
  chkJitter->setText(QStringLiteral("Jitter +/- (ms)"));
  seJitterMs = MakeFixedSpin(grpInterval, "seJitterMs", {140, 80, 60, 23}, siJitterMs, nullptr);
  // No label belongs to this field, so assistive tools get the check box's caption as its name.
  seJitterMs->setAccessibleName(chkJitter->text());
  // Matches the unchecked box, as JitterRule would set it.
  seJitterMs->setEnabled(false);

  // Click type.
  grpClickType = MakeFixedGroup(Window, "grpClickType", QStringLiteral("Click Type"),
                                {Right, 128, RightWidth, 116});
  cbButton = MakeFixed<QComboBox>(grpClickType, "cbButton", {8, 24, 126, 24});
  cbClickType = MakeFixed<QComboBox>(grpClickType, "cbClickType", {140, 24, 126, 24});
  for (QComboBox* Combo : {cbButton, cbClickType}) Combo->setEditable(false);
  // ButtonOfIndex and KindOfIndex depend on the order of these two lists.
  cbButton->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle")});
  cbClickType->addItems(
      {QStringLiteral("Single"), QStringLiteral("Double"), QStringLiteral("Hold")});
  lblHold =
      MakeFixedLabel(grpClickType, "lblHold", QStringLiteral("Hold time (ms)"), {8, 84, 126, 30});
  lblHold->setWordWrap(true);
  // The first click type is "Single", so the hold time and its label start disabled, as
  // ClickTypeRule would leave them.
  lblHold->setEnabled(false);
  seHoldMs = MakeFixedSpin(grpClickType, "seHoldMs", {140, 86, 80, 23}, siHoldMs, lblHold);
  seHoldMs->setEnabled(false);
  // Beside the button box: a key instead of the button.
  chkClickKey = MakeFixed<QCheckBox>(grpClickType, "chkClickKey", {8, 58, 126, 20});
  edtClickKey = new THotkeyField(AKeyNames, grpClickType);
  edtClickKey->setObjectName(QStringLiteral("edtClickKey"));
  edtClickKey->setGeometry(140, 56, 126, 24);
  edtClickKey->setEnabled(false);
  // Tab reaches each where it stands, not after everything made before.
  QWidget::setTabOrder(cbClickType, chkClickKey);
  QWidget::setTabOrder(chkClickKey, edtClickKey);

  // Start delay.
  grpDelay = MakeFixedGroup(Window, "grpDelay", QStringLiteral("Start Delay"),
                            {Right, 252, RightWidth, 56});
  lblDelayMs =
      MakeFixedLabel(grpDelay, "lblDelayMs", QStringLiteral("Delay (s)"), {8, 26, 126, 23});
  seStartDelaySS =
      MakeFixedSpin(grpDelay, "seStartDelaySS", {140, 26, 80, 23}, siStartDelayS, lblDelayMs);

  // Repeat.
  grpClicks =
      MakeFixedGroup(Window, "grpClicks", QStringLiteral("Repeat"), {Right, 316, RightWidth, 80});
  rbUntilStopped = MakeFixed<QRadioButton>(grpClicks, "rbUntilStopped", {8, 24, 258, 20});
  rbUntilStopped->setText(QStringLiteral("Repeat until stopped"));
  rbUntilStopped->setChecked(true);
  rbRepeatCount = MakeFixed<QRadioButton>(grpClicks, "rbRepeatCount", {8, 52, 126, 20});
  rbRepeatCount->setText(QStringLiteral("Repeat"));
  seRepeat = MakeFixedSpin(grpClicks, "seRepeat", {140, 50, 80, 23}, siRepeatCount, nullptr);
  seRepeat->setAccessibleName(rbRepeatCount->text());
  // "Repeat until stopped" is checked above, so the count starts disabled, as RepeatRule would set
  // it.
  seRepeat->setEnabled(false);
  // The group makes the two radio buttons exclude each other; the window owns it.
  auto* RepeatGroup = new QButtonGroup(Window);
  RepeatGroup->setObjectName(QStringLiteral("RepeatButtons"));
  RepeatGroup->addButton(rbUntilStopped);
  RepeatGroup->addButton(rbRepeatCount);
}

std::int32_t TClickOptionsPanel::IntervalMs() const {
  return ComputeIntervalMs(seHours->Value(), seMinutes->Value(), seSeconds->Value(),
                           seMillis->Value());
}

void TClickOptionsPanel::ReadInto(TClickOptions& AOptions) const {
  AOptions.IntervalMs = IntervalMs();
  // An unchecked box gives 0, whatever number the disabled field still shows.
  AOptions.JitterMs = chkJitter->isChecked() ? seJitterMs->Value() : 0;
  AOptions.Button = ButtonOfIndex(cbButton->currentIndex());
  AOptions.Key = ClickKey();
  // Looked up from the key stored one line above, so the key has to be set first.
  AOptions.KeyPlace = FKeyNames.KeyCodeOf(AOptions.Key.Key);
  AOptions.Kind = KindOfIndex(cbClickType->currentIndex());
  // Copied for every kind, not just for a hold; Kind tells whether it applies. RepeatCount and
  // RepeatLimited below work the same way.
  AOptions.HoldMs = seHoldMs->Value();
  AOptions.StartDelaySeconds = seStartDelaySS->Value();
  AOptions.RepeatLimited = rbRepeatCount->isChecked();
  AOptions.RepeatCount = seRepeat->Value();
}

TKeyCombination TClickOptionsPanel::ClickKey() const {
  // The captured key stays in the field while the box is unchecked, but it does not count.
  if (!chkClickKey->isChecked()) return {};
  const THotkeyData& Hotkey = edtClickKey->Hotkey();
  const TKey Key = KeyFromVk(Hotkey.Vk);
  // A key without a place on the keyboard (Break, Execute) cannot be
  // pressed, and a mouse button is a hotkey's trigger (only an edited
  // settings file holds one here): no key is chosen then.
  if (KeyCodeFromKey(Key) == 0) return {};
  return {Key, ModifiersFromHotkeyFlags(Hotkey.Modifiers)};
}

bool TClickOptionsPanel::ClickKeyMissing() const {
  // Also true when a key was captured but ClickKey drops it for having no place on the keyboard.
  return chkClickKey->isChecked() && ClickKey().Key == TKey::keyNone;
}

void TClickOptionsPanel::ResetComboItems() {
  // Unlike TranslateComboItems this loses the user's choice: the box is emptied, and the first
  // item added to an empty box becomes the current one. Signals are not blocked, so listeners hear
  // of the change.
  cbButton->clear();
  cbButton->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Middle")});
  cbClickType->clear();
  cbClickType->addItems(
      {QStringLiteral("Single"), QStringLiteral("Double"), QStringLiteral("Hold")});
}

void TClickOptionsPanel::TranslateTexts() {
  grpInterval->setTitle(Translate(QStringLiteral("Click Interval")));
  lblH->setText(Translate(QStringLiteral("Hours")));
  lblM->setText(Translate(QStringLiteral("Minutes")));
  lblS->setText(Translate(QStringLiteral("Seconds")));
  lblMS->setText(Translate(QStringLiteral("Milliseconds")));
  chkJitter->setText(Translate(QStringLiteral("Jitter +/- (ms)")));
  // Copies the caption, so it must come after the check box has its new text. The same holds for
  // seRepeat at the end.
  seJitterMs->setAccessibleName(chkJitter->text());
  grpClickType->setTitle(Translate(QStringLiteral("Click Type")));
  // Same order as in the constructor, because the texts are replaced by position.
  static const char* const ButtonItems[3] = {"Left", "Right", "Middle"};
  TranslateComboItems(cbButton, ButtonItems);
  static const char* const ClickTypeItems[3] = {"Single", "Double", "Hold"};
  TranslateComboItems(cbClickType, ClickTypeItems);
  lblHold->setText(Translate(QStringLiteral("Hold time (ms)")));
  chkClickKey->setText(Translate(QStringLiteral("Press a key:")));
  chkClickKey->setToolTip(
      Translate(QStringLiteral("Press a key or a key combination instead of the mouse button.")));
  edtClickKey->ShowValue();
  edtClickKey->setAccessibleName(Translate(QStringLiteral("Key to press")));
  edtClickKey->setToolTip(Translate(
      QStringLiteral("Click here, then press the key or the combination to press at each click.")));
  grpDelay->setTitle(Translate(QStringLiteral("Start Delay")));
  lblDelayMs->setText(Translate(QStringLiteral("Delay (s)")));
  grpClicks->setTitle(Translate(QStringLiteral("Repeat")));
  rbUntilStopped->setText(Translate(QStringLiteral("Repeat until stopped")));
  rbRepeatCount->setText(Translate(QStringLiteral("Repeat")));
  seRepeat->setAccessibleName(rbRepeatCount->text());
}

// Every control is switched explicitly: a disabled group box would disable
// its children anyway, but the children's own state must be right for the
// moment the group is enabled again.
void TClickOptionsPanel::ClickModeRule(bool AClickMode) {
  grpInterval->setEnabled(AClickMode);
  seHours->setEnabled(AClickMode);
  seMinutes->setEnabled(AClickMode);
  seSeconds->setEnabled(AClickMode);
  seMillis->setEnabled(AClickMode);
  lblH->setEnabled(AClickMode);
  lblM->setEnabled(AClickMode);
  lblS->setEnabled(AClickMode);
  lblMS->setEnabled(AClickMode);
  chkJitter->setEnabled(AClickMode);
  // Needs both the mode and the check box; with the mode alone the field would open while jitter
  // is off.
  seJitterMs->setEnabled(AClickMode && chkJitter->isChecked());

  grpClickType->setEnabled(AClickMode);
  chkClickKey->setEnabled(AClickMode);
  ClickKeyRule(AClickMode);  // the button box or the key field
  cbClickType->setEnabled(AClickMode);
  // With "Hold" selected, index 2, the time is enabled in click mode and disabled for a macro;
  // with index 0 or 1 it is disabled in both.
  const bool Hold = AClickMode && cbClickType->currentIndex() == ClickTypeHold;
  seHoldMs->setEnabled(Hold);
  lblHold->setEnabled(Hold);
}

// Needs no mode: Qt keeps a child disabled while its group is, so this cannot open the field
// during macro mode.
void TClickOptionsPanel::JitterRule() { seJitterMs->setEnabled(chkJitter->isChecked()); }

void TClickOptionsPanel::ClickTypeRule() {
  const bool Hold = cbClickType->currentIndex() == ClickTypeHold;
  seHoldMs->setEnabled(Hold);
  lblHold->setEnabled(Hold);
}

// ClickModeRule does not touch the delay and repeat groups, so the count depends on the radio
// button alone.
void TClickOptionsPanel::RepeatRule() { seRepeat->setEnabled(rbRepeatCount->isChecked()); }

// At most one of the two is enabled. In click mode a checked box turns the button list off and the
// key field on, an unchecked box does the reverse, and outside click mode both are off.
void TClickOptionsPanel::ClickKeyRule(bool AClickMode) {
  const bool Key = chkClickKey->isChecked();
  cbButton->setEnabled(AClickMode && !Key);
  edtClickKey->setEnabled(AClickMode && Key);
}
