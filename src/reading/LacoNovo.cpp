/*
 * Polls two meter families and fills the reading window, pass after pass. Each public loop gives
 * Rodar a preparation function and a lambda that builds the list of Passo steps; a step reads a
 * block of registers into a Bloco, converts it and writes the edits. A step that returns false
 * ends its own work early, either because a read failed or because Rodando said the run is over.
 * Requests left by the tab's buttons are taken with TomarPedido inside the steps, so device writes
 * happen between reads. The digital I/O and status steps are shared by both loops.
 */
#include "reading/LacoNovo.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "deviceview/EstadoDispositivo.h"
#include "deviceview/Relacoes.h"
#include "minmax/LeMinMaxAC.h"
#include "minmax/MinMax.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "reading/BlocosLeitura.h"
#include "reading/Delta.h"
#include "reading/LacoClassico.h"
#include "reading/PassosNovos.h"
#include "reading/PomekLer.h"
#include "supervision/ImagemSupervisao.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace passos;

// ---- Digital I/O and status of the AC and DC families ------------------------------------------

bool LeEntradasSaidas(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Entradas e Saídas"));
    Bombear();
    // Both flags are taken once, before the first request, so the three reads below agree on which
    // groups take part.
    const bool edp3 = j->GroupBoxEDP3->isEnabled();
    const bool sd2 = j->GroupBoxSD2->isEnabled();
    Bloco k;
    const int32_t estados = k.Ler(30111, 5, EnderecoAtual);
    // Without this block nothing else in the step is attempted: the five state fields receive the
    // error code and the step ends.
    if (estados < 1) {
        ErroNosCampos({j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado, j->EditSD1Estado, j->EditSD2Estado},
                      estados);
        return false;
    }
    // Each state fills a whole register but uses one bit, bit 0 of the low byte, which is the
    // second byte of the pair. A pair 00 01 gives LIGADA, 00 00 gives DESLIGADA.
    const auto estado = [&](QLineEdit* e, int registro) {
        e->setText(k.Par(30111, registro)[1] & 1 ? QStringLiteral("LIGADA") : QStringLiteral("DESLIGADA"));
    };
    estado(j->EditEDP1Estado, 30111);
    estado(j->EditEDP2Estado, 30112);
    estado(j->EditSD1Estado, 30114);
    // The block carries five registers whatever the device has; the states of a disabled group are
    // read but not written to its field.
    if (sd2)
        estado(j->EditSD2Estado, 30115);
    if (edp3)
        estado(j->EditEDP3Estado, 30113);

    // The three pulse registers are read together even when the third input's group is disabled.
    const int32_t pulsos = k.Ler(30131, 3, EnderecoCadastro);
    if (pulsos < 1) {
        ErroNosCampos({j->EditEDP1Pulso, j->EditEDP2Pulso, j->EditEDP3Pulso}, pulsos);
        return false;
    }
    // The registers hold signed tenths, so a raw 125 is shown with one decimal as 12.5.
    const auto pulso = [&](int registro) { return TextoDecimal(LerInt16BE(k.Par(30131, registro)) * 0.1, 1); };
    j->EditEDP1Pulso->setText(pulso(30131));
    j->EditEDP2Pulso->setText(pulso(30132));
    // Here a disabled third input has its field emptied, so no pulse width of an earlier device
    // stays in it.
    j->EditEDP3Pulso->setText(edp3 ? pulso(30133) : QString());
    if (!Rodando())
        return false;

    // A counter takes two registers, so these four cover inputs 1 (30095) and 2 (30097).
    if (k.Ler(30095, 4, EnderecoCadastro) <= 0)
        return false;
    j->EditEDP1Cont->setText(TextoGeral(k.Valor(30095, 30095)));
    j->EditEDP2Cont->setText(TextoGeral(k.Valor(30095, 30097)));
    // The third counter has a read of its own, made just for an enabled group. If it fails the
    // field keeps its text and the step goes on, unlike the block above.
    if (edp3 && k.Ler(30099, 2, EnderecoCadastro) > 0)
        j->EditEDP3Cont->setText(TextoGeral(k.Valor(30099, 30099)));
    PiscaLedStatus(j, 1);
    if (!Rodando())
        return false;

    // Requests of the tab's buttons; every failed write is reported (output 2's as the device
    // family does, the others too so that none goes unnoticed). The run state is checked
    // before the second counter reset and before each output request but the first of SD-2.
    const bool verificar[7] = {false, true, false, true, true, false, true};
    // Remembers that the wait cursor is already on, so several requests in one pass set it once.
    // Coil 32 does not turn it on by itself.
    bool cursor = false;
    // The array verificar is indexed like kPedidosSaidas: entry i tells whether the run state is
    // checked before request i. Reordering that table means reordering the flags too.
    for (int i = 0; i < 7; ++i) {
        const PedidoSaida& p = kPedidosSaidas[i];
        // The cursor goes back to normal before leaving, because the reset after the loop is
        // skipped on this path.
        if (verificar[i] && !Rodando()) {
            plataforma::CursorEspera(false);
            return false;
        }
        if (!TomarPedido(p.pedido))
            continue;
        if (!cursor && p.coil != 32) {
            plataforma::CursorEspera(true);
            cursor = true;
        }
        // The field shows the new state's text as soon as the write succeeds, without waiting for
        // the next pass to read it back. A failed write is reported and the loop continues with
        // the next request.
        const int32_t w = EscreverPedido(EnderecoCadastro, p.coil, p.ligar);
        if (w == kFeito)
            (j->*p.edit)->setText(QString::fromLatin1(p.texto));
        else
            ErroPedidoLeitura(j, w, QString::fromUtf8(p.acao), p.sufixo);
    }
    plataforma::CursorEspera(false);
    return true;
}

