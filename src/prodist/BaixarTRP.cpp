// The TRP download of the PRODIST window: one skeleton for the three memory layouts (two
// weeks, eight and four week slots), whose differences are the layout tables' data and the
// preparation each layout needs before its readings.
#include "prodist/LeituraProdist.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/Expurgo.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "massmemory/ValoresMM.h"
#include "minmax/DiretorioTrp.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "prodist/ExpurgadasTRP.h"
#include "prodist/LeiauteTRP.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kInvalido = QStringLiteral("*Inválido*");
const QString kFalhaComunicacao = QStringLiteral("Falha de comunicação, impossível ler os registros!");
constexpr int kTentativas = 3;
constexpr int kPausaTentativa = 500;

uint8_t Unidade(int32_t endereco) { return static_cast<uint8_t>(endereco); }
void Bombear() { plataforma::ProcessarEventos(); }

// One object carries out one download. Executar prepares the layout, sizes the grid and runs Laco,
// which ends in Concluir, Parar or Falhar. The counters are not reset between runs, so an object
// serves for a single call of Executar.
class BaixaTRP {
public:
    BaixaTRP(TFormLeituraProdist* janela, int modo, LeiauteTRP leiaute, int quantidade)
        : j_(janela), grade_(janela->StringGridTRP), modo_(modo), t_(TabelaTRP(leiaute)), n_leituras_(quantidade) {}

    void Executar();

private:
    bool DuasSemanas() const { return t_.leiaute == LeiauteTRP::DuasSemanas; }
    bool QuantidadeAceita(int quantidade);
    bool PrepararDuasSemanas();
    bool PrepararSemanal();
    bool LerEstadoDaSemana();
    void LerHistogramaDoDispositivo();
    void Laco();
    bool LerEstampa(EstampaTextoMM& estampa);
    bool LerExtremos();
    bool LerValidade();
    bool LerTRP(float (&trp)[3]);
    void EscreverExpurgada(int k, int linha);
    void Parar();
    void Concluir();
    void Falhar(const QString& texto, bool registroTRP);
    void DescartarLeituraIncompleta();
    // The grid cut to the rows of the readings kept (a grid keeps one row, empty when none
    // was kept, and then without the highlight the loop gave it).
    void CortarGrade(int linhas);
    void Encerrar();

    TFormLeituraProdist* j_;
    TStringGrid* grade_;
    const int modo_;
    // Refers to the layout's table without copying it, so the table has to outlive the download.
    const TabelaLeiauteTRP& t_;
    int n_leituras_;            // readings of the week
    SemanaTRP semana_;
    bool treze_ = true;         // thirteen-column grid: stamps, extremes and validity per reading
    bool lerEstampa_ = true;
    bool traco_ = false;        // "-" in place of the stamp texts
    bool semHistograma_ = false;
    bool incluir_ = false;      // expurged periods merged
    int expurgadas_ = 0;        // entries of ExpurgadasTRP to merge
    std::vector<float> valores_;
    // i_ is the reading within the week, r_ the next grid row and k_ the next expurged entry. A
    // reading advances i_ and r_ together; a merged expurged period advances k_ and r_ only, so r_
    // equals i_ + k_ throughout.
    int i_ = 0, r_ = 0, k_ = 0;
    bool emLaco_ = false;       // rows are being filled: a failure has a row to take back
};

// A refused count shows its message and closes the download through Encerrar, so the caller only
// has to return. Zero is accepted: the loop body then does not run and Concluir still finishes
// normally.
bool BaixaTRP::QuantidadeAceita(int quantidade) {
    if (quantidade >= 0 && quantidade <= kLeiturasSemanaProdist)
        return true;
    plataforma::Mensagem(j_, kAtencao,
                         QStringLiteral("A quantidade de leituras (%1) está fora do limite de 0 a %2 leituras de "
                                        "uma semana.")
                             .arg(quantidade)
                             .arg(kLeiturasSemanaProdist),
                         plataforma::Icone::Aviso);
    Encerrar();
    return false;
}

