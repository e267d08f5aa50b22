// The value forms of the host options: reading them from text and writing them back as a
// configuration file holds them, so that what is written reads back the same.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace host {

std::optional<bool> onOffValue(const std::string& text);
std::string onOffText(bool on);

// A whole number in the base given (10 or 16), not negative.
std::optional<long> wholeValue(const std::string& text, int base);
std::string hexText(long n);

// A number written whole (no trailing characters).
std::optional<double> numberValue(const std::string& text);
// The shortest text that reads back as the same number.
std::string numberText(double n);

// HH:MM:SS as microseconds since midnight.
std::optional<int64_t> timeOfDayValue(const std::string& text);
std::string timeOfDayText(int64_t us);

// Setters that read a value into a field; false (the field untouched) when it is unusable.
bool setOnOff(bool& field, const std::string& text);
// A name that may not be empty (a file, a folder, a command).
bool setName(std::string& field, const std::string& text);
bool setNumber(double& field, const std::string& text, double lowest, double highest);
bool setWhole(int& field, const std::string& text, int base, long lowest, long highest);

}  // namespace host
