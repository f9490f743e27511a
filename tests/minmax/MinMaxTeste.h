// Fixture of the minima and maxima tests: the classic window, the report window and a
// registered, connected device on the simulator whose areas the readers read.
#pragma once

#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "minmax/MinMax.h"
#include "reports/imprime.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace teste {

constexpr uint8_t kUnidadeMM = 7;
constexpr int kSerieMM = 4242;


// 16-bit words, high byte first.
inline QByteArray PalavrasMM(std::initializer_list<uint16_t> valores) {
    QByteArray b;
    for (uint16_t v : valores)
        b.append(char(v >> 8)).append(char(v & 0xFF));
    return b;
}

class MinMaxTeste : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormMinMax = new TFormMinMax();
        FormImprime = new TFormImprime();
        SemReordenar = 85;
    }
    void TearDown() override {
        delete FormImprime;
        FormImprime = nullptr;
        delete FormMinMax;
        FormMinMax = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    // The current device with connection type `tl`; its input areas hold zeros until a test
    // fills them.
    Simulador& Medidor(int modelo, int versao, int firmware, int tl) {
        Simulador& sim = SimuladoAtual(kUnidadeMM, kSerieMM, modelo, versao, firmware);
        teste::Atual()->TipoLigacao = tl;
        SemReordenar = 85;
        return sim;
    }

    static QList<int> Leituras(const Simulador& sim) { return LeiturasInput(sim); }

    template <class T = QLineEdit>
    static T* Em(QObject* janela, const QString& nome) {
        T* c = janela->findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }
    static QString Texto(QObject* janela, const QString& nome) {
        auto* e = Em(janela, nome);
        return e ? e->text() : QStringLiteral("<sem controle>");
    }
    static QString Unidade(QObject* janela, const QString& nome) {
        auto* l = Em<QLabel>(janela, nome);
        return l ? l->text() : QStringLiteral("<sem controle>");
    }
};

} // namespace teste
