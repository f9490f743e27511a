// The week engine (four and eight weeks, aggregation window and utility-file window) and the
// week readers of the expurged periods, against the simulated analyser.

#include "aggregation/LeituraAgregacaoTeste.h"

#include "aggregation/ArquivoSemana.h"
#include "aggregation/EstadoAgregacao.h"
#include "aggregation/ExpurgadasSemana.h"
#include "aggregation/LeituraAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/LeituraSemanas.h"
#include "aggregation/MotorSemanas.h"
#include "aggregation/Valor3Bytes.h"
#include "core/Exportacao.h"
#include "core/Selecao.h"
#include "platform/BarraStatus.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "support/DispositivoTeste.h"
#include "support/ArquivosTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <map>

namespace teste_agregacao {
namespace {

using teste::Falha;

const QString kErroLeitura = QStringLiteral("Erro ao Ler Memória de Agregação! \nTente Novamente.");

class MotorSemanas : public JanelaAgregacao {
protected:
    void SetUp() override {
        JanelaAgregacao::SetUp();
        ASSERT_TRUE(QDir().mkpath(DiretorioExportacao));
        plataforma::DefinirRelogioPC([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30, 0)); });
        ObservarArquivosSemana([this](uint8_t vaga, uint8_t modo, const QString& ext, uint8_t conc) {
            eventos_ << QStringLiteral("%1 %2 %3 %4").arg(ext).arg(vaga).arg(modo).arg(conc);
        });
        plataforma::ObservarPausas([this](int ms) {
            if (ms == 1000)
                eventos_ << QStringLiteral("pausa");
        });
    }
    void TearDown() override {
        ConcessionariaAtiva = 0;
        JanelaAgregacao::TearDown();
    }
    void ProximoCaso() {
        eventos_.clear();
        QDir(DiretorioExportacao).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(DiretorioExportacao));
        ConcessionariaAtiva = 0;
        LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
    }

    // Sub-model `versao` (50 eight weeks, 51 four) with `finalizadas` finished weeks, the
    // normal first files of its week slots (overridden by `arquivos`), `andamento` records in
    // progress, the record counts of `contagens` (file → records; every other file empty) and
    // the expurged-period counters of weeks 1.. (`expurgadas`).
    Simulador& Analisador(int versao, int16_t finalizadas, int16_t andamento, const std::map<int, int>& contagens,
                          std::initializer_list<int16_t> expurgadas = {}, std::map<int, int> arquivos = {}) {
        Simulador& sim = Preparar(versao);
        const bool oito = versao == 50;
        const int vagas = oito ? 8 : 4;
        const int primeiro = oito ? 14 : 11;
        const int porSemana = oito ? 7 : 15;
        uint8_t a[8] = {};
        for (int s = 0; s < vagas; ++s)
            a[s] = uint8_t(arquivos.count(s) ? arquivos[s] : primeiro + s * porSemana);
        sim.DefinirInput(kUnidade, 33915, uint16_t(oito ? 146 : 303));
        sim.DefinirInput(kUnidade, 33916, uint16_t(finalizadas));
        for (int s = 0; s < vagas; s += 2) sim.DefinirInput(kUnidade, 33917 + s / 2, uint16_t(a[s] << 8 | a[s + 1]));
        const int depois = 33917 + vagas / 2;
        sim.DefinirInput(kUnidade, depois, uint16_t(andamento));
        for (int i = 0; i < (oito ? 56 : 60); ++i) {
            const auto c = contagens.find(primeiro + i);
            sim.DefinirInput(kUnidade, depois + 1 + i, uint16_t(c == contagens.end() ? 0 : c->second));
        }
        if (expurgadas.size() > 0) {
            sim.DefinirHolding(kUnidade, 40007, 0x1000);
            int w = 1;
            for (int16_t n : expurgadas) sim.DefinirInput(kUnidade, 32900 + w++, uint16_t(n));
        }
        return sim;
    }

    // Block 0 of device record `registro` of `arquivo`: the stamp, then values 0.5 * (p + 1).
    static void Registro(Simulador& sim, uint8_t arquivo, uint16_t registro, const Estampa5& estampa) {
        QByteArray dados(reinterpret_cast<const char*>(estampa.data()), 5);
        for (int p = 0; p < 60; ++p) dados.append(Valor3(0.5f * (p + 1)));
        sim.DefinirBlocoDoRegistro(kUnidade, 6, arquivo, registro, 0, dados);
    }
    // Expurged period `registro` of week `semana` in `blocos` blocks: its stamp, then value p
    // is 1000 + p.
    static void Expurgada(Simulador& sim, int semana, uint16_t registro, const Estampa5& estampa,
                          std::initializer_list<int> blocos = {60, 60, 60, 60, 60, 4}) {
        int p = 0;
        int b = 0;
        for (int n : blocos) {
            QByteArray dados;
            if (b == 0)
                dados.append(reinterpret_cast<const char*>(estampa.data()), 5);
            for (int i = 0; i < n; ++i) dados.append(Valor3(1000.0f + p++));
            sim.DefinirBlocoDoRegistro(kUnidade, 7, uint8_t(semana - 1), registro, uint8_t(b++), dados);
        }
    }

    void PreencherCampos() {
        for (QLineEdit* e : {janela_->EditSiglaDistribuidora, janela_->EditCodigoDaInstalacao,
                             janela_->EditCodigoConjunto, janela_->EditControleCC})
            e->setText(QStringLiteral("7"));
        janela_->ComboBoxTipoDeMedicao->setCurrentIndex(3);
    }
    // A reading from the aggregation window (mode 1: the ticked weeks).
    bool LerJanela(int modo, std::initializer_list<int> semanas = {}) {
        PreencherCampos();
        for (int k : semanas) janela_->CheckBoxSemana[k - 1]->setChecked(true);
        return LerMemoriaAgregacao(janela_, modo);
    }
    // A reading of finished weeks from the utility-file window.
    bool LerConcessionaria(std::initializer_list<int> semanas, bool expurgadas = false) {
        ConcessionariaAtiva = 1;
        for (int k = 0; k < 8; ++k) concessionaria_->CheckBoxSemana[k]->setChecked(false);
        for (int k : semanas) concessionaria_->CheckBoxSemana[k - 1]->setChecked(true);
        concessionaria_->CheckBoxExpurgados->setChecked(expurgadas);
        return LerMemoriaAgregacao(janela_, 1);
    }

    // The reference-6 (device record) block requests as (file, record, block).
    static QList<PedidoBloco> Blocos(const Simulador& sim, uint8_t referencia = 6) {
        QList<PedidoBloco> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == 0x64 && q.bytes.size() >= 14 && uint8_t(q.bytes[9]) == referencia)
                r.append({uint8_t(q.bytes[10]), uint8_t(q.bytes[11]) << 8 | uint8_t(q.bytes[12]), uint8_t(q.bytes[13])});
        return r;
    }
    QString Celula(int col, int row) const { return janela_->StringGrid_MM->Cells(col, row); }
    static QString Numero(double v) {
        QLocale l;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v, 'f', 2);
    }
    // Value `v` as stored at record position `p` of the current sub-model.
    static double Escalado(int p, double v) { return v * EscalaValor3Bytes(161, VersaoAtual, p); }
    // The week files in the export folder (the XML files apart).
    static int ArquivosSemana(int semana) {
        int n = 0;
        for (const QString& nome : teste::EntradasPasta(DiretorioExportacao))
            n += nome.startsWith(QStringLiteral("Agregacao_Semana%1_").arg(semana)) ? 1 : 0;
        return n;
    }

    QStringList eventos_;
};

