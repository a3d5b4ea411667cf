/*
 * Keeps the live objects as a stack linked through FPrevious, so they must be destroyed in reverse
 * order of creation.
 */
#include "platform/files/TWriteFaults.h"

namespace {
TWriteFaults* GActive = nullptr;
}  // namespace

TWriteFaults::TWriteFaults() : FPrevious(GActive) { GActive = this; }

TWriteFaults::~TWriteFaults() { GActive = FPrevious; }

TWriteFaults* TWriteFaults::Active() { return GActive; }