void BaixaTRP::Executar() {
    std::memset(ContagemHistograma, 0, sizeof ContagemHistograma);
    // Each preparation has already shown its message and restored the window when it returns
    // false.
    if (DuasSemanas() ? !PrepararDuasSemanas() : !PrepararSemanal())
        return;
    // Every row the loop selects or fills exists before it starts.
    const int linhas = treze_ ? n_leituras_ + (incluir_ ? expurgadas_ : 0) : n_leituras_ + 1;
    // With 1008 readings and 12 expurged periods to merge, the thirteen-column grid gets 1020
    // rows. The other grid fills from row 1 and leaves row 0 alone, so it gets 1009.
    grade_->SetRowCount(std::max(linhas, 1));
    // Three phase voltages are kept per reading, so 1008 readings need room for 3024 values.
    valores_.reserve(size_t(3 * n_leituras_));
    Laco();
}

bool BaixaTRP::PrepararDuasSemanas() {
    if (!QuantidadeAceita(n_leituras_))
        return false;
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);
    treze_ = grupo == GrupoProdist::TrezeColunas;
    // Version 49 shows dashes and does not request stamps. Without a stamp there is nothing to
    // compare with the expurged periods, so Laco cannot merge them by time and Concluir appends
    // them after the readings.
    lerEstampa_ = treze_ && VersaoAtual != 49;
    traco_ = treze_ && VersaoAtual == 49;
    semHistograma_ = (ModeloAtual == 160 || ModeloAtual == 161) && (VersaoAtual == 18 || VersaoAtual == 19);

    TRPFinalizada = modo_ == 1;
    TRPEmAndamento = !TRPFinalizada;
    j_->BitBtnPararLeitura->setEnabled(true);
    if (!LerEstadoDaSemana())
        return false;
    if (ModoTRP1008)
        RadioButtonSemanaClick(j_);
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    // SemanaDoLeiaute works from the directory state and the selected week, so the state read and
    // the week button's handler have to run before it.
    semana_ = SemanaDoLeiaute(t_.leiaute, modo_, e, SemanaSelecionada);
    // These two fields form the stamp cursor: LerEstampa reads at this position and
    // AvancarCursorTRP moves it on after each reading.
    e.ArquivoAtual = semana_.primeiraEstampa;
    e.IndiceRegistro = 0;
    j_->LimparContagensHistograma(QStringLiteral(" "));
    j_->LimparGradeTRP(grupo);
    grade_->SetRowCount(1);

    IncluirExpurgadasTRP = false;
    // A reference rather than a copy, because LerExpurgadasProdist runs later and the test and the
    // clamp below have to see the count as it stands then.
    int32_t& daSemana = modo_ == 1 ? QtdExpurgadasFinalizada : QtdExpurgadasAndamento;
    if (treze_ && (VersaoAtual == 48 || VersaoAtual == 49) && SuportaExpurgo()) {
        LerExpurgadasProdist();
        if (daSemana >= 1 &&
            plataforma::Mensagem(j_, kAtencao, QStringLiteral("Deseja incluir leitura das TRPs Expurgadas?"),
                                 plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) ==
                plataforma::BotaoSim) {
            IncluirExpurgadasTRP = true;
            LerEstampasExpurgadas(modo_ == 0, EnderecoAtual, j_);
        }
    }
    incluir_ = IncluirExpurgadasTRP;
    // The clamp bounds k_, which indexes ExpurgadasTRP: a negative count becomes 0 and a larger
    // one stops at kMaxExpurgadasTRP.
    expurgadas_ = std::clamp(daSemana, 0, kMaxExpurgadasTRP);

    // For these models and versions the histogram columns are blanked instead of being requested,
    // and Concluir later leaves the histogram button disabled.
    if (semHistograma_) {
        for (int l = 1; l <= kLinhasContagemHistograma; ++l)
            for (int c = 1; c <= 3; ++c) {
                j_->StringGridHistograma->SetCells(c, l, QStringLiteral(" "));
                Bombear();
            }
    } else {
        LerHistogramaDoDispositivo();
    }
    ColetarSemanaProdist(j_, modo_ == 1);
    if (incluir_)
        QtdExpurgadasTRP = expurgadas_;
    return true;
}

