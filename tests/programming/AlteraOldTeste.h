// Fixture of the meters' parameter window tests: a registered, connected device of a
// given model on 127.0.0.2 and the window opened as the main window's command opens it.
#pragma once

#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Tempo.h"
#include "programming/alteraOld.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTimer>

#include <vector>

namespace alteraold_teste {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 4321;

inline QByteArray Hex(const char* texto) { return QByteArray::fromHex(QByteArray(texto)); }
inline uint16_t H(int registro) { return static_cast<uint16_t>(registro - 40001); }

inline QByteArray Be32(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

// The nominal pauses of the commands (1 s and more) taken from Iniciar on (after the
// fixture's reset); the request layer's own short pauses are left out.
struct PausasComando {
    std::vector<int> ms;
    PausasComando() = default;
    void Iniciar() {
        plataforma::ObservarPausas([this](int p) {
            if (p >= 1000)
                ms.push_back(p);
        });
    }
    ~PausasComando() { plataforma::ObservarPausas({}); }
    PausasComando(const PausasComando&) = delete;
    PausasComando& operator=(const PausasComando&) = delete;
};

class AlteraOld : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormAlteraOld = new TFormAlteraOld();
        LoginNormal = 0;
        PrimeiraAtivacao = 1;   // the main window comes back after a press, as after the login
    }
    void TearDown() override {
        delete FormAlteraOld;
        FormAlteraOld = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // A registered device of that model on 127.0.0.2, its serial at 30001, made current.
    Simulador& Preparar(int modelo, int versao, int firmware, const QString& descricao = QStringLiteral("Painel")) {
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, modelo, versao, firmware, descricao);
        sim.DefinirInputBytes(kUnidade, 30001, Be32(kSerie));
        return sim;
    }

    // A case of a table starts afresh: no connection, an empty register, no simulated meter
    // and no dialog shown or scripted.
    void NovoCaso() {
        ASSERT_NO_FATAL_FAILURE(LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro));
        simuladores_.clear();
        dialogos_.Limpar();
    }

    // The window opened as the main window's command opens it (modally, so the showing runs).
    // Its reading timer is left to the tests, which call the handler themselves.
    void Abrir() {
        FormAlteraOld->setModal(true);
        FormAlteraOld->show();
        EXPECT_TRUE(FormAlteraOld->TimerIniciaLeituras->isActive());
        FormAlteraOld->TimerIniciaLeituras->stop();
    }

    // Ratios a press takes, typed over those of a simulated meter that holds none (a ratio of 0
    // is refused): TP `tp`, TC 5 and a KE of their product.
    static void DigitarRelacoes(int tp = 2) {
        FormAlteraOld->EditTP->setText(QString::number(tp));
        FormAlteraOld->EditTC->setText(QStringLiteral("5"));
        FormAlteraOld->EditKE->setText(QString::number(tp * 5));
    }

    static QList<RequisicaoRegistrada> De(const Simulador& sim, uint8_t funcao) {
        QList<RequisicaoRegistrada> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == funcao)
                r << q;
        return r;
    }
    static bool Leu(const Simulador& sim, int registro) {
        for (const auto& q : De(sim, 3))
            if (q.endereco == H(registro))
                return true;
        return false;
    }
    // The data bytes of each function-16 write, by first register.
    static QMap<int, QByteArray> Escritas(const Simulador& sim) {
        QMap<int, QByteArray> m;
        for (const auto& q : De(sim, 16))
            m.insert(40001 + q.endereco, q.bytes.mid(13));
        return m;
    }
    static QStringList Caixas() {
        return {FormAlteraOld->ComboBoxPF1->currentText(), FormAlteraOld->ComboBoxPF2->currentText(),
                FormAlteraOld->ComboBoxPF3->currentText(), FormAlteraOld->ComboBoxPF4->currentText()};
    }
};

} // namespace alteraold_teste
