/*
 * Builds the two-page PRODIST report from device registers, the reading window and the shared TRP
 * values, shows it in a scrolling window and prints it. A program-made show goes through showEvent
 * to FormShow, which resets both pages to their design, lets Preparar fill them and repaints. The
 * form owns the pages, while FolhasProdist paints through plain pointers to the same objects, so
 * they are refilled in place and not replaced. Printing reads no device: it sends the pages as the
 * last fill left them, one job per page.
 */
#include "prodist/RelatorioProdist.h"

#include "aggregation/EstadoAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "prodist/FormatarTensao.h"
#include "prodist/GraficoHistograma.h"
#include "prodist/GraficoTRP.h"
#include "prodist/GraficosProdist.h"
#include "prodist/LeituraProdist.h"
#include "prodist/PaginaProdist.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

plataforma::Instancia<TFormRelatorioProdist> FormRelatorioProdist;

namespace {

// Page 1 ends at 1123, so starting page 2 at 1144 leaves a 21 pixel strip of the grey background
// between the sheets.
constexpr int kTopoPagina2 = 1144;

// Both pages one below the other, as they print.
class FolhasProdist final : public QWidget {
public:
    FolhasProdist(PaginaProdist* pagina1, PaginaProdist* pagina2, QWidget* pai)
        : QWidget(pai), paginas_{pagina1, pagina2} {
        setFixedSize(PaginaProdist::kLargura, kTopoPagina2 + PaginaProdist::kAltura);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        pintor.fillRect(rect(), QColor(128, 128, 128));
        for (int i = 0; i < 2; ++i) {
            // Save and restore keep page 1's painter state out of page 2, so each page starts from
            // its own origin.
            pintor.save();
            pintor.translate(0, i * kTopoPagina2);
            pintor.fillRect(QRect(0, 0, PaginaProdist::kLargura, PaginaProdist::kAltura), Qt::white);
            PintarPaginaProdist(pintor, *paginas_[i]);
            pintor.restore();
        }
    }

private:
    PaginaProdist* paginas_[2];
};

const char* const kFases[3] = {"A", "B", "C"};
// Builds a per-phase item name from a phase index 0 to 2: base "QRLabelINTF" with index 1 gives
// "QRLabelINTFB". Another index would read past kFases.
QString Nome(const char* base, int fase) { return QLatin1String(base) + QLatin1String(kFases[fase]); }

bool ModeloNovo() { return ModeloAtual == 160 || ModeloAtual == 161; }
// True only on models 160 and 161, for either of the two versions given; the same version number
// on another model does not count.
bool SubModelos(int a, int b) { return ModeloNovo() && (VersaoAtual == a || VersaoAtual == b); }

// A missing field gives empty text, so callers can pass nullptr when the reading window does not
// exist and still print the caption.
QString Texto(const QLineEdit* campo) { return campo ? campo->text() : QString(); }

} // namespace

TFormRelatorioProdist::TFormRelatorioProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormRelatorioProdist"));
    setWindowTitle(QStringLiteral("Relatório Prodist"));
    resize(822, 851);
    paginas_[0] = std::make_unique<PaginaProdist>(PaginaUmProdist());
    paginas_[1] = std::make_unique<PaginaProdist>(PaginaDoisProdist());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    MenuRelatorioProdist = new QMenuBar(this);
    MenuRelatorioProdist->setObjectName(QStringLiteral("MenuRelatorioProdist"));
    QMenu* arquivo = MenuRelatorioProdist->addMenu(QStringLiteral("Arquivo"));
    Imprimir1 = arquivo->addAction(QStringLiteral("Imprimir"));
    Imprimir1->setObjectName(QStringLiteral("Imprimir1"));
    Fechar1 = arquivo->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    connect(Imprimir1, &QAction::triggered, this, [this] { Imprimir1Click(); });
    connect(Fechar1, &QAction::triggered, this, [this] { Fechar1Click(); });
    layout->setMenuBar(MenuRelatorioProdist);

    AreaPaginas = new QScrollArea(this);
    AreaPaginas->setBackgroundRole(QPalette::Dark);
    // The pages must exist by now, because the sheet widget takes their raw addresses here and
    // keeps them.
    folhas_ = new FolhasProdist(paginas_[0].get(), paginas_[1].get(), AreaPaginas);
    AreaPaginas->setWidget(folhas_);
    layout->addWidget(AreaPaginas);

    for (TChartHistograma** g : {&ChartHistogramaQRFA, &ChartHistogramaQRFB, &ChartHistogramaQRFC}) {
        *g = new TChartHistograma(this);
        (*g)->hide();
    }
    ChartTRP_QR = new TChartTRP(this);
    ChartTRP_QR->hide();
}

