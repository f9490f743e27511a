// The main window's device commands: the resets and control commands of the "Comandos" menu,
// the mass-memory erase items and the storage pause button. Every one of them writes to a
// device, so each refuses the read-only level itself, whatever the menus show.
#include "app/Main.h"
#include "platform/Eventos.h"
#include "app/MainApoio.h"

#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "devices/Comandos.h"
#include "devices/Zerardc.h"
#include "platform/Dialogos.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kAtencaoMaiusculas = QStringLiteral("ATENÇÃO");


// Runs a device command unless the session is read-only or another command is running.
template <class Acao>
void Executar(Acao acao) {
    // Tested before the command guard is created, so a read-only click leaves no trace in the
    // running-command state.
    if (AcessoRestrito)
        return;
    // The guard must stay a named local: it lives until acao has returned, so it also covers the
    // selection dialog and the message boxes shown inside the command. A temporary would be
    // destroyed at the end of its own statement, before acao runs.
    ComandoEmCurso emCurso;
    if (emCurso.Recusado())
        return;
    acao();
}

// Selection step of the "Selecionar" commands: false when the register is empty, the operator
// cancelled or the chosen device could not be made current.
bool SelecionarParaComando(const QString& legenda) {
    // The check leaves its result in the shared CadastroVazio, so it has to run before the test
    // below; otherwise the test would read the result of an earlier check.
    VerificarCadastroVazio(true);
    if (CadastroVazio)
        return false;
    return ::SelecionarDispositivo(legenda);
}

bool RegistroComDispositivos() {
    VerificarCadastroVazio(true);
    return CadastroVazio == 0;
}

// The energy, demand and maximum-demand resets of the DC meter have a window of their own.
void SelecionarEZerar(TFormMain* janela, const char* legenda, void (*worker)(QWidget*)) {
    // Captions arrive as narrow literals with accents, such as "máximas", and need the UTF-8
    // conversion; a Latin-1 one would garble them.
    if (!SelecionarParaComando(QString::fromUtf8(legenda)))
        return;
    // Looked at only after the selection, because ModeloAtual has to describe the device just
    // chosen and not the previous one. Model 244 never reaches the worker: it gets the window, or
    // nothing happens when FormZerarDC is null.
    if (ModeloAtual == 244) {
        if (FormZerarDC)
            plataforma::MostrarModal(FormZerarDC);
        return;
    }
    // The worker takes no device argument; it depends on the selection above having made the
    // device current.
    worker(janela);
}

// Link check and cloud send: a write that reached no device asks for the device again; a coil
// the device refused is an error with its code, never the "sent" notice.
void EnviarCoilAtual(TFormMain* janela, int coil, const QString& enviado) {
    plataforma::CursorEspera(true);
    const int32_t unidade = UnidadeDoComando();
    // The address is validated before it is narrowed to one byte, since the cast would wrap 256 to
    // 0 and address another unit. With an invalid address nothing is written and r holds
    // kSemResposta.
    const int32_t r = EnderecoValido(unidade) ? EscreverCoil(static_cast<uint8_t>(unidade), coil, 1) : kSemResposta;
    // Restored before the outcome is judged, so no message box below opens under the wait cursor.
    plataforma::CursorEspera(false);
    // Separates "no device" from "device refused". An invalid address, or a failed write with the
    // socket down, asks the operator to select the meter again; a failed write with the socket
    // still active falls through to the error with its code.
    const bool semDispositivo = !EnderecoValido(unidade) || (r != kFeito && !SocketAtivo());
    if (semDispositivo) {
        plataforma::Mensagem(janela, kAtencaoMaiusculas,
                             QStringLiteral("Erro ao enviar comando, selecione o medidor e tente novamente!"),
                             plataforma::Icone::Aviso);
        return;
    }
    if (r != kFeito) {
        MostrarErro(r);
        return;
    }
    plataforma::Mensagem(janela, kAtencaoMaiusculas, enviado, plataforma::Icone::Aviso);
}

