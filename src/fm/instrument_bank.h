// The instrument bank: eleven OPL2 register values for each of instruments 0..252.
#pragma once
#include <cstdint>

#include "common/bounded_table.h"

using InstrumentBank = Table2<int16_t, 0, 252, 0, 10>;
extern InstrumentBank instrumentBank;

void loadInstrumentBank();

void resetInstrumentBank();
