// The utility-file window: its layout by sub-model, the week boxes the status poll enables,
// "Ler Todos", the week check, the save dialog, readings from the window against the
// simulated analyser on loopback (the files they write, "Parar Leitura") and the hand-back
// to the aggregation window.
#include "aggregation/LeituraAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "support/ArquivosTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace teste_agregacao {
namespace {

using teste::DialogoMostrado;
using teste::Falha;

const QString kConcluida = QStringLiteral("Leitura Concluída com Sucesso!");
const QString kSemSemana = QStringLiteral("Selecione pelo menos uma semana finalizada para realizar a leitura!");

class JanelaConcessionaria : public JanelaAgregacao {
protected:
    void SetUp() override {
        JanelaAgregacao::SetUp();
        ASSERT_TRUE(QDir().mkpath(DiretorioExportacao));
        saida_ = pasta_.filePath(QStringLiteral("entrega"));
        ASSERT_TRUE(QDir().mkpath(saida_));
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0)); });
    }
    void TearDown() override {
        concessionaria_->hide();
        janela_->hide();
        JanelaAgregacao::TearDown();
    }

    // Shows the utility-file window; the poll it starts is stopped, so that the test calls it.
    void MostrarConcessionaria() {
        concessionaria_->show();
        janela_->Timer1->stop();
    }
    QStringList Entregues() const { return teste::EntradasPasta(saida_); }
    static QString Estados(QWidget* w) {
        return QStringLiteral("%1%2").arg(w->isVisible() ? 'V' : '-').arg(w->isEnabled() ? 'E' : '-');
    }

    QString saida_;
};

TEST_F(JanelaConcessionaria, LeiautePorSubmodelo) {
    struct Caso {
        int modelo;
        int versao;
        const char* semanas;   // GroupBoxSemanas and CheckBoxExpurgados: "V" visible, "E" enabled
    };
    // The previous case's layout stays for a device the window does not know.
    const Caso casos[] = {
        {161, 48, "--"}, {161, 51, "VE"}, {148, 0, "VE"}, {161, 39, "--"}, {161, 7, "--"}, {161, 50, "VE"}, {161, 40, "--"},
    };
    for (const Caso& c : casos) {
        SimuladoAtual(kUnidade, kSerie, c.modelo, c.versao, 0);
        for (QCheckBox* b : concessionaria_->CheckBoxSemana) b->setChecked(true);
        concessionaria_->CheckBoxAllSemanas->setChecked(true);
        concessionaria_->StatusBar_MM->SetGaugeProgresso(40);
        janela_->Timer1->stop();
        ConcessionariaAtiva = 0;
        TitulosConcessionaria[20].clear();

        concessionaria_->show();

        const QString esperado = QString::fromLatin1(c.semanas);
        EXPECT_EQ(Estados(concessionaria_->GroupBoxSemanas), esperado) << c.modelo << "/" << c.versao;
        EXPECT_EQ(Estados(concessionaria_->CheckBoxExpurgados), esperado) << c.modelo << "/" << c.versao;
        EXPECT_EQ(ConcessionariaAtiva, 1);
        EXPECT_TRUE(janela_->Timer1->isActive());
        EXPECT_EQ(janela_->Timer1->interval(), 1);
        EXPECT_EQ(Marcadas(concessionaria_->CheckBoxSemana), QStringLiteral("00000000"));
        EXPECT_FALSE(concessionaria_->CheckBoxAllSemanas->isChecked());
        EXPECT_EQ(concessionaria_->StatusBar_MM->GaugeProgresso(), 0);
        EXPECT_EQ(TitulosConcessionaria[20], QStringLiteral("\"Status\""));
        concessionaria_->hide();
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }
}