// Builds only the text of the confirmation question. The values listed here are not sent to the
// device, so editing them changes what the operator reads and not what the reset does.
QString TextoRestauracaoFabrica() {
    // The device's defaults after the reset: Bluetooth password and time server.
    const QString senhaBluetooth = QStringLiteral("9462");
    const QString servidorSntp = QStringLiteral("pool.ntp.br");
    return QStringLiteral("Atenção!\n\nRedefinir as configurações de fábrica pode alterar parâmetros utilizados na "
                          "comunicação, ocasionando na perda da comunicação entre o software e o dispositivo!\n\n"
                          "Deseja realizar o reset de fábrica no Dispositivo?\n\nSerão definidos os parâmetros a "
                          "seguir:\n\nBaudrate: 9600\nFormato: 8n2\nIp: 10.0.0.1\nMascara: 255.0.0.0\nGateway: "
                          "0.0.0.0\nEthernet (se aplicável): IP Estático\nWifi (se aplicável): DHCP\n\nBluetooth (se "
                          "aplicável):\nNome: Modelo_Serie\nSenha: ") +
           senhaBluetooth + QStringLiteral("\n\nSNTP:\nFuso: -3\nIntervalo: 12h\nServidor: ") + servidorSntp;
}

// Common exit for a failed read or write of the pause register. It ends the wait cursor first,
// then shows the error for the code, and after that the sentence naming the step that failed.
void FalhaPausar(const QString& texto, int32_t codigo) {
    plataforma::CursorEspera(false);
    MostrarErro(codigo);
    plataforma::Bip();
    plataforma::Mensagem(nullptr, QStringLiteral("AVISO"), texto, plataforma::Icone::Erro);
}

} // namespace

