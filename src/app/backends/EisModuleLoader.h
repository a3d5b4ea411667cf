#pragma once
#include <QStringList>

#include "platform/TBackend.h"

struct TEisModule;

// Where the libei backend's module may lie: beside the executable (the build
// tree, a test's copy), then in the installation's module folder as seen
// from the executable, so an unpacked or relocated install finds it too.
QStringList EisModuleCandidates();

// The module's services, or null when it is not installed. A module that is
// there but does not load, or is of another version, counts as not
// installed; the program says so on standard error. Loaded for the whole
// run (a second call finds the same one).
const TEisModule* LoadEisModule();

// The libei backend, when it is the input backend chosen (null, AWhy empty,
// otherwise): input, its consent and the screens. Null with AWhy when the
// module is not installed. Nothing is asked of the desktop yet: the first
// session asks.
std::unique_ptr<TBackend> OpenEisBackend(const TBackendRequest& ARequest, QString& AWhy);
