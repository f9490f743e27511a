// Fixture of the supervision window's tests: a model-152 device on 127.0.0.2 whose
// supervision registers the tests write as bytes, and the window created for each test.
#pragma once

#include "support/DispositivoTeste.h"
#include "support/JanelaPrincipalTeste.h"

#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "supervision/ImagemSupervisao.h"
#include "supervision/ProSupervisao.h"

#include <QComboBox>
#include <cstring>

namespace teste {

inline constexpr uint8_t kUnidade = 1;
inline constexpr int kSerie = 15201;
inline const QLocale kPonto = QLocale::c();
inline const QLocale kVirgula(QLocale::Portuguese, QLocale::Brazil);

// Protocol address of a holding register.
inline uint16_t H(int registro) { return static_cast<uint16_t>(registro - 40001); }

// The device's supervision registers 48001..48150 as bytes, high byte of each register first.
struct ImagemDispositivo {
    QByteArray bytes = QByteArray(kTamanhoImagemSupervisao, '\0');

    // Codes of a group as the device keeps them: one bit per code.
    ImagemDispositivo& Codigos(int grupo, std::initializer_list<int> codigos) {
        static const int byte[] = {-1, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5};
        static const int bit[] = {-1, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
        for (int c : codigos)
            bytes[byte[c]] = char(bytes[byte[c]] | (1 << (bit[c] + (grupo == 2 ? 4 : 0))));
        return *this;
    }
    // campo: 0 value, 1 delay, 2 hysteresis; least significant byte first.
    ImagemDispositivo& Float(int grupo, int campo, int alarme, float valor) {
        std::memcpy(bytes.data() + 12 + 4 * (36 * (grupo - 1) + 12 * campo + (alarme - 1)), &valor, 4);
        return *this;
    }
    ImagemDispositivo& Opcoes(uint8_t byte6) {
        bytes[6] = char(byte6);
        return *this;
    }
    ImagemDispositivo& Liberacao(int freq, int timer) {
        bytes[8] = char(freq >> 8);
        bytes[9] = char(freq);
        bytes[10] = char(timer >> 8);
        bytes[11] = char(timer);
        return *this;
    }
};

class JanelaSupervisao : public JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        FormProg_Supervisao = new TFormProg_Supervisao();
    }
    void TearDown() override {
        delete FormProg_Supervisao;
        FormProg_Supervisao = nullptr;
        JanelaPrincipalTeste::TearDown();
    }

    TFormProg_Supervisao* J() { return FormProg_Supervisao; }

    // The current device: a model 152 at 127.0.0.2 with that connection type and image.
    Simulador& Preparar(int tl, const ImagemDispositivo& imagem = {}) {
        Simulador& sim = Dispositivo(2, kUnidade, kSerie, 152, 255, 10);
        teste::Atual()->Modelo = 152;
        teste::Atual()->Versao = 255;
        teste::Atual()->NSerie = kSerie;
        teste::Atual()->IP = sim.Endereco();
        { auto atual_ = teste::Atual(); atual_->Endereco = atual_->EnderecoCadastro = kUnidade; }
        DefinirRelacoes(sim, kUnidade, 40001, 1.0f, 200.0f, 1, tl, 15);
        sim.DefinirHoldingBytes(kUnidade, 48001, imagem.bytes);
        return sim;
    }

    // The operator picks an entry in quantity combo n.
    void Escolher(int n, const QString& texto) {
        QComboBox* c = J()->ComboBoxGrand[n - 1];
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void Escolher(int n, int posicao) {
        QComboBox* c = J()->ComboBoxGrand[n - 1];
        ASSERT_LT(posicao, c->count());
        c->setCurrentIndex(posicao);
        emit c->activated(posicao);
    }

    static QStringList Itens(const QComboBox* c) {
        QStringList itens;
        for (int i = 0; i < c->count(); ++i)
            itens << c->itemText(i);
        return itens;
    }
    // Entry 0 and the full list's entries of codes de..ate.
    static QStringList Faixa(int de, int ate) {
        const QStringList completa = ListaGrandezasCompleta();
        return QStringList{completa[0]} + completa.mid(de, ate - de + 1);
    }

    std::vector<int> Codigos(int grupo) {
        return std::vector<int>(CodigosGrandeza[grupo - 1], CodigosGrandeza[grupo - 1] + kAlarmesGrupo);
    }
    static std::vector<int> Esperado(std::initializer_list<int> inicio) {
        std::vector<int> v(inicio);
        v.resize(kAlarmesGrupo, 0);
        return v;
    }

    // Every row's value, delay and hysteresis text, row by row.
    QStringList TextosLinhas() {
        QStringList t;
        for (int k = 0; k < kAlarmesGrupo; ++k)
            t << J()->EditValor[k]->text() << J()->EditRetardo[k]->text() << J()->EditHist[k]->text();
        return t;
    }
    QStringList Selecoes() {
        QStringList t;
        for (QComboBox* c : J()->ComboBoxGrand)
            t << c->currentText();
        return t;
    }

    QList<teste::RequisicaoRegistrada> Leituras(const Simulador& sim) {
        QList<teste::RequisicaoRegistrada> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 3)
                r << q;
        return r;
    }
};

} // namespace teste