void TFormMain::ConectarComandosDispositivo() {
    // Captions the creation leaves to the commands.
    MenuFabrica->setText(QStringLiteral("Restauração de fábrica"));
    menuCoilLinkCheck->setText(QStringLiteral("Forçar Link Check LoRa"));
    menuForcaEnvioNuvem->setText(QStringLiteral("Forçar envio para nuvem"));
    Horimetro->setText(QStringLiteral("Operação"));

    // "Operação", "Partidas" and "Mínimos e Máximos" open their own "Todos"/"Selecionar" entries.
    struct Entrada {
        // Address of the window's own action pointer, so that Submenu can store the newly created
        // action in it.
        QAction** acao;
        const char* nome;
        const char* legenda;
    };
    // Creates the entries and fills the window's pointers through acao. The menu is parented to
    // the window because QAction::setMenu does not take ownership of it.
    const auto Submenu = [this](QAction* item, std::initializer_list<Entrada> entradas) {
        auto* menu = new QMenu(this);
        for (const Entrada& e : entradas) {
            *e.acao = menu->addAction(QString::fromLatin1(e.legenda));
            (*e.acao)->setObjectName(QString::fromLatin1(e.nome));
        }
        item->setMenu(menu);
    };
    // The submenus must be built before the Ligar calls below: OperacaoTodos, Selecionar2,
    // SelecionarMinMax and the others listed here get their value only now, and Ligar takes the
    // pointer as it stands at the call.
    Submenu(Horimetro, {{&OperacaoTodos, "OperacaoTodos", "Todos"}, {&OperacaoSelecionar, "OperacaoSelecionar", "Selecionar"}});
    Submenu(Partidas, {{&Todos2, "Todos2", "Todos"}, {&Selecionar2, "Selecionar2", "Selecionar"}});
    Submenu(MenuMinimoseMaximos, {{&SelecionarMinMax, "SelecionarMinMax", "Selecionar"}});

    // Each call adds a new connection, so wiring the same action twice would run its handler twice
    // per click. The action is also handed to QuandoLivre together with the method.
    const auto Ligar = [this](QAction* a, void (TFormMain::*metodo)()) {
        connect(a, &QAction::triggered, this, QuandoLivre(this, metodo, a));
    };
    Ligar(MenuEnergiasUm, &TFormMain::MenuEnergiasUmClick);
    Ligar(MenuEnergiasTodos, &TFormMain::MenuEnergiasTodosClick);
    Ligar(MenuDemandasUm, &TFormMain::MenuDemandasUmClick);
    Ligar(MenuDemandasTodos, &TFormMain::MenuDemandasTodosClick);
    Ligar(MenuMaxDemUm, &TFormMain::MenuMaxDemUmClick);
    Ligar(MenuMaxDemTodos, &TFormMain::MenuMaxDemTodosClick);
    Ligar(MenuMaxUIUm, &TFormMain::MenuMaxUIUmClick);
    Ligar(MenuMaxUITodos, &TFormMain::MenuMaxUITodosClick);
    Ligar(MenuSincronizarUm, &TFormMain::MenuSincronizarUmClick);
    Ligar(MenuSincronizarTodos, &TFormMain::MenuSincronizarTodosClick);
    Ligar(MenuReiniciarUm, &TFormMain::MenuReiniciarUmClick);
    Ligar(MenuReiniciarTodos, &TFormMain::MenuReiniciarTodosClick);
    Ligar(SelecionarMinMax, &TFormMain::SelecionarMinMaxClick);
    Ligar(OperacaoSelecionar, &TFormMain::OperacaoSelecionarClick);
    Ligar(OperacaoTodos, &TFormMain::OperacaoTodosClick);
    Ligar(Selecionar2, &TFormMain::Selecionar2Click);
    Ligar(Todos2, &TFormMain::Todos2Click);
    Ligar(MenuFabrica, &TFormMain::MenuFabricaClick);
    Ligar(menuCoilLinkCheck, &TFormMain::menuCoilLinkCheckClick);
    Ligar(menuForcaEnvioNuvem, &TFormMain::menuForcaEnvioNuvemClick);
    Ligar(MenuMemoUm, &TFormMain::MenuMemoUmClick);
    Ligar(MenuMemoTodos, &TFormMain::MenuMemoTodosClick);
    Ligar(MenuMMApagarSelecionar, &TFormMain::MenuMMApagarSelecionarClick);
    Ligar(MenuMMApagarTodos, &TFormMain::MenuMMApagarTodosClick);
    // Connected by hand because Ligar accepts only a QAction and its triggered signal, while the
    // button emits clicked.
    connect(BitBtnPausarArmazenamento, &QPushButton::clicked, this,
            QuandoLivre(this, &TFormMain::BitBtnPausarArmazenamentoClick, BitBtnPausarArmazenamento));
}

// ---- Energies, demands, maximum demands -----------------------------------------------------

void TFormMain::MenuEnergiasUmClick() {
    Executar([this] { SelecionarEZerar(this, "Zerar energias - Selecione dispositivo", ZerarEnergiasUm); });
}

void TFormMain::MenuEnergiasTodosClick() {
    // Works on the whole register, so there is no selection dialog and no detour to the DC meter's
    // window, whatever model is current.
    Executar([this] {
        if (RegistroComDispositivos())
            ZerarEnergiasTodos(this);
    });
}

void TFormMain::MenuDemandasUmClick() {
    Executar([this] { SelecionarEZerar(this, "Zerar demandas - Selecione dispositivo", ZerarDemandaUm); });
}

void TFormMain::MenuDemandasTodosClick() {
    Executar([this] {
        if (RegistroComDispositivos())
            ZerarDemandaTodos(this);
    });
}

void TFormMain::MenuMaxDemUmClick() {
    Executar([this] {
        SelecionarEZerar(this, "Zerar máximas demandas - Selecione dispositivo", ZerarMaximaDemandaUm);
    });
}

void TFormMain::MenuMaxDemTodosClick() {
    Executar([this] {
        if (RegistroComDispositivos())
            ZerarMaximaDemandaTodos(this);
    });
}

// ---- Voltage and current maxima, synchronisation, restart ------------------------------------