TEST_F(MotorSemanas, ExpurgadasEntramPeloHorario) {
    // Week in progress of 161/51 (week 1, file 11): three records; periods at 09:50 (before
    // the first record) and 10:10 (the second record's time: after it); the last record is
    // stamped 2099, a time beyond the signed 32-bit range, which still comes after them.
    Simulador& sim = Analisador(51, 0, 3, {{11, 3}}, {2});
    Registro(sim, 11, 0, EstampaBcd(0x15, 0x03, 0x26, 0x10, 0x00));
    Registro(sim, 11, 1, EstampaBcd(0x15, 0x03, 0x26, 0x10, 0x10));
    Registro(sim, 11, 2, EstampaBcd(0x15, 0x03, 0x99, 0x10, 0x20));
    Expurgada(sim, 1, 0, EstampaBcd(0x15, 0x03, 0x26, 0x09, 0x50));
    Expurgada(sim, 1, 1, EstampaBcd(0x15, 0x03, 0x26, 0x10, 0x10));
    for (int k = 0; k < 3; ++k) DefinirTrp(sim, 28, uint16_t(k), 220.0f + k, 221.0f + k, 222.0f + k);
    janela_->CheckBoxExpurgados->setChecked(true);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
    ASSERT_TRUE(LerJanela(0));
    ASSERT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Atenção"));

    struct Linha {
        const char* data;
        const char* hora;
        uint8_t registro;   // 1: a device record
        double valor3;      // column 3: TRP voltage of a record, value 0 of a period
        double valor10;     // column 10: value 7
    };
    const Linha linhas[] = {
        {"15/03/2026", "09:50:00", 0, 1000, 1007}, {"15/03/2026", "10:00:00", 1, 220, 4},
        {"15/03/2026", "10:10:00", 1, 221, 4},    {"15/03/2026", "10:10:00", 0, 1000, 1007},
        {"15/03/2099", "10:20:00", 1, 222, 4},
    };
    ASSERT_EQ(janela_->StringGrid_MM->RowCount(), 6);
    for (int r = 1; r <= 5; ++r) {
        const Linha& l = linhas[r - 1];
        EXPECT_EQ(Celula(0, r), QString::number(r));
        EXPECT_EQ(Celula(1, r), QString::fromLatin1(l.data)) << r;
        EXPECT_EQ(Celula(2, r), QString::fromLatin1(l.hora)) << r;
        EXPECT_EQ(EstadoMemoriaAgregacao.LinhaValida[r], l.registro) << r;
        EXPECT_EQ(Celula(3, r), Numero(l.registro ? l.valor3 : Escalado(0, l.valor3))) << r;
        EXPECT_EQ(Celula(10, r), Numero(Escalado(7, l.valor10))) << r;
    }
    // An expurged row asks only for block 0 of the waiting record; a record row for all six.
    QList<PedidoBloco> esperado;
    const auto registro = [&](int r) {
        for (int b = 0; b < 6; ++b) esperado.append({11, r, b});
    };
    esperado.append({11, 0, 0});
    registro(0);
    registro(1);
    esperado.append({11, 2, 0});
    registro(2);
    EXPECT_EQ(Blocos(sim), esperado);
    EXPECT_EQ(RegistrosLidos(sim, 28), (QList<int>{0, 1, 2}));
    // The week's files after the one-second wait, then the controls of a finished reading.
    EXPECT_EQ(eventos_, (QStringList{"pausa", ".csv 0 0 0", ".txt 0 0 0"}));
    EXPECT_EQ(ArquivosSemana(1), 2);
    EXPECT_FALSE(janela_->ButtonPararLeitura->isEnabled());
    EXPECT_TRUE(janela_->ButtonExportar->isEnabled());
    EXPECT_TRUE(janela_->ButtonApagar_Memoria->isEnabled());
    EXPECT_TRUE(janela_->Timer1->isActive());
}

