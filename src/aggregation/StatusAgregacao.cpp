/*
 * Reads the aggregation memory's counters from the device into EstadoMemoriaAgregacao, which later
 * steps of a reading take their sizes and positions from. The status reader is chosen by model and
 * version: the week sub-models go through a shared block reader and then enable the week boxes,
 * the others decode the two-period layout here. The expurged counters are read by separate
 * requests and depend on the same shared record, including the selected week and its position. The
 * rest builds the week boxes and the status bar.
 */
#include "aggregation/StatusAgregacao.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "core/DispositivoAtual.h"
#include "core/Requisicoes.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "prodist/LeituraProdist.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

uint8_t Unidade() { return static_cast<uint8_t>(EnderecoAtual); }
// Registers arrive high byte first and are read as signed 16-bit values: FF FE gives -2, and 7F
// FF, the largest, 32767.
int32_t PalavraComSinal(const uint8_t* p) { return static_cast<int16_t>(uint16_t(p[0]) << 8 | p[1]); }

bool LerStatusSemanas(TForm_Ler_MM* janela, int semanas) {
    if (!LerBlocoStatusSemanas(semanas))
        return false;
    // The count is taken from the shared record after the block reader has succeeded; before that
    // it would still be the previous reading's.
    const int n = EstadoMemoriaAgregacao.SemanasFinalizadas;
    // Only one window's boxes are updated, the one the reading belongs to.
    if (ConcessionariaAtiva)
        HabilitarSemanasFinalizadas(FormLeituraConcessionaria, n);
    else
        HabilitarSemanasAgregacao(janela, n);
    return true;
}

} // namespace

bool LerStatusAgregacao(TForm_Ler_MM* janela) {
    if (ModeloAtual == 161 && VersaoAtual == 50)
        return LerStatusOitoSemanas(janela);
    if (ModeloAtual == 161 && VersaoAtual == 51)
        return LerStatusQuatroSemanas(janela);
    return LerStatusPeriodos();
}

bool LerStatusPeriodos() {
    // The 23 registers fill 46 bytes: four registers of counters and files in bytes 0 to 7, then
    // 19 file counts in bytes 8 to 45.
    uint8_t b[64] = {};
    if (LerInputRegisters(Unidade(), 33931, 23, b, sizeof b) < 1)
        return false;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.NumGrandezas = PalavraComSinal(b);
    e.RegistrosAndamento = PalavraComSinal(b + 2);
    e.RegistrosFinalizados = PalavraComSinal(b + 4);
    // One register carries both period files, the first in its high byte and the second in its low
    // byte.
    e.ArquivoPeriodo1 = b[6];
    e.ArquivoPeriodo2 = b[7];
    for (int i = 0; i < 19; ++i) e.TabelaStatus[i] = PalavraComSinal(b + 8 + 2 * i);
    // The block size follows from the quantity count, so it is worked out after that count has
    // been stored.
    e.TamanhoBloco = TamanhoBlocoAgregacao(e.NumGrandezas);
    e.IndiceRegistro = 0;
    return true;
}

bool LerStatusQuatroSemanas(TForm_Ler_MM* janela) { return LerStatusSemanas(janela, 4); }
bool LerStatusOitoSemanas(TForm_Ler_MM* janela) { return LerStatusSemanas(janela, 8); }

void CriarGrupoSemanas(QWidget* pai, int x, int y, QGroupBox*& grupo, QCheckBox* (&caixas)[8], QCheckBox*& todos) {
    using plataforma::Controle;
    Controle(pai, grupo, "GroupBoxSemanas")->setTitle(QStringLiteral(" Semanas Finalizadas "));
    grupo->setGeometry(x, y, 193, 113);
    static const char* const nomes[8] = {"CheckBoxSemana1", "CheckBoxSemana2", "CheckBoxSemana3", "CheckBoxSemana4",
                                         "CheckBoxSemana5", "CheckBoxSemana6", "CheckBoxSemana7", "CheckBoxSemana8"};
    // Index s runs down the first column and then the second: s = 5, "Semana 6", is column 1, row
    // 1, at x = 102 and y = 37.
    for (int s = 0; s < 8; ++s)
        Controle(grupo, caixas[s], nomes[s], QStringLiteral("Semana %1").arg(s + 1))
            ->setGeometry(10 + 92 * (s / 4), 18 + 19 * (s % 4), 86, 18);
    caixas[0]->setToolTip(QStringLiteral("Disponível para download"));
    Controle(grupo, todos, "CheckBoxAllSemanas", QStringLiteral("Ler Todos"))->setGeometry(10, 92, 120, 18);
}