// Fills two lists, the meter's own status from 33901 and the module's. Which register describes
// the module depends on the LoRa resource, and a failed word ends the step before the next is
// requested.
bool LeStatusMedidor(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo status do medidor"));
    const int u = EnderecoCadastro;
    if (!LePalavraStatus(u, 33901, j->ListBoxStatusMedidor, TextoStatusMedidor, true))
        return false;
    // Without the LoRa resource the module's word is 33903 and the step is complete; with it,
    // 33904 is read and decoded by TextoStatusLoRa instead.
    if (RecursosDispositivo[recurso::kLora] == 0)
        return LePalavraStatus(u, 33903, j->ListBoxStatusModulo, TextoStatusModulo, true);
    if (!LePalavraStatus(u, 33904, j->ListBoxStatusModulo, TextoStatusLoRa, false))
        return false;
    Bloco k;
    if (k.Ler(33911, 1, u) != 1)
        return false;
    // The register holds the magnitude and the sign is added here: a raw 87 is shown as -87.
    j->EditRSSI->setText(QString::number(-int(LerInt16BE(k.b))));
    return true;
}

// ---- The DC meter's blocks ---------------------------------------------------------------------

struct ValorDC {
    // The address within the instantaneous block at 30003. The minimum and maximum blocks have the
    // same layout, so MostrarValoresDC uses it as an offset from 30003.
    int registro;
    // Control names without suffix, and the base unit to which MostrarComPrefixo adds a prefix.
    const char *edit, *rotulo, *unidade;
};
// The order matters, because MostrarValoresDC checks the run state at fixed indices of this table.
constexpr ValorDC kValoresDC[] = {
    {30003, "EditUDC", "LabelUniDCU", "V"},   {30007, "EditIDC", "LabelUniDCI", "A"},
    {30011, "EditI1DC", "LabelUniI1DC", "A"}, {30013, "EditI2DC", "LabelUniI2DC", "A"},
    {30015, "EditI3DC", "LabelUniI3DC", "A"}, {30019, "EditPDC", "LabelUniDCP", "W"},
    {30021, "EditPNDC", "LabelUniDCPN", "W"}, {30023, "EditP1DC", "LabelUniP1DC", "W"},
    {30025, "EditP2DC", "LabelUniP2DC", "W"}, {30027, "EditP3DC", "LabelUniP3DC", "W"},
};

