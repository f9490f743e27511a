// Fixture and helpers of the tests of the device commands and the reset windows: register
// rows for simulated devices, the coil writes each device got, and the message boxes shown.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Comandos.h"
#include "devices/LerEnergia.h"
#include "devices/Zerardc.h"
#include "platform/Tempo.h"
#include "support/DispositivoTeste.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <map>
#include <ostream>

namespace teste_comandos {

using plataforma::BotaoNao;
using plataforma::BotaoOk;
using plataforma::BotaoSim;
using plataforma::Icone;
using teste::Falha;
using teste::LinhaMedidor;
using teste::Simulador;

struct Coil {
    int unidade;
    int coil;
    bool ligado;
    bool operator==(const Coil&) const = default;
};

inline void PrintTo(const Coil& c, std::ostream* os) {
    *os << "{unit " << c.unidade << ", coil " << c.coil << (c.ligado ? ", on}" : ", off}");
}

// Coil writes (function 5) in the order the device got them.
inline std::vector<Coil> Coils(const Simulador& sim) {
    std::vector<Coil> coils;
    for (const auto& r : sim.Requisicoes())
        if (r.funcao == 5)
            coils.push_back({r.unidade, r.endereco + 1, static_cast<uint8_t>(r.bytes[10]) == 0xFF});
    return coils;
}

// The coils of a unit, all switched on.
inline std::vector<Coil> Ligados(int unidade, std::initializer_list<int> numeros) {
    std::vector<Coil> coils;
    for (int n : numeros)
        coils.push_back({unidade, n, true});
    return coils;
}

inline std::vector<Coil> operator+(std::vector<Coil> a, const std::vector<Coil>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const std::initializer_list<int> kPeriodosEnergias = {57, 59, 58, 60, 69, 71, 70, 72, 63, 65, 64, 66};

// A message box as the operator sees it, and the button the test presses.
struct Caixa {
    QString titulo;
    QString texto;
    Icone icone;
    int resposta = BotaoOk;
};

inline const QString kEnviadoTodos = QStringLiteral("Comando enviado para os dispositivos!");
inline const QString kFalhaContador = QStringLiteral("Falha na comunicação!\n\nContador não foi zerado.");
inline const QString kFuncaoInvalida = QStringLiteral("Função inválida para este dispositivo!");

inline Caixa Aviso(const QString& texto) { return {QStringLiteral("Aviso"), texto, Icone::Aviso}; }
inline Caixa Erro(const QString& texto) { return {QStringLiteral("Atenção"), texto, Icone::Erro}; }
inline Caixa Pergunta(const QString& texto) { return {QStringLiteral("Atenção"), texto, Icone::Pergunta, BotaoSim}; }
inline Caixa SimNao(const QString& titulo, const QString& texto) { return {titulo, texto, Icone::Nenhum, BotaoSim}; }

using Handler = void (TFormMain::*)();

class ComandosDispositivo : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormZerarDC = new TFormZerarDC();
        LoginAceito = 1;
        LoginNormal = 1;
    }

    void TearDown() override {
        delete FormZerarDC;
        FormZerarDC = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A registered device at 127.0.0.<final> answering as `unidade`.
    Simulador& Registrado(int final, int nserie, int modelo, int versao, int firmware, uint8_t unidade) {
        Simulador& sim = Dispositivo(final, unidade, nserie, modelo, versao, firmware);
        Cadastrar({nserie, sim.Endereco(), modelo, versao, firmware, unidade, QString()});
        return sim;
    }

    // A register row whose address nobody answers on.
    void Inalcancavel(int final, int nserie, int modelo) {
        const QString ip = QStringLiteral("127.0.0.%1").arg(final);
        plataforma::DefinirPortaModbus(ip, PortaLivre(ip));
        Cadastrar({nserie, ip, modelo, 0, 0, 1, QString()});
    }

    // The selection dialog: the operator picks register row `linha` (-1: Cancel).
    void Escolher(int linha, QString* legenda = nullptr) {
        dialogos_.EsperarModal([this, linha, legenda](QDialog* janela) {
            EXPECT_EQ(janela, FormSelecioneDisp);
            if (legenda)
                *legenda = janela->windowTitle();
            if (linha < 0) {
                FormSelecioneDisp->BitBtnCancelarClick();
            } else {
                EXPECT_TRUE(Medidor()->IrParaLinha(linha));
                FormSelecioneDisp->BitBtnSelecionarClick();
            }
            for (const auto& sim : simuladores_)
                aposEscolha_[sim.get()] = sim->QuantidadeRequisicoes();
            return int(QDialog::Accepted);
        });
    }

    // What `sim` received after the last choice in the selection dialog: the choice itself
    // connects to the chosen device and loads it, as a click on its row does; the command's
    // own requests come after it.
    QList<teste::RequisicaoRegistrada> AposEscolha(const Simulador& sim) const {
        const auto it = aposEscolha_.find(&sim);
        return sim.Requisicoes().mid(it == aposEscolha_.end() ? 0 : it->second);
    }

    void Roteiro(const std::vector<Caixa>& caixas) {
        for (const Caixa& c : caixas)
            dialogos_.EsperarMensagem(c.resposta, c.texto);
    }

    // The message boxes shown, compared whole (caption, text, icon) with the script.
    void ConferirCaixas(const std::vector<Caixa>& esperadas) {
        std::vector<Caixa> vistas;
        for (const auto& d : dialogos_.Mostrados())
            if (d.tipo == teste::DialogoMostrado::Mensagem)
                vistas.push_back({d.titulo, d.texto, d.icone});
        ASSERT_EQ(vistas.size(), esperadas.size());
        for (std::size_t i = 0; i < vistas.size(); ++i) {
            EXPECT_EQ(vistas[i].titulo, esperadas[i].titulo) << "box " << i;
            EXPECT_EQ(vistas[i].texto, esperadas[i].texto) << "box " << i;
            EXPECT_EQ(vistas[i].icone, esperadas[i].icone) << "box " << i << ": " << vistas[i].texto.toStdString();
        }
    }

    std::map<const Simulador*, int> aposEscolha_;

    // The socket open to `sim`, as after a grid click on it.
    void ConectarA(const Simulador& sim) {
        teste::Atual()->IP = sim.Endereco();
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());
    }

    // The device of register row `linha` (0-based) current and connected, the register's cursor
    // on its row, as a click on that row leaves it.
    void AtualDaLinha(int linha) {
        ASSERT_TRUE(Medidor()->IrParaLinha(linha));
        TornarAtual(DispositivoDaLinha(cadastro::LerLinha(Medidor())));
        ConectarDispositivo();
        ASSERT_TRUE(SocketAtivo());
        ASSERT_EQ(Medidor()->RecNo(), linha + 1);
    }

    // The row the main window's grid highlights; -1 for none or several.
    int LinhaDaGrade() const {
        const QModelIndexList marcadas = FormMain->DBGridCadastro->selectionModel()->selectedRows();
        return marcadas.size() == 1 ? marcadas[0].row() : -1;
    }
};

} // namespace teste_comandos
