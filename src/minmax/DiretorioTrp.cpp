/*
 * Reads the TRP record counts and directory from the device into EstadoMemoriaAgregacao and
 * formats voltages for the TRP grids. LerDiretorioTrp fetches the directory block first, then
 * calls LerStatusTrp for the two counts, and only afterwards fills in the period files, the table
 * and the record index. Both counts pass through LerContagem, which reports its own failures, so
 * callers need no second message. The cell functions are independent of the reads and use only the
 * connection type and the shared column shift.
 */
#include "minmax/DiretorioTrp.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "minmax/Minimosmaximostrp.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "prodist/FormatarTensao.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

int32_t DeslocamentoColunaTrp = 0;

namespace {

plataforma::RegistroReset reset([] { DeslocamentoColunaTrp = 0; });

uint8_t Unidade(int32_t endereco) { return static_cast<uint8_t>(endereco); }

// One count register; false after its failure was reported.
bool LerContagem(int registro, int32_t& valor) {
    uint8_t b[2] = {};
    const int32_t r = LerInputRegisters(Unidade(EnderecoAtual), registro, 1, b, sizeof b);
    if (r != 1) {
        if (FormMinimosMaximosTRP)
            FormMinimosMaximosTRP->TimerMinMaxTRP->stop();
        plataforma::CursorEspera(false);
        // A negative result is shown as the error code it is; any other result that is not one
        // register is shown as no response.
        MostrarErro(r < 0 ? r : kSemResposta);
        return false;
    }
    valor = LerInt16BE(b);
    return true;
}

} // namespace

bool TrpComEstampa(int modelo, int versao) {
    return modelo == 161 && Em(versao, {4, 5, 6, 7, 8, 23, 24, 39, 40, 48, 50, 51});
}

bool LerStatusTrp() {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    TFormMinimosMaximosTRP* janela = FormMinimosMaximosTRP;
    if (!LerContagem(30608, e.RegistrosFinalizados))
        return false;
    if (janela)
        janela->ButtonFinalizadas->setEnabled(e.RegistrosFinalizados != 0);
    // The finished count is already stored and its button set, so a failure here leaves a fresh
    // finished count beside the earlier count in progress.
    if (!LerContagem(31608, e.RegistrosAndamento))
        return false;
    if (janela) {
        janela->ButtonAndamento->setEnabled(e.RegistrosAndamento != 0);
        if (janela->isVisible())
            janela->DefinirPainelStatus(2, QStringLiteral("Andamento: %1 Finalizada: %2")
                                               .arg(e.RegistrosAndamento)
                                               .arg(e.RegistrosFinalizados));
    }
    plataforma::ProcessarEventos();
    return true;
}

bool LerDiretorioTrp(bool* contagensLidas) {
    if (ModeloAtual != 160 && ModeloAtual != 161)
        return false;
    uint8_t b[46] = {};
    if (LerInputRegisters(Unidade(EnderecoAtual), 33931, 23, b, sizeof b) <= 0)
        return false;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.NumGrandezas = LerInt16BE(b);
    const bool contagens = LerStatusTrp();
    if (contagensLidas)
        *contagensLidas = contagens;
    // The two file numbers are the single bytes of the fourth register, and the 19 table entries
    // fill the rest of the buffer, bytes 8 to 45.
    e.ArquivoPeriodo1 = b[6];
    e.ArquivoPeriodo2 = b[7];
    for (int i = 0; i < 19; ++i) e.TabelaStatus[i] = LerInt16BE(b + 8 + 2 * i);
    // Integer division drops the half: 5 quantities give 22 / 2 = 11, and 4 give 19 / 2 = 9.
    e.TamanhoBloco = (3 * e.NumGrandezas + 7) / 2;
    e.IndiceRegistro = 0;
    return true;
}

std::optional<QString> TextoCelulaTensao(float valor, int coluna, int32_t tipo) {
    if ((tipo == 1 && coluna == 6) || (tipo == 2 && (coluna == 6 || coluna == 9)))
        return QStringLiteral(" ");
    const QString texto = TensaoPorDecada(valor, valor < 1.0e3f ? 3 : 2);
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

void PreencherCelulaTensao(float valor, int linha, int coluna, TStringGrid* grade) {
    if (!grade)
        return;
    // Blanking is decided on the twelve-column number before the shift: with a shift of 2, column
    // 6 is tested as 6 and written to cell 4.
    if (const auto texto = TextoCelulaTensao(valor, coluna, TipoLigacao))
        grade->SetCells(coluna - DeslocamentoColunaTrp, linha, *texto);
}
