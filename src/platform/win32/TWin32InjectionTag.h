#pragma once
#include <cstdint>

// dwExtraInfo of every input our sink sends, so that our own mouse hook can
// tell the program's clicks from the user's (both carry LLMHF_INJECTED when
// another program injects too).
constexpr std::uintptr_t KKivoInjectionTag = 0x4B49564F;  // "KIVO"