// A phase whose read fails is skipped without a message: its column keeps the blanks that
// LimparContagensHistograma put there and the download goes on.
void BaixaTRP::LerHistogramaDoDispositivo() {
    // The device's own counts; a phase the connection lacks shows blanks.
    for (int f = 0; f < 3; ++f) {
        uint8_t b[2 * kLinhasContagemHistograma] = {};
        if (LerInputRegisters(Unidade(EnderecoCadastro), semana_.histograma[f], kLinhasContagemHistograma, b,
                              sizeof b) != kLinhasContagemHistograma)
            continue;
        // BaixarTRP1008 stopped this timer before the download; the first phase read successfully
        // starts it again.
        if (f == 0 && !j_->TimerProdist->isActive())
            j_->TimerProdist->start();
        // Connection types 1 and 2 blank the second phase, and type 2 blanks the third as well.
        // The registers are still requested for those phases; only the display differs.
        const bool ausente = (f == 1 && (TipoLigacao == 1 || TipoLigacao == 2)) || (f == 2 && TipoLigacao == 2);
        for (int l = 1; l <= kLinhasContagemHistograma; ++l) {
            // Each count is a big-endian pair of bytes, so row 1 comes from bytes 0 and 1, and row
            // 3 from bytes 4 and 5.
            j_->StringGridHistograma->SetCells(f + 1, l,
                                               ausente ? QStringLiteral(" ")
                                                       : QString::number(LerInt16BE(b + 2 * (l - 1))));
            Bombear();
        }
    }
}

// Prepares the eight and four week layouts. Both keep the default thirteen columns with stamps;
// the four week layout also reads the nominal voltage and waits between its steps.
bool BaixaTRP::PrepararSemanal() {
    const bool quatro = t_.leiaute == LeiauteTRP::QuatroSemanas;
    TRPFinalizada = modo_ == 1;
    TRPEmAndamento = !TRPFinalizada;
    j_->BitBtnPararLeitura->setEnabled(true);
    plataforma::CursorEspera(true);
    Bombear();
    // Only this layout counts its histogram from the voltages as they arrive, and ContarHistograma
    // needs TensaoNominal to choose a bin. A failed read therefore ends the download before
    // anything else is requested.
    if (quatro) {
        uint8_t b[4] = {};
        if (LerHoldingRegisters(Unidade(EnderecoAtual), 40008, 2, b, sizeof b) != 2) {
            plataforma::Bip();
            plataforma::Mensagem(j_, kAtencao, QStringLiteral("Falha na leitura da Tensão Nominal!"),
                                 plataforma::Icone::Aviso);
            Encerrar();
            return false;
        }
        TensaoNominal = LerFloat(b);
    }
    if (!LerEstadoDaSemana())
        return false;
    if (ModoTRP1008)
        RadioButtonSemanaClick(j_);
    if (quatro)
        plataforma::EsperarProcessando(1000);
    ColetarSemanaProdist(j_, modo_ == 1);
    if (quatro)
        plataforma::EsperarProcessando(1000);
    int primeiroRegistro = 0;
    ParametrosLeituraTRP(modo_, n_leituras_, primeiroRegistro);
    if (quatro)
        plataforma::EsperarProcessando(1000);
    // Checked after ParametrosLeituraTRP has run, so that the limit applies to the count the loop
    // will really use. The grids are not cleared until the count has passed.
    if (!QuantidadeAceita(n_leituras_))
        return false;
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    semana_ = SemanaDoLeiaute(t_.leiaute, modo_, e, SemanaSelecionada);
    e.ArquivoAtual = semana_.primeiraEstampa;
    e.IndiceRegistro = 0;
    j_->LimparGradesProdist();
    incluir_ = PerguntarIncluirExpurgadas(j_, modo_);
    expurgadas_ = std::clamp(modo_ == 1 ? QtdExpurgadasFinalizada : QtdExpurgadasAndamento, 0, kMaxExpurgadasTRP);
    if (quatro)
        plataforma::EsperarProcessando(1000);
    Bombear();
    return true;
}

bool BaixaTRP::LerEstadoDaSemana() {
    // The week files, the week in progress and the record counts come from this read alone,
    // never from what an earlier read of another window left.
    bool lido = false;
    switch (t_.leiaute) {
    case LeiauteTRP::DuasSemanas: lido = LerDiretorioTrp(); break;
    case LeiauteTRP::OitoSemanas: lido = LerStatusProdistOitoSemanas(j_); break;
    case LeiauteTRP::QuatroSemanas: lido = LerStatusProdistQuatroSemanas(j_); break;
    }
    // The loop has not started at this point, so Falhar disables the result buttons but takes no
    // row out of the grid.
    if (!lido)
        Falhar(kFalhaComunicacao, false);
    return lido;
}

