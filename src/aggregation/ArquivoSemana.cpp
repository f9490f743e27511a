#include "aggregation/ArquivoSemana.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/LeituraConcessionaria.h"
#include "aggregation/NovaLeituraMM_2.h"
#include "aggregation/TitulosAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/RegrasModelo.h"
#include "deviceview/LeiturasVisao.h"
#include "massmemory/DecodificacaoMM.h"
#include "platform/ArquivoTexto.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <vector>

namespace {

const QString kAviso = QStringLiteral("Aviso");

// ---- Utility layouts ----------------------------------------------------------------------

// Where a record line's field comes from: a grid column, or one of these. The columns are those
// of the week layouts (3 to 13: averages, minima, minimum frequency, maxima, maximum
// frequency); the one-period sub-models read from the utility window keep the same columns.
constexpr int kZero = -1;       // "0,00": a quantity the wiring does not have
constexpr int kValidade = -2;   // "Válido" / "Inválido"

struct CampoUtilidade {
    int titulo;    // grid column of the title line
    int registro;  // grid column of a record line, or kZero / kValidade
};
using LeiauteUtilidade = std::vector<CampoUtilidade>;

// The last three fields of every layout: the two frequencies (minimum in column 9, maximum in
// column 13) and the validity.
void Fechamento(LeiauteUtilidade& l) {
    l.insert(l.end(), {{21, 9}, {22, 13}, {23, kValidade}});
}

const LeiauteUtilidade& LeiauteEstrela() {
    static const LeiauteUtilidade l = [] {
        LeiauteUtilidade v{{1, 1}, {2, 2}};
        for (int c = 3; c <= 8; ++c) v.push_back({c, c});
        for (int c = 9; c <= 11; ++c) v.push_back({c, c + 1});   // the maxima after the minimum frequency
        for (int c = 12; c <= 20; ++c) v.push_back({c, kZero});   // no line voltages
        Fechamento(v);
        return v;
    }();
    return l;
}

const LeiauteUtilidade& LeiauteDelta() {
    static const LeiauteUtilidade l = [] {
        LeiauteUtilidade v{{1, 1}, {2, 2}};
        for (int c = 3; c <= 11; ++c) v.push_back({c, kZero});   // no phase voltages
        for (int c = 12; c <= 17; ++c) v.push_back({c, c - 9});
        for (int c = 18; c <= 20; ++c) v.push_back({c, c - 8});
        Fechamento(v);
        return v;
    }();
    return l;
}

const LeiauteUtilidade& LeiauteBifasica() {
    static const LeiauteUtilidade l = [] {
        LeiauteUtilidade v{{1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}, {8, 8}, {9, 10}, {11, 12}};
        Fechamento(v);
        return v;
    }();
    return l;
}

const LeiauteUtilidade& LeiauteMonofasica() {
    static const LeiauteUtilidade l = [] {
        LeiauteUtilidade v{{1, 1}, {2, 2}, {3, 3}, {6, 6}, {9, 10}};
        Fechamento(v);
        return v;
    }();
    return l;
}

const LeiauteUtilidade* LeiauteDaLigacao(int tipo) {
    switch (tipo) {
    case 0: return &LeiauteEstrela();
    case 48: case 49: return &LeiauteDelta();
    case 1: return &LeiauteBifasica();
    case 2: return &LeiauteMonofasica();
    default: return nullptr;   // balanced and unknown wirings: no rows
    }
}

QStringList CamposDoLeiaute(const LeiauteUtilidade& l, const QStringList& celulas, int linha, bool valida) {
    const auto Celula = [&celulas](int c) { return c >= 0 && c < celulas.size() ? celulas[c] : QString(); };
    QStringList campos;
    campos.reserve(static_cast<qsizetype>(l.size()));
    for (const CampoUtilidade& f : l) {
        if (linha == 0)
            campos << Celula(f.titulo);
        else if (f.registro == kZero)
            campos << QStringLiteral("0,00");
        else if (f.registro == kValidade)
            campos << (valida ? QStringLiteral("Válido") : QStringLiteral("Inválido"));
        else
            campos << Celula(f.registro);
    }
    return campos;
}

bool LinhaLidaDoDispositivo(int linha) {
    const std::vector<uint8_t>& v = EstadoMemoriaAgregacao.LinhaValida;
    return linha >= 0 && linha < static_cast<int>(v.size()) && v[linha] != 0;
}

void GravaLinhasUtilidade(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao,
                          const LeiauteUtilidade& l) {
    const bool embaralhar = extensao == QStringLiteral(".zdq");
    for (int linha = 0; linha < grade->RowCount(); ++linha) {
        QString texto;
        for (const QString& campo : CamposDoLeiaute(l, CelulasLinhaMM(grade, linha), linha, LinhaLidaDoDispositivo(linha)))
            texto += CampoConcessionaria(campo, extensao);
        texto += QStringLiteral("\r\n");
        // The scrambling shifts byte by byte, so a line scrambled at once equals its fields and
        // its line end scrambled one by one.
        if (embaralhar)
            texto = QString::fromLatin1(EmbaralharTexto(plataforma::TextoLatin1(texto), true));
        if (!arquivo.Escrever(texto))
            return;   // reported once by the writer
    }
}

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

QStringList CamposConcessionaria(int tipo, const QStringList& celulas, int linha, bool valida) {
    const LeiauteUtilidade* l = LeiauteDaLigacao(tipo);
    return l ? CamposDoLeiaute(*l, celulas, linha, valida) : QStringList();
}

QString CampoConcessionaria(const QString& texto, const QString& extensao) {
    if (extensao == QStringLiteral(".csv"))
        return LinhaGradeAgregacao({texto});
    return texto + QLatin1Char('\t');
}

QString NomeArquivoConcessionaria(const QString& prefixo, int numero, const QString& extensao) {
    return prefixo + QString::number(numero) + extensao;
}

void GravaLinhasEstrela(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao) {
    GravaLinhasUtilidade(arquivo, grade, extensao, LeiauteEstrela());
}

void GravaLinhasDelta(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao) {
    GravaLinhasUtilidade(arquivo, grade, extensao, LeiauteDelta());
}

void GravaLinhasBifasica(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao) {
    GravaLinhasUtilidade(arquivo, grade, extensao, LeiauteBifasica());
}

void GravaLinhasMonofasica(EscritorExportacao& arquivo, const TStringGrid* grade, const QString& extensao) {
    GravaLinhasUtilidade(arquivo, grade, extensao, LeiauteMonofasica());
}

void TitulosLinhaConcessionaria(TStringGrid* grade) {
    grade->SetCells(0, 0, QString());
    grade->SetCells(1, 0, QStringLiteral("\"Registro\""));
    grade->SetCells(2, 0, QString());
    grade->SetColCount(310);
    for (int i = 0; i < 60; ++i) grade->SetCells(3 + i, 0, TitulosConcessionaria[i]);
}

void GravaArquivoSemana(TForm_Ler_MM* janela, uint8_t semana, uint8_t finalizada, const QString& extensao,
                        uint8_t concessionaria) {
    if (!janela)
        return;
    TStringGrid* grade = janela->StringGrid_MM;
    if (concessionaria)
        TitulosLinhaConcessionaria(grade);
    else
        TitulosLinhaAgregacao(grade, TitulosArquivo);

    const QDateTime agora = plataforma::AgoraPC();
    if (!agora.isValid()) {
        plataforma::CursorEspera(false);
        plataforma::Mensagem(janela, kAviso, QStringLiteral("Erro ao tentar obter horário local!"),
                             plataforma::Icone::Erro);
        return;
    }
    const int numero = NumeroSemanaArquivo(VersaoAtual, semana, finalizada);
    // The utility files are named after the file the operator chose, used as given.
    const QString caminho =
        concessionaria ? NomeArquivoConcessionaria(PrefixoConcessionaria, numero, extensao)
                       : QDir(DiretorioExportacao).filePath(NomeArquivoExportacao({NomeArquivoSemana(numero, agora, extensao)}));

    plataforma::CursorEspera(true);
    // The utility ".zdq" is scrambled by its row writer; the tag lines never are.
    EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), kAviso);
    if (!arquivo.Abrir(caminho))
        return;   // reported; the grid keeps the file titles
    if (ModeloEtiqueta(ModeloAtual, VersaoAtual))
        arquivo.Escrever(LinhasEtiquetaSemana(LerEtiqueta(ZerosEtiqueta::Omitir, EnderecoAtual).value_or(QString())));
    if (concessionaria) {
        switch (TipoLigacao) {
        case 0: GravaLinhasEstrela(arquivo, grade, extensao); break;
        case 48: case 49: GravaLinhasDelta(arquivo, grade, extensao); break;
        case 1: GravaLinhasBifasica(arquivo, grade, extensao); break;
        case 2: GravaLinhasMonofasica(arquivo, grade, extensao); break;
        default: break;   // no layout: the file holds the tag lines, if any
        }
        // A failure is reported by the writer; the grid keeps the utility titles either way.
        if (arquivo.Fechar())
            plataforma::CursorEspera(false);
        return;
    }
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
