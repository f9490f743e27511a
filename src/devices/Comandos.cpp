/*
 * Sends reset, synchronise and restart commands to the current device or to many at once, as coil
 * writes except for one reset done by a register read. The single-device functions connect if
 * needed, send and report, after a model check or a question where the command has one. The
 * functions for all devices fill in a Percurso and hand it to Percorrer, which visits the register
 * row by row and ignores the write results; clearing the mass memory of all is a broadcast
 * instead. The single commands rely on shared values such as EnderecoCadastro, ModeloAtual and
 * IPAtual, which must describe the same device.
 */
#include "devices/Comandos.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/Geral.h"
#include "core/Selecao.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/SelecioneDisp.h"
#include "devices/LerEnergia.h"
#include "devices/ZerarComum.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCoreApplication>
#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kAviso = QStringLiteral("Aviso");
const QString kFalhaContador = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");
const QString kFuncaoInvalida = QStringLiteral("Função inválida para este dispositivo!");
const QString kEnviadoTodos = QStringLiteral("Comando enviado para os dispositivos!");

constexpr int kLigar = 1;
constexpr int kDesligar = 0;

// Coil sets of the period models, in the order they are written.
constexpr int kPeriodosMaximaDemanda[] = {61, 73, 67};
constexpr int kPeriodosDemanda[] = {62, 74, 68};
constexpr int kPeriodosEnergias[] = {57, 59, 58, 60, 69, 71, 70, 72, 63, 65, 64, 66};

constexpr int kPausaFimReinicio = 6000;
constexpr int kPausaApagarMMUm = 7000;
constexpr int kPausaApagarMMTodos = 10000;

// Both ends count: 144 and 152 are inside 144 to 152.
bool Entre(int valor, int de, int ate) { return valor >= de && valor <= ate; }

bool comandoEmCurso = false;

plataforma::RegistroReset reset([] { comandoEmCurso = false; });

using zerar::Ampulheta;
using zerar::Confirmar;
using zerar::Mostrar;

// "<pergunta> <IPAtual> ?" after a beep, question icon, caption "Atenção".
bool ConfirmarDispositivo(QWidget* janela, const char* pergunta) {
    return Confirmar(janela, kAtencao, QStringLiteral("%1 %2 ?").arg(QString::fromUtf8(pergunta), IPAtual),
                     plataforma::Icone::Pergunta);
}

void Falha(QWidget* janela, Ampulheta& cursor, const QString& texto = kFalhaContador) {
    // The wait cursor goes before the message opens. As the function returns void, a void caller
    // can write `return Falha(...)` to report and leave in one statement.
    cursor.Restaurar();
    Mostrar(janela, kAtencao, texto, plataforma::Icone::Erro);
}

void FuncaoInvalida(QWidget* janela, Ampulheta& cursor) {
    cursor.Restaurar();
    Mostrar(janela, kAtencao, kFuncaoInvalida, plataforma::Icone::Erro);
}

void Sucesso(QWidget* janela, Ampulheta& cursor, const QString& texto) {
    cursor.Restaurar();
    Mostrar(janela, kAviso, texto, plataforma::Icone::Aviso);
}

// Exact for 0 to 255; a larger number keeps only its low byte, so 257 would give 1.
uint8_t Unidade(int32_t endereco) { return static_cast<uint8_t>(endereco); }

// EscreverCoil of each coil while the ones before succeeded: 1, or the failing result.
template <std::size_t N>
int32_t EscreverEmSequencia(uint8_t unidade, const int (&coils)[N]) {
    // Stops at the first failure and undoes nothing. With {61, 73, 67} and a failure at 73, coil
    // 61 stays written, 67 is not sent and the result of 73 is returned. The array reference lets
    // a caller pass a braced list, whose length becomes N.
    for (int coil : coils) {
        const int32_t r = EscreverCoil(unidade, coil, kLigar);
        if (r != kFeito)
            return r;
    }
    return kFeito;
}

// One attempt each after the reconnect delay, as everything the walk and the broadcasts send.
void EscreverUmaVez(uint8_t unidade, int coil) {
    // The delay comes before each coil, also when a whole set is sent, so the twelve energy coils
    // cost twelve delays. The result is not looked at.
    plataforma::Esperar(AtrasoReconexao);
    ReqEscreverCoil(unidade, coil, kLigar);
}

template <std::size_t N>
void EscreverUmaVez(uint8_t unidade, const int (&coils)[N]) {
    for (int coil : coils)
        EscreverUmaVez(unidade, coil);
}