void HabilitarCaixasSemanas(QCheckBox* const (&caixas)[8], int n) {
    // With n = 3 boxes 1 to 3 are enabled; 0, a negative count or 9 disables them all instead of
    // enabling part of them.
    const bool valido = n >= 1 && n <= 8;
    for (int s = 0; s < 8; ++s)
        if (caixas[s])
            caixas[s]->setEnabled(valido && s < n);
}

void HabilitarSemanasAgregacao(TForm_Ler_MM* janela, int n) {
    if (janela)
        HabilitarCaixasSemanas(janela->CheckBoxSemana, n);
}

void MarcarCaixasSemanas(QCheckBox* const (&caixas)[8], bool marcar) {
    for (QCheckBox* c : caixas)
        if (c && c->isEnabled())
            c->setChecked(marcar);
}

int LerConfigAgregacao(TForm_Ler_MM* janela) {
    uint8_t b[8] = {};
    if (LerHoldingRegisters(Unidade(), 40007, 1, b, sizeof b) != 1) {
        plataforma::Bip();
        plataforma::Mensagem(janela, QStringLiteral("Atenção"),
                             QStringLiteral("Falha na leitura do registro de configuração (Holding Register 40.007)!"),
                             plataforma::Icone::Aviso);
    }
    return 0;
}

bool LerExpurgadasPeriodos() {
    uint8_t b[8] = {};
    if (LerInputRegisters(Unidade(), 32901, 2, b, sizeof b) < 1)
        return false;
    // Both counters are stored only after a good read, so a failed one leaves the previous values
    // in place.
    EstadoMemoriaAgregacao.ExpurgadasFinalizadas = PalavraComSinal(b);
    EstadoMemoriaAgregacao.ExpurgadasAndamento = PalavraComSinal(b + 2);
    return true;
}

bool LerQuantidadeExpurgadas(TForm_Ler_MM*, int32_t& quantidade, int modo) {
    if (ModeloAtual != 161)
        return false;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    if (VersaoAtual == 48) {
        const bool lido = LerExpurgadasPeriodos();
        // The counter is copied even after a failed read and is then the last one stored, so
        // callers must look at the result before using it.
        quantidade = modo == 1 ? e.ExpurgadasFinalizadas : e.ExpurgadasAndamento;
        return lido;
    }
    if (VersaoAtual != 50 && VersaoAtual != 51)
        return false;
    const int semanas = VersaoAtual == 50 ? 8 : 4;
    const bool lido = semanas == 8 ? LerExpurgadasOitoSemanas() : LerExpurgadasQuatroSemanas();
    // A position past the list names no week.
    const int w = e.PosicaoSemana < 8 ? e.SemanasSelecionadas[e.PosicaoSemana] : 0;
    // Weeks are numbered from 1 and the counters from 0: a selected week 5 takes counter 4. A week
    // outside the sub-model's range leaves `quantidade` as it was, while the result still tells
    // whether the read worked.
    if (w >= 1 && w <= semanas) {
        const int32_t contador = e.ContadoresExpurgo[w - 1];
        // Unlike on 161/48, a failed read gives 0 here instead of an older counter.
        quantidade = lido ? contador : 0;
    }
    return lido;
}

void CriarBarraStatusAgregacao(QWidget* pai, TBarraStatusGauge*& barra) {
    plataforma::Controle(pai, barra, "StatusBar_MM");
    barra->SetQuantidadePaineis(3);
    barra->SetPainelGauge(2);
    barra->SetLargura(0, 160);
    barra->SetLargura(1, 160);
    barra->SetLargura(2, 300);
}
