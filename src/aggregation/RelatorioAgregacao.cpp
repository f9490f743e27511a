/*
 * Turns the rows already in the window's grid into a text file the operator names. Both exports
 * follow one path: file titles go into row 0, the save dialog opens the writer, the rows are
 * written one by one starting with row 0, and the screen titles come back after the writing. The
 * report adds a header built from the current device globals and the grid's own first and last
 * record, and keeps six columns; the grid export formats whole rows. The title tables must be
 * filled before either runs, since the column titles come from them.
 */
#include "aggregation/RelatorioAgregacao.h"

#include "aggregation/ArquivoSemana.h"
#include "aggregation/EstadoAgregacao.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/RegrasModelo.h"
#include "deviceview/LeiturasVisao.h"
#include "massmemory/DecodificacaoMM.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"

namespace {

// Both save dialogs of the window: the file the operator names, created. False when the
// dialog was cancelled or the file could not be created ("Erro de arquivo!" shown); a failed
// write or close later is told with the same message, once.
bool AbrirArquivoEscolhido(TForm_Ler_MM* janela, EscritorExportacao& arquivo) {
    const QString caminho = plataforma::Dialogos().SalvarArquivo(
        janela, QString(), CaminhoInicialSalvar(QStringLiteral("Memo")),
        QStringLiteral("Text File (*.txt);;Comma-Separated Values (*.csv)"), QStringLiteral("txt"));
    if (caminho.isEmpty()) {
        plataforma::CursorEspera(false);
        return false;
    }
    plataforma::CursorEspera(true);
    // The message is set before the file is opened, so that a file that cannot be created is
    // already reported with it.
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), QStringLiteral("Aviso"));
    return arquivo.Abrir(caminho);
}

// No value means a model without a tag, and the tag line is left out; an empty string means a tag
// that could not be read, and the line is still written with nothing after its label.
std::optional<QString> EtiquetaDoDispositivo() {
    if (!ModeloEtiqueta(ModeloAtual, VersaoAtual))
        return std::nullopt;
    // A failed read leaves the tag empty; the export goes on.
    return LerEtiqueta(ZerosEtiqueta::Omitir, EnderecoAtual).value_or(QString());
}

void TitulosRelatorio(TStringGrid* g, const QString* titulos) {
    g->SetCells(1, 0, QStringLiteral("DATA"));
    g->SetCells(2, 0, QStringLiteral("HORA"));
    // The first three entries of either title table are the voltage titles, so they fit columns 3
    // to 5 whatever the connection type.
    for (int i = 0; i < 3; ++i) g->SetCells(3 + i, 0, titulos[i]);
    g->SetCells(6, 0, QStringLiteral("REGISTRO"));
}

} // namespace

QString NomeLigacaoRelatorio(int tipoLigacao) {
    // Codes 0 to 2 are the connections with a neutral, 48 and 49 the delta ones, the same split
    // that picks the voltage names in the title tables.
    switch (tipoLigacao) {
    case 0: return QStringLiteral("Trifásico Estrela (3F + N)");
    case 1: return QStringLiteral("Bifásico (2F + N)");
    case 2: return QStringLiteral("Monofásico (1F + N)");
    case 48: return QStringLiteral("Trifásico Delta (3F)");
    case 49: return QStringLiteral("Trifásico Delta (3F-2E)");
    default: return QString();
    }
}

QString CabecalhoRelatorioAgregacao(TForm_Ler_MM* janela, int modo, const std::optional<QString>& etiqueta) {
    const TStringGrid* g = janela->StringGrid_MM;
    // Row 0 holds the titles, so record n stands in row n and this count is also the row of the
    // period's end. At one record every ten minutes, 1008 records are seven days (144 a day).
    const int n = modo == 1 ? 1008 : EstadoMemoriaAgregacao.RegistrosAndamento;
    const QLatin1Char lf('\n');
    QString s;
    // The padding only widens short text and never cuts: this name has 27 characters and goes out
    // whole.
    s += QStringLiteral("Vesk Instrumentos Elétricos").rightJustified(20) + lf;
    if (etiqueta)
        s += (QStringLiteral("Descrição TAG: ") + *etiqueta).rightJustified(20) + lf;
    s += QStringLiteral("Equipamento Número: ").rightJustified(20) + QLatin1Char(' ') + QString::number(NSerieAtual) +
         QStringLiteral(";\n\n");
    s += QStringLiteral("Área: ") + DescricaoAtual + lf;
    s += QStringLiteral("Número de Registros: ") + QString::number(n) + lf;
    s += QStringLiteral("Intervalo de Registros: 10:00'00\n");
    s += QStringLiteral("Início: ") + g->Cells(1, 1) + QLatin1Char(' ') + g->Cells(2, 1) + lf;
    s += QStringLiteral("Fim: ") + g->Cells(1, n) + QLatin1Char(' ') + g->Cells(2, n) + QStringLiteral("\n\n");
    s += QStringLiteral("TP Original: 1.00\n");
    s += QStringLiteral("TP: 1.00\n");
    s += QStringLiteral("Ligação: ") + NomeLigacaoRelatorio(TipoLigacao) + QStringLiteral("\n\n");
    return s;
}

void GravaRelatorioAgregacao(TForm_Ler_MM* janela, int modo) {
    if (!janela)
        return;
    TStringGrid* g = janela->StringGrid_MM;
    TitulosRelatorio(g, TitulosArquivo);
    EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
    if (!AbrirArquivoEscolhido(janela, arquivo))
        return;   // cancelled or reported; the file titles stay
    // The header is built only once the file is open, so a cancelled dialog costs no tag request
    // to the device.
    arquivo.Escrever(CabecalhoRelatorioAgregacao(janela, modo, EtiquetaDoDispositivo()));
    // Starting at row 0 writes the titles as the table's first line; a failed write ends the loop
    // early.
    for (int linha = 0; linha < g->RowCount() && !arquivo.Falhou(); ++linha) {
        QString texto;
        // Column 0 is left out, and each cell, the last included, is followed by a semicolon:
        // "DATA;HORA;V1;V2;V3;REGISTRO;".
        for (int c = 1; c <= 6; ++c) texto += g->Cells(c, linha) + QLatin1Char(';');
        arquivo.EscreverLinha(texto);
    }
    TitulosRelatorio(g, TitulosGrade);
    arquivo.Fechar();
    plataforma::CursorEspera(false);
}

void ExportarGradeAgregacao(TForm_Ler_MM* janela) {
    if (!janela)
        return;
    TStringGrid* g = janela->StringGrid_MM;
    TitulosLinhaAgregacao(g, TitulosArquivo);
    EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
    if (!AbrirArquivoEscolhido(janela, arquivo))
        return;   // cancelled or reported; the file titles stay
    // Only models with a tag get these lines; on the others the file begins with the title row.
    if (const std::optional<QString> etiqueta = EtiquetaDoDispositivo())
        arquivo.Escrever(LinhasEtiquetaSemana(*etiqueta));
    for (int linha = 0; linha < g->RowCount() && !arquivo.Falhou(); ++linha)
        arquivo.EscreverLinha(LinhaGradeAgregacao(CelulasLinhaMM(g, linha)));
    if (!arquivo.Fechar())
        return;   // reported, as a file that could not be created
    plataforma::CursorEspera(false);
    TitulosLinhaAgregacao(g, TitulosGrade);
}