// The register walk.
struct Percurso {
    std::vector<int> coils;                      // written to every device, in order
    void (*periodos)(uint8_t) = nullptr;         // period set of the rows of a period model
    bool comRetentativas = false;                // EscreverCoil instead of one attempt
    std::function<bool(const cadastro::LinhaMedidor&)> linhaAceita;  // rows left out of the walk
    int pausaFinal = 0;
    // The menu commands select the first row afterwards, as a click on it does; the reset
    // windows leave the current device as it was.
    bool selecionarPrimeiro = true;
    QString tituloFinal = kAviso;
    QString textoFinal = kEnviadoTodos;
};

void Percorrer(QWidget* janela, const Percurso& p, Ampulheta& cursor) {
    {
        // The inner block ends this object before the final pause and the selection of the first
        // row.
        const principal::CaminhadaPeloCadastro caminhada;
        std::vector<cadastro::LinhaMedidor> linhas;
        PreencherListaIPsEnergia(&linhas);
        // The list keeps its capacity whatever the register holds.
        const uint32_t total = std::min<uint32_t>(TotalDispositivosEnergia, static_cast<uint32_t>(linhas.size()));
        // `i` indexes both ListaIPsEnergia and `linhas`, so the smaller count is the limit: a
        // total of 5 with 3 rows gives 3 passes.
        for (uint32_t i = 0; i < total; ++i) {
            const cadastro::LinhaMedidor& linha = linhas[i];
            // Without linhaAceita a listed row with an address is not refused for its model, so a
            // command that suits only some models has to set the filter.
            if (ListaIPsEnergia[i].isEmpty() || (p.linhaAceita && !p.linhaAceita(linha)))
                continue;
            // Each device talked to as itself, at its own unit id, whichever device is current;
            // the current device stays the one it was.
            const Dispositivo dispositivo = DispositivoDaLinha(linha);
            // Lives for one pass: the conversation with one device ends before the next begins,
            // also on `continue`.
            const ConversaCom conversa(dispositivo);
            ConectarDispositivo();
            plataforma::ProcessarEventos();
            // A row without a valid unit id gets no write. The test has to come before the number
            // is narrowed to one byte.
            if (!EnderecoValido(dispositivo.Endereco))
                continue;
            const uint8_t unidade = Unidade(dispositivo.Endereco);
            // A device that cannot be reached gets its writes all the same: they fail unnoticed.
            for (int coil : p.coils) {
                if (p.comRetentativas) {
                    plataforma::Esperar(AtrasoReconexao);
                    EscreverCoil(unidade, coil, kLigar);
                } else {
                    EscreverUmaVez(unidade, coil);
                }
            }
            // Sent on top of the common coils, not instead of them. In the demand command a period
            // model gets 1, 2, 62, 74 and 68.
            if (p.periodos && ModeloPeriodosP1P2(linha.Modelo, linha.Versao))
                p.periodos(unidade);
        }
    }
    plataforma::Esperar(p.pausaFinal);
    if (p.selecionarPrimeiro && !RegistroVazio()) {
        // The cursor has to stand on the first row before that row is selected; an empty register
        // has none, so the step is left out.
        Medidor()->First();
        principal::SelecionarLinhaAtual();
    }
    cursor.Restaurar();
    // Shown however many devices were reached: it tells that the commands were sent, not that they
    // were carried out.
    Mostrar(janela, p.tituloFinal, p.textoFinal, plataforma::Icone::Aviso);
}

bool ConfirmarTodos(QWidget* janela, const char* pergunta, bool comIcone) {
    return Confirmar(janela, comIcone ? kAtencao : QString(), QString::fromUtf8(pergunta),
                     comIcone ? plataforma::Icone::Pergunta : plataforma::Icone::Nenhum);
}

} // namespace

// ---- Model groups -------------------------------------------------------------------------

bool ModeloFamilia242(int modelo) { return ModeloFamiliaTavik(modelo) || ModeloFamiliaLumbra(modelo); }

// Tested by the single-device commands only; the walks do not consult it.
bool ModeloZeraEnergiasDemandas(int modelo) {
    return Entre(modelo, 144, 152) || Em(modelo, {160, 161, 176}) || ModeloFamilia242(modelo);
}

bool ModeloZeraMaximosUI(int modelo) { return Entre(modelo, 144, 152) || Em(modelo, {160, 161, 176}); }

bool ModeloSincroniza(int modelo) {
    return Entre(modelo, 144, 152) || Em(modelo, {160, 161, 176, 242, 243, 244, 246, 247, 248, 250});
}