// Defaulted here because the header only forward-declares PaginaProdist, and unique_ptr needs the
// full type to delete it.
TFormRelatorioProdist::~TFormRelatorioProdist() = default;

void TFormRelatorioProdist::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; skipping them avoids reading the device again.
    if (!evento->spontaneous())
        FormShow();
}

void TFormRelatorioProdist::FormShow() {
    // Every label and picture starts from its design state: what a read does not refresh must
    // not show an earlier device's value as this one's.
    *paginas_[0] = PaginaUmProdist();
    *paginas_[1] = PaginaDoisProdist();
    Preparar();
    folhas_->update();
}

// Works from the top down, and only a failed tag read ends it early. The other register reads
// leave their labels untouched when they do not return the expected count.
void TFormRelatorioProdist::Preparar() {
    PaginaProdist& p1 = *paginas_[0];
    PaginaProdist& p2 = *paginas_[1];
    TFormLeituraProdist* prodist = FormLeituraProdist ? static_cast<TFormLeituraProdist*>(FormLeituraProdist) : nullptr;
    // Versions 18 and 19 of models 160 and 161 get no histogram pictures or counts, no DRP and DRC
    // values and no VTCD counts.
    const bool semValores = SubModelos(18, 19);
    const GrupoProdist grupo = GrupoModeloProdist(ModeloAtual, VersaoAtual);

    // Pictures, drawn in memory.
    if (!semValores) {
        TChartHistograma* graficos[3] = {ChartHistogramaQRFA, ChartHistogramaQRFB, ChartHistogramaQRFC};
        for (int f = 0; f < 3; ++f) {
            DesenharHistograma(f + 1, graficos[f]);
            if (ItemPaginaProdist* imagem = p2.Item(Nome("QRImageHistogramaF", f)))
                imagem->imagem = graficos[f]->Imagem(QSize(570, 289));
        }
    }
    DesenharGraficoTRP(ChartTRP_QR);
    if (ItemPaginaProdist* imagem = p1.Item(QStringLiteral("QRImageTRP")))
        imagem->imagem = ChartTRP_QR->Imagem(QSize(689, 465));

    // Identity.
    p1.DefinirTexto(QStringLiteral("QRLabelSerie"), QStringLiteral("Série: ") + Texto(prodist ? prodist->EditSerie : nullptr));
    p1.DefinirTexto(QStringLiteral("QRLabelEndereco"),
                    QStringLiteral("Endereço: ") + Texto(prodist ? prodist->EditEndereco : nullptr));
    const QString descricao = QStringLiteral("Descrição: ") + Texto(prodist ? prodist->EditDescricao : nullptr);
    if (ModeloAtual == 161 && VersaoAtual == 48) {
        uint8_t b[16] = {};
        const int32_t r = LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 43301, 8, b, sizeof b);
        // A failed tag read reports the error and abandons the rest, so labels filled further down
        // keep their design state.
        if (r < 0) {
            MostrarErro(r);
            return;
        }
        // The tag is the first 15 bytes, up to a NUL.
        const QByteArray bytes(reinterpret_cast<const char*>(b), 15);
        // Without a NUL all 15 bytes are the tag; with one at index 3 only the first three are
        // kept.
        const QString tag = QString::fromLatin1(bytes.left(bytes.indexOf('\0') < 0 ? 15 : bytes.indexOf('\0')));
        p1.DefinirTexto(QStringLiteral("QRLabelDescricao"),
                        descricao + QString(33, QLatin1Char(' ')) + QStringLiteral("Descrição TAG: ") + tag);
    } else {
        p1.DefinirTexto(QStringLiteral("QRLabelDescricao"), descricao);
    }

    // VTCD layout and the phase captions.
    const bool leiauteA = ModeloNovo() && VersaoAtual >= 16 && VersaoAtual <= 19;
    const bool delta = LigacaoDelta(TipoLigacaoProdist());
    const auto fase = [delta](int f) { return TituloFaseProdist(f + 1, delta ? 48 : 0); };
    for (int f = 0; f < 3; ++f) {
        p1.DefinirTexto(Nome("QRLabelFase", f), fase(f));
        p2.DefinirTexto(Nome("QRLabelHistF", f), fase(f));
        p1.DefinirTexto(Nome("QRLabelINTF", f), QStringLiteral("Interrupção ") + fase(f));
        p1.DefinirTexto(Nome("QRLabelAFF", f), leiauteA ? QStringLiteral("Afundamento ") + fase(f)
                                               : f == 0 ? QStringLiteral("Afundamento")
                                                        : QString());
        p1.DefinirTexto(Nome("QRLabelELVF", f), leiauteA ? QStringLiteral("Elevação ") + fase(f)
                                                : f == 0 ? QStringLiteral("Elevação")
                                                         : QString());
    }
    p1.Item(QStringLiteral("QRLabelINT"))->visivel = !leiauteA;
    // Moves one row, the caption and its three duration values, to a new top and keeps each item's
    // left. The items are used unchecked, so the names passed must exist on page 1.
    const auto linhaVTCD = [&p1](const char* rotulo, const char* const valores[3], int f, int topo) {
        p1.Item(Nome(rotulo, f))->posicao.setY(topo);
        for (int c = 0; c < 3; ++c)
            p1.Item(Nome(valores[c], f))->posicao.setY(topo);
    };
    const char* const interrupcoes[3] = {"QRLabelIMTV", "QRLabelITTV", "QRLabelILTV"};
    const char* const afundamentos[3] = {"QRLabelAMTV", "QRLabelATTV", "QRLabelALTV"};
    const char* const elevacoes[3] = {"QRLabelEMTV", "QRLabelETTV", "QRLabelELTV"};
    // Rows are 16 pixels apart. In the per-phase layout interruptions take 292, 308 and 324, sags
    // 348, 364 and 380, swells 404, 420 and 436. Otherwise interruptions take 308, 324 and 340,
    // followed by one sag row at 356 and one swell row at 372.
    for (int f = 0; f < 3; ++f) {
        if (leiauteA) {
            linhaVTCD("QRLabelINTF", interrupcoes, f, 292 + 16 * f);
            linhaVTCD("QRLabelAFF", afundamentos, f, 348 + 16 * f);
            linhaVTCD("QRLabelELVF", elevacoes, f, 404 + 16 * f);
        } else {
            linhaVTCD("QRLabelINTF", interrupcoes, f, 308 + 16 * f);
        }
    }
    if (!leiauteA) {
        linhaVTCD("QRLabelAFF", afundamentos, 0, 356);
        linhaVTCD("QRLabelELVF", elevacoes, 0, 372);
    }

    // DRP and DRC: the collected week on the week models; on the two-week layout the device's
    // own group, the finished week's after a download of it, else the week in progress's.
    if (semValores) {
        for (const char* nome : {"QRLabelDataInicial", "QRLabelDataFinal", "QRLabelTotalDRP", "QRLabelTotalDRC"})
            p1.DefinirTexto(QLatin1String(nome), QString());
    } else {
        // Index 0 is the total and 1 to 3 the phases. These week values also stay in use on the
        // two-week layout when the reading window does not exist.
        QString drp[4] = {SemanaDRP, SemanaDRP_U1, SemanaDRP_U2, SemanaDRP_U3};
        QString drc[4] = {SemanaDRC, SemanaDRC_U1, SemanaDRC_U2, SemanaDRC_U3};
        if (!SemanalProdist(grupo) && prodist) {
            const TFormLeituraProdist::GrupoSemana& g = prodist->Semana[TRPFinalizada ? 0 : 1];
            drp[0] = Texto(g.DRPTotal);
            drc[0] = Texto(g.DRCTotal);
            for (int f = 0; f < 3; ++f) {
                drp[f + 1] = Texto(g.DRP[f]);
                drc[f + 1] = Texto(g.DRC[f]);
            }
        }
        p1.DefinirTexto(QStringLiteral("QRLabelTotalDRPDRC"), QStringLiteral("Total"));
        p1.DefinirTexto(QStringLiteral("QRLabelTotalDRP"), drp[0]);
        p1.DefinirTexto(QStringLiteral("QRLabelTotalDRC"), drc[0]);
        for (int f = 0; f < 3; ++f) {
            p1.DefinirTexto(Nome("QRLabelDRPV", f), drp[f + 1]);
            p1.DefinirTexto(Nome("QRLabelDRCV", f), drc[f + 1]);
        }
    }

    // Nominal voltage and limits.
    uint8_t b[16] = {};
    // A float spans two registers, hence the expected count of 2; the offset shifts the base
    // register by model and version.
    const int registroNominal = 40008 + DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), registroNominal, 2, b, sizeof b) == 2)
        p1.DefinirTexto(QStringLiteral("QRLabelTensaoNominal"), QStringLiteral("Tensão Nominal: ") + FormatarTensao(LerFloat(b)));
    // Eight registers hold four consecutive floats. Entry i starts at byte 4 * i and odd entries
    // are upper limits: i = 2 reads byte 8 as the lower limit of the precarious band.
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), 42031, 8, b, sizeof b) == 8) {
        const char* const nomes[4] = {"QRLabelAdequadaInferior", "QRLabelAdequadaSuperior", "QRLabelPrecariaInferior",
                                      "QRLabelPrecariaSuperior"};
        for (int i = 0; i < 4; ++i)
            p1.DefinirTexto(QLatin1String(nomes[i]), QLatin1String(i % 2 ? "Superior: " : "Inferior: ") +
                                                         FormatarTensao(LerFloat(b + 4 * i)));
    }

    // Measurement period and reading count, by the last TRP download.
    const bool semanal = SemanalProdist(grupo);
    QString contagem;
    // Stays 0 when both TRP flags are equal; then no stamps are read and the count is printed
    // empty.
    int registroEstampas = 0;
    if (TRPFinalizada && !TRPEmAndamento) {
        const int k = SemanaSelecionada;
        // Each week's stamps lie 20 registers after the previous week's: k = 3 gives 30641 and the
        // count of Semana[2]. A selection outside 1 to 8, or a layout that is not weekly, falls
        // back to the first entry and 30601.
        const bool semanaValida = semanal && k >= 1 && k <= 8;
        contagem = prodist ? Texto(prodist->Semana[semanaValida ? k - 1 : 0].Qtd) : QString();
        registroEstampas = semanaValida ? 30601 + 20 * (k - 1) : 30601;
    } else if (!TRPFinalizada && TRPEmAndamento) {
        const int linhas = prodist ? prodist->StringGridTRP->RowCount() : 0;
        contagem = QString::number(
            LeiturasGradeTRP(linhas, grupo != GrupoProdist::QuatroColunas, IncluirExpurgadasTRP, QtdExpurgadasTRP));
        // The number of weeks the layout holds, 0 for the other groups; together with the count of
        // finished weeks it picks the stamps of the week in progress.
        const int semanas = grupo == GrupoProdist::OitoSemanas ? 8 : grupo == GrupoProdist::QuatroSemanas ? 4 : 0;
        registroEstampas = RegistroEstampaAndamento(semanas, EstadoMemoriaAgregacao.SemanasFinalizadas);
    }
    if (registroEstampas) {
        // Seven registers bring two 7-byte stamps, the start at byte 0 and the end at byte 7.
        uint8_t e[14] = {};
        if (LerInputRegisters(static_cast<uint8_t>(EnderecoCadastro), registroEstampas, 7, e, sizeof e) == 7) {
            p1.DefinirTexto(QStringLiteral("QRLabelDataInicial"), QStringLiteral("Início da Medição: ") + TextoEstampaRelatorio(e));
            // An end stamp whose text starts with "00" counts as no end date, and the label
            // becomes a single space.
            const QString fim = TextoEstampaRelatorio(e + 7);
            p1.DefinirTexto(QStringLiteral("QRLabelDataFinal"),
                            fim.startsWith(QLatin1String("00")) ? QStringLiteral(" ")
                                                                : QStringLiteral("Término da Medição: ") + fim);
        }
    }
    p1.DefinirTexto(QStringLiteral("QRLabelTotalLeituras"), QStringLiteral("Quantidade de Leituras: ") + contagem);

    // VTCD counts from the PRODIST window.
    if (prodist)
        p1.DefinirTexto(QStringLiteral("QRLabelDataHoraVTCD"), Texto(prodist->EditData) + u' ' + Texto(prodist->EditHora));
    if (prodist && !semValores) {
        const bool porFase = SubModelos(16, 17);
        TFormLeituraProdist::ClasseVTCD* classes[3] = {&prodist->Momentaneo, &prodist->Temporario, &prodist->Longa};
        const char* const totais[3] = {"QRLabelIMT", "QRLabelITT", "QRLabelILT"};
        const char* const* valores[3] = {interrupcoes, afundamentos, elevacoes};
        // Index c is the duration and tipo the event: 0 interruption, 1 sag, 2 swell.
        // Interruptions are filled per phase in both layouts. Sags and swells come per phase only
        // for versions 16 and 17; elsewhere the total goes into the phase A item and B and C are
        // cleared, matching the rows without captions.
        for (int c = 0; c < 3; ++c) {
            p1.DefinirTexto(QLatin1String(totais[c]), porFase ? QString() : Texto(classes[c]->Total[0]));
            for (int f = 0; f < 3; ++f) {
                p1.DefinirTexto(Nome(interrupcoes[c], f), Texto(classes[c]->Fase[0][f]));
                for (int tipo = 1; tipo < 3; ++tipo) {
                    const QString v = porFase ? Texto(classes[c]->Fase[tipo][f])
                                      : f == 0 ? Texto(classes[c]->Total[tipo])
                                               : QString();
                    p1.DefinirTexto(Nome(valores[tipo][c], f), v);
                }
            }
        }
    }

    // TRP extremes and the histogram counts.
    p1.DefinirTexto(QStringLiteral("QRLabelMaxTRP"), FormatarTensao(MaximoTRP));
    p1.DefinirTexto(QStringLiteral("QRLabelMinTRP"), FormatarTensao(MinimoTRP));
    // Row 0 and column 0 of the grid are skipped: class 7 of phase index 1 reads column 2, row 7
    // into "QRLabelHistFB07".
    for (int k = 1; k <= kClassesHistograma; ++k) {
        const QString linha = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
        for (int f = 0; f < 3; ++f)
            p2.DefinirTexto(Nome("QRLabelHistF", f) + linha,
                            semValores || !prodist ? QString() : prodist->StringGridHistograma->Cells(f + 1, k));
    }
}

