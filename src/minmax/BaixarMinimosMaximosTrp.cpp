// The download of the TRP minima and maxima window: for each TRP record of one period its three
// TRPs, minima and maxima and, on the devices that keep them, the date and time of its
// ten-minute record; the expurged periods merged in between by time when the operator asks.
#include "minmax/Minimosmaximostrp.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/Expurgo.h"
#include "core/Conexao.h"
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
#include "prodist/LeituraProdist.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

constexpr int kTentativas = 3;
constexpr int kPausaTentativa = 500;

uint8_t Unidade(int32_t endereco) { return static_cast<uint8_t>(endereco); }
void Bombear() { plataforma::ProcessarEventos(); }

// Up to three attempts, 500 ms apart.
template <class Leitura>
bool Tentar(Leitura ler) {
    for (int tentativa = 1; tentativa <= kTentativas; ++tentativa) {
        if (ler())
            return true;
        if (tentativa < kTentativas)
            plataforma::EsperarProcessando(kPausaTentativa);
    }
    return false;
}

class BaixaMinMaxTrp {
public:
    BaixaMinMaxTrp(TFormMinimosMaximosTRP* janela, bool finalizadas)
        : j_(janela), grade_(janela->StringGridMinimosMaximos), finalizadas_(finalizadas),
          estampa_(TrpComEstampa(ModeloAtual, VersaoAtual)) {}

    void Executar();

private:
    void Ocupar();
    void PerguntarExpurgadas();
    bool LerEstampa(std::optional<uint32_t>& chave);
    bool ExpurgadaAntes(const std::optional<uint32_t>& chaveRegistro) const;
    void EscreverExpurgada(int k);
    bool LerRegistro();
    void Parar();
    void Concluir();
    void Falhar(bool mensagem = true);
    void Encerrar();

    TFormMinimosMaximosTRP* j_;
    TStringGrid* grade_;
    const bool finalizadas_;
    const bool estampa_;        // date and time of each record shown
    // The record-count table of the stamp walk: files 0 to 18.
    const TabelaLeiauteTRP& tabela_ = TabelaTRP(LeiauteTRP::DuasSemanas);
    bool mesclar_ = false;
    int expurgadas_ = 0;        // entries of ExpurgadasTRP read by this download
    int arquivoTRP_ = 0, arquivoMinimo_ = 0, arquivoMaximo_ = 0;
    int registros_ = 0;         // TRP records of the period
    int total_ = 0;             // rows: the records and the merged entries
    int linha_ = 0, registro_ = 0, proxima_ = 0;
};

void BaixaMinMaxTrp::Ocupar() {
    j_->TimerMinMaxTRP->stop();
    j_->ButtonAndamento->setEnabled(false);
    j_->ButtonFinalizadas->setEnabled(false);
    j_->BitBtnPararLeitura->setEnabled(true);
    j_->BitBtnExportar->setEnabled(false);
}

void BaixaMinMaxTrp::Executar() {
    // Nothing else asks the device for the counts while this download talks to it, and a stop
    // left from the download before has nothing to stop.
    PararLeituraTrp = false;
    Ocupar();
    PerguntarExpurgadas();
    // The period files and record counts come from this read alone, never from what an
    // earlier read (perhaps of another device) left.
    bool contagens = false;
    if (!LerDiretorioTrp(&contagens))
        return Falhar(true);
    // A count that could not be read has shown its error already.
    if (!contagens)
        return Falhar(false);
    // The directory read set the download buttons by the counts.
    Ocupar();
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    arquivoTRP_ = finalizadas_ ? 28 : 29;
    arquivoMinimo_ = finalizadas_ ? 48 : 50;
    arquivoMaximo_ = finalizadas_ ? 49 : 51;
    e.ArquivoAtual = finalizadas_ ? e.ArquivoPeriodo2 : e.ArquivoPeriodo1;
    registros_ = std::max(finalizadas_ ? e.RegistrosFinalizados : e.RegistrosAndamento, 0);
    total_ = registros_ + (mesclar_ ? expurgadas_ : 0);
    {
        TStringGrid::AtualizacaoSuspensa suspensa(grade_);
        grade_->SetRowCount(std::max(total_, 1));
        for (int r = 0; r < grade_->RowCount(); ++r)
            for (int c = 0; c < grade_->ColCount(); ++c) grade_->SetCells(c, r, QStringLiteral(" "));
    }
    Bombear();

    while (registro_ < registros_) {
        plataforma::CursorEspera(true);
        if (!SocketAtivo())
            ConectarDispositivo();
        std::optional<uint32_t> chave;
        if (estampa_ && !LerEstampa(chave))
            return Falhar();
        if (mesclar_ && proxima_ < expurgadas_ && ExpurgadaAntes(chave)) {
            // The record comes again in the next pass, after this period.
            EscreverExpurgada(proxima_++);
            continue;
        }
        if (!LerRegistro())
            return Falhar();
        if (PararLeituraTrp)
            return Parar();
        AvancarCursorTRP(tabela_, e);
        ++registro_;
        ++linha_;
    }
    if (mesclar_) {
        for (; proxima_ < expurgadas_; ++proxima_) {
            j_->DefinirPainelStatus(1, QStringLiteral("Leitura: %1 De %2").arg(linha_ + 1).arg(total_));
            EscreverExpurgada(proxima_);
        }
    }
    Concluir();
}

