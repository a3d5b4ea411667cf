/*
 * Keeps the current hotkey set and start mode, registers them with the hotkey service and shows
 * them in the window's line. Edit() opens the editor, whose OK comes back through a callback to
 * Apply(), or just stores the mode where a status object shows that the desktop assigns the keys.
 * Apply() changes FSet only after the whole set was accepted, so a refusal can restore the old one
 * from it. The text methods choose between FSet and what FStatus reports.
 */
#include "window/THotkeyPanel.h"

#include <QLabel>
#include <QPushButton>

#include "i18n/Translation.h"
#include "platform/TDialogs.h"
#include "platform/THotkeys.h"
#include "platform/keycodes/VirtualKeyCodes.h"
#include "window/FixedControls.h"
#include "window/THotkeyEditor.h"

namespace {

// What a desktop shortcut runs when the program cannot have its own keys.
constexpr const char* RemoteToggleCommand = "kivo-autoclicker --toggle";

// The form the hotkey service takes. Apply() also compares combinations in this form, so its check
// for duplicates sees what would be registered.
TKeyCombination CombinationOf(const THotkeyData& AHotkey) {
  return {KeyFromVk(AHotkey.Vk), ModifiersFromHotkeyFlags(AHotkey.Modifiers)};
}

}  // namespace

// Registers nothing yet, and the line keeps its plain caption until ShowLine() or another method
// that sets it runs.
THotkeyPanel::THotkeyPanel(QWidget& AWindow, QRect ALine, QRect AButton, THotkeys& AHotkeys,
                           THotkeyStatus* AStatus, TKeyNames& AKeyNames, TDialogs& ADialogs,
                           THotkeyPanelActions AActions)
    : FWindow(AWindow),
      FHotkeys(AHotkeys),
      FStatus(AStatus),
      FKeyNames(AKeyNames),
      FDialogs(ADialogs),
      FActions(std::move(AActions)),
      FLine(MakeFixedLabel(&AWindow, "lblHotkeys", QStringLiteral("Hotkeys"), ALine)),
      FButton(MakeFixedButton(&AWindow, "btnHotkeys", QStringLiteral("Hotkeys..."), AButton)) {}

// The ids are noted whatever the service answers, so a later Unregister() covers all three.
void THotkeyPanel::Register() {
  Unregister();
  FStartHotkeyID = StartHotkeyId;
  FStpHotkeyID = StopHotkeyId;
  FStartMacrosHotkeyID = StartMacrosHotkeyId;
  // A refused combination simply never fires; nothing is reported.
  FHotkeys.Register(FStartHotkeyID, CombinationOf(FSet[haStart]));
  FHotkeys.Register(FStpHotkeyID, CombinationOf(FSet[haStop]));
  FHotkeys.Register(FStartMacrosHotkeyID, CombinationOf(FSet[haRecord]));
}

// An id of 0 was never registered and is skipped. The ids are not reset here, so a second call
// asks the service to drop them again.
void THotkeyPanel::Unregister() {
  for (int Id : {FStartHotkeyID, FStpHotkeyID, FStartMacrosHotkeyID})
    if (Id != 0) FHotkeys.Unregister(Id);
}

// Note is also the switch: empty, the editor's fields are live and OK goes through Apply();
// filled, the fields are disabled.
void THotkeyPanel::Edit() {
  QString Note;
  if (FStatus)
    Note = FormatText(
        Translate(QStringLiteral("This desktop assigns the shortcuts itself: change them in its "
                                 "keyboard settings, or bind a desktop shortcut to: %s")),
        {QString::fromLatin1(RemoteToggleCommand)});
  THotkeyEditor Editor(
      FSet, FKeyNames,
      [this, Desktop = !Note.isEmpty()](const THotkeySet& ASet, THotkeyMode AMode) {
        // Where the desktop assigns the keys only the mode is ours.
        if (!Desktop) return Apply(ASet, AMode);
        // ASet is left aside: the disabled fields can only return the set they were given.
        FStartMode = AMode;
        FActions.SaveSettings();
        return true;
      },
      Note, &FWindow, FStartMode, FHotkeys.ReportsReleases(), FHotkeys.WatchesMouseButtons());
  // The result is not needed, since OK has already applied the values in the callback and Cancel
  // changes nothing.
  Editor.exec();
}