void TFormRelatorioProdist::Imprimir1Click() {
    plataforma::Mensagem(this, QStringLiteral("Atenção"),
                         QStringLiteral("Caso deseje salvar em PDF, notar que serão gerados dois arquivos, um para cada página."),
                         plataforma::Icone::Informacao);
    // The pages go out in order, and if page 1 does not come back as Impressa, page 2 is not sent.
    for (int i = 0; i < 2; ++i) {
        const PaginaProdist& pagina = *paginas_[i];
        const auto resultado = plataforma::Dialogos().ImprimirSemDialogo(
            this, QStringLiteral("Relatório Prodist - página %1").arg(i + 1), LayoutPaginaProdist(),
            [&pagina](QPagedPaintDevice* dispositivo) { return ImprimirPaginaProdist(pagina, dispositivo); });
        if (resultado != plataforma::ResultadoImpressao::Impressa) {
            plataforma::Mensagem(this, QStringLiteral("Atenção"),
                                 QStringLiteral("Não foi possível imprimir a página %1 do relatório.").arg(i + 1),
                                 plataforma::Icone::Aviso);
            return;
        }
    }
}

// The dialog is hidden with a rejected result; its pages are reset and filled again at the next
// show.
void TFormRelatorioProdist::Fechar1Click() { reject(); }

#include "moc_RelatorioProdist.cpp"
