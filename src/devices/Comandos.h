// Reset and control commands sent to one registered device or to all of them: coil writes
// through the request layer, the register walk, the broadcasts to unit 0. The main window's
// handlers make the selection and the access checks, then run the workers below.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QString;
class QWidget;
struct Dispositivo;
namespace cadastro {
struct LinhaMedidor;
}
namespace plataforma {
class TTabela;
}

// ---- Model groups of the commands --------------------------------------------------------

// Models 242, 243 and 245 to 250.
bool ModeloFamilia242(int modelo);
// Energy and demand resets: 144 to 152, 160, 161, 176 and the 242 family.
bool ModeloZeraEnergiasDemandas(int modelo);
// Voltage and current maxima: 144 to 152, 160, 161 and 176.
bool ModeloZeraMaximosUI(int modelo);
// Demand synchronisation: 144 to 152, 160, 161, 176, 242 to 244, 246 to 248 and 250.
bool ModeloSincroniza(int modelo);
// Models whose maximum-demand reset also takes coil 4: 116, 128, 144 to 152, 160, 161, 176,
// 208 and the 242 family.
bool ModeloMaximaDemandaCoil4(int modelo);
// The min/max reset by reading: models 145 and 146 with sub-model 18 from firmware 10.
bool ModeloZeraMinMaxRegistro(int modelo, int versao, int firmware);
// The mass-memory erase: 146, 148, 160, 161, 176, 243 to 246 and 248 to 250; 242 and 247
// from firmware 62.
bool ModeloApagaMemoriaMassa(int modelo, int firmware);
// Devices with the hours-of-operation and starts counters (coils 90 and 89): model 152.
// Elsewhere those coils mean other things (coil 90 is the factory reset of 176 and 242-250).
bool ModeloContadoresOperacao(int modelo);

// ---- Workers (the "Selecionar" handlers have already chosen the device) ------------------

void ZerarEnergiasUm(QWidget* janela);
void ZerarEnergiasTodos(QWidget* janela);
void ZerarDemandaUm(QWidget* janela);
void ZerarDemandaTodos(QWidget* janela);
void ZerarMaximaDemandaUm(QWidget* janela);
void ZerarMaximaDemandaTodos(QWidget* janela);
void ZerarMaximosUIUm(QWidget* janela);
void ZerarMaximosUITodos(QWidget* janela);
void SincronizarUm(QWidget* janela);
void SincronizarTodos(QWidget* janela);
void ReiniciarDispositivoUm(QWidget* janela);
void ReiniciarDispositivoTodos(QWidget* janela);
void ZerarMinimosMaximosRegistro(QWidget* janela);
void ZerarMemoriaMassaUm(QWidget* janela);
void ZerarMemoriaMassaTodos(QWidget* janela);
// The hours-of-operation (coil 90) and starts (coil 89) counters: of the chosen device, and
// of every registered device that has them.
void ZerarContadorUm(QWidget* janela, int coil);
void ZerarContadorTodos(QWidget* janela, int coil);

// Period sets of the period models written to one device with retries, stopping at the first
// failure: 1 when every coil was written, else the failing result.
int32_t ZerarMaximaDemandaPeriodosUm(uint8_t unidade);
int32_t ZerarDemandaPeriodosUm(uint8_t unidade);
// The same sets inside the walk: one attempt each, results not looked at.
void ZerarMaximaDemandaPeriodos(uint8_t unidade);
void ZerarDemandaPeriodos(uint8_t unidade);
void ZerarEnergiasPeriodos(uint8_t unidade);

// The unit id for a command on the current device: EnderecoAtual, or EnderecoCadastro while
// EnderecoAtual is -1 after a cancelled selection; -1 when neither is a unit id.
int32_t UnidadeDoComando();

// The register walk of the reset windows for all devices: every registered device (only those
// of a period model when `soPeriodos`) gets each coil once, in order, after the reconnect
// delay, at its own unit id; results are not looked at. The current device stays the one it
// was. Ends with the warning `texto` under the caption `titulo`.
void EscreverCoilsEmTodos(QWidget* janela, const std::vector<int>& coils, bool soPeriodos, const QString& titulo,
                          const QString& texto);

// The selection dialog only picks a row: when the socket is open to another address, connect
// it to IPAtual so that the writes reach the chosen device.
void ConectarAoDispositivoEscolhido();

// One command of this unit at a time: the walks process events, and a command started from
// them would refill the address list under the walk. A second one is refused (Recusado()).
class ComandoEmCurso {
public:
    ComandoEmCurso();
    ~ComandoEmCurso();
    ComandoEmCurso(const ComandoEmCurso&) = delete;
    ComandoEmCurso& operator=(const ComandoEmCurso&) = delete;
    bool Recusado() const { return recusado_; }

private:
    bool recusado_;
};

