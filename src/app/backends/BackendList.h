#pragma once
#include <vector>

#include "app/backends/BackendChoice.h"
#include "app/backends/TSessionServices.h"

// The backends this build has, in the order that fills the holes after the
// chosen input backend; CMake decides which are there.
const std::vector<TBackendEntry>& BackendList();

// The probes of this build's backends, for the choice at start-up.
TSessionProbes SessionProbes();