TEST_F(MotorSemanas, ExpurgadasDepoisDoUltimoRegistro) {
    // 1008 records in file 11, the next file empty, 5 periods later than every record (the
    // records' zero stamps fall in 1999).
    for (bool incluir : {true, false}) {
        Simulador& sim = Analisador(51, 1, 0, {{11, 1008}}, {5});
        for (int k = 0; k < 5; ++k) Expurgada(sim, 1, uint16_t(k), EstampaBcd(0x20, 0x03, 0x26, 0x10, uint8_t(k << 4)), {60});
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        ASSERT_TRUE(LerConcessionaria({1}, incluir)) << incluir;
        ASSERT_EQ(dialogos_.Pendentes(), 0) << incluir;
        const int linhas = incluir ? 1013 : 1008;
        EXPECT_EQ(janela_->StringGrid_MM->RowCount(), linhas + 1) << incluir;
        EXPECT_EQ(Blocos(sim).size(), 1008) << incluir;
        EXPECT_EQ(Blocos(sim).last(), (PedidoBloco{11, 1007, 0})) << incluir;
        EXPECT_EQ(RegistrosLidos(sim, 28).size(), 1008) << incluir;
        EXPECT_EQ(Blocos(sim, 7).size(), incluir ? 5 : 0) << incluir;
        if (incluir) {
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(Celula(1, 1009 + k), QStringLiteral("20/03/2026")) << k;
                EXPECT_EQ(Celula(2, 1009 + k), QStringLiteral("10:%1:00").arg(k * 10, 2, 10, QLatin1Char('0'))) << k;
                EXPECT_EQ(EstadoMemoriaAgregacao.LinhaValida[1009 + k], 0) << k;
            }
            // The utility layout writes value positions 3-10 and 12-19 of a period as 0.
            for (int p : {2, 11, 20, 59}) EXPECT_EQ(Celula(3 + p, 1009), Numero(Escalado(p, 1000 + p))) << p;
            for (int p : {3, 10, 12, 19}) EXPECT_EQ(Celula(3 + p, 1009), Numero(0)) << p;
        }
        EXPECT_EQ(EstadoMemoriaAgregacao.LinhaValida[1008], 1) << incluir;
        // Utility layout: three files, no wait.
        EXPECT_EQ(eventos_, (QStringList{".csv 1 1 1", ".txt 1 1 1", ".zdq 1 1 1"})) << incluir;
        ProximoCaso();
    }
}

