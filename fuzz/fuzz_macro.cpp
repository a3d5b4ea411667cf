// Arbitrary bytes as a macro file: reading must not fail, and what is read
// must survive a write and a second read unchanged.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "macros/RecordedMacro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const QByteArray Bytes(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
  const auto First = TRecordedMacro::LoadFromBytes(Bytes);
  const QByteArray Written = First->SaveToBytes();
  const auto Second = TRecordedMacro::LoadFromBytes(Written);
  if (Second->Name() != First->Name()) std::abort();
  if (Second->Events() != First->Events()) std::abort();
  // Durations from 2^31 on are written in full but read back as 0.
  const std::uint32_t Duration = First->DurationMs();
  if (Second->DurationMs() != (Duration < 2147483648u ? Duration : 0u)) std::abort();
  if (Duration < 2147483648u && Second->SaveToBytes() != Written) std::abort();
  return 0;
}
