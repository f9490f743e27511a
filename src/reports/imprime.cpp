/*
 * Lays out the two report pages of FormImprime and sends either of them to preview and printing.
 * The constructor fills QuickRep1 with eight equal slots of named labels, driven by kLinhasSlot,
 * and gives QuickRep2 a title and a text band whose lines are reached through QRMemo. The code
 * that prints finds the labels by name, so the names composed here are what it depends on.
 * SequenciaSaida then draws the chosen page and leaves the outcome in its Tag.
 */
#include "reports/imprime.h"

#include "platform/Dialogos.h"
#include "reports/Relatorio.h"

#include <QPageLayout>

using relatorio::Controle;
using relatorio::TipoControle;

plataforma::Instancia<TFormImprime> FormImprime;

namespace {

// Title field of both pages.
const QRectF kAreaTitulo(10.6, 4.2, 195.0, 6.6);

// Configuration page: slot s (1 at the top) starts 31.75 mm below slot s - 1.
constexpr double kTopoSlot1 = 13.2;
// Slot 8 therefore starts at 13.2 + 7 * 31.75 = 235.45 mm.
constexpr double kAlturaSlot = 31.75;
// The fifth line starts 21.2 mm into the slot and ends at 25.7, which leaves room above the
// separator at 28.6.
constexpr double kPassoLinha = 5.3;
constexpr double kAlturaRotulo = 4.5;
constexpr double kAlturaDescricao = 4.0;
constexpr double kLinhaSeparadora = 28.6;
// Heading, value, then the four right-hand columns. The widths below must fit between them: 12.7 +
// 25.7 = 38.4 stays short of 40.2, and 40.2 + 50.3 = 90.5 short of 92.6.
constexpr double kColunas[] = {12.7, 40.2, 92.6, 121.7, 150.8, 179.9};
constexpr double kLarguraCabecalho = 25.7;
constexpr double kLarguraValor = 50.3;

// One row of a slot: the heading with its caption, the value beside it, and the labels of
// the four right-hand columns (empty: none in that column).
struct LinhaSlot {
    const char* cabecalho;
    const char* legenda;   // UTF-8
    const char* valor;
    const char* direita[4];
};

// These are name stems to which the slot's digit is added. A trailing "_" stays in the control's
// name, as in "G1_8", but is cut from its design-time text.
constexpr LinhaSlot kLinhasSlot[] = {
    {"QRLabelModelo", "Código.....:", "Modelo", {"TP", "G1_", "G6_", "IA_"}},
    {"QRLabelTipo", "Modelo.....:", "Tipo", {"TC", "G2_", "G7_", "Grav_"}},
    {"QRLabelNSerie", "Série......:", "NSerie", {"KE", "G3_", "G8_", ""}},
    {"QRLabelEnd", "Endereço IP:", "Endereco", {"TL", "G4_", "G9_", ""}},
    {"QRLabelDescr", "Descrição..:", "Descricao", {"TI", "G5_", "G10_", ""}},
};

// A width of 0 makes a label without a fixed width, as in the right-hand columns.
Controle Rotulo(const QString& nome, double x, double y, double largura, double altura, const QString& texto) {
    Controle c;
    c.nome = nome;
    c.area = QRectF(x, y, largura, altura);
    c.larguraFixa = largura > 0;
    c.texto = texto;
    return c;
}

void CriarPaginaConfiguracao(TQuickRep& pagina) {
    pagina.Adicionar({QStringLiteral("QRSysData1"), TipoControle::Titulo, kAreaTitulo, true, true, {}});
    for (int slot = 1; slot <= 8; ++slot) {
        // The digits run against the positions: the top slot has the names ending in 8 and the
        // bottom one those ending in 1. The separators are numbered by `slot` itself, so Linha1
        // lies under the labels with digit 8.
        const QString d = QString::number(9 - slot);
        const double topo = kTopoSlot1 + (slot - 1) * kAlturaSlot;
        for (int l = 0; l < 5; ++l) {
            const LinhaSlot& linha = kLinhasSlot[l];
            const double y = topo + l * kPassoLinha;
            pagina.Adicionar(Rotulo(QLatin1String(linha.cabecalho) + d, kColunas[0], y, kLarguraCabecalho,
                                    kAlturaRotulo, QString::fromUtf8(linha.legenda)));
            const QString valor = QLatin1String(linha.valor);
            pagina.Adicionar(Rotulo(valor + d, kColunas[1], y, kLarguraValor,
                                    valor == QLatin1String("Descricao") ? kAlturaDescricao : kAlturaRotulo, {}));
            for (int col = 0; col < 4; ++col) {
                const QString base = QLatin1String(linha.direita[col]);
                if (base.isEmpty())
                    continue;
                // Design-time texts; every printout clears them before it fills the page.
                QString desenho = base;
                if (desenho.endsWith(QLatin1Char('_')))
                    desenho.chop(1);
                pagina.Adicionar(Rotulo(base + d, kColunas[2 + col], y, 0, kAlturaRotulo, desenho + QLatin1Char(':')));
                // FC takes the very place of TP, so a slot can show just one of the two legibly.
                if (base == QLatin1String("TP"))
                    pagina.Adicionar(Rotulo(QStringLiteral("FC") + d, kColunas[2], y, 0, kAlturaRotulo,
                                            QStringLiteral("FC:")));
            }
        }
        pagina.Adicionar({QStringLiteral("Linha%1").arg(slot), TipoControle::Linha,
                          QRectF(10.1, topo + kLinhaSeparadora, 196.0, 0.0), true, true, {}});
    }
}

} // namespace

