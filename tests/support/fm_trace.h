// Reading FM chip accesses back out of a port trace ("W 0388 B0" lines).
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using RegisterWrite = std::pair<int, int>;  // (register, value)

// The register writes of a trace: each write to 0x388 paired with the next write to 0x389.
std::vector<RegisterWrite> registerWrites(const std::vector<std::string>& trace);

// The trace lines of one writeFmRegister, with the delay reads' values left out ("R 0388").
std::vector<std::string> registerWriteLines(int reg, int value);

// The trace lines with every read's value left out.
std::vector<std::string> withoutReadValues(const std::vector<std::string>& trace);

}  // namespace testing_support