// Each pass writes one row, either a reading or an expurged period. LerEstampa, LerExtremos,
// LerValidade and LerTRP call Falhar themselves when they fail, so the loop just returns after
// them.
void BaixaTRP::Laco() {
    // Merging by time needs a stamp for each reading; without stamps the expurged periods wait for
    // Concluir.
    const bool mesclar = incluir_ && lerEstampa_;
    emLaco_ = true;
    while (i_ < n_leituras_) {
        if (r_ < grade_->RowCount())
            grade_->setCurrentCell(r_, 0);
        // The stop is tested before anything is written for this pass, so the rows below r_ are
        // complete when Parar cuts the grid.
        if (PararLeituraProdist) {
            Parar();
            return;
        }
        grade_->SetCells(0, treze_ ? r_ : r_ + 1, QString::number(r_ + 1));
        EstampaTextoMM estampa;
        if (lerEstampa_) {
            if (!LerEstampa(estampa))
                return;
            // A period stamped at or before the reading takes this row; the reading comes again.
            if (mesclar && k_ < expurgadas_ &&
                ExpurgadasTRP[k_].TempoExpurgada <= static_cast<uint32_t>(estampa.Tempo)) {
                if (!DuasSemanas())
                    QtdExpurgadasTRP = expurgadas_;
                // With readings stamped 100 and 200 and an expurged period stamped 150, the second
                // pass reads 200 and writes the period in row 1. Neither i_ nor the cursor has
                // moved, so the third pass reads 200 again and writes it in row 2.
                EscreverExpurgada(k_++, r_++);
                continue;
            }
        }
        if (treze_) {
            grade_->SetCells(1, r_, traco_ ? QStringLiteral("-") : estampa.Data);
            grade_->SetCells(2, r_, traco_ ? QStringLiteral("-") : estampa.Hora);
            if (!LerExtremos())
                return;
            if (!DuasSemanas())
                QtdExpurgadasTRP = expurgadas_;
            // The validity flags of all readings are fetched along with the first one; later
            // passes only look up RegistroInvalido[i_].
            if (i_ == 0 && !LerValidade())
                return;
            grade_->SetCells(12, r_, RegistroInvalido[i_] ? kInvalido : QStringLiteral("Válido"));
        }
        // This has to stay after the merge test, whose continue relies on the cursor still
        // pointing at the same reading. LerTRP is not affected, since it addresses its record by
        // i_.
        AvancarCursorTRP(t_, EstadoMemoriaAgregacao);
        plataforma::CursorEspera(true);
        float trp[3] = {};
        if (!LerTRP(trp))
            return;
        j_->DefinirPainelStatus(0, TextoProgressoTRP(i_));
        Bombear();
        j_->DefinirPainelStatus(1, QStringLiteral("Leituras: %1").arg(n_leituras_));
        for (int f = 0; f < 3; ++f) {
            // Values are stored reading by reading, phases 1, 2 and 3 in turn, which is the order
            // ExtremosTRP receives them in.
            valores_.push_back(trp[f]);
            if (t_.leiaute == LeiauteTRP::QuatroSemanas)
                ContarHistograma(j_, double(trp[f]), f + 1);
        }
        for (int f = 0; f < 3; ++f) PreencherCelulaTRP(trp[f], r_, f + 1);
        Bombear();
        ++i_;
        ++r_;
    }
    Concluir();
}

// Reads the stamp at the cursor with up to three tries, waiting between them. If the cursor is
// outside the table no request is sent and the failure is reported at once.
bool BaixaTRP::LerEstampa(EstampaTextoMM& estampa) {
    const QString falha = QString::fromUtf8(incluir_ ? t_.falhaEstampaExpurgadas : t_.falhaEstampa);
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    // A walk beyond the record-count table has no stamp to read.
    if (CursorNaTabelaTRP(t_, e)) {
        for (int tentativa = 1; tentativa <= kTentativas; ++tentativa) {
            uint8_t b[256] = {};
            if (LerBlocoRegistros(Unidade(EnderecoAtual), 6, static_cast<uint8_t>(e.ArquivoAtual), e.IndiceRegistro, 0,
                                  60, b, sizeof b) == 60) {
                estampa = EstampaMM(b);
                return true;
            }
            if (tentativa < kTentativas)
                plataforma::EsperarProcessando(kPausaTentativa);
        }
    }
    Falhar(falha, false);
    return false;
}