void BaixaMinMaxTrp::PerguntarExpurgadas() {
    if (ModeloAtual != 161 || (VersaoAtual != 48 && VersaoAtual != 49) || !SuportaExpurgo())
        return;
    LerExpurgadasProdist();
    const int32_t quantidade = finalizadas_ ? QtdExpurgadasFinalizada : QtdExpurgadasAndamento;
    if (quantidade <= 0)
        return;
    if (plataforma::Mensagem(j_, QStringLiteral("Atenção"), QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
        plataforma::BotaoSim)
        return;
    mesclar_ = true;
    // Only the entries this reading stores are merged (none left from an earlier device).
    expurgadas_ = std::clamp(LerEstampasExpurgadas(!finalizadas_, EnderecoAtual, j_), 0, kMaxExpurgadasTRP);
}

bool BaixaMinMaxTrp::LerEstampa(std::optional<uint32_t>& chave) {
    const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    // A walk beyond the record-count table has no stamp file to read.
    if (!CursorNaTabelaTRP(tabela_, e))
        return false;
    uint8_t b[256] = {};
    const bool lida = Tentar([&] {
        return LerBlocoRegistros(Unidade(EnderecoAtual), 6, static_cast<uint8_t>(e.ArquivoAtual), e.IndiceRegistro, 0,
                                 60, b, sizeof b) >= 0;
    });
    if (!lida)
        return false;
    const EstampaTextoMM t = EstampaMM(b);
    grade_->SetCells(1, linha_, t.Data);
    grade_->SetCells(2, linha_, t.Hora);
    chave = t.Chave;
    return true;
}

bool BaixaMinMaxTrp::ExpurgadaAntes(const std::optional<uint32_t>& chaveRegistro) const {
    // A record without a key (no stamp, or a stamp that is no date) is no point of the merge.
    if (!chaveRegistro)
        return false;
    const std::optional<uint32_t>& chave = ExpurgadasTRP[proxima_].ChaveExpurgada;
    // An entry without a key of its own keeps its place after the entry before it.
    return !chave || *chave <= *chaveRegistro;
}

void BaixaMinMaxTrp::EscreverExpurgada(int k) {
    const TExpurgadaTRP& x = ExpurgadasTRP[k];
    grade_->SetCells(0, linha_, QString::number(linha_ + 1));
    if (estampa_) {
        grade_->SetCells(1, linha_, x.DataExpurgada);
        grade_->SetCells(2, linha_, x.HoraExpurgada);
    }
    for (int f = 0; f < 3; ++f) PreencherCelulaTensao(x.TensaoExpurgada[f], linha_, 3 + 3 * f, grade_);
    ++linha_;
}

bool BaixaMinMaxTrp::LerRegistro() {
    const bool fase2 = TipoLigacao != 1 && TipoLigacao != 2;
    const bool fase3 = TipoLigacao != 2;
    uint8_t trp[16] = {};
    if (!Tentar([&] { return LerFileRecord(Unidade(EnderecoAtual), arquivoTRP_, registro_, 6, trp, sizeof trp) == 6; }))
        return false;
    PreencherCelulaTensao(LerFloat(trp), linha_, 3, grade_);
    if (fase2)
        PreencherCelulaTensao(LerFloat(trp + 4), linha_, 6, grade_);
    if (fase3)
        PreencherCelulaTensao(LerFloat(trp + 8), linha_, 9, grade_);
    Bombear();

    uint8_t minimo[16] = {};
    uint8_t maximo[16] = {};
    const uint8_t unidade = Unidade(EnderecoCadastro);
    // The maxima are asked for only after the minima were read.
    if (!Tentar([&] {
            return LerFileRecord(unidade, arquivoMinimo_, registro_, 6, minimo, sizeof minimo) == 6 &&
                   LerFileRecord(unidade, arquivoMaximo_, registro_, 6, maximo, sizeof maximo) == 6;
        }))
        return false;
    j_->DefinirPainelStatus(0, QStringLiteral("Status: Baixando Memória..."));
    j_->DefinirPainelStatus(1, QStringLiteral("Leitura: %1 de %2").arg(linha_ + 1).arg(total_));
    grade_->SetCells(0, linha_, QString::number(linha_ + 1));
    const bool fases[3] = {true, fase2, fase3};
    for (int f = 0; f < 3; ++f) {
        if (!fases[f])
            continue;
        PreencherCelulaTensao(LerFloat(minimo + 4 * f), linha_, 4 + 3 * f, grade_);
        PreencherCelulaTensao(LerFloat(maximo + 4 * f), linha_, 5 + 3 * f, grade_);
    }
    Bombear();
    return true;
}

void BaixaMinMaxTrp::Parar() {
    PararLeituraTrp = false;
    j_->BitBtnExportar->setEnabled(grade_->RowCount() > 1);
    Encerrar();
}

void BaixaMinMaxTrp::Concluir() {
    plataforma::Mensagem(j_, QStringLiteral("Informação"), QStringLiteral("Leitura concluída"),
                         plataforma::Icone::Informacao);
    j_->BitBtnExportar->setEnabled(true);
    Encerrar();
}

void BaixaMinMaxTrp::Falhar(bool mensagem) {
    j_->BitBtnExportar->setEnabled(false);
    if (mensagem)
        plataforma::Mensagem(j_, QStringLiteral("Atenção"),
                             QStringLiteral("Falha de comunicação, impossível ler os registros!"),
                             plataforma::Icone::Erro);
    Encerrar();
}

void BaixaMinMaxTrp::Encerrar() {
    // However it ended, the download no longer runs.
    j_->DefinirPainelStatus(0, QString());
    plataforma::CursorEspera(false);
    j_->BitBtnPararLeitura->setEnabled(false);
    // The counts are read again a second later; they set the download buttons.
    j_->TimerMinMaxTRP->start();
}

} // namespace

void TFormMinimosMaximosTRP::BaixarMinimosMaximosTrp(bool finalizadas) {
    if (baixando_)
        return;
    baixando_ = true;
    BaixaMinMaxTrp(this, finalizadas).Executar();
    baixando_ = false;
}