// The ten instantaneous quantities (or their minima or maxima, `sufixo` "min" or "max") from
// a 36-register block starting at `primeiro`.
bool MostrarValoresDC(TFormPomekLer* j, const Bloco& k, int primeiro, const char* sufixo) {
    // For the minima, with primeiro 31003 and sufixo "min", the entry 30007 becomes register
    // 31007, shown in EditIDCmin with its unit in LabelUniDCImin.
    for (int i = 0; i < 10; ++i) {
        const ValorDC& v = kValoresDC[i];
        MostrarComPrefixo(Edit(j, (QByteArray(v.edit) + sufixo).constData()),
                          Rotulo(j, (QByteArray(v.rotulo) + sufixo).constData()),
                          k.Par(primeiro, primeiro + v.registro - 30003), v.unidade);
        // The run state is checked after EditIDC, EditPNDC and EditP3DC, so a stop can leave the
        // later rows with their previous values.
        if ((i == 1 || i == 6 || i == 9) && !Rodando())
            return false;
    }
    return true;
}

bool LeInstantaneosDC(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo medições instantâneas"));
    Bloco k;
    // Anything but the full 36 registers counts as a failure, and the short circuit keeps an
    // incomplete block off the screen.
    return k.Ler(30003, 36, EnderecoCadastro) == 36 && MostrarValoresDC(j, k, 30003, "");
}

bool LeMinMaxDC(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo mínimos e máximos"));
    Bloco k;
    // The minima lie 1000 registers above the instantaneous block and the maxima another 1000
    // above that. The minima are on screen before the maxima are requested.
    if (k.Ler(31003, 36, EnderecoCadastro) != 36 || !MostrarValoresDC(j, k, 31003, "min"))
        return false;
    if (k.Ler(32003, 36, EnderecoCadastro) != 36 || !MostrarValoresDC(j, k, 32003, "max"))
        return false;
    // The reset comes after both blocks are shown, so the fields keep the values from before it
    // until they are read again. Its outcome does not change the step's result.
    if (TomarPedido(&PedidosLeitura::ZerarMinMax)) {
        plataforma::CursorEspera(true);
        EnviarZerarMinMax(j);
        plataforma::CursorEspera(false);
    }
    return true;
}

// Energies and charges, or demands: eight groups of a total and three channels, unscaled.
bool LeGruposDC(TFormPomekLer* j, const char* status, int primeiro, const std::array<std::array<int, 4>, 8>& registros,
                const std::array<std::array<const char*, 4>, 8>& edits) {
    j->DefinirPainelStatus(0, QString::fromUtf8(status));
    Bloco k;
    // Both tables are indexed by the same group and channel. Each value takes two registers, so
    // every address passed in must lie between primeiro and primeiro + 78 to stay inside the 80
    // read.
    if (k.Ler(primeiro, 80, EnderecoCadastro) != 80)
        return false;
    for (int g = 0; g < 8; ++g) {
        // Values are shown with three decimals and without changing the unit.
        for (int c = 0; c < 4; ++c)
            Edit(j, edits[g][c])->setText(TextoDecimal(k.Valor(primeiro, registros[g][c]), 3));
        // A stop takes effect between groups, so a total and its three channels are from the same
        // block.
        if (!Rodando())
            return false;
    }
    return true;
}