bool BaixaTRP::LerExtremos() {
    const int registros = t_.registrosMinMax;
    uint8_t minimo[64] = {};
    uint8_t maximo[64] = {};
    // A reply with fewer registers than requested counts as a failure, so a partly filled buffer
    // is not used.
    const auto Ler = [&](int arquivo, uint8_t* b) {
        return LerFileRecord(Unidade(EnderecoCadastro), arquivo, i_, registros, b, 64) == registros;
    };
    bool ok = false;
    if (t_.minMaxEmPar) {
        // Both records again after either fails; each keeps its own count of failures.
        int falhasMin = 0, falhasMax = 0;
        // Each failed round adds to at least one counter. Two failures on each side, in separate
        // rounds, still allow a fifth round, which either succeeds or brings a counter to three,
        // so the loop makes at most five rounds.
        while (falhasMin < kTentativas && falhasMax < kTentativas) {
            const bool okMin = Ler(semana_.arquivoMinimo, minimo);
            falhasMin += !okMin;
            const bool okMax = Ler(semana_.arquivoMaximo, maximo);
            falhasMax += !okMax;
            if (okMin && okMax) {
                ok = true;
                break;
            }
        }
    } else {
        // Here each record has its own three tries with a pause between them, and no pause follows
        // the last one.
        const auto Tentar = [&](int arquivo, uint8_t* b) {
            for (int tentativa = 1; tentativa <= kTentativas; ++tentativa) {
                if (Ler(arquivo, b))
                    return true;
                if (tentativa < kTentativas)
                    plataforma::EsperarProcessando(kPausaTentativa);
            }
            return false;
        };
        // The maximum is not requested when the minimum has failed for good.
        ok = Tentar(semana_.arquivoMinimo, minimo) && Tentar(semana_.arquivoMaximo, maximo);
    }
    if (!ok) {
        Falhar(QString::fromUtf8(t_.falhaMinMax), false);
        return false;
    }
    const int32_t tipo = TipoLigacaoProdist();
    // The first phase is shown for every connection type; type 1 drops the second, and type 2
    // drops the second and third. The cells of a dropped phase are left untouched.
    const bool fase[3] = {true, tipo != 1 && tipo != 2, tipo != 2};
    // Each record holds three consecutive four-byte floats. The minima go to columns 4, 7 and 10
    // and the maxima to columns 5, 8 and 11.
    for (const auto& [b, coluna] : {std::pair<const uint8_t*, int>{minimo, 4}, {maximo, 5}}) {
        for (int f = 0; f < 3; ++f)
            if (fase[f])
                PreencherCelulaTensao(LerFloat(b + 4 * f), r_, coluna + 3 * f, grade_);
        Bombear();
    }
    return true;
}

// Seven registers carry 112 bits, one per reading. A week of 1008 readings takes nine blocks, the
// last starting 56 registers after the first, while 113 readings take two.
bool BaixaTRP::LerValidade() {
    // Flags left by an earlier download would otherwise mark readings of this one as invalid.
    std::fill(std::begin(RegistroInvalido), std::end(RegistroInvalido), false);
    for (int m = 0; 112 * m < n_leituras_; ++m) {
        bool lido = false;
        for (int tentativa = 0; tentativa < kTentativas && !lido; ++tentativa) {
            // Cleared before each try so that bytes from a failed reply cannot mix with the next
            // one.
            std::memset(BlocoRegistrosInvalidos, 0, sizeof BlocoRegistrosInvalidos);
            lido = LerInputRegisters(Unidade(EnderecoAtual), semana_.primeiraValidade + 7 * m, 7,
                                     BlocoRegistrosInvalidos, sizeof BlocoRegistrosInvalidos) == 7;
        }
        if (!lido) {
            Falhar(kFalhaComunicacao, false);
            return false;
        }
        ExpandirRegistrosInvalidos(m);
    }
    return true;
}

// Six registers give twelve bytes, one float per phase. The number of tries comes from the layout
// table and there is no wait between them; trp is filled only on success.
bool BaixaTRP::LerTRP(float (&trp)[3]) {
    uint8_t b[16] = {};
    for (int tentativa = 0; tentativa < t_.tentativasTRP; ++tentativa)
        if (LerFileRecord(Unidade(EnderecoCadastro), semana_.arquivoTRP, i_, 6, b, sizeof b) == 6) {
            for (int f = 0; f < 3; ++f) trp[f] = LerFloat(b + 4 * f);
            return true;
        }
    Falhar(QString::fromUtf8(t_.falhaTRP), true);
    return false;
}

