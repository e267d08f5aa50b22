// The text-mode start-up screen and the hardware set-up.
#pragma once
#include <string>

#include "common/bounded_table.h"

// Lines 1..80 of data\errs.txt; entry 0 stays empty.
using ErrorTexts = Table<std::string, 0, 80>;
// The main-menu labels in 0..5; 6..40 stay empty.
using MenuItems = Table<std::string, 0, 40>;
extern ErrorTexts errorTexts;
extern MenuItems menuItems;

void runStartupScreen();
// Lines 1..80 of data\errs.txt into errorTexts; 5 when the file ends before line 80 starts.
void readErrorTexts();

void resetStartupScreen();