void TFormMain::MenuMaxUIUmClick() {
    // Uses the plain selection step and not SelecionarEZerar, so model 244 goes to the worker here
    // like the other models. The synchronise, restart and mass-memory commands do the same.
    Executar([this] {
        if (SelecionarParaComando(QStringLiteral("Zerar máximos Tensão e Corrente - Selecione dispositivo")))
            ZerarMaximosUIUm(this);
    });
}

void TFormMain::MenuMaxUITodosClick() {
    Executar([this] {
        if (RegistroComDispositivos())
            ZerarMaximosUITodos(this);
    });
}

void TFormMain::MenuSincronizarUmClick() {
    Executar([this] {
        if (SelecionarParaComando(QStringLiteral("Sincronizar - Selecione dispositivo")))
            SincronizarUm(this);
    });
}

void TFormMain::MenuSincronizarTodosClick() {
    Executar([this] {
        if (RegistroComDispositivos())
            SincronizarTodos(this);
    });
}

void TFormMain::MenuReiniciarUmClick() {
    Executar([this] {
        if (SelecionarParaComando(QStringLiteral("Reiniciar - Selecione dispositivo")))
            ReiniciarDispositivoUm(this);
    });
}

void TFormMain::MenuReiniciarTodosClick() {
    Executar([this] {
        if (RegistroComDispositivos())
            ReiniciarDispositivoTodos(this);
    });
}

void TFormMain::SelecionarMinMaxClick() {
    Executar([this] {
        if (SelecionarParaComando(QStringLiteral("Zerar máximos Tensão e Corrente - Selecione dispositivo")))
            ZerarMinimosMaximosRegistro(this);
    });
}

// ---- Hours of operation and starts -----------------------------------------------------------

void TFormMain::OperacaoSelecionarClick() {
    Executar([this] {
        // Switched on before the selection, so the cancelled path has to switch it off itself; the
        // return below leaves only the lambda and would otherwise keep the wait cursor. After a
        // successful selection it is still on when the worker starts.
        plataforma::CursorEspera(true);
        if (!SelecionarParaComando(QStringLiteral("Reiniciar - Selecione dispositivo"))) {
            plataforma::CursorEspera(false);
            return;
        }
        ZerarContadorUm(this, 90);
    });
}

void TFormMain::OperacaoTodosClick() {
    Executar([this] { ZerarContadorTodos(this, 90); });
}

void TFormMain::Selecionar2Click() {
    Executar([this] {
        plataforma::CursorEspera(true);
        if (!SelecionarParaComando(QStringLiteral("Reiniciar - Selecione dispositivo"))) {
            plataforma::CursorEspera(false);
            return;
        }
        // Same flow as the hours of operation, with 89 choosing the starts counter.
        ZerarContadorUm(this, 89);
    });
}

void TFormMain::Todos2Click() {
    Executar([this] { ZerarContadorTodos(this, 89); });
}

// ---- Current device ----------------------------------------------------------------------------