// Writes an expurged period in the given row without touching the counters, which the caller
// advances. The row needs no validity lookup: its last column is marked invalid in every case.
void BaixaTRP::EscreverExpurgada(int k, int linha) {
    const TExpurgadaTRP& e = ExpurgadasTRP[k];
    grade_->SetCells(0, linha, QString::number(linha + 1));
    grade_->SetCells(1, linha, traco_ ? QStringLiteral("-") : e.DataExpurgada);
    grade_->SetCells(2, linha, traco_ ? QStringLiteral("-") : e.HoraExpurgada);
    for (int f = 0; f < 3; ++f) {
        PreencherCelulaTRP(e.TensaoExpurgada[f], linha, f + 1);
        // Only layouts whose table asks for it show the minimum and maximum of an expurged period;
        // in the others those cells are not written here.
        if (t_.extremosNasExpurgadas) {
            PreencherCelulaTRP(e.MinimoExpurgada[f], linha, f + 4);
            PreencherCelulaTRP(e.MaximoExpurgada[f], linha, f + 7);
        }
    }
    grade_->SetCells(12, linha, kInvalido);
}

// A stop keeps what was read, unlike a failure: the complete rows stay and can be plotted or
// exported.
void BaixaTRP::Parar() {
    // The request is used up here; left set, it would end the next download on its first pass.
    PararLeituraProdist = false;
    // The reading under way when the stop came wrote its progress after the stop had cleared it.
    j_->DefinirPainelStatus(0, QString());
    j_->DefinirPainelStatus(1, QString());
    // In the thirteen-column grid r_ already counts merged periods as well as readings. The other
    // grid keeps row 0 in addition to its i_ readings.
    CortarGrade(treze_ ? r_ : i_ + 1);
    // Merged expurged rows alone do not count as a reading, so the buttons depend on i_ and not on
    // r_.
    const bool alguma = i_ > 0;
    j_->ButtonGerarGraficoTRP->setEnabled(alguma);
    j_->BitBtnExportar->setEnabled(alguma);
    j_->ButtonGerarHistograma->setEnabled(alguma && DuasSemanas());
    j_->BitBtnGerarRelatorio->setEnabled(false);
    plataforma::CursorEspera(false);
    LeituraStatusLiberada = true;
}

void BaixaTRP::Concluir() {
    float maximo = 0.0f, minimo = 0.0f;
    // The layout decides which connection type is used to work out the extremes: the one returned
    // by TipoLigacaoProdist or the global one.
    const int32_t tipo = t_.tipoDoCadastro ? TipoLigacaoProdist() : TipoLigacao;
    // Without a reading the last download's extremes stay.
    if (ExtremosTRP(valores_, tipo, maximo, minimo)) {
        MaximoTRP = maximo;
        MinimoTRP = minimo;
    }
    valores_.clear();
    ColetarSemanaProdist(j_, modo_ == 1);
    // The periods left are those later than the last reading, or all of them when stamps were not
    // read. Executar already made rows for them.
    if (incluir_)
        for (; k_ < expurgadas_; ++k_, ++r_) EscreverExpurgada(k_, r_);
    plataforma::Mensagem(j_, QStringLiteral("Informação"), QStringLiteral("Leitura concluída"),
                         plataforma::Icone::Informacao);
    LeituraStatusLiberada = true;
    j_->ButtonGerarGraficoTRP->setEnabled(true);
    // The four week layout counted its own histogram and the two week layout read the device's;
    // the eight week layout has neither, so its button stays off.
    j_->ButtonGerarHistograma->setEnabled(t_.leiaute == LeiauteTRP::QuatroSemanas ||
                                          (DuasSemanas() && !semHistograma_));
    j_->BitBtnGerarRelatorio->setEnabled(true);
    j_->BitBtnExportar->setEnabled(true);
    Encerrar();
}

