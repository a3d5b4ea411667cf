#pragma once
#include <QString>

// Qt asks the X server for every change of the keyboard state, and XKB counts
// the pointer buttons in it: each click anyone sends would wake two of our
// threads for an event Qt then ignores. Keeps Qt's keyboard state events to
// modifiers and groups. Needs the Qt application on xcb; false with AError
// set when the server refused.
bool LeavePointerButtonsOutOfQtKeyboardEvents(QString& AError);
