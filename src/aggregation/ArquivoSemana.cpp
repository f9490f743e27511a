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
#include "platform/Tempo.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>

namespace {

const QString kAviso = QStringLiteral("Aviso");

// The screen layout's columns of the week models, the last three (the event counts) at their
// own widths.
void ColunasTelaSemanas(TStringGrid* grade) {
    if (!SemanasAgregacao(ModeloAtual, VersaoAtual))
        return;
    const int colunas = VersaoAtual == 50 ? 153 : 310;
    grade->SetColCount(colunas);
    const int larguras[] = {115, 105, 125};
    for (int k = 0; k < 3; ++k) grade->SetColWidths(colunas - 3 + k, larguras[k]);
}

} // namespace

QString LinhaGradeAgregacao(const QStringList& celulas) {
    QString linha;
    linha.reserve(celulas.size() * 21);
    for (const QString& c : celulas) {
        linha += c.rightJustified(20, QLatin1Char(' '), false);
        linha += QLatin1Char(';');
    }
    return linha;
}

QString LinhasEtiquetaSemana(const QString& etiqueta) {
    return (QStringLiteral("Descrição TAG: ") + etiqueta).rightJustified(20, QLatin1Char(' '), false) +
           QStringLiteral("\n\r\n");
}

int NumeroSemanaArquivo(int versao, uint8_t semanasFinalizadas, uint8_t finalizada) {
    if (finalizada) {
        const TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
        return e.SemanasSelecionadas[std::min<int>(e.PosicaoSemana, 7)];
    }
    const int guardadas = versao == 51 ? 3 : 7;
    return std::min<int>(semanasFinalizadas, guardadas) + 1;
}

QString NomeArquivoSemana(int numero, const QDateTime& momento, const QString& extensao) {
    return QStringLiteral("Agregacao_Semana%1_").arg(numero) + momento.toString(QStringLiteral("ddMMyy_HHmmss")) +
           extensao;
}

void TitulosLinhaAgregacao(TStringGrid* grade, const QString* titulos) {
    grade->SetCells(1, 0, QStringLiteral("Data"));
    grade->SetCells(2, 0, QStringLiteral("Hora"));
    const int n = std::clamp(EstadoMemoriaAgregacao.NumGrandezas + 4, 0, kTitulosAgregacao);
    for (int i = 0; i < n; ++i) grade->SetCells(3 + i, 0, titulos[i]);
}

void GravaArquivoSemana(TForm_Ler_MM* janela, uint8_t semana, uint8_t finalizada, const QString& extensao,
                        uint8_t concessionaria) {
    // The utility-file layout (its own title row, a name after the operator's chosen file and
    // the row writers per connection type) belongs to the utility-file reading.
    if (!janela || concessionaria)
        return;
    TStringGrid* grade = janela->StringGrid_MM;
    TitulosLinhaAgregacao(grade, TitulosArquivo);

    const QDateTime agora = plataforma::AgoraPC();
    if (!agora.isValid()) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(janela, kAviso, QStringLiteral("Erro ao tentar obter horário local!"),
                             plataforma::Icone::Erro);
        return;
    }
    const QString nome = NomeArquivoSemana(NumeroSemanaArquivo(VersaoAtual, semana, finalizada), agora, extensao);

    plataforma::CursorEspera(true);
    EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), kAviso);
    if (!arquivo.Abrir(QDir(DiretorioExportacao).filePath(NomeArquivoExportacao({nome}))))
        return;   // reported; the grid keeps the file titles
    if (ModeloEtiqueta(ModeloAtual, VersaoAtual))
        arquivo.Escrever(LinhasEtiquetaSemana(LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString())));
    for (int linha = 0; linha < grade->RowCount(); ++linha)
        arquivo.EscreverLinha(LinhaGradeAgregacao(CelulasLinhaMM(grade, linha)));
    // A file that did not reach the disk whole is reported like one that could not be
    // created, and leaves the file titles on screen as that does.
    if (!arquivo.Fechar())
        return;
    ColunasTelaSemanas(grade);
    TitulosLinhaAgregacao(grade, TitulosGrade);
    plataforma::CursorEspera(false);
}