TEST_F(MotorSemanas, SemanaEmAndamento) {
    struct Caso {
        int versao;
        int16_t finalizadas;
        std::map<int, int> arquivos;   // slot → first file, where not the normal one
        int arquivo;                   // first file of the week in progress
        int semana;
        int trp;
    };
    const Caso casos[] = {
        {51, 3, {}, 56, 4, 31},  {51, 5, {}, 56, 4, 31},   {50, 0, {}, 14, 1, 28},
        {50, 7, {}, 63, 8, 35},  {50, 9, {}, 63, 8, 35},   {50, 7, {{7, 40}}, 40, 8, 28},
        {51, 2, {{2, 12}}, 12, 3, 28},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Analisador(c.versao, c.finalizadas, 2, {{c.arquivo, 5}}, {}, c.arquivos);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        ASSERT_TRUE(LerJanela(0)) << c.versao << "/" << c.finalizadas;
        EXPECT_EQ(janela_->StatusBar_MM->Texto(1), QStringLiteral("Download da semana: %1").arg(c.semana))
            << c.versao << "/" << c.finalizadas;
        EXPECT_EQ(janela_->StatusBar_MM->Texto(0), QStringLiteral("Em Andamento: 2"));
        EXPECT_EQ(RegistrosLidos(sim, c.trp), (QList<int>{0, 1})) << c.versao << "/" << c.finalizadas;
        EXPECT_EQ(Blocos(sim).first(), (PedidoBloco{c.arquivo, 0, 0})) << c.versao << "/" << c.finalizadas;
        EXPECT_EQ(ArquivosSemana(c.semana), 2) << c.versao << "/" << c.finalizadas;
        ProximoCaso();
    }
}

