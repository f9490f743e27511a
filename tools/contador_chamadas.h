// System calls made so far by the calling thread through the C library's socket, wait and
// sleep wrappers (see contador_chamadas.cpp).
#pragma once

long ChamadasAoSistemaDaThread();