bool ModeloMaximaDemandaCoil4(int modelo) {
    // The models that get coil 4 after coil 3: those of ModeloZeraEnergiasDemandas plus 116, 128
    // and 208.
    return Entre(modelo, 144, 152) || Em(modelo, {116, 128, 160, 161, 176, 208}) || ModeloFamilia242(modelo);
}

bool ModeloZeraMinMaxRegistro(int modelo, int versao, int firmware) {
    // The devices of the utility-format register view.
    return ModeloInt16Coravel(modelo, versao, firmware);
}

bool ModeloApagaMemoriaMassa(int modelo, int firmware) {
    // These two models depend on the firmware: 61 is refused and 62 accepted. The models listed
    // below pass with any firmware.
    if (modelo == 242 || modelo == 247)
        return firmware >= 62;
    return Em(modelo, {146, 148, 160, 161, 176, 243, 244, 245, 246, 248, 249, 250});
}

bool ModeloContadoresOperacao(int modelo) { return modelo == 152; }

// ---- Shared steps -------------------------------------------------------------------------

void EscreverCoilsEmTodos(QWidget* janela, const std::vector<int>& coils, bool soPeriodos, const QString& titulo,
                          const QString& texto) {
    // Declared first and so destroyed last: it covers the whole walk, final message included.
    const EscritaConfirmada escrita(janela);
    Ampulheta cursor;
    Percurso p;
    p.coils = coils;
    // The filter only leaves rows out. p.periodos stays unset, so a period model gets just the
    // coils passed in, with no period set added.
    if (soPeriodos)
        p.linhaAceita = [](const cadastro::LinhaMedidor& linha) {
            return ModeloPeriodosP1P2(linha.Modelo, linha.Versao);
        };
    p.selecionarPrimeiro = false;
    p.tituloFinal = titulo;
    p.textoFinal = texto;
    Percorrer(janela, p, cursor);
}

int32_t UnidadeDoComando() {
    // The unit id in use wins over the registered one. With neither valid the result is -1, which
    // has to be tested before it is narrowed to a byte, where it would become 255.
    if (EnderecoValido(EnderecoAtual))
        return EnderecoAtual;
    return EnderecoValido(EnderecoCadastro) ? EnderecoCadastro : -1;
}

void ConectarAoDispositivoEscolhido() {
    // Acts only on an open socket that belongs to another address. A connection to the right
    // device is kept, and a closed one is not opened here.
    if (SocketAtivo() && !ConectadoA(IPAtual))
        ConectarDispositivo();
}

// recusado_ copies the flag before the body sets it. The first object finds false and owns the
// flag; a second one made meanwhile finds true and counts as refused.
ComandoEmCurso::ComandoEmCurso() : recusado_(comandoEmCurso) { comandoEmCurso = true; }

ComandoEmCurso::~ComandoEmCurso() {
    // Only the owner clears the flag; a refused object doing so would let a third command in while
    // the first still runs.
    if (!recusado_)
        comandoEmCurso = false;
}


// ---- Period sets --------------------------------------------------------------------------

int32_t ZerarMaximaDemandaPeriodosUm(uint8_t unidade) { return EscreverEmSequencia(unidade, kPeriodosMaximaDemanda); }

int32_t ZerarDemandaPeriodosUm(uint8_t unidade) { return EscreverEmSequencia(unidade, kPeriodosDemanda); }

// This and the two like it have the signature Percurso::periodos takes. They drop the results,
// unlike the versions ending in Um, which return the first failure.
void ZerarMaximaDemandaPeriodos(uint8_t unidade) { EscreverUmaVez(unidade, kPeriodosMaximaDemanda); }

void ZerarDemandaPeriodos(uint8_t unidade) { EscreverUmaVez(unidade, kPeriodosDemanda); }

void ZerarEnergiasPeriodos(uint8_t unidade) { EscreverUmaVez(unidade, kPeriodosEnergias); }

// ---- Energies -----------------------------------------------------------------------------

void ZerarEnergiasUm(QWidget* janela) {
    if (!ConfirmarDispositivo(janela, "Deseja zerar energias do dispositivo"))
        return;
    Ampulheta cursor;
    if (!ModeloZeraEnergiasDemandas(ModeloAtual))
        return FuncaoInvalida(janela, cursor);
    ConectarAoDispositivoEscolhido();
    // The period energies go out with the walk only.
    if (EscreverEmSequencia(Unidade(EnderecoCadastro), {5, 50, 51, 52}) != kFeito)
        return Falha(janela, cursor);
    Sucesso(janela, cursor, QStringLiteral("Comando enviado para o dispositivo!"));
}

void ZerarEnergiasTodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Deseja zerar energias de todos os dispositivos?", false))
        return;
    Ampulheta cursor;
    Percurso p;
    p.coils = {5, 50, 51, 52};
    // A period model gets 4 common and 12 period coils, 16 delayed writes in all.
    p.periodos = ZerarEnergiasPeriodos;
    Percorrer(janela, p, cursor);
}

// ---- Demands ------------------------------------------------------------------------------

void ZerarDemandaUm(QWidget* janela) {
    if (!ConfirmarDispositivo(janela, "Deseja zerar demanda do dispositivo"))
        return;
    Ampulheta cursor;
    const uint8_t unidade = Unidade(EnderecoCadastro);
    // Period models take 62, 74 and 68 and skip the model list. The others take 1 and 2, and the
    // 242 family 8 and 9 as well. Both ways end with coil 7 below.
    if (ModeloPeriodosP1P2(ModeloAtual, VersaoAtual)) {
        ConectarAoDispositivoEscolhido();
        if (ZerarDemandaPeriodosUm(unidade) != kFeito)
            return Falha(janela, cursor);
    } else {
        if (!ModeloZeraEnergiasDemandas(ModeloAtual))
            return FuncaoInvalida(janela, cursor);
        ConectarAoDispositivoEscolhido();
        // A demand the device refused stays unreset: say so rather than "Demanda zerada!".
        std::vector<int> coils = {1, 2};
        if (ModeloFamilia242(ModeloAtual))
            coils.insert(coils.end(), {8, 9});
        // Stops at the first refusal and shows two messages: the error that came back, then the
        // general failure text.
        for (int coil : coils) {
            const int32_t r = EscreverCoil(unidade, coil, kLigar);
            if (r != kFeito) {
                cursor.Restaurar();
                MostrarErro(r);
                return Falha(janela, cursor);
            }
        }
    }
    // Coil 7 is the one SincronizarUm writes. The command counts as done only when this write
    // succeeds too.
    plataforma::Esperar(AtrasoReconexao);
    if (EscreverCoil(unidade, 7, kLigar) != kFeito)
        return Falha(janela, cursor);
    Sucesso(janela, cursor, QStringLiteral("Demanda zerada!"));
}

void ZerarDemandaTodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Deseja zerar demanda de todos os dispositivos?", true))
        return;
    Ampulheta cursor;
    Percurso p;
    // Unlike in the single command, coils 1 and 2 also go to the period models, ahead of their own
    // set, and 7, 8 and 9 are not sent.
    p.coils = {1, 2};
    p.periodos = ZerarDemandaPeriodos;
    Percorrer(janela, p, cursor);
}

// ---- Maximum demands ------------------------------------------------------------------------

void ZerarMaximaDemandaUm(QWidget* janela) {
    // Only this group of models is asked here; for the others the writes start without a question.
    // The unit id is padded to three digits, 7 as "007".
    if (ModeloAnalisadorNG(ModeloAtual)) {
        const QString texto = QStringLiteral("Deseja zerar máxima demanda do dispositivo %1?")
                                  .arg(EnderecoCadastro, 3, 10, QLatin1Char('0'));
        if (!Confirmar(janela, kAtencao, texto, plataforma::Icone::Nenhum))
            return;
    }
    Ampulheta cursor;
    const uint8_t unidade = Unidade(EnderecoCadastro);
    ConectarAoDispositivoEscolhido();
    if (EscreverCoil(unidade, 3, kLigar) != kFeito)
        return Falha(janela, cursor);
    if (ModeloMaximaDemandaCoil4(ModeloAtual) && EscreverCoil(unidade, 4, kLigar) != kFeito)
        return Falha(janela, cursor);
    // Coil 11 follows only when 10 was accepted, and neither result changes the message.
    if (ModeloFamilia242(ModeloAtual) && EscreverCoil(unidade, 10, kLigar) == kFeito)
        EscreverCoil(unidade, 11, kLigar);
    if (ModeloPeriodosP1P2(ModeloAtual, VersaoAtual) && ZerarMaximaDemandaPeriodosUm(unidade) != kFeito)
        return Falha(janela, cursor);
    Sucesso(janela, cursor, QStringLiteral("Máxima demanda zerada!"));
}

void ZerarMaximaDemandaTodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Deseja zerar máxima demanda de todos os dispositivos?", false))
        return;
    Ampulheta cursor;
    // First every device behind the current connection, then the walk.
    EscreverUmaVez(0, 3);
    // Unit 0 is the Modbus broadcast address: devices act on it without replying, so there is no
    // result to check. The walk then sends both coils again to each device by itself.
    EscreverUmaVez(0, 4);
    Percurso p;
    p.coils = {3, 4};
    p.periodos = ZerarMaximaDemandaPeriodos;
    Percorrer(janela, p, cursor);
}

// ---- Voltage and current maxima -------------------------------------------------------------

void ZerarMaximosUIUm(QWidget* janela) {
    if (!ConfirmarDispositivo(janela, "Deseja zerar mínimos e máximos da tensão e corrente do dispositivo"))
        return;
    Ampulheta cursor;
    if (!ModeloZeraMaximosUI(ModeloAtual))
        return FuncaoInvalida(janela, cursor);
    ConectarAoDispositivoEscolhido();
    if (EscreverCoil(Unidade(EnderecoCadastro), 53, kLigar) != kFeito)
        return Falha(janela, cursor);
    Sucesso(janela, cursor, QStringLiteral("Mínimos e Máximos da tensão e corrente zerados!"));
}

void ZerarMaximosUITodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Deseja zerar máximos tensão e corrente trifásicos de todos os dispositivos?", true))
        return;
    Ampulheta cursor;
    Percurso p;
    // The coil is listed twice, so each visited device gets it twice, each time after its own
    // delay.
    p.coils = {53, 53};
    Percorrer(janela, p, cursor);
}

// ---- Synchronisation ------------------------------------------------------------------------

void SincronizarUm(QWidget* janela) {
    if (!ConfirmarDispositivo(janela, "Deseja sincronizar o dispositivo"))
        return;
    Ampulheta cursor;
    if (!ModeloSincroniza(ModeloAtual))
        return FuncaoInvalida(janela, cursor);
    ConectarAoDispositivoEscolhido();
    if (EscreverCoil(Unidade(EnderecoCadastro), 7, kLigar) != kFeito)
        return Falha(janela, cursor, QStringLiteral("Falha na comunicação!\n\nDispositivo não foi sincronizado."));
    Sucesso(janela, cursor, QStringLiteral("Dispositivo sincronizado!"));
}

void SincronizarTodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Deseja sincronizar todos os dispositivos?", false))
        return;
    Ampulheta cursor;
    Percurso p;
    p.coils = {7};
    // Uses EscreverCoil for the walk's writes; a failure still goes unreported.
    p.comRetentativas = true;
    Percorrer(janela, p, cursor);
}

// ---- Restart --------------------------------------------------------------------------------

void ReiniciarDispositivoUm(QWidget* janela) {
    if (!ConfirmarDispositivo(janela, "Deseja reiniciar dispositivo"))
        return;
    Ampulheta cursor;
    ConectarAoDispositivoEscolhido();
    // The device restarts on the spot and may drop the connection before it answers, so the
    // result says nothing.
    EscreverCoil(Unidade(EnderecoCadastro), 6, kDesligar);
    // The old connection may be gone after the restart, so it is renewed, and opened anew if that
    // left no active socket. Only then is the row selected again.
    ReconectarSocket();
    if (!SocketAtivo())
        ConectarDispositivo();
    principal::SelecionarLinhaAtual();
    Sucesso(janela, cursor, QStringLiteral("Dispositivo reiniciado!"));
}

void ReiniciarDispositivoTodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Reiniciar TODOS os dispositivos (contadores não serão zerados)?", false))
        return;
    Ampulheta cursor;
    // The energy window starts again from its first page after the devices restart.
    PrimeiroDispositivoPagina = 0;
    Percurso p;
    p.coils = {6};
    // The devices come back before the first one is selected again.
    p.pausaFinal = kPausaFimReinicio;
    Percorrer(janela, p, cursor);
}

// ---- Minima and maxima by reading -----------------------------------------------------------

