// Program-wide export settings and the scrambling of export text.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

extern QString DiretorioExportacao;      // export folder
extern uint8_t CriptografarExportacao;   // 1: the exports that support it write scrambled text
extern uint8_t ExportacaoCancelada;      // 1 when the export-settings window was cancelled

// 1 when a file can be created in DiretorioExportacao, else shows
// "Local para salvar os arquivos é inválido!" and returns 0. Probes with a uniquely named
// temporary file, so no file of the operator is ever touched.
int ValidarDiretorioExportacao();

// With embaralhar set, every byte shifted by the program's fixed constant (mod 256);
// otherwise the text unchanged.
QByteArray EmbaralharTexto(const QByteArray& texto, bool embaralhar);
constexpr uint8_t kConstanteEmbaralhamento = 0x3D;