TFormImprime::TFormImprime(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormImprime"));
    setWindowTitle(QStringLiteral("Imprime Dispositivos"));
    QuickRep1 = new TQuickRep(QStringLiteral("QuickRep1"), QMarginsF(10, 10, 10, 10));
    QuickRep2 = new TQuickRep(QStringLiteral("QuickRep2"), QMarginsF(10, 13, 10, 5));
    CriarPaginaConfiguracao(*QuickRep1);
    QuickRep2->Adicionar({QStringLiteral("QRSysData2"), TipoControle::Titulo, kAreaTitulo, true, true, {}});
    // The band starts at the page's left and top margins, 10 and 13.
    QuickRep2->DefinirBanda(QRectF(10.0, 13.0, 195.8, 260.9));
    // Points into QuickRep2 and is valid only as long as that page exists.
    QRMemo = &QuickRep2->Memo;
    // Comes last because it looks up labels that must already be on QuickRep1.
    FormCreate();
}

TFormImprime::~TFormImprime() {
    // The pages are created without a parent, so the form deletes them itself.
    delete QuickRep1;
    delete QuickRep2;
}

// Sets the titles that SequenciaSaida passes on and puts the heading captions back on the labels
// it finds; a name that Buscar does not know is skipped.
void TFormImprime::FormCreate() {
    QuickRep1->ReportTitle = QStringLiteral("DISPOSITIVOS");
    QuickRep2->ReportTitle = QStringLiteral("RELATORIO DO DISPOSITIVO");
    for (int d = 1; d <= 8; ++d)
        for (const LinhaSlot& linha : kLinhasSlot)
            if (Controle* c = QuickRep1->Buscar(QLatin1String(linha.cabecalho) + QString::number(d)))
                c->texto = QString::fromUtf8(linha.legenda);
}

void TFormImprime::SequenciaSaida(TQuickRep* pagina) {
    if (!pagina)
        return;
    const plataforma::ResultadoImpressao resultado = plataforma::Dialogos().VisualizarEImprimir(
        nullptr, pagina->ReportTitle, pagina->Layout(),
        [pagina](QPagedPaintDevice* dispositivo) { return DesenharRelatorio(*pagina, dispositivo); });
    // Tag is 1 for a cancelled output and 0 otherwise, so 0 covers a failed print too; the failure
    // is told by the message below.
    pagina->Tag = resultado == plataforma::ResultadoImpressao::Cancelada ? 1 : 0;
    if (resultado == plataforma::ResultadoImpressao::Falhou)
        plataforma::Mensagem(nullptr, QStringLiteral("Erro"), QStringLiteral("Não foi possível imprimir o relatório."),
                             plataforma::Icone::Erro);
}

#include "moc_imprime.cpp"