bool THotkeyPanel::Apply(const THotkeySet& ASet, THotkeyMode AStartMode) {
  const auto Text = [this](const THotkeyData& AHotkey) {
    return KeyText(AHotkey.Vk, AHotkey.Modifiers);
  };
  // Returns false so that each refusal can show its message and leave Apply() in one statement.
  const auto Refuse = [this](const QString& AText) {
    FDialogs.MessageDlg(AText, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
    return false;
  };
  // Runs before anything is unregistered, so a duplicate leaves the current hotkeys untouched. If
  // start and record are equal, I = 0 and J = 2 meet and the message names that combination. Two
  // cleared actions do not count as duplicates.
  for (std::size_t I = 0; I < ASet.size(); ++I)
    for (std::size_t J = I + 1; J < ASet.size(); ++J)
      if (ASet[I].Vk != 0 && CombinationOf(ASet[I]) == CombinationOf(ASet[J]))
        return Refuse(
            FormatText(Translate(QStringLiteral("%s is set for two actions.")), {Text(ASet[I])}));

  // Indexed like the set: start, stop, record.
  const int Ids[] = {StartHotkeyId, StopHotkeyId, StartMacrosHotkeyId};
  // The old combinations go first, so that swapping two of them, say F6 and F7 between start and
  // stop, does not run into the panel's own registrations.
  Unregister();
  for (std::size_t I = 0; I < ASet.size(); ++I) {
    if (ASet[I].Vk == 0) continue;  // cleared: no key for this action
    // On a refusal at I = 2, the new combinations at 0 and 1 are already registered and have to
    // go. They are dropped by Ids, because the id members may still be 0 and Unregister() would
    // then skip them.
    if (FHotkeys.Register(Ids[I], CombinationOf(ASet[I]))) continue;
    // The whole set or none of it: the previous one comes back.
    for (std::size_t J = 0; J < I; ++J)
      if (ASet[J].Vk != 0) FHotkeys.Unregister(Ids[J]);
    // FSet still holds the previous set here, so this brings it back before the user is told.
    Register();
    return Refuse(FormatText(
        Translate(QStringLiteral("%s cannot be registered: another program is using it.")),
        {Text(ASet[I])}));
  }
  // From here the set counts as accepted. FSet must be assigned before LineText(), which reads it,
  // and the settings are saved last, once the members are up to date.
  FSet = ASet;
  FStartMode = AStartMode;
  FStartHotkeyID = StartHotkeyId;
  FStpHotkeyID = StopHotkeyId;
  FStartMacrosHotkeyID = StartMacrosHotkeyId;
  FLine->setText(LineText());
  FActions.SaveSettings();
  return true;
}

QString THotkeyPanel::KeyText(std::uint32_t AVk, std::uint32_t AModifiers) const {
  // A hotkey cleared in the editor.
  if (AVk == 0) return Translate(QStringLiteral("None"));
  return HotkeyToText(AVk, AModifiers, FKeyNames);
}

// Without a status object the line shows the stored set. Otherwise it depends on the desktop's
// state, and the stored combinations are not shown.
QString THotkeyPanel::LineText() const {
  if (!FStatus)
    return FormatText(Translate(QString::fromUtf8("Hotkeys \u2014 Start: %s  |  Stop: %s")),
                      {KeyText(FSet[haStart].Vk, FSet[haStart].Modifiers),
                       KeyText(FSet[haStop].Vk, FSet[haStop].Modifiers)});
  switch (FStatus->HotkeyState()) {
    case THotkeyStatus::hsPending:
      return Translate(QStringLiteral("Asking the desktop for shortcuts..."));
    case THotkeyStatus::hsBound: {
      const auto Assigned = [this](int AId) {
        // Being bound does not mean that each action has a trigger; an empty one reads as "not
        // assigned".
        const QString Trigger = FStatus->AssignedTrigger(AId);
        return Trigger.isEmpty() ? Translate(QStringLiteral("not assigned")) : Trigger;
      };
      return FormatText(
          Translate(QString::fromUtf8("Shortcuts from the desktop \u2014 Start: %s  |  Stop: %s")),
          {Assigned(StartHotkeyId), Assigned(StopHotkeyId)});
    }
    // Both states lead to the remote command below, the way left to the user.
    case THotkeyStatus::hsRefused:
    case THotkeyStatus::hsUnavailable:
      break;
  }
  return FormatText(Translate(QStringLiteral("Bind a desktop shortcut to: %s")),
                    {QString::fromLatin1(RemoteToggleCommand)});
}

void THotkeyPanel::ShowLine() { FLine->setText(LineText()); }

void THotkeyPanel::ShowStatus() {
  if (!FStatus) return;
  // Refreshed even when the state is unchanged, since the assigned triggers may differ while it
  // stays bound.
  FLine->setText(LineText());
  const THotkeyStatus::TState State = FStatus->HotkeyState();
  // The status line tells once, when the shortcuts are lost.
  if (State == FShownHotkeyState) return;
  // Remembered for each change, so refused, bound and refused again is told twice. The first value
  // is hsPending, so a first call in that state tells nothing.
  FShownHotkeyState = State;
  const QStringList Command{QString::fromLatin1(RemoteToggleCommand)};
  if (State == THotkeyStatus::hsRefused)
    FActions.SetStatus(
        FormatText(Translate(QStringLiteral(
                       "The desktop did not grant the shortcuts. Bind a desktop shortcut to: %s")),
                   Command));
  else if (State == THotkeyStatus::hsUnavailable)
    FActions.SetStatus(
        FormatText(Translate(QStringLiteral(
                       "This desktop offers no global shortcuts. Bind a desktop shortcut to: %s")),
                   Command));
}

QString THotkeyPanel::StopTriggerText() const {
  // The desktop's own trigger where it assigns the keys: the stored one may
  // do nothing there.
  if (!FStatus) return KeyText(FSet[haStop].Vk, FSet[haStop].Modifiers);
  // The trigger is asked for only while bound. In another state, or when it is empty, the remote
  // command is returned instead.
  const QString Trigger = FStatus->HotkeyState() == THotkeyStatus::hsBound
                              ? FStatus->AssignedTrigger(StopHotkeyId)
                              : QString();
  return Trigger.isEmpty() ? QString::fromLatin1(RemoteToggleCommand) : Trigger;
}

// The line is built anew from the current state, so its key names and captions change language
// together.
void THotkeyPanel::TranslateTexts() {
  FButton->setText(Translate(QStringLiteral("Hotkeys...")));
  FLine->setText(LineText());
}
