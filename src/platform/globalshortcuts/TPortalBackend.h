#pragma once
#include "platform/TBackend.h"

// The desktop's shortcuts as the hotkeys, where no X server lets the
// program grab keys and the session's portal offers GlobalShortcuts; null
// (AWhy empty) elsewhere: it never stops the program.
std::unique_ptr<TBackend> OpenPortalBackend(const TBackendRequest& ARequest, QString& AWhy);
