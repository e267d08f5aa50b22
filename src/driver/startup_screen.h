// The text-mode start-up screen and the hardware set-up.
#pragma once
#include <string>

#include "driver/bounded_table.h"

using TextTable41 = Table<std::string, 0, 40>;
using TextTable81 = Table<std::string, 0, 80>;
extern TextTable81 errorTexts;
extern TextTable41 menuItems;

void runStartupScreen();

void resetStartupScreen();