TEST_F(MotorSemanas, PeriodoSemSemanasNaConcessionaria) {
    // 161/39, 40 and 48 have no week selection: one period, read and filed as week 1 against
    // TRP file 28 whatever an earlier reading left, with no expurged periods asked for even when
    // the device keeps some and the box is ticked. The period's records lie in files 0 to 18,
    // TabelaStatus[f] counting file f: four records from a start file that holds two go on in
    // the next file. The start file's later records belong to another period. Started in file
    // 18, the walk would leave the table after two records: the read error, no files.
    struct Caso {
        int versao;
        uint8_t arquivo;   // start file, holding two records of the period
        bool concluida;
    };
    const Caso casos[] = {{39, 17, true}, {40, 17, true}, {48, 17, true}, {39, 18, false}, {48, 18, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("161/%1 desde o arquivo %2").arg(c.versao).arg(c.arquivo).toStdString());
        Simulador& sim = Preparar(c.versao);
        DefinirStatusPeriodos(sim, 148, 5, 4, 3, c.arquivo);
        sim.DefinirInput(kUnidade, 33935 + c.arquivo, 2);
        sim.DefinirHolding(kUnidade, 40007, 0x1000);
        sim.DefinirInput(kUnidade, 32901, 5);
        sim.DefinirInput(kUnidade, 32902, 5);
        // The period: 15/03/26 from 10:00, ten minutes apart; another period's records after
        // the start file's two.
        const QList<PedidoBloco> periodo = {{c.arquivo, 0, 0}, {c.arquivo, 1, 0}, {c.arquivo + 1, 0, 0},
                                            {c.arquivo + 1, 1, 0}};
        for (int k = 0; k < 4; ++k) {
            Registro(sim, uint8_t(periodo[k].arquivo), uint16_t(periodo[k].registro),
                     EstampaBcd(0x15, 0x03, 0x26, 0x10, uint8_t(k << 4)));
            Registro(sim, c.arquivo, uint16_t(2 + k), EstampaBcd(0x08, 0x03, 0x26, 0x10, uint8_t(k << 4)));
            DefinirTrp(sim, 28, uint16_t(k), 220.0f + k, 221.0f + k, 222.0f + k);
        }
        EstadoMemoriaAgregacao.SemanasSelecionadas[0] = 6;
        EstadoMemoriaAgregacao.SemanasSelecionadas[1] = 7;
        const QString pasta = Caminho(QStringLiteral("entrega%1_%2").arg(c.versao).arg(c.arquivo));
        ASSERT_TRUE(QDir().mkpath(pasta));
        PrefixoConcessionaria = QDir(pasta).filePath(QStringLiteral("Cliente"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                  c.concluida ? QStringLiteral("Leitura Concluída com Sucesso!") : kErroLeitura);

        EXPECT_EQ(LerConcessionaria({}, true), c.concluida);

        ASSERT_EQ(dialogos_.Pendentes(), 0);
        const int lidas = c.concluida ? 4 : 2;
        EXPECT_EQ(Blocos(sim), periodo.mid(0, lidas));
        EXPECT_EQ(RegistrosLidos(sim, 28), (QList<int>{0, 1, 2, 3}).mid(0, lidas));
        ASSERT_EQ(janela_->StringGrid_MM->RowCount(), lidas + 1);
        for (int r = 1; r <= lidas; ++r) {
            EXPECT_EQ(Celula(1, r), QStringLiteral("15/03/2026")) << r;
            EXPECT_EQ(Celula(2, r), QStringLiteral("10:%1:00").arg((r - 1) * 10, 2, 10, QLatin1Char('0'))) << r;
            EXPECT_EQ(Celula(3, r), Numero(220 + r - 1)) << r;
        }
        EXPECT_EQ(concessionaria_->StatusBar_MM->Texto(1), QStringLiteral("Download da semana: 1"));
        EXPECT_EQ(EstadoMemoriaAgregacao.SemanasSelecionadas[0], 1);
        EXPECT_EQ(NumeroSemanaArquivo(c.versao, 0, 1), 1);
        EXPECT_FALSE(LeiturasInput(sim).contains(32901));
        EXPECT_TRUE(RegistrosLidos(sim, 64).isEmpty());
        EXPECT_TRUE(Blocos(sim, 7).isEmpty());
        if (!c.concluida) {
            EXPECT_TRUE(eventos_.isEmpty());
            EXPECT_TRUE(teste::EntradasPasta(pasta).isEmpty());
            ProximoCaso();
            continue;
        }
        EXPECT_EQ(eventos_, (QStringList{".csv 0 1 1", ".txt 0 1 1", ".zdq 0 1 1"}));
        EXPECT_EQ(teste::EntradasPasta(pasta), (QStringList{"Cliente1.csv", "Cliente1.txt", "Cliente1.zdq"}));
        // After the title line (and 161/48's tag lines before it), the star layout's record
        // lines: date, time, the TRP voltages, ...
        const QList<QByteArray> linhas = teste::ConteudoArquivo(QDir(pasta).filePath("Cliente1.csv")).split('\n');
        const qsizetype titulo = linhas.size() - 6;
        ASSERT_GE(titulo, 0);
        EXPECT_TRUE(linhas[titulo].contains("\"Registro\";"));
        EXPECT_TRUE(linhas.last().isEmpty());
        for (int r = 1; r <= 4; ++r) {
            const QList<QByteArray> campos = linhas[titulo + r].split(';');
            ASSERT_GE(campos.size(), 3) << r;
            EXPECT_EQ(campos[0].trimmed(), "15/03/2026") << r;
            EXPECT_EQ(QString::fromLatin1(campos[1].trimmed()), Celula(2, r)) << r;
            EXPECT_EQ(QString::fromLatin1(campos[2].trimmed()), Numero(220 + r - 1)) << r;
        }
        ProximoCaso();
    }
}

TEST_F(MotorSemanas, ArquivosForaDaTabelaDeStatus) {
    // Files before the first data file, past the last status entry, or a free slot (0xFF) hold
    // no records: the record advance and the no-data test never index past the table.
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    for (int i = 0; i < 60; ++i) e.TabelaStatus[i] = 100 + i;
    struct Caso {
        int semanas;   // 4, 8, or 0: the one period of the analysers without weeks
        int arquivo;
        int32_t registros;
    };
    const Caso casos[] = {
        {4, 11, 100}, {4, 70, 159}, {4, 71, 0}, {4, 10, 0},  {4, 0xFF, 0},
        {8, 14, 100}, {8, 69, 155}, {8, 70, 0}, {8, 13, 0},  {8, 0xFF, 0},
        {0, 0, 100},  {0, 18, 118}, {0, 19, 0}, {0, -1, 0}, {0, 0xFF, 0},
    };
    for (const Caso& c : casos) {
        const LeiauteSemanas l = c.semanas == 8   ? LeiauteOitoSemanas()
                                 : c.semanas == 4 ? LeiauteQuatroSemanas()
                                                  : LeiautePeriodo();
        EXPECT_EQ(RegistrosArquivoSemana(l, c.arquivo), c.registros) << c.semanas << " " << c.arquivo;
    }
}

TEST_F(MotorSemanas, ProximaSemanaPelasVagas) {
    Preparar(50);
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    const uint8_t arquivos[8] = {21, 63, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 70};
    std::copy(std::begin(arquivos), std::end(arquivos), e.ArquivosSelecionados);
    struct Caso {
        int versao;
        int vaga;
        int modo;
        bool semana8;
        int resultado;
        int arquivo;   // ArquivoAtual afterwards
    };
    const Caso casos[] = {
        {50, 1, 1, true, 2, 63},   {50, 2, 1, true, -1, 0xFF}, {50, 7, 1, true, 2, 70},  {50, 7, 1, false, 1, 5},
        {50, 8, 1, true, -1, 5},   {50, 1, 0, true, -1, 5},    {48, 1, 1, true, -1, 5},  {51, 1, 1, true, 2, 63},
    };
    for (const Caso& c : casos) {
        teste::Atual()->Versao = c.versao;
        e.ArquivoAtual = 5;
        janela_->CheckBoxSemana[7]->setEnabled(c.semana8);
        EXPECT_EQ(ProximaSemana(janela_, c.vaga, c.modo), c.resultado) << c.versao << " " << c.vaga;
        EXPECT_EQ(e.ArquivoAtual, c.arquivo) << c.versao << " " << c.vaga;
    }
}

TEST_F(MotorSemanas, DuasSemanasSelecionadas) {
    // 161/50 weeks 2 and 8 from the utility-file window: 1008 records each (files 21 and 63),
    // the second from record 0 of its first file into row 1, against its own TRP file.
    Simulador& sim = Analisador(50, 8, 0, {{21, 1008}, {63, 1008}});
    Registro(sim, 63, 0, EstampaBcd(0x01, 0x02, 0x26, 0x00, 0x00));
    DefinirTrp(sim, 35, 0, 230.0f, 231.0f, 232.0f);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
    ASSERT_TRUE(LerConcessionaria({2, 8}));
    const QList<PedidoBloco> blocos = Blocos(sim);
    ASSERT_EQ(blocos.size(), 2016);
    EXPECT_EQ(blocos[1007], (PedidoBloco{21, 1007, 0}));
    EXPECT_EQ(blocos[1008], (PedidoBloco{63, 0, 0}));
    EXPECT_EQ(RegistrosLidos(sim, 29).size(), 1008);
    const QList<int> trp35 = RegistrosLidos(sim, 35);
    ASSERT_EQ(trp35.size(), 1008);
    EXPECT_EQ(trp35.first(), 0);
    EXPECT_EQ(Celula(1, 1), QStringLiteral("01/02/2026"));
    EXPECT_EQ(Celula(3, 1), Numero(230));
    // Each week's files, each after its one-second wait (this model waits in both settings).
    EXPECT_EQ(eventos_, (QStringList{"pausa", ".csv 7 1 1", ".txt 7 1 1", ".zdq 7 1 1", "pausa", ".csv 7 1 1",
                                     ".txt 7 1 1", ".zdq 7 1 1"}));
    EXPECT_EQ(EstadoMemoriaAgregacao.PosicaoSemana, 0);
}

TEST_F(MotorSemanas, FalhasDeBlocos) {
    struct Caso {
        int versao;
        int falhas;        // failed attempts (six tries each) for block 0 of the first record
        bool erro;
        int linhasGrade;   // grid rows afterwards, title included
    };
    // On 161/50 the failing row is counted (and numbered) before the read error ends the reading.
    const Caso casos[] = {{51, 3, true, 1}, {50, 3, true, 2}, {51, 2, false, 4}, {50, 2, false, 4}};
    for (const Caso& c : casos) {
        const uint8_t arquivo = c.versao == 50 ? 14 : 11;
        Simulador& sim = Analisador(c.versao, 0, 3, {{arquivo, 3}});
        for (int k = 0; k < 3; ++k) Registro(sim, arquivo, uint16_t(k), EstampaBcd(0x15, 0x03, 0x26, 0x10, uint8_t(k << 4)));
        sim.DefinirFalha(Falha::Excecao, 2, 6 * c.falhas, 0x64);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, c.erro ? kErroLeitura : QStringLiteral("Leitura Concluída"));
        EXPECT_EQ(LerJanela(0), !c.erro) << c.versao << "/" << c.falhas;
        ASSERT_EQ(dialogos_.Pendentes(), 0) << c.versao << "/" << c.falhas;
        EXPECT_EQ(dialogos_.Mostrados().size(), 1) << c.versao << "/" << c.falhas;
        EXPECT_EQ(janela_->StringGrid_MM->RowCount(), c.linhasGrade) << c.versao << "/" << c.falhas;
        if (c.erro) {
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
            EXPECT_TRUE(janela_->Timer1->isActive());
            EXPECT_TRUE(janela_->ButtonPararLeitura->isEnabled());
            EXPECT_FALSE(janela_->LeAndamento->isEnabled());
            EXPECT_FALSE(janela_->LerFinalizadas->isEnabled());
            EXPECT_TRUE(eventos_.isEmpty());
            if (c.versao == 50)
                EXPECT_EQ(Celula(0, 1), QStringLiteral("1"));
        } else {
            EXPECT_EQ(Celula(1, 1), QStringLiteral("15/03/2026"));
        }
        ProximoCaso();
    }
}