TEST_F(JanelaConcessionaria, SemanasDoPrimeiroStatusELerTodos) {
    Simulador& sim = Preparar(51);
    DefinirStatusSemanas(sim, 4, 303, 2, 0);
    MostrarConcessionaria();
    janela_->Timer1Timer();
    EXPECT_EQ(Habilitadas(concessionaria_->CheckBoxSemana), QStringLiteral("11000000"));
    // The aggregation window's own boxes are not the ones the poll sets while this one is in charge.
    EXPECT_EQ(Habilitadas(janela_->CheckBoxSemana), QStringLiteral("11111111"));

    concessionaria_->CheckBoxAllSemanas->click();
    EXPECT_EQ(Marcadas(concessionaria_->CheckBoxSemana), QStringLiteral("11000000"));
    // Unticking "Ler Todos" leaves a disabled box as it is.
    concessionaria_->CheckBoxSemana[2]->setChecked(true);
    concessionaria_->CheckBoxAllSemanas->click();
    EXPECT_EQ(Marcadas(concessionaria_->CheckBoxSemana), QStringLiteral("00100000"));

    // No week ticked: the warning, no dialog, no request.
    concessionaria_->CheckBoxSemana[2]->setChecked(false);
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kSemSemana);
    concessionaria_->LerFinalizadasClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Aviso);
    EXPECT_TRUE(sim.Requisicoes().isEmpty());
    EXPECT_TRUE(concessionaria_->LerFinalizadas->isEnabled());
}

TEST_F(JanelaConcessionaria, SemSemanasPedeSoONome) {
    // 161/48: no weeks; the dialog has no filter and no default extension, starts in the
    // export folder, then proposes the last name, and a cancel leaves everything as it was.
    Simulador& sim = Preparar(48);
    MostrarConcessionaria();
    const QString anterior = QDir(saida_).filePath(QStringLiteral("Anterior"));
    for (const QString& prefixo : {QString(), anterior}) {
        SCOPED_TRACE(prefixo.toStdString());
        PrefixoConcessionaria = prefixo;
        sim.LimparRequisicoes();
        dialogos_.Limpar();
        dialogos_.EsperarArquivo(QString());
        concessionaria_->LerFinalizadasClick();
        ASSERT_EQ(dialogos_.Pendentes(), 0);
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        const DialogoMostrado& d = dialogos_.Mostrados()[0];
        EXPECT_EQ(d.tipo, DialogoMostrado::SalvarArquivo);
        EXPECT_TRUE(d.texto.isEmpty());
        EXPECT_TRUE(d.sufixo.isEmpty());
        EXPECT_EQ(d.proposta, prefixo.isEmpty() ? DiretorioExportacao : anterior);
        EXPECT_EQ(PrefixoConcessionaria, prefixo);
        EXPECT_TRUE(sim.Requisicoes().isEmpty());
        EXPECT_TRUE(concessionaria_->LerFinalizadas->isEnabled());
        EXPECT_TRUE(Entregues().isEmpty());
    }
}