void ZerarMinimosMaximosRegistro(QWidget* janela) {
    // The model is checked before the question, so an unsupported device is refused without
    // asking.
    if (!ModeloZeraMinMaxRegistro(ModeloAtual, VersaoAtual, FirmwareAtual)) {
        Mostrar(janela, kAtencao, kFuncaoInvalida, plataforma::Icone::Erro);
        return;
    }
    if (!ConfirmarDispositivo(janela, "Deseja zerar mínimos e máximos da tensão e corrente do dispositivo"))
        return;
    Ampulheta cursor;
    plataforma::ProcessarEventos();
    ConectarAoDispositivoEscolhido();
    // Reading this block resets the device's minima and maxima; the values are not used.
    uint8_t valores[24] = {};
    // Twelve registers of two bytes fill the 24-byte buffer. Zero or a negative result is a
    // failure; a positive count passes, since only the act of reading matters.
    if (LerInputRegisters(Unidade(EnderecoCadastro), 39035, 12, valores, sizeof valores) <= 0)
        return Falha(janela, cursor);
    Sucesso(janela, cursor, QStringLiteral("Mínimos e Máximos da tensão e corrente zerados!"));
}

// ---- Mass memory ----------------------------------------------------------------------------

void ZerarMemoriaMassaUm(QWidget* janela) {
    plataforma::TTabela* t = Medidor();
    // The model comes from the register's current row but the firmware from the current device, so
    // the two must be the same device. An absent or empty register gives model 0, which is in no
    // list and is refused.
    const int modelo = t && !t->IsEmpty() ? cadastro::LerLinha(t).Modelo : 0;
    if (!ModeloApagaMemoriaMassa(modelo, FirmwareAtual)) {
        Mostrar(janela, kAtencao, QStringLiteral("Função inválida! Este dispositivo não possui memória de massa."),
                plataforma::Icone::Erro);
        return;
    }
    if (!Confirmar(janela, kAtencao, QStringLiteral("Deseja zerar memória de massa do dispositivo %1?").arg(IPAtual),
                   plataforma::Icone::Pergunta))
        return;
    Ampulheta cursor;
    ConectarAoDispositivoEscolhido();
    if (EscreverCoil(Unidade(EnderecoCadastro), 80, kLigar) != kFeito)
        return Falha(janela, cursor, QStringLiteral("Falha na comunicação!\n\nDispositivo não foi reiniciado."));
    // The device needs the time to clear its memory before anything else reaches it.
    plataforma::Esperar(kPausaApagarMMUm);
    Mostrar(janela, QStringLiteral("AVISO"), QStringLiteral("Comando de reset da MM enviado!"),
            plataforma::Icone::Informacao, false);
    cursor.Restaurar();
    plataforma::Bip();
}

void ZerarMemoriaMassaTodos(QWidget* janela) {
    if (!ConfirmarTodos(janela, "Deseja zerar memória de massa de todos os dispositivos?", true))
        return;
    Ampulheta cursor;
    // One broadcast over the current connection and no walk, so devices behind other connections
    // are not reached. With no reply to wait for, the fixed pause stands in for an end signal.
    EscreverUmaVez(0, 80);
    plataforma::Esperar(kPausaApagarMMTodos);
    cursor.Restaurar();
    Mostrar(janela, kAviso, kEnviadoTodos, plataforma::Icone::Aviso);
}

// ---- Hours of operation and starts ----------------------------------------------------------

void ZerarContadorUm(QWidget* janela, int coil) {
    // Asks for no confirmation, unlike ZerarContadorTodos; a question is up to the caller.
    Ampulheta cursor;
    // Coil 90 is the factory reset of the models with their own unit id.
    if (coil == 90 && ModeloEnderecoProprio(ModeloAtual))
        return FuncaoInvalida(janela, cursor);
    ConectarAoDispositivoEscolhido();
    plataforma::Esperar(AtrasoReconexao);
    if (EscreverCoil(Unidade(EnderecoCadastro), coil, kLigar) != kFeito)
        return Falha(janela, cursor);
    // A coil other than 90 is announced as the starts counter, so a further coil number would need
    // its own text here and in ZerarContadorTodos.
    Sucesso(janela, cursor,
            coil == 90 ? QStringLiteral("Horas de operação zerado!") : QStringLiteral("Contador de Partidas zerado!"));
}

void ZerarContadorTodos(QWidget* janela, int coil) {
    const char* pergunta = coil == 90 ? "Deseja zerar as horas de operação de todos os dispositivos?"
                                      : "Deseja zerar o contador de partida de todos os dispositivos?";
    if (!ConfirmarTodos(janela, pergunta, false))
        return;
    Ampulheta cursor;
    Percurso p;
    p.coils = {coil};
    // Keeps the walk to model 152. Without this filter coil 90 would also reach the models on
    // which it is the factory reset.
    p.linhaAceita = [](const cadastro::LinhaMedidor& linha) { return ModeloContadoresOperacao(linha.Modelo); };
    Percorrer(janela, p, cursor);
}