bool LeEnergiasCargasDC(TFormPomekLer* j) {
    // The addresses are listed because they follow no single formula: the first two totals, 30201
    // and 30203, are neighbours and their channels come later, while the third group runs evenly
    // from 30221. The last value, 30277, ends at 30278, within the block.
    return LeGruposDC(j, "Lendo energias e cargas", 30201,
                      {{{30201, 30205, 30207, 30209}, {30203, 30213, 30215, 30217}, {30221, 30223, 30225, 30227},
                        {30231, 30233, 30235, 30237}, {30241, 30245, 30247, 30249}, {30243, 30253, 30255, 30257},
                        {30261, 30263, 30265, 30267}, {30271, 30273, 30275, 30277}}},
                      {{{"EditE", "EditE1", "EditE2", "EditE3"}, {"EditEE", "EditEE1", "EditEE2", "EditEE3"},
                        {"EditET", "EditET1", "EditET2", "EditET3"}, {"EditER", "EditER1", "EditER2", "EditER3"},
                        {"EditAH", "EditAH1", "EditAH2", "EditAH3"}, {"EditAHE", "EditAHE1", "EditAHE2", "EditAHE3"},
                        {"EditAHT", "EditAHT1", "EditAHT2", "EditAHT3"}, {"EditAHR", "EditAHR1", "EditAHR2", "EditAHR3"}}});
}

bool LeDemandasDC(TFormPomekLer* j) {
    std::array<std::array<int, 4>, 8> registros{};
    // Demand addresses are regular: a group every 10 registers and a value every 2, so group 2,
    // channel 3 is 30301 + 20 + 6 = 30327. Registers 8 and 9 of each group are not shown.
    for (int g = 0; g < 8; ++g)
        for (int c = 0; c < 4; ++c)
            registros[g][c] = 30301 + 10 * g + 2 * c;
    return LeGruposDC(j, "Lendo demandas", 30301, registros,
                      {{{"EditDP", "EditDP1", "EditDP2", "EditDP3"}, {"EditDPE", "EditDPE1", "EditDPE2", "EditDPE3"},
                        {"EditDIT", "EditDI1", "EditDI2", "EditDI3"}, {"EditDIE", "EditDIE1", "EditDIE2", "EditDIE3"},
                        {"EditMDP", "EditMDP1", "EditMDP2", "EditMDP3"}, {"EditMDPE", "EditMDPE1", "EditMDPE2", "EditMDPE3"},
                        {"EditMDI", "EditMDI1", "EditMDI2", "EditMDI3"}, {"EditMDIE", "EditMDIE1", "EditMDIE2", "EditMDIE3"}}});
}

