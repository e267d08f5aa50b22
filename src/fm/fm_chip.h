// FM chip access: register writes with their status-read delays, the timer test, the reset.
#pragma once
#include <cstdint>

// 0: music off, every register write is skipped; 1: on.
extern int16_t musicEnabled;

void writeFmRegister(int16_t reg, int16_t value);
int16_t detectFmChip();
void resetFmChip();

void resetFmChipState();