TEST_F(MotorSemanas, TrpQueFalhaFicaNaSuaLinha) {
    // TRP record 1 cannot be read: row 2 keeps its block values in columns 3 to 5, row 3 shows
    // TRP record 2, and the reading completes.
    Simulador& sim = Analisador(51, 0, 3, {{11, 3}});
    for (int k = 0; k < 3; ++k) {
        Registro(sim, 11, uint16_t(k), EstampaBcd(0x15, 0x03, 0x26, 0x10, uint8_t(k << 4)));
        DefinirTrp(sim, 28, uint16_t(k), 220.0f + k, 221.0f + k, 222.0f + k);
    }
    sim.DefinirFalhaNoRegistroArquivo(Falha::Excecao, 2, -1, 28, 1);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
    ASSERT_TRUE(LerJanela(0));
    EXPECT_EQ(dialogos_.Bips(), 3 + 1);   // each empty event file, then the end of the reading
    const QList<int> trp = RegistrosLidos(sim, 28);
    EXPECT_EQ(trp.first(), 0);
    EXPECT_EQ(trp.last(), 2);
    EXPECT_EQ(trp.count(2), 1);
    const double esperado[3][3] = {
        {220, 221, 222}, {Escalado(0, 0.5), Escalado(1, 1.0), Escalado(2, 1.5)}, {222, 223, 224}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Celula(3 + c, r), Numero(esperado[r - 1][c])) << r << " " << c;
}