// The grid and buttons are put in order before the message opens, so the user does not see half a
// reading behind it. LeituraStatusLiberada is set only once the message has been closed, through
// Encerrar.
void BaixaTRP::Falhar(const QString& texto, bool registroTRP) {
    if (registroTRP)
        plataforma::Bip();
    // Whatever failed, the week was not read to its end: nothing is offered on it.
    for (QPushButton* b : {j_->ButtonGerarGraficoTRP, j_->ButtonGerarHistograma, j_->BitBtnExportar,
                           j_->BitBtnGerarRelatorio})
        b->setEnabled(false);
    DescartarLeituraIncompleta();
    // The count the bar showed belongs to a download that did not end.
    j_->DefinirPainelStatus(1, QString());
    plataforma::Mensagem(j_, kAtencao, texto, plataforma::Icone::Erro);
    Encerrar();
}

void BaixaTRP::DescartarLeituraIncompleta() {
    if (!emLaco_)
        return;
    // The row of the reading that failed may hold its stamp and extremes without its voltages:
    // it goes, with the empty rows made for the readings that never came.
    const int incompleta = treze_ ? r_ : r_ + 1;
    // Blanking matters when the very first reading fails: incompleta is then 0, but CortarGrade
    // keeps one row, which would still show the partial data. After five complete rows, row 5 is
    // blanked and the grid cut to five.
    if (incompleta < grade_->RowCount())
        for (int c = 0; c < grade_->ColCount(); ++c) grade_->SetCells(c, incompleta, QString());
    CortarGrade(incompleta);
}

void BaixaTRP::CortarGrade(int linhas) {
    grade_->SetRowCount(std::max(linhas, 1));
    if (linhas > 0)
        return;
    grade_->setCurrentIndex({});
    grade_->clearSelection();
}

void BaixaTRP::Encerrar() {
    // Every end lets the window's status refresh run again; no progress is left showing.
    j_->DefinirPainelStatus(0, QString());
    plataforma::CursorEspera(false);
    j_->BitBtnPararLeitura->setEnabled(false);
    LeituraStatusLiberada = true;
}

} // namespace

// Counts one voltage in its histogram bin and updates the cell at once. The totals build up across
// calls, and Executar zeroes them at the start of a download.
void ContarHistograma(TFormLeituraProdist* janela, double volts, int fase) {
    if (!janela || fase < 1 || fase > 3)
        return;
    const int faixa = FaixaHistogramaTRP(volts, TensaoNominal, LimiteFaixaHistograma);
    // A negative result means that the voltage belongs to no bin, so nothing is counted.
    if (faixa < 0)
        return;
    const int32_t tipo = TipoLigacaoProdist();
    const bool semFaixas = (fase == 2 && (tipo == 1 || tipo == 2)) || (fase == 3 && tipo == 2);
    TStringGrid* h = janela->StringGridHistograma;
    if (semFaixas && faixa > 0 && faixa < kLinhasContagemHistograma - 1) {
        // A phase the connection lacks counts only outside the range.
        for (int l = 2; l <= kLinhasContagemHistograma; ++l) h->SetCells(fase, l, QStringLiteral("0"));
    } else {
        // Phases and bins are numbered from 0 in the array and from 1 in the grid: phase 2 in bin
        // 4 adds to [1][4] and is shown in column 2, row 5.
        int32_t& contagem = ContagemHistograma[fase - 1][faixa];
        ++contagem;
        h->SetCells(fase, faixa + 1, QString::number(contagem));
    }
    Bombear();
}

void BaixarTRP1008(TFormLeituraProdist* janela, int modo, QObject* origem) {
    (void)origem;   // the week selection reads the ticked button itself
    if (!janela)
        return;
    int quantidades[2] = {};
    QLineEdit* const edits[2] = {janela->EditQtd1008Leituras, janela->EditQtdAndamento};
    // Both fields have to hold integers, even though modo selects only one of them for the
    // download.
    for (int e = 0; e < 2; ++e) {
        bool ok = false;
        quantidades[e] = edits[e]->text().toInt(&ok);
        if (!ok) {
            plataforma::Mensagem(janela, QStringLiteral("Erro"),
                                 QStringLiteral("\"%1\" não é um valor inteiro válido.").arg(edits[e]->text()),
                                 plataforma::Icone::Erro);
            // The download object does not exist yet, so its Encerrar cannot release the status
            // refresh; this early exit has to do it.
            LeituraStatusLiberada = true;
            return;
        }
    }
    janela->TimerProdist->stop();
    BaixaTRP(janela, modo, LeiauteDoModelo(ModeloAtual, VersaoAtual), modo == 1 ? quantidades[0] : quantidades[1])
        .Executar();
}
