/*
 * Answers each key with a null QString, so callers get no name.
 */
#include "platform/wayland/TWaylandKeyNames.h"

QString TWaylandKeyNames::KeyName(TKey) { return QString(); }
