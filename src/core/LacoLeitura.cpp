#include "core/LacoLeitura.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Principal.h"
#include "core/LacoOperador.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "core/SelecioneDisp.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTcpSocket>
#include <vector>

using plataforma::TTabela;

namespace leitura {
namespace {

QString IPDaLinha(TTabela* t) { return cadastro::LerLinha(t).IPClient; }

// True when the register is empty, after the check's warning.
bool CadastroVazioApos(Cadastro cadastro) {
    switch (cadastro) {
    case Cadastro::NaoVerificar:
        return false;
    case Cadastro::Silencioso:
        return RegistroVazio();
    case Cadastro::Avisar:
        VerificarCadastroVazio(true);
        return CadastroVazio != 0;
    case Cadastro::AvisarMedidor:
        if (!RegistroVazio())
            return false;
        AvisarNenhumMedidor(principal::Janela());
        return true;
    }
    return false;
}

// Makes `d` the current device, connects to it and shows it: the move itself, whether or not
// the device answers (its window then says it does not).
void MudarPara(const Dispositivo& d, bool guardarEndereco) {
    TornarAtual(d);
    ConectarDispositivo();
    principal::CarregarDispositivo();
    if (guardarEndereco)
        SalvarUltimoIP();
    principal::MostrarParametros();
}

// The nearest used record of stDisp from `inicio` towards `fim` (inclusive); -1 when none.
int32_t RegistroUsado(int inicio, int fim) {
    const int passo = inicio <= fim ? 1 : -1;
    for (int i = inicio; i != fim + passo; i += passo)
        if (i >= 0 && i < kRegistrosDispCfg && stDisp[i].Usado != 0)
            return i;
    return -1;
}

void MoverRegistroUsado(int32_t codigo) {
    int32_t achado = -1;
    switch (codigo) {
    case kLeituraPrimeiro: achado = RegistroUsado(1, 247); break;
    case kLeituraAnterior: achado = RegistroUsado(EnderecoAtual - 1, 1); break;
    case kLeituraProximo: achado = RegistroUsado(EnderecoAtual + 1, 247); break;
    default: achado = RegistroUsado(247, 1); break;
    }
    if (achado >= 0)
        AtualizarAtual([achado](Dispositivo& d) { d.Endereco = achado; });
}

// LinhasCadastro and LinhaAtualNoProximo; false when the register is empty.
bool MoverNoCadastro(Movimento movimento, int32_t codigo) {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty()) {
        AvisarNenhumMedidor(principal::Janela());
        return false;
    }
    Dispositivo d;
    if (movimento == Movimento::LinhaAtualNoProximo) {
        const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
        if (!cadastro::LinhaLegivel(principal::Janela(), t, linha))
            return true;
        d = DispositivoDaLinha(linha);
        d.Endereco = d.EnderecoCadastro = 1;
    } else {
        // No wrap-around: at either end the cursor stays.
        const int origem = t->RecNo();
        switch (codigo) {
        case kLeituraPrimeiro: t->First(); break;
        case kLeituraAnterior: t->Prior(); break;
        case kLeituraProximo: t->Next(); break;
        default: t->Last(); break;
        }
        // Unreadable rows are passed over (told once) in the move's direction; with none
        // readable beyond them the current device stays.
        const bool adiante = codigo == kLeituraPrimeiro || codigo == kLeituraProximo;
        bool avisado = false;
        cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
        while (!linha.OkTodos()) {
            if (!avisado) {
                cadastro::LinhaLegivel(principal::Janela(), t, linha);
                avisado = true;
            }
            const int antes = t->RecNo();
            adiante ? t->Next() : t->Prior();
            if (t->RecNo() == antes) {
                t->IrParaLinha(origem - 1);
                return true;
            }
            linha = cadastro::LerLinha(t);
        }
        d = DispositivoDaLinha(linha);
        d.Endereco = d.EnderecoCadastro = linha.EndModbus;
    }
    MudarPara(d, true);
    return true;
}

bool Navegacao(int32_t codigo) {
    return codigo == kLeituraPrimeiro || codigo == kLeituraAnterior || codigo == kLeituraProximo ||
           codigo == kLeituraUltimo;
}

// Moves to another device by the navigation code; false when the register turned out empty.
bool Mover(Movimento movimento, int32_t codigo) {
    if (!Navegacao(codigo))
        return true;
    switch (movimento) {
    case Movimento::RegistrosUsados:
        MoverRegistroUsado(codigo);
        return true;
    case Movimento::LinhasCadastro:
        return MoverNoCadastro(movimento, codigo);
    case Movimento::LinhaAtualNoProximo:
        return codigo != kLeituraProximo || MoverNoCadastro(movimento, codigo);
    case Movimento::Nenhum:
    case Movimento::CicloCadastro:
        break;
    }
    return true;
}

// The register's current row connected and shown again unless it is the current device
// and the socket is up.
void Reconectar() {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty()) {
        ConectarDispositivo();
        return;
    }
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(t);
    if (linha.Modelo == ModeloAtual && linha.IPClient == IPAtual && ConectadoA(IPAtual))
        return;
    // The current device itself, as it knows it; another row's device as registered.
    const Dispositivo d = DispositivoDaLinha(linha);
    MudarPara(d.Identidade() == DispositivoAtual().Identidade() ? DispositivoAtual() : d, false);
}