void TFormMain::MenuFabricaClick() {
    // Its warning question guards it; only the read-only login may not reset a device.
    if (AcessoRestrito)
        return;
    Executar([this] {
        // Anything but an explicit "Sim" ends the command before a byte is written.
        if (plataforma::Mensagem(this, kAtencaoMaiusculas, TextoRestauracaoFabrica(), plataforma::Icone::Aviso,
                                 plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
            return;
        plataforma::CursorEspera(true);
        // Read before the reset and kept in a local, because the same address is needed afterwards
        // to restore the unit id that the reset clears.
        const int32_t unidade = UnidadeDoComando();
        // The address is restored and success reported only when the coil write is confirmed; the
        // left-hand test keeps an invalid address from being narrowed and written.
        if (EnderecoValido(unidade) && EscreverCoil(static_cast<uint8_t>(unidade), 90, 1) == kFeito) {
            // The reset also clears the unit id: give it back by the serial number.
            DefinirEnderecoPorSerie(static_cast<uint32_t>(NSerieAtual), static_cast<uint8_t>(unidade));
            ReconectarSocket();
            plataforma::CursorEspera(true);
            plataforma::ProcessarEventos();
            plataforma::Mensagem(this, kAtencaoMaiusculas, QStringLiteral("Reset de Fabrica executado no Dispositivo!"),
                                 plataforma::Icone::Aviso);
        }
        plataforma::CursorEspera(false);
    });
}

void TFormMain::menuCoilLinkCheckClick() {
    // Differs from the cloud send only in coil number and notice; the notice appears only when the
    // device accepted the write.
    Executar([this] { EnviarCoilAtual(this, 92, QStringLiteral("Coil 92 enviado para o dispositivo selecionado!")); });
}

void TFormMain::menuForcaEnvioNuvemClick() {
    Executar([this] { EnviarCoilAtual(this, 95, QStringLiteral("Comando enviado para o dispositivo selecionado!")); });
}

void TFormMain::BitBtnPausarArmazenamentoClick() {
    Executar([this] {
        const int32_t unidade = UnidadeDoComando();
        // Must precede the cast below, which would silently wrap a value outside one byte.
        if (!EnderecoValido(unidade))
            return;
        const uint8_t u = static_cast<uint8_t>(unidade);
        uint8_t registro[2] = {};
        // Only a whole register is written back: anything else would clear the other flags.
        const int32_t lidos = LerHoldingRegisters(u, 40007, 1, registro, sizeof registro);
        // The result is either the number of registers read or a code, so exactly 1 is the only
        // success; any other value is passed on as the code to show.
        if (lidos != 1)
            return FalhaPausar(QStringLiteral("Falha na leitura do Pausar armazenamento!"), lidos);
        // Bit 0x20 of the second byte is the pause flag. The state comes from the device on every
        // click and not from the caption, so a caption out of step cannot invert the command.
        const bool pausado = (registro[1] & 0x20) != 0;
        // Toggles that bit alone: 0x21 means paused and becomes 0x01, while 0x01 becomes 0x21. The
        // first byte goes back exactly as it was read.
        registro[1] = static_cast<uint8_t>(pausado ? registro[1] & ~0x20 : registro[1] | 0x20);
        const int32_t escrito = EscreverRegisters(u, 40007, 1, registro);
        if (escrito != kFeito)
            return FalhaPausar(QStringLiteral("Falha ao alterar o Pausar armazenamento!"), escrito);
        // The caption names the next action, once the device holds the new state.
        BitBtnPausarArmazenamento->setText(pausado ? QStringLiteral("Pausar") : QStringLiteral("Liberar"));
        // Sent last, after the register write has succeeded, so a failed read or write never
        // reaches this coil. The socket is reconnected only when the coil is accepted; otherwise
        // its code is shown.
        const int32_t aplicado = EscreverCoil(u, 6, 1);
        if (aplicado == kFeito)
            ReconectarSocket();
        else
            MostrarErro(aplicado);
    });
}

// ---- Mass memory ---------------------------------------------------------------------------------

void TFormMain::MenuMemoUmClick() {
    // Also serves the "Apagar" selection item, so a change here alters both menu entries.
    Executar([this] {
        if (SelecionarParaComando(QStringLiteral("Zerar MM - Selecione dispositivo")))
            ZerarMemoriaMassaUm(this);
    });
}

void TFormMain::MenuMemoTodosClick() {
    Executar([this] {
        if (RegistroComDispositivos())
            ZerarMemoriaMassaTodos(this);
    });
}

// Delegates without its own Executar: the called handler already takes the guard, and a second one
// around it would make the inner command count as already running and be refused.
void TFormMain::MenuMMApagarSelecionarClick() { MenuMemoUmClick(); }

// Same delegation for all devices; the access check, the guard and the empty-register check happen
// in the called handler.
void TFormMain::MenuMMApagarTodosClick() { MenuMemoTodosClick(); }
