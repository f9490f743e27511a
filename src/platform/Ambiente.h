// Where the program finds its folders and files, and the network seams that let tests and
// trial runs talk to simulators on loopback instead of real devices.
#pragma once

#include <QString>

class QAbstractSocket;
#include <cstdint>

namespace plataforma {

// The program's own data folder ("Tabelas", "disp.cfg", "horo.prg"), with a trailing "/":
// the user's data folder, $XDG_DATA_HOME/XelorreadDOREZ/ (~/.local/share/XelorreadDOREZ/),
// so that cleaning or rebuilding the build folder never loses the register. Tests give a
// temporary folder.
QString PastaPrograma();
void DefinirPastaPrograma(const QString& pasta);
// Creates the data folder when it does not exist yet (first start); false when it cannot be.
bool CriarPastaPrograma();

// The INI file that stands for the registry of the current user.
// Default: $XDG_CONFIG_HOME/XelorreadDOREZ/registro.ini.
QString ArquivoRegistro();
void DefinirArquivoRegistro(const QString& caminho);

// The device register database: PastaPrograma() + "Tabelas/FendroTCP.sqlite" unless set.
QString ArquivoBanco();
void DefinirArquivoBanco(const QString& caminho);
// Whether each change of the register waits for the disk (SQLite's full synchronous writes).
// The program always does; tests, whose register lives in a throwaway folder, switch it off so
// a machine busy writing to its disk cannot stretch them (test seam).
bool GravacaoSincrona();
void DefinirGravacaoSincrona(bool sincrona);

// Modbus TCP port for a device address. 502 in the program; the environment variable
// XELORREAD_PORTA_MODBUS overrides it for every address; a test mapping overrides both.
uint16_t PortaModbus(const QString& ip);
void DefinirPortaModbus(const QString& ip, uint16_t porta);   // test seam
void LimparPortasModbus();

// Opens a TCP connection to a device. With the loopback guard on (the tests turn it on), an
// address outside 127.0.0.0/8 is never contacted: the connection goes to a closed loopback
// port instead and fails as an unreachable device does.
void ConectarTcp(QAbstractSocket* s, const QString& ip, uint16_t porta);
void DefinirSomenteLoopback(bool ligado);   // test seam
bool EnderecoLoopback(const QString& ip);

// UDP discovery target. Empty: the program's own default (broadcast). The environment
// variable XELORREAD_DESTINO_UDP ("127.0.0.1" or "127.0.0.1:30718") or a test setting
// replaces it; only loopback addresses are accepted from the environment.
QString DestinoUdp();
uint16_t PortaDestinoUdp();        // 30718 unless overridden
QString EnderecoLocalUdp();        // empty: the program's own choice
uint16_t PortaLocalUdp();          // 58679 unless overridden
void DefinirDestinoUdp(const QString& destino, uint16_t porta);
void DefinirLocalUdp(const QString& endereco, uint16_t porta);
void LimparUdp();

} // namespace plataforma
