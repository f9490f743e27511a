// Feature flags that the newer devices report (communication module, mass memory, digital
// inputs and outputs, ...), filled by the status readers of the selected-device view.
#pragma once

#include <cstdint>

constexpr int kRecursosDispositivo = 17;
// Each element 0 or 1; cleared by a click in the device grid before the device is read.
extern uint8_t RecursosDispositivo[kRecursosDispositivo];
