#pragma once
#include <QStringList>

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
