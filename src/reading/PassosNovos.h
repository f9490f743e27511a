// The steps the newer families' polling loops share (the AC meters, the DC meter and models
// 242 and 247): the block buffer, the identity check, the instantaneous values by connection
// type, the energy readers, the hour meter, the status words and the pass runner. Each step
// takes the unit id its loop addresses.
#pragma once

#include "reading/LacoClassico.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class TFormPomekLer;
struct PedidosLeitura;

namespace passos {

bool Rodando();   // the run state is still 0
void Bombear();   // lets the window's messages run once

// The window's edit or label by its name.
QLineEdit* Edit(TFormPomekLer* j, const char* nome);
QLabel* Rotulo(TFormPomekLer* j, const char* nome);

// The block buffer of one step.
struct Bloco {
    uint8_t b[256] = {};
    int32_t Ler(int registro, int quantidade, int unidade);
    const uint8_t* Par(int primeiro, int registro) const { return b + 2 * (registro - primeiro); }
    float Valor(int primeiro, int registro) const;
};

// A value with a metric prefix: the number in the edit, the prefixed unit in its label.
void MostrarComPrefixo(QLineEdit* edit, QLabel* rotulo, const uint8_t* p, const char* unidade);

// The identity check: the float order from 42901 (`tentativasOrdem` attempts; when they all
// fail, `ordemEncerra` sets the run state to 1, else the step fails), the firmware from the
// slave id, `aposVersao` when given, and the start counter by serial number.
struct Identidade {
    int unidade;
    int tentativasOrdem;
    bool ordemEncerra;
    std::function<void()> aposVersao{};
};
bool LeSequenciaVersao(TFormPomekLer* j, const Identidade& id);

// "ERRO: <code>" in each edit after a beep.
void ErroNosCampos(std::initializer_list<QLineEdit*> edits, int codigo);

// The rows of the instantaneous block by the connection types that show them.
enum class Linha { Totais, Linhas, U1, U2, U3, Fase1, Fase2, Fase3, Frequencia, Neutro };
struct RegrasInstantaneos {
    std::function<bool(Linha)> mostra;
    std::vector<int> verificarApos;   // registers after which the run state is checked
    bool frequenciaUmaCasa = false;   // "%.1f" in EditF0, its unit label left alone
    bool neutro = false;              // the neutral-current row is part of the block
};
// Shows or clears each row of the 64-register block from 30003 (and feeds FormDelta while it
// is visible); false when a check found the run stopped.
bool MostrarInstantaneos(TFormPomekLer* j, const Bloco& k, const RegrasInstantaneos& regras);
// The AC family's block with its THD values in hundredths; `verificarApos` as above.
bool LeInstantaneosLumbra(TFormPomekLer* j, int unidade, std::vector<int> verificarApos);

bool LeEnergiasDemandas(TFormPomekLer* j, int unidade);
bool LeDeltasEnergia(TFormPomekLer* j, int unidade);
bool LeEnergiasFase(TFormPomekLer* j, int unidade);

QString Carga(bool ligada);   // "Ligada" / "Desligada"
QString Horas(float horas);   // "%.2f" with a point

// A pending hour-meter reset: the operator's Yes, the coil, "0.00" in `edit` on success.
void ZerarHorimetro(TFormPomekLer* j, uint8_t PedidosLeitura::*pedido, int unidade, int coil, QLineEdit* edit);

// Load state (30151), hour meter (30161) and a pending hour-meter reset (coil 62).
bool LeHorimetro(TFormPomekLer* j, int unidade);

// One status word into `lista`: the low byte as group 1 and, with `comAlto`, the high byte
// as group 2 after a state check; "(000) - Funcionamento correto" when no bit is set.
bool LePalavraStatus(int unidade, int registro, QListWidget* lista, TextoStatus texto, bool comAlto);

// One step of a pass: its block, whether it runs, whether the state is checked and the LED
// blinks after it, and whether the window's messages are pumped.
struct Passo {
    std::function<bool()> bloco;
    bool roda = true;
    bool checar = true;
    bool led = true;
    bool bombear = true;
};

// Runs `inicio` once, then passes until the run state changes or a step fails; a failure with
// the run state still 0 is reported and polling is switched off.
void Rodar(TFormPomekLer* j, bool continuo, const std::function<bool()>& inicio,
           const std::function<std::vector<Passo>()>& passo);

bool AbaConsumoVisivel(TFormPomekLer* j);
bool AbaEntradasSaidasVisivel(TFormPomekLer* j);

} // namespace passos
