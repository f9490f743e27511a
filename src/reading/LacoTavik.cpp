/*
 * Reads the meters served by LerMedicoesTavik and shows one model's instantaneous block for the
 * classic loop. LerMedicoesTavik runs the version sequence as Rodar's preparation, then supplies a
 * list of steps whose gates depend on the firmware and on which tabs are visible. The steps get
 * the unit address and firmware as arguments, read into a local Bloco and write the window's
 * fields. LeInstantaneosModelo176 stands apart: it decides by connection type which rows appear,
 * and also feeds two rows of the FormDelta grid.
 */
#include "reading/LacoTavik.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/Relacoes.h"
#include "minmax/LeMinMaxAC.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "reading/BlocosLeitura.h"
#include "reading/Delta.h"
#include "reading/PassosNovos.h"
#include "reading/PomekLer.h"
#include "supervision/ImagemSupervisao.h"

#include <QLineEdit>
#include <QListWidget>

using namespace passos;

namespace {

QString Estado(bool ligada) { return ligada ? QStringLiteral("LIGADA") : QStringLiteral("DESLIGADA"); }

// Input and output states (input registers from firmware 20, discrete inputs below) and, from
// firmware 36, the pulse widths of the two inputs.
bool LeEntradasSaidas(TFormPomekLer* j, int unidade, int firmware) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Entradas e Saídas"));
    Bombear();
    Bloco k;
    bool entrada1, entrada2, saida1;
    // Both paths end in the same three flags, so the display code below does not depend on the
    // firmware.
    if (firmware >= 20) {
        if (k.Ler(30111, 5, unidade) <= 0)
            return false;
        entrada1 = k.Par(30111, 30111)[1] & 1;
        entrada2 = k.Par(30111, 30112)[1] & 1;
        saida1 = k.Par(30111, 30114)[1] & 1;
    } else {
        // Three discrete inputs fit in the first byte; the buffer is larger and starts zeroed.
        uint8_t b[16] = {};
        if (LerDiscreteInputs(static_cast<uint8_t>(unidade), 10001, 3, b, sizeof b) <= 0)
            return false;
        // Discrete inputs arrive packed from bit 0 upwards: input 1, input 2, output 1. A byte of
        // 5 (binary 101) means input 1 on, input 2 off and output 1 on.
        entrada1 = b[0] & 1;
        entrada2 = b[0] & 2;
        saida1 = b[0] & 4;
    }
    j->EditEDP1Estado->setText(Estado(entrada1));
    j->EditEDP2Estado->setText(Estado(entrada2));
    j->EditSD1Estado->setText(Estado(saida1));
    // Older firmware ends here successfully and its pulse fields are not touched.
    if (firmware < 36)
        return true;
    const int32_t r = k.Ler(30131, 2, unidade);
    // The states above stay on screen; just the two pulse fields show the error.
    if (r < 1) {
        ErroNosCampos({j->EditEDP1Pulso, j->EditEDP2Pulso}, r);
        return false;
    }
    j->EditEDP1Pulso->setText(TextoDecimal(LerInt16BE(k.Par(30131, 30131)) * 0.1, 1));
    j->EditEDP2Pulso->setText(TextoDecimal(LerInt16BE(k.Par(30131, 30132)) * 0.1, 1));
    // Two pulse widths are read here, so the third field is emptied rather than left with another
    // device's value.
    j->EditEDP3Pulso->clear();
    return true;
}

bool LeContadores(TFormPomekLer* j, int unidade) {
    Bloco k;
    // Two counters of two registers each, at 30095 and 30097. On failure both fields keep their
    // text.
    if (k.Ler(30095, 4, unidade) <= 0)
        return false;
    j->EditEDP1Cont->setText(TextoGeral(k.Valor(30095, 30095)));
    j->EditEDP2Cont->setText(TextoGeral(k.Valor(30095, 30097)));
    return true;
}

// The counter resets and output 1's requests; a failed write shows nothing and the pass goes
// on. The run state is checked after each but the last.
bool Pedidos(TFormPomekLer* j, int unidade) {
    // Indices into kPedidosSaidas; 2, 5 and 6 are left out, so requests for those outputs and
    // counters are not taken in this loop.
    const int ordem[] = {0, 1, 3, 4};   // of kPedidosSaidas: EDP1, EDP2, SD1 on, SD1 off
    for (int i : ordem) {
        const PedidoSaida& p = kPedidosSaidas[i];
        if (TomarPedido(p.pedido)) {
            plataforma::CursorEspera(true);
            if (EscreverPedido(unidade, p.coil, p.ligar) == kFeito)
                (j->*p.edit)->setText(QString::fromLatin1(p.texto));
        }
        // A stop leaves by break, not return, so that the cursor is restored below. The step still
        // reports success, since stopping is not an error.
        if (i != 4 && !Rodando())
            break;
    }
    plataforma::CursorEspera(false);
    return true;
}