bool TemJanela(const Laco& laco) { return laco.janela || laco.mostrar; }

// Shows the loop's window, the main window as `principal` says: modally, or without
// waiting in a step loop. False when the modal show could not run (the window's earlier
// show is still on the stack): nothing was shown.
bool MostrarJanela(const Laco& laco, bool modal) {
    const JanelaPrincipal p = laco.principal;
    if (!modal && !laco.mostrar && p == JanelaPrincipal::OcultarAteFechar) {
        principal::MostrarOcultando(laco.janela);
        return true;
    }
    const bool ocultou = p != JanelaPrincipal::Manter && principal::Ocultar();
    bool mostrada = true;
    if (laco.mostrar)
        laco.mostrar();
    else if (laco.janela && modal)
        mostrada = plataforma::MostrarModal(laco.janela) != plataforma::kModalRecusado;
    else if (laco.janela)
        laco.janela->show();
    // The window may have shown the main window itself.
    if (ocultou && (p == JanelaPrincipal::OcultarAteFechar || !mostrada))
        principal::Mostrar();
    return mostrada;
}

bool OutroDispositivo(const QString& pergunta) {
    return plataforma::Mensagem(principal::Janela(), QStringLiteral("Selecionar outro medidor"), pergunta,
                                plataforma::Icone::Pergunta,
                                plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim;
}

// Moves the register to row `indice` of the cycle's addresses (rows and addresses share the
// table order); by address when the register changed meanwhile.
void Posicionar(int indice, const QString& ip) { cadastro::LocalizarLinhaDoIP(Medidor(), indice, ip); }

// The device of row `indice` of the cycle, the cursor on it.
Dispositivo DispositivoDaVez(int indice, const QString& ip) {
    TTabela* t = Medidor();
    if (!cadastro::LocalizarLinhaDoIP(t, indice, ip)) {
        Dispositivo d;
        d.IP = ip;
        return d;
    }
    return DispositivoDaLinha(cadastro::LerLinha(t));
}

Fim Ciclo(const Laco& laco) {
    TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return Fim::SemMedidor;
    t->First();
    std::vector<QString> ips;
    for (int i = 0; i < laco.maximo && !t->Eof(); ++i, t->Next())
        ips.push_back(IPDaLinha(t));
    if (ips.empty())
        return Fim::SemMedidor;
    const int total = static_cast<int>(ips.size());
    // Each step talks to its row's device; the current device stays as it was.
    for (int k = 0, passos = 0;; ++passos) {
        const Dispositivo vez = DispositivoDaVez(k, ips[size_t(k)]);
        bool continuar = false;
        {
            const ConversaCom conversa(vez);
            if (passos > 0)
                Conexao().ClientSocket->close();
            ConectarDispositivo();
            // The connect leaves the register on the current device's row when the step's is
            // gone: back to the step's.
            Posicionar(k, vez.IP);
            continuar = laco.passo(Vez{k, vez.IP});
        }
        if (!continuar || !LacoNaLinhaVigente()) {
            // The register back on the current device's row, as the cycle found it.
            principal::VoltarALinhaDoAtual();
            return Fim::Parado;
        }
        if (++k >= total) {
            k = 0;
            if (laco.aoRecomecar)
                laco.aoRecomecar();
        }
    }
}

Fim LacoDePassos(const Laco& laco) {
    if (!laco.legenda.isEmpty() && !SelecionarDispositivo(laco.legenda))
        return Fim::Cancelado;
    if (laco.disponivel && !laco.disponivel())
        return Fim::SemJanela;
    // It holds the line for the device chosen, with every step: one record for all of them.
    std::optional<LacoEmCurso> naLinha;
    if (laco.naLinha) {
        naLinha.emplace("laço de passos", *laco.naLinha);
        if (naLinha->Recusado())
            return Fim::Recusado;
    }
    // The steps' window commands the steps, which may go from device to device.
    JanelaSegueDispositivo(laco.janela);
    MostrarJanela(laco, false);
    if (laco.estadoInicial)
        EstadoLeitura = *laco.estadoInicial;
    if (!laco.passo)
        return Fim::Parado;
    if (laco.movimento == Movimento::CicloCadastro)
        return Ciclo(laco);
    while (laco.passo(Vez{}) && LacoNaLinhaVigente()) {
    }
    return Fim::Parado;
}

Fim LacoDeJanelas(const Laco& laco) {
    const bool outro = laco.repeticao == Repeticao::OutroDispositivo;
    if (laco.estadoInicial)
        EstadoLeitura = *laco.estadoInicial;
    if (laco.liberarCursor) {
        plataforma::CursorEspera(false);
        plataforma::ProcessarEventos();
    }
    for (;;) {
        const int32_t codigo = EstadoLeitura;
        {
            // Until the next device is connected and loaded, an answer to a click dropped
            // with the previous one waits: its box would hold the selection up.
            const SelecaoEmCurso selecao;
            if (outro || codigo == kLeituraSelecionar) {
                if (!laco.legenda.isEmpty() &&
                    !(laco.soLinha ? EscolherLinha(laco.legenda) : SelecionarDispositivo(laco.legenda)))
                    return Fim::Cancelado;
            } else if (!Mover(laco.movimento, codigo)) {
                return Fim::SemMedidor;
            } else if (Navegacao(codigo)) {
                // The move is made: its code is spent, and the next device's window opens as
                // the first one did, deciding its own ending.
                EstadoLeitura = kLeituraIniciando;
            }
            if (laco.reconectar)
                Reconectar();
        }
        if (laco.disponivel && !laco.disponivel()) {
            // Only the selection dialog could change the device now.
            if (EstadoLeitura != kLeituraSelecionar)
                return Fim::SemJanela;
            continue;
        }
        if (!TemJanela(laco) && !outro) {
            if (laco.principal == JanelaPrincipal::Ocultar)
                principal::Ocultar();
            return Fim::SemJanela;
        }
        // Showing it again cannot change anything: the loop ends rather than retry.
        if (!MostrarJanela(laco, true))
            return Fim::SemJanela;
        if (laco.fechamento)
            if (const std::optional<int32_t> codigoFechamento = laco.fechamento())
                EstadoLeitura = *codigoFechamento;
        if (laco.adicionar && EstadoLeitura == kLeituraAdicionar) {
            principal::AdicionarPorEndereco(EnderecoAdicionar);
            return Fim::Adicionado;
        }
        if (!outro) {
            if (EstadoLeitura == kLeituraSair)
                return Fim::Sair;
            continue;
        }
        TTabela* t = Medidor();
        if (!t || t->Eof())
            return Fim::FimDoCadastro;
        if (!OutroDispositivo(laco.pergunta))
            return Fim::NaoOutro;
    }
}

} // namespace

Fim Executar(const Laco& laco) {
    // Nothing of it runs inside another loop's stack, but a pass of the loop holding the line.
    if (LacoEmAndamento() && !(laco.passoDe && PassoDoLacoNaLinha(laco.passoDe)))
        return Fim::Recusado;
    plataforma::ConferirForaDeRequisicao("laço de leitura");
    const bool vazio = CadastroVazioApos(laco.cadastro);
    if (vazio)
        return Fim::CadastroVazio;
    if (laco.repeticao == Repeticao::EnquantoPasso)
        return LacoDePassos(laco);
    return LacoDeJanelas(laco);
}

} // namespace leitura