TEST_F(JanelaConcessionaria, DuasSemanasGravamArquivosDoClienteEDepoisXML) {
    // 161/50 with five finished weeks; weeks 2 and 5 ticked, the name "Cliente" chosen.
    Simulador& sim = Preparar(50);
    DefinirStatusSemanas(sim, 8, 146, 5, 1);
    MostrarConcessionaria();
    janela_->Timer1Timer();
    EXPECT_EQ(Habilitadas(concessionaria_->CheckBoxSemana), QStringLiteral("11111000"));
    concessionaria_->CheckBoxSemana[1]->setChecked(true);
    concessionaria_->CheckBoxSemana[4]->setChecked(true);
    const QString nome = QDir(saida_).filePath(QStringLiteral("Cliente"));
    dialogos_.EsperarArquivo(nome);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);

    concessionaria_->LerFinalizadasClick();

    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(PrefixoConcessionaria, nome);
    EXPECT_EQ(Entregues(), (QStringList{"Cliente2.csv", "Cliente2.txt", "Cliente2.zdq", "Cliente5.csv",
                                        "Cliente5.txt", "Cliente5.zdq"}));
    // No XML and no aggregation week file.
    EXPECT_TRUE(teste::EntradasPasta(DiretorioExportacao).isEmpty());
    const QList<QByteArray> linhas = teste::ConteudoArquivo(QDir(saida_).filePath("Cliente5.csv")).split('\n');
    ASSERT_EQ(linhas.size(), 1010);   // the title line, 1008 records, what follows the last line end
    EXPECT_TRUE(linhas[0].contains("\"Registro\";"));
    EXPECT_TRUE(linhas[1008].endsWith(";\r"));
    EXPECT_TRUE(concessionaria_->LerFinalizadas->isEnabled());
    EXPECT_FALSE(concessionaria_->ButtonPararLeitura->isEnabled());
    EXPECT_EQ(EstadoMemoriaAgregacao.SemanasSelecionadas[1], 5);

    // Closed, then the aggregation window: its reading (the week in progress) writes its own
    // week files and the XML again.
    concessionaria_->hide();
    janela_->show();
    janela_->Timer1->stop();
    EXPECT_EQ(ConcessionariaAtiva, 0);
    for (QLineEdit* e : {janela_->EditSiglaDistribuidora, janela_->EditCodigoDaInstalacao, janela_->EditCodigoConjunto,
                         janela_->EditControleCC})
        e->setText(QStringLiteral("7"));
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kConcluida);
    ASSERT_TRUE(LerMemoriaAgregacao(janela_, 0));
    EXPECT_EQ(teste::EntradasPasta(DiretorioExportacao),
              (QStringList{"Agregacao_Semana6_151226_103000.csv", "Agregacao_Semana6_151226_103000.txt",
                           "PQE777_Agregacao_Semana6_15122026_103000.xml",
                           "PQV777_Agregacao_Semana6_15122026_103000.xml"}));
    EXPECT_EQ(Entregues().size(), 6);
}

TEST_F(JanelaConcessionaria, PararLeituraNaProximaVerificacao) {
    // 161/48, three finished records; the first TRP reply is held until the stop is pressed.
    Simulador& sim = Preparar(48);
    DefinirStatusPeriodos(sim, 148, 5, 3, 3, 4);
    MostrarConcessionaria();
    sim.DefinirFalha(Falha::Reter, 0, 1, 20);
    dialogos_.EsperarArquivo(QDir(saida_).filePath(QStringLiteral("Cliente")));
    bool durante = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (Pedidos(sim, 20) < 1)
            return;
        vigia.stop();
        EXPECT_TRUE(concessionaria_->ButtonPararLeitura->isEnabled());
        EXPECT_FALSE(concessionaria_->LerFinalizadas->isEnabled());
        concessionaria_->StatusBar_MM->SetGaugeProgresso(1);
        concessionaria_->ButtonPararLeitura->click();
        EXPECT_EQ(concessionaria_->StatusBar_MM->GaugeProgresso(), 0);
        EXPECT_TRUE(concessionaria_->LerFinalizadas->isEnabled());
        EXPECT_FALSE(concessionaria_->ButtonPararLeitura->isEnabled());
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        // A second start before the first has ended starts nothing inside it.
        concessionaria_->LerFinalizadasClick();
        durante = true;
        sim.LiberarRetida();
    });
    vigia.start(2);

    concessionaria_->LerFinalizadasClick();

    EXPECT_TRUE(durante);
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().size(), 1);   // the save dialog only: no message
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_EQ(Pedidos(sim, 20), 1);
    EXPECT_TRUE(Entregues().isEmpty());
    EXPECT_TRUE(concessionaria_->LerFinalizadas->isEnabled());
    EXPECT_FALSE(concessionaria_->ButtonPararLeitura->isEnabled());
    EXPECT_FALSE(concessionaria_->LeituraEmCurso());
}

} // namespace
} // namespace teste_agregacao