bool LeStatus(TFormPomekLer* j, int unidade, int firmware) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo status do medidor"));
    if (!LePalavraStatus(unidade, 33901, j->ListBoxStatusMedidor, TextoStatusMedidor, true))
        return false;
    // Below firmware 25 the step succeeds on the meter's word alone and the module's list is not
    // updated.
    return firmware < 25 || LePalavraStatus(unidade, 33903, j->ListBoxStatusModulo, TextoStatusModulo, false);
}

} // namespace

void LerMedicoesTavik(TFormPomekLer* j, bool continuo) {
    if (!continuo)
        return;
    const int u = EnderecoAtual;
    // The ratios are read through this callback, handed over with the identity, rather than by a
    // preparation function of their own. The object is captured by reference and must outlive the
    // call to Rodar.
    const Identidade identidade{u, 3, true, [] { LerRelacoes(); }};
    Rodar(j, continuo, [&] { return LeSequenciaVersao(j, identidade); }, [&]() -> std::vector<Passo> {
        // Taken when the list is built, after entry to the loop, so the gates follow the value
        // FirmwareAtual has then. With firmware 30, energy deltas (28) and phase energies (20) are
        // in, while the minima and maxima (60) are out.
        const int fw = FirmwareAtual;
        return {
            // Only two run-state checks inside the block: after P0 and after PF0.
            {[j, u] { return LeInstantaneosLumbra(j, u, {30035, 30059}); }},
            {[j, u] { return LeEnergiasDemandas(j, u); }},
            {[j, u] { return LeDeltasEnergia(j, u); }, fw >= 28},
            {[j, u] { return LeEnergiasFase(j, u); }, fw >= 20},
            {[j, u, fw] { return LeEntradasSaidas(j, u, fw); }, AbaEntradasSaidasVisivel(j), true, true, false},
            {[j, u] { return LeContadores(j, u); }, true, true, false, false},
            {[j, u] { return Pedidos(j, u); }, true, true, true, false},
            {[j, u] { return LeHorimetro(j, u); }, true, true, true, false},
            {[j] {
                 LeConsumoParcial(j);
                 return true;
             },
             AbaConsumoVisivel(j), true, true, false},
            {[j, u, fw] { return LeStatus(j, u, fw); }, true, true, false, false},
            {[j] {
                 j->DefinirPainelStatus(0, QStringLiteral("Lendo mínimos e máximos"));
                 LeMinMaxAC(j);
                 return true;
             },
             fw >= 60, false, true, false},
        };
    });
}

void LeInstantaneosModelo176(TFormPomekLer* j, int tl) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo medições instantâneas"));
    Bloco k;
    // A short block is rejected whole, so rows from two different reads are not mixed.
    if (k.Ler(30003, 64, EnderecoCadastro) != 64)
        return;
    // Decides for each row whether connection type tl has it. With tl 1, the totals, U1, U3,
    // phases 1 and 3 and the frequency are shown; the line voltages, U2, phase 2 and the neutral
    // are not. With tl 0 every row appears, and a type in none of the lists keeps the frequency
    // alone.
    const RegrasInstantaneos regras{[tl](Linha l) {
                                        switch (l) {
                                        case Linha::Totais: return Em(tl, {0, 1, 48, 49});
                                        case Linha::Linhas: return Em(tl, {0, 48, 49});
                                        case Linha::U1: return Em(tl, {0, 1, 2});
                                        case Linha::U2: return tl == 0;
                                        case Linha::U3: return Em(tl, {0, 1});
                                        case Linha::Fase1: return Em(tl, {0, 1, 2, 48, 49});
                                        case Linha::Fase2: return Em(tl, {0, 48, 49});
                                        case Linha::Fase3: return Em(tl, {0, 1, 48, 49});
                                        case Linha::Frequencia: return true;
                                        case Linha::Neutro: return tl == 0;
                                        }
                                        // Reached just for a Linha value that no case names; such
                                        // a row is hidden.
                                        return false;
                                    },
                                    {}, true, true};
    MostrarInstantaneos(j, k, regras);

    // The frequencies of phases 2 and 3 go to rows 14 and 15 of the computed min/max grid.
    const struct {
        // Ties a register to its index in MostraValorMinMax and its grid row. The conditions
        // repeat those of Fase2 and Fase3 above, so a phase's frequency appears with its other
        // values; change them together.
        int registro, indice, linha;
        bool mostra;
    } frequencias[] = {{30029, 36, 14, Em(tl, {0, 48, 49})}, {30031, 37, 15, Em(tl, {0, 1, 48, 49})}};
    // The grid belongs to another window, which may not exist yet.
    if (!FormDelta)
        return;
    for (const auto& f : frequencias) {
        if (!f.mostra) {
            // The three value columns are emptied even while the window is hidden, so it does not
            // open with a phase the present connection lacks.
            for (int c = 1; c <= 3; ++c)
                FormDelta->StringGrid->SetCells(c, f.linha, QString());
        } else if (plataforma::Visivel(FormDelta)) {
            // Computed extremes of these frequencies are updated just while the window is visible.
            MostraValorMinMax(j, k.Valor(30003, f.registro), f.indice, 1, f.linha);
        }
    }
}