TEST_F(MotorSemanas, EventosContadosNaLinhaDoRegistro) {
    // Records at 10:00, 10:10 and 10:20; one event of each file: a temporary sag at 10:05, a
    // swell at 11:00 and a momentary interruption at 10:10:00, which falls in two rows.
    teste::FusoFixo fuso("BRT3");
    for (const int versao : {51, 50}) {
        Simulador& sim = Analisador(versao, 0, 3, {{versao == 51 ? 11 : 14, 3}});
        for (int k = 0; k < 3; ++k)
            Registro(sim, uint8_t(versao == 51 ? 11 : 14), uint16_t(k), EstampaBcd(0x15, 0x03, 0x26, 0x10, uint8_t(k << 4)));
        sim.DefinirInput(kUnidade, 33906, 1);
        sim.DefinirInput(kUnidade, 33910, 1);
        const auto tensao = [](uint8_t hora, uint8_t minuto, uint8_t segundos) {
            return QByteArray::fromHex(QStringLiteral("07150326%1%20000000000%3000000000000")
                                           .arg(hora, 2, 16, QLatin1Char('0'))
                                           .arg(minuto, 2, 16, QLatin1Char('0'))
                                           .arg(segundos, 2, 16, QLatin1Char('0'))
                                           .toLatin1());
        };
        sim.DefinirRegistroInteiro(kUnidade, 19, 0, tensao(0x10, 0x05, 0x10));
        sim.DefinirRegistroInteiro(kUnidade, 20, 0, tensao(0x11, 0x00, 0x01));
        sim.DefinirRegistroInteiro(kUnidade, 21, 0, QByteArray::fromHex("150326101000000015032610100100000000000100"));
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
        ASSERT_TRUE(LerJanela(0)) << versao;
        const int primeira = versao == 51 ? 307 : 150;
        const char* const esperadas[3] = {"0,00 0,00 0,00", "1,00 1,00 0,00", "1,00 0,00 0,00"};
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(Celula(primeira, r) + u' ' + Celula(primeira + 1, r) + u' ' + Celula(primeira + 2, r),
                      QString::fromLatin1(esperadas[r - 1]))
                << versao << " linha " << r;
        ProximoCaso();
    }
}

TEST_F(MotorSemanas, EstampasDosRegistros) {
    struct Caso {
        Estampa5 estampa;
        const char* data;
        const char* hora;
    };
    const Caso casos[] = {
        {EstampaBcd(0x15, 0x03, 0x00, 0x10, 0x00), "15/03/2000", "10:00:00"},
        {EstampaBcd(0x15, 0x03, 0x26, 0x10, 0x60), "15/03/2026", " INVÁLIDO"},
        {EstampaBcd(0x1A, 0x03, 0x26, 0x10, 0x00), "ERRO", "10:00:00"},
        {EstampaBcd(0x15, 0x03, 0x26, 0x24, 0x00), "15/03/2026", "24:00:00"},
        {EstampaBcd(0x32, 0x03, 0x26, 0x10, 0x00), " INVÁLIDO", "10:00:00"},
    };
    const int n = int(std::size(casos));
    Simulador& sim = Analisador(51, 0, int16_t(n), {{11, n}});
    for (int k = 0; k < n; ++k) Registro(sim, 11, uint16_t(k), casos[k].estampa);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Leitura Concluída com Sucesso!"));
    ASSERT_TRUE(LerJanela(0));
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(Celula(1, k + 1), QString::fromUtf8(casos[k].data)) << k;
        EXPECT_EQ(Celula(2, k + 1), QString::fromUtf8(casos[k].hora)) << k;
    }
}

