#pragma once
#include <QString>
#include <cstdint>

// The keyboard layout's name of a virtual key (MapVirtualKeyW +
// GetKeyNameTextW); empty when the layout has none.
class TKeyNames {
 public:
  virtual ~TKeyNames() = default;
  virtual QString KeyName(std::uint32_t AVk) = 0;
};
