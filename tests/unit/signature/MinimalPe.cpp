#include "MinimalPe.h"

namespace {

void WriteU64(QByteArray& AData, std::int64_t AOffset, std::uint64_t AValue) {
  WriteU32(AData, AOffset, static_cast<std::uint32_t>(AValue));
  WriteU32(AData, AOffset + 4, static_cast<std::uint32_t>(AValue >> 32));
}

}  // namespace

std::uint32_t ReadU32(const QByteArray& AData, std::int64_t AOffset) {
  std::uint32_t Value = 0;
  for (int I = 3; I >= 0; --I)
    Value = (Value << 8) | static_cast<unsigned char>(AData[static_cast<qsizetype>(AOffset + I)]);
  return Value;
}

void WriteU32(QByteArray& AData, std::int64_t AOffset, std::uint32_t AValue) {
  for (int I = 0; I < 4; ++I)
    AData[static_cast<qsizetype>(AOffset + I)] = static_cast<char>((AValue >> (8 * I)) & 0xff);
}

void WriteU16(QByteArray& AData, std::int64_t AOffset, std::uint16_t AValue) {
  AData[static_cast<qsizetype>(AOffset)] = static_cast<char>(AValue & 0xff);
  AData[static_cast<qsizetype>(AOffset + 1)] = static_cast<char>(AValue >> 8);
}

QByteArray MinimalPe(bool APe32Plus) {
  QByteArray Pe(0x400, '\0');
  Pe[0] = 'M';
  Pe[1] = 'Z';
  WriteU32(Pe, 0x3c, 0x40);
  Pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
  // COFF header.
  WriteU16(Pe, 0x44, APe32Plus ? 0x8664 : 0x014c);  // machine
  WriteU16(Pe, 0x46, 1);                            // sections
  WriteU32(Pe, 0x48, 0x65000000);                   // time stamp
  WriteU16(Pe, 0x54, APe32Plus ? 240 : 224);        // optional header size
  WriteU16(Pe, 0x56, APe32Plus ? 0x0022 : 0x0102);  // executable image
  // Optional header.
  const std::int64_t O = PeOptionalHeaderOffset;
  WriteU16(Pe, O, APe32Plus ? 0x20b : 0x10b);
  WriteU32(Pe, O + 4, 0x200);    // size of code
  WriteU32(Pe, O + 16, 0x1000);  // entry point
  WriteU32(Pe, O + 20, 0x1000);  // base of code
  if (APe32Plus)
    WriteU64(Pe, O + 24, 0x140000000);
  else
    WriteU32(Pe, O + 28, 0x400000);
  WriteU32(Pe, O + 32, 0x1000);  // section alignment
  WriteU32(Pe, O + 36, 0x200);   // file alignment
  WriteU16(Pe, O + 40, 6);       // OS version
  WriteU16(Pe, O + 48, 6);       // subsystem version
  WriteU32(Pe, O + 56, 0x2000);  // size of image
  WriteU32(Pe, O + 60, 0x200);   // size of headers
  WriteU16(Pe, O + 68, 2);       // GUI subsystem
  const std::int64_t Sizes = O + 72;
  const int Step = APe32Plus ? 8 : 4;
  for (int I = 0; I < 4; ++I) {  // stack and heap, reserve and commit
    if (APe32Plus)
      WriteU64(Pe, Sizes + I * Step, I % 2 == 0 ? 0x100000 : 0x1000);
    else
      WriteU32(Pe, Sizes + I * Step, I % 2 == 0 ? 0x100000 : 0x1000);
  }
  WriteU32(Pe, O + (APe32Plus ? 108 : 92), 16);  // data directories
  // Section table: one .text section holding a single "ret" and filler.
  const std::int64_t S = O + (APe32Plus ? 240 : 224);
  Pe.replace(S, 5, QByteArray(".text"));
  WriteU32(Pe, S + 8, 0x200);    // virtual size
  WriteU32(Pe, S + 12, 0x1000);  // virtual address
  WriteU32(Pe, S + 16, 0x200);   // raw size
  WriteU32(Pe, S + 20, static_cast<std::uint32_t>(PeSectionDataOffset));
  WriteU32(Pe, S + 36, 0x60000020);  // code, execute, read
  Pe[qsizetype{PeSectionDataOffset}] = static_cast<char>(0xc3);
  for (int I = 1; I < 0x200; ++I)
    Pe[qsizetype{PeSectionDataOffset + I}] = static_cast<char>(I & 0xff);
  return Pe;
}
