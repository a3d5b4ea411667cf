/*
 * Answers every key with a null string, whatever the key.
 */
#include "platform/none/TNoKeyNames.h"

QString TNoKeyNames::KeyName(TKey) { return QString(); }