bool LeHorimetrosDC(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo Horímetro"));
    QLineEdit* const cargas[] = {j->EditCarga, j->EditCarga2, j->EditCarga3};
    QLineEdit* const horas[] = {j->EditHorimetro, j->EditHorimetro2, j->EditHorimetro3};
    Bloco k;
    // The load states come first; if they fail, the three load fields show the error and the hour
    // meters are not requested.
    if (k.Ler(30151, 3, EnderecoCadastro) <= 0) {
        for (QLineEdit* e : cargas)
            e->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    // Load 1: low byte of 30151; load 2: high byte of 30152; load 3: low byte of 30152.
    cargas[0]->setText(Carga(k.b[1] & 1));
    cargas[1]->setText(Carga(k.b[2] & 1));
    cargas[2]->setText(Carga(k.b[3] & 1));
    if (!Rodando())
        return false;
    // Three hour meters of two registers each. A failure here marks the hour fields and leaves the
    // load states just read in place.
    if (k.Ler(30161, 6, EnderecoCadastro) <= 0) {
        for (QLineEdit* e : horas)
            e->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    for (int i = 0; i < 3; ++i)
        horas[i]->setText(Horas(k.Valor(30161, 30161 + 2 * i)));
    uint8_t PedidosLeitura::* const pedidos[] = {&PedidosLeitura::ZerarHorimetro1, &PedidosLeitura::ZerarHorimetro2,
                                                &PedidosLeitura::ZerarHorimetro3};
    // Resets are handled after the hours are shown, so a reset is not overwritten by values read
    // before it. Request i goes with coil 62 + i and field i, giving coils 62 to 64.
    for (int i = 0; i < 3; ++i) {
        if (!Rodando())
            return false;
        ZerarHorimetro(j, pedidos[i], EnderecoCadastro, 62 + i, horas[i]);
    }
    return true;
}

// ---- The loops -------------------------------------------------------------------------------

// The AC and DC loops read the ratios once before their passes.
bool LerRelacoesAntes() {
    // Gives LerRelacoes the bool result that Rodar's preparation needs. The answer is true
    // whatever was read, so the ratios do not prevent the passes from starting.
    LerRelacoes();
    return true;
}

} // namespace

void LerMedicoesLumbra(TFormPomekLer* j, bool continuo) {
    // A step of its own, placed ahead of the measurements. With no request pending it succeeds at
    // once and the pass goes on.
    const auto pedidoMinMax = [j] {
        if (!TomarPedido(&PedidosLeitura::ZerarMinMax))
            return true;
        plataforma::CursorEspera(true);
        // A failed reset ends the run like a failed block.
        const bool zerado = EnviarZerarMinMax(j, true);
        // The cursor is restored before the result is returned, so a failed reset does not leave
        // it waiting.
        plataforma::CursorEspera(false);
        return zerado;
    };
    const int u = EnderecoCadastro;
    // The steps capture this by reference, so it has to live in this function until Rodar returns;
    // moving it into the lambda below would leave them with a dangling reference.
    const Identidade identidade{u, 2, false};
    // The version sequence leads the list, ahead of any measurement. AbaConsumoVisivel is
    // evaluated when the lambda builds the list, not when the step runs.
    Rodar(j, continuo, LerRelacoesAntes, [&]() -> std::vector<Passo> {
        return {
            {[j, &identidade] { return LeSequenciaVersao(j, identidade); }, true, false, false, true},
            {pedidoMinMax},
            {[j, u] { return LeInstantaneosLumbra(j, u, {30035, 30041, 30047, 30053, 30059, 30063}); }},
            {[j, u] { return LeEnergiasDemandas(j, u); }},
            {[j, u] { return LeDeltasEnergia(j, u); }},
            {[j, u] { return LeEnergiasFase(j, u); }},
            {[j] { return LeEntradasSaidas(j); }, true, true, true, false},
            {[j, u] { return LeHorimetro(j, u); }, true, true, true, false},
            {[j] { LeConsumoParcial(j); return true; }, AbaConsumoVisivel(j), true, true, false},
            {[j] { return LeStatusMedidor(j); }, true, false, false, false},
            {[j] {
                 j->DefinirPainelStatus(0, QStringLiteral("Lendo mínimos e máximos"));
                 // The result of LeMinMaxAC is not used, so this step does not end the run.
                 LeMinMaxAC(j);
                 return true;
             },
             true, false, true, false},
        };
    });
}

// Same structure as the AC loop with blocks of its own. There is no separate reset step, because
// LeMinMaxDC takes that request after showing the values.
void LerMedicoesLumbraDC(TFormPomekLer* j, bool continuo) {
    const Identidade identidade{EnderecoCadastro, 2, false};
    Rodar(j, continuo, LerRelacoesAntes, [&]() -> std::vector<Passo> {
        return {
            {[j, &identidade] { return LeSequenciaVersao(j, identidade); }},
            {[j] { return LeInstantaneosDC(j); }},
            {[j] { return LeEnergiasCargasDC(j); }},
            {[j] { return LeDemandasDC(j); }},
            {[j] { return LeEntradasSaidas(j); }, true, true, true, false},
            {[j] { return LeHorimetrosDC(j); }, true, true, true, false},
            {[j] { return LeMinMaxDC(j); }},
            {[j] { LeConsumoParcial(j); return true; }, AbaConsumoVisivel(j)},
            {[j] { return LeStatusMedidor(j); }, true, false, true, false},
        };
    });
}