TEST_F(MotorSemanas, ParadaNaoGravaASemana) {
    Simulador& sim = Analisador(51, 0, 3, {{11, 3}});
    Registro(sim, 11, 0, EstampaBcd(0x15, 0x03, 0x26, 0x10, 0x00));
    sim.DefinirFalha(Falha::Reter, 0, 1, 20);
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (Pedidos(sim, 20) < 1)
            return;
        vigia.stop();
        janela_->ButtonPararLeituraClick();
        sim.LiberarRetida();
    });
    vigia.start(2);
    EXPECT_FALSE(LerJanela(0));
    EXPECT_EQ(EstadoLeitura, kLeituraSair);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
    EXPECT_TRUE(eventos_.isEmpty());
    EXPECT_TRUE(teste::EntradasPasta(DiretorioExportacao).isEmpty());
    EXPECT_EQ(Pedidos(sim, 20), 1);
    // The record lacks its TRP voltages: its row goes, nothing half read is left to export.
    EXPECT_EQ(janela_->StringGrid_MM->RowCount(), 1);
}

TEST_F(MotorSemanas, LeitoresDaSemanaExpurgada) {
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    struct Caso {
        const char* nome;
        bool concessionaria;
        bool emAndamento;
        int semana;          // SemanasSelecionadas[0]
        int16_t contador;    // of week min(semana, 4)
        int falhas;          // failed attempts (six tries each) before the first good block
        bool lido;
        int blocos;          // 0x64 requests that reached the device
    };
    const Caso casos[] = {
        {"duas falhas e uma boa", false, false, 2, 2, 2, true, 6 * 2 + 12},
        {"tres falhas seguidas", false, false, 2, 2, 3, false, 18},
        {"concessionaria: um bloco", true, false, 2, 2, 0, true, 2},
        {"semana 5 finalizada", false, false, 5, 2, 0, false, 0},
        {"semana 0", false, true, 0, 2, 0, false, 0},
        {"semana 5 em andamento", true, true, 5, 1, 0, true, 1},
        {"contador zero", false, false, 2, 0, 0, true, 0},
    };
    for (const Caso& c : casos) {
        Simulador& sim = Preparar(51);
        ConcessionariaAtiva = c.concessionaria ? 1 : 0;
        const int w = std::clamp(c.semana, 1, 4);
        Expurgada(sim, c.semana, 0, EstampaBcd(0x15, 0x03, 0x99, 0x10, 0x00));
        Expurgada(sim, c.semana, 1, EstampaBcd(0x15, 0x03, 0xA0, 0x10, 0x10));
        std::fill(std::begin(e.ContadoresExpurgo), std::end(e.ContadoresExpurgo), 0);
        e.ContadoresExpurgo[w - 1] = c.contador;
        e.SemanasSelecionadas[0] = uint8_t(c.semana);
        e.PosicaoSemana = 0;
        ValoresExpurgoSemana[0][60] = -7.0f;
        if (c.falhas > 0)
            sim.DefinirFalha(Falha::Excecao, 2, 6 * c.falhas, 0x64);
        EXPECT_EQ(LerExpurgadasQuatroSemanas(janela_, c.emAndamento, kUnidade), c.lido) << c.nome;
        EXPECT_EQ(Blocos(sim, 7).size(), c.blocos) << c.nome;
        EXPECT_EQ(e.IndiceExpurgo, 0) << c.nome;
        if (c.lido && c.contador == 2) {
            EXPECT_EQ(DataExpurgoSemana[0], QStringLiteral("15/03/2099")) << c.nome;
            EXPECT_EQ(DataExpurgoSemana[1], QStringLiteral("ERRO")) << c.nome;
            EXPECT_EQ(HoraExpurgoSemana[1], QStringLiteral("10:10:00")) << c.nome;
            EXPECT_FLOAT_EQ(ValoresExpurgoSemana[1][59], float(Escalado(59, 1059))) << c.nome;
            EXPECT_FLOAT_EQ(ValoresExpurgoSemana[0][60], c.concessionaria ? -7.0f : float(Escalado(60, 1060))) << c.nome;
        }
        ProximoCaso();
    }
}

TEST_F(MotorSemanas, LeitorDaSemanaGuardaCemPeriodos) {
    Simulador& sim = Preparar(51);
    ConcessionariaAtiva = 1;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.SemanasSelecionadas[0] = 1;
    e.PosicaoSemana = 0;
    e.ContadoresExpurgo[0] = 150;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("100"));
    EXPECT_TRUE(LerExpurgadasQuatroSemanas(janela_, false, kUnidade));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    const QList<PedidoBloco> blocos = Blocos(sim, 7);
    ASSERT_EQ(blocos.size(), 100);
    EXPECT_EQ(blocos.last(), (PedidoBloco{0, 99, 0}));
}

} // namespace
} // namespace teste_agregacao
