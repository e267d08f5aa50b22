// The name entry.
#pragma once
#include <string>

std::string enterName();
