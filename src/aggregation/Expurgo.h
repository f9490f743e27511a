// Whether the current device keeps the ten-minute periods it expurged from its statistics;
// the aggregation readers and the PRODIST downloads ask it before offering them.
#pragma once

// Holding register 40007 of the device at EnderecoAtual, bit 4 of its high byte; false when
// the read fails.
bool SuportaExpurgo();
