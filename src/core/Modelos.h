// Model names as the operator sees them and as they go into file names, and the rule of a
// firmware newer than this program knows.
#pragma once

#include <QString>
#include <cstdint>

// The model's display name (`exibicao` set) or its file-name form; "NSerie" for a code the
// program does not know.
QString NomeModelo(bool exibicao, int32_t modelo);
// True for a model code that has a name here.
bool ModeloConhecido(int32_t modelo);

// True when `firmware` is newer than the newest firmware known for the model (compared
// through the model code's low 8 bits).
bool FirmwareMaisRecente(int32_t modelo, int32_t firmware);

