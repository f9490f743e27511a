/*
 * Writes the PRODIST export file from the reading window's contents, values collected in shared
 * globals and settings read from the device during the export. Model, version and the weekly flag
 * are first turned into a table saying which blocks the file has, and one routine then writes
 * those blocks in a fixed order, from the identification to the TRP table. Lines are made of
 * padded fields joined by semicolons, and all text goes through a single writer, whose failure
 * state is checked before the limits are requested from the device. The connection type decides
 * which phase columns the TRP table keeps.
 */
#include "prodist/ExportarProdist.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "prodist/FormatarTensao.h"
#include "prodist/LeituraProdist.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// Minimum widths in characters of a line's first field and of the fields after it. Padding does
// not cut, so a longer text pushes the rest of its line to the right.
constexpr int kCampoInicial = 40;
constexpr int kCampo = 25;
// Compared with the state column of the TRP grid, so it must match the grid's text exactly, accent
// and asterisks included.
const QString kInvalido = QStringLiteral("*Inválido*");
const QString kTituloTRP = QStringLiteral("Tensão de Regime Permanente:");

// These versions get neither week blocks, VTCD counters nor histogram in TabelaBlocosProdist.
bool SemContadores(int modelo, int versao) { return ModeloAnalisadorNG(modelo) && (versao == 18 || versao == 19); }

QString Hex2(uint8_t v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')); }

// The caption of a label found by its form name under `pai`; empty when there is none.
QString Legenda(const QWidget* pai, const QString& nome) {
    // The search goes through all nested children, and a missing parent or label yields an empty
    // caption instead of stopping the export.
    const QLabel* l = pai ? pai->findChild<QLabel*>(nome) : nullptr;
    return l ? l->text() : QString();
}

// Builds each block of the file and writes it with one call.
class Blocos {
public:
    explicit Blocos(EscritorExportacao& arquivo) : arquivo_(arquivo) {}

    // `quebras` line breaks before it; every line but the last followed by `cauda` and CR LF;
    // the last one too with `fimNaUltima`.
    void Bloco(int quebras, const QString& cauda, const QStringList& linhas, bool fimNaUltima = false) {
        // A block normally leaves its last line open, so the first break ends the previous block's
        // line and the others make blank lines: 3 gives two blank lines, and 1 simply continues on
        // the next line.
        QString texto = QStringLiteral("\r\n").repeated(quebras);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            texto += linhas[i];
            if (i + 1 < linhas.size())
                texto += cauda + QStringLiteral("\r\n");
        }
        if (fimNaUltima)
            texto += QStringLiteral("\r\n");
        arquivo_.Escrever(texto);
    }
    // The TRP table's rows: a carriage return alone before each.
    void LinhaTRP(const QStringList& campos) { arquivo_.Escrever(QLatin1Char('\r') + LinhaProdist(campos)); }
    void Cru(const QString& texto) { arquivo_.Escrever(texto); }

private:
    // Only a reference is kept, so the writer must outlive this object.
    EscritorExportacao& arquivo_;
};

QString Identificacao(const QLabel* rotulo, const QLineEdit* valor) {
    return rotulo->text() + QLatin1Char(' ') + valor->text();
}

// Title, count, stamps and the DRP and DRC rows of one week: the captions of week 1's or week
// 2's labels with the values given.
QStringList LinhasSemana(TFormLeituraProdist* j, int semana, const QString& titulo, const QString& quantidade,
                         const uint8_t* estampas, const QString (&drp)[4], const QString (&drc)[4]) {
    // The label names differ by week only in their ending, so one function serves both. In each
    // value array, element 0 is the total and 1 to 3 are the phases; `estampas` must hold 12
    // bytes, the start stamp and then the end stamp.
    const TFormLeituraProdist::GrupoSemana& g = j->Semana[semana];
    const QString sufixo = semana == 0 ? QStringLiteral("1008") : QStringLiteral("Andamento");
    const QString totalDRP = Legenda(g.Grupo, QStringLiteral("LabelDRP") + sufixo);
    const QString totalDRC = Legenda(g.Grupo, QStringLiteral("LabelDRC") + sufixo);
    QStringList campos[2] = {{totalDRP, drp[0]}, {totalDRC, drc[0]}};
    // Caption and value alternate as separate fields, so each row ends up with eight: the total's
    // pair and three phase pairs.
    for (int f = 0; f < 3; ++f) {
        campos[0] << g.RotuloDRP[f]->text() << drp[f + 1];
        campos[1] << g.RotuloDRC[f]->text() << drc[f + 1];
    }
    return {TituloProdist(titulo + QLatin1Char(':')),
            ParProdist(Legenda(g.Grupo, QStringLiteral("LabelQtd")), quantidade),
            EstampaProdist(QStringLiteral("Estampa de Início:"), estampas),
            EstampaProdist(QStringLiteral("Estampa de Fim:"), estampas + 6),
            LinhaProdist(campos[0]),
            LinhaProdist(campos[1])};
}

QStringList LinhasSemanaDaJanela(TFormLeituraProdist* j, int semana) {
    const TFormLeituraProdist::GrupoSemana& g = j->Semana[semana];
    const QString drp[4] = {g.DRPTotal->text(), g.DRP[0]->text(), g.DRP[1]->text(), g.DRP[2]->text()};
    const QString drc[4] = {g.DRCTotal->text(), g.DRC[0]->text(), g.DRC[1]->text(), g.DRC[2]->text()};
    return LinhasSemana(j, semana, g.Grupo->title(), g.Qtd->text(), semana == 0 ? Estampas1008 : EstampasAndamento,
                        drp, drc);
}

// The collected week borrows the captions of the window's first week group, while its title, count
// and values come from the shared Semana variables and not from the window's fields.
QStringList LinhasSemanaColetada(TFormLeituraProdist* j) {
    const QString drp[4] = {SemanaDRP, SemanaDRP_U1, SemanaDRP_U2, SemanaDRP_U3};
    const QString drc[4] = {SemanaDRC, SemanaDRC_U1, SemanaDRC_U2, SemanaDRC_U3};
    return LinhasSemana(j, 0, SemanaTitulo, SemanaQtdLeituras, Estampas1008, drp, drc);
}

// The VTCD counters: per phase and class (29 pairs) or per phase for interruptions and one
// value for the rest (20 pairs).
QStringList LinhasVTCD(TFormLeituraProdist* j, bool porFase) {
    QStringList linhas{TituloProdist(j->GroupBoxQtdeVTCDs->title() + QLatin1Char(':')),
                       ParProdist(j->LabelData->text(), j->EditData->text()),
                       ParProdist(j->LabelHora->text(), j->EditHora->text())};
    // Each of the three classes has three counters. Per phase that is 27 pairs, 29 with date and
    // time; otherwise a class gives three phases and a total for the first counter and one total
    // for each other, 6 in all, so 18 pairs and 20 with date and time.
    for (const TFormLeituraProdist::ClasseVTCD* c : {&j->Momentaneo, &j->Temporario, &j->Longa}) {
        for (int q = 0; q < 3; ++q) {
            if (porFase || q == 0)
                for (int f = 0; f < 3; ++f) linhas << ParProdist(c->RotuloFase[q][f]->text(), c->Fase[q][f]->text());
            if (!porFase)
                linhas << ParProdist(c->RotuloTotal[q]->text(), c->Total[q]->text());
        }
    }
    return linhas;
}

QStringList Celulas(const TStringGrid* grade, int linha, const std::vector<int>& colunas) {
    QStringList campos;
    // A negative column stands for a field left empty; it still takes its place in the row, so
    // later fields stay under their headings.
    for (int c : colunas) campos << (c < 0 ? QString() : grade->Cells(c, linha));
    return campos;
}

// The two heading rows above the thirteen-column TRP rows: the title panels' captions.
void CabecalhosTRP(Blocos& b, TFormLeituraProdist* j, const std::vector<int>& colunas, bool completo) {
    const QString estampa = Legenda(j->PanelEstampaTempo, QStringLiteral("PanelEstampaTempoTitulo"));
    QStringList linha1, linha2;
    qsizetype ultimaFase = 0;
    for (int c : colunas) {
        QString l1;
        if (c == 1)
            l1 = estampa;
        // Columns 3 to 11 hold three per phase, and the phase caption goes above the middle one:
        // 4, 7 and 10 give indexes 0, 1 and 2. The size is taken before this field is appended,
        // hence the + 1.
        if (c >= 3 && c <= 11 && c % 3 == 1) {
            l1 = j->LabelV[(c - 3) / 3]->text();
            ultimaFase = linha1.size() + 1;
        }
        linha1 << l1;
        QString l2;
        if (c <= 2)
            l2 = Legenda(j->PanelEstampaTempo, QStringLiteral("PanelEstampaTempoColuna%1").arg(c));
        else if (c <= 11) {
            // Within a phase the remainder picks the kind of value: 0 the reading itself, 1 the
            // minimum, 2 the maximum. Column 8, for example, is the maximum of index 1.
            QLabel* const* rotulos = c % 3 == 0 ? j->LabelTRPV : c % 3 == 1 ? j->LabelMinimoV : j->LabelMaximoV;
            l2 = rotulos[(c - 3) / 3]->text();
        }
        else {
            l2 = Legenda(j->PanelRegistro, QStringLiteral("PanelRegistroTitulo"));
        }
        linha2 << l2;
    }
    // The two-week writer ends heading row 1 at the last phase's caption.
    if (!completo)
        linha1 = linha1.mid(0, ultimaFase);
    b.LinhaTRP(linha1);
    b.LinhaTRP(linha2);
}

void TabelaTRP(Blocos& b, TFormLeituraProdist* j, const BlocosProdist& t, int tipo, bool regraExpurgadas,
               bool incluirExpurgadas) {
    const TStringGrid* grade = j->StringGridTRP;
    const std::vector<int> colunas = ColunasTRPProdist(t.trezeColunas, tipo);
    if (!t.trezeColunas) {
        // An unknown connection type has no columns, and here the title is left out with the
        // table. In the thirteen-column form below, the title is written before this check.
        if (colunas.empty())
            return;
        // Row 0 of the four-column grid is its heading, so it goes out with the title and the data
        // starts at row 1.
        b.Bloco(3, QStringLiteral("  "), {TituloProdist(kTituloTRP), LinhaProdist(Celulas(grade, 0, colunas))});
        for (int r = 1; r < grade->RowCount(); ++r) b.Bloco(1, {}, {LinhaProdist(Celulas(grade, r, colunas))});
        return;
    }
    if (t.tituloTRP)
        b.Bloco(3, {}, {TituloProdist(kTituloTRP)});
    if (colunas.empty())
        return;
    CabecalhosTRP(b, j, colunas, t.cabecalhoCompleto);
    // Same number of fields as `colunas`, with the minimum and maximum positions blanked.
    const std::vector<int> expurgada = ColunasTRPProdist(true, tipo, true);
    for (int r = 0; r < grade->RowCount(); ++r) {
        // An empty column 4 marks a merged expurged period, the same test the TRP chart uses to
        // skip a row.
        if (regraExpurgadas && incluirExpurgadas && grade->Cells(4, r).isEmpty()) {
            b.LinhaTRP(Celulas(grade, r, expurgada));
            continue;
        }
        // When the user declines, a row stays only if its state column has text other than the
        // invalid mark. With the rule off, neither test applies and the grid is written as it
        // stands.
        if (regraExpurgadas && !incluirExpurgadas) {
            const QString estado = grade->Cells(12, r);
            if (estado.isEmpty() || estado == kInvalido)
                continue;
        }
        b.LinhaTRP(Celulas(grade, r, colunas));
    }
}

void Exportar(TFormLeituraProdist* j, bool semanal) {
    if (!j)
        return;
    const BlocosProdist t = TabelaBlocosProdist(ModeloAtual, VersaoAtual, semanal);
    // The model must have the rule and the window's readings must include the expurged ones;
    // otherwise the question is not asked and no row is filtered.
    const bool regraExpurgadas = t.regraExpurgadas && IncluirExpurgadasTRP;
    bool incluirExpurgadas = false;
    if (regraExpurgadas)
        incluirExpurgadas = plataforma::Mensagem(j, QStringLiteral("Atenção"),
                                                 QStringLiteral("Deseja Incluir Leitura das TRPs Expurgadas?"),
                                                 plataforma::Icone::Pergunta,
                                                 plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim;

    // An invalid clock gives an empty suggested name, leaving the user to type one.
    const QDateTime agora = plataforma::AgoraPC();
    const QString nome = agora.isValid() ? QStringLiteral("Prodist_") + agora.toString(QStringLiteral("ddMMyy_HHmmss"))
                                         : QString();
    const QString pasta = j->EditPasta->text();
    // A folder set in the window takes precedence over the general starting path.
    const QString inicial = pasta.isEmpty() ? CaminhoInicialSalvar(nome) : QDir(pasta).filePath(nome);
    const QString filtro = CriptografarExportacao && t.filtroEmbaralhado
                               ? QStringLiteral("Arquivo criptografado (*.zdq)")
                               : QStringLiteral("Text File (*.txt);;Comma-Separated Values (*.csv)");
    // A name typed without an extension gets the one of what the file holds: scrambled text is
    // not readable as ".txt" (sub-model 20 offers the text types, but is scrambled all the same).
    const QString sufixo = CriptografarExportacao ? QStringLiteral("zdq") : QStringLiteral("txt");
    const QString caminho = plataforma::Dialogos().SalvarArquivo(j, {}, inicial, filtro, sufixo);
    // Cancelling ends the export before the wait cursor is set and before any file is opened.
    if (caminho.isEmpty())
        return;

    plataforma::CursorEspera(true);
    EscritorExportacao arquivo(Embaralhamento::ConformeAjuste, j);
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"));
    if (!arquivo.Abrir(caminho))
        return;   // reported by the writer
    Blocos b(arquivo);
    const int tipo = TipoLigacaoProdist();
    // Narrowed here for the register reads, but used only after EnderecoValido has accepted the
    // full value.
    const uint8_t cadastro = static_cast<uint8_t>(EnderecoCadastro);

    // Only a scrambled file starts with these two lines: the kind of export and the connection
    // type, such as "TL48". They end in a blank and a line feed alone, unlike the CR LF of the
    // blocks.
    if (arquivo.Embaralhado()) {
        b.Cru(t.primeiraLinha + QStringLiteral(" \n"));
        b.Cru(QStringLiteral("TL%1 \n").arg(tipo));
    }

    // The clock is read again because the save dialog may have stayed open for a while; the file
    // carries the moment of writing, not that of the suggested name.
    const QDateTime momento = plataforma::AgoraPC();
    QStringList id{Identificacao(j->LabelSerie, j->EditSerie), Identificacao(j->LabelEndereco, j->EditEndereco)};
    // If the tag cannot be read, a single blank takes its place and the line is still written.
    if (t.etiqueta)
        id << QStringLiteral("Descrição TAG: ") +
                  LerEtiqueta(ZerosEtiqueta::Terminar, EnderecoAtual).value_or(QStringLiteral(" "));
    id << Identificacao(j->LabelDescricao, j->EditDescricao)
       << QStringLiteral("Data: ") + momento.toString(QStringLiteral("dd/MM/yy"))
       << QStringLiteral("Hora: ") + momento.toString(QStringLiteral("HH:mm:ss"));
    // The one block that closes its last line, so the 2 breaks of a following week block make two
    // full blank lines.
    b.Bloco(0, {}, id, true);

    switch (t.semanas) {
    case BlocosProdist::Semanas::DuasSemanas:
        b.Bloco(2, QStringLiteral("  "), LinhasSemanaDaJanela(j, 0));
        b.Bloco(3, QStringLiteral("  "), LinhasSemanaDaJanela(j, 1));
        break;
    case BlocosProdist::Semanas::Coletada:
        b.Bloco(2, QStringLiteral("  "), LinhasSemanaColetada(j));
        break;
    case BlocosProdist::Semanas::Nenhuma: break;
    }
    // The pair count also chooses the layout: 29 means counters per phase and one trailing blank
    // per line, any other nonzero value the shorter list and two blanks.
    if (t.paresVTCD != 0)
        b.Bloco(3, t.paresVTCD == 29 ? QStringLiteral(" ") : QStringLiteral("  "), LinhasVTCD(j, t.paresVTCD == 29));

    // The device's own settings; a failed read leaves its block out without a word.
    uint8_t dados[16] = {};
    // The address is checked before the device is asked, and nothing is requested once the file
    // has failed. A count of 1008 arrives as F0 03 and is rebuilt as 3 * 256 + 240.
    if (!arquivo.Falhou() && EnderecoValido(EnderecoCadastro) &&
        LerHoldingRegisters(cadastro, 42039, 1, dados, sizeof dados) == 1)
        // This register arrives low byte first.
        b.Bloco(3, QStringLiteral(" "),
                {TituloProdist(QStringLiteral("Limites de valores das leituras:")),
                 ParProdist(QStringLiteral("Quantidade de Leituras Configurada: "),
                            QString::number(dados[1] * 256 + dados[0]))});
    // Eight registers fill the 16 bytes with four floats, in the order LimitesDosBytes uses. The
    // buffer is shared with the read above, whose value has already been written out. One break
    // puts these lines right under the count.
    if (!arquivo.Falhou() && EnderecoValido(EnderecoCadastro) &&
        LerHoldingRegisters(cadastro, 42031, 8, dados, sizeof dados) == 8)
        b.Bloco(1, QStringLiteral("  "),
                {ParProdist(QStringLiteral("Limite Inferior para Adequada:"), FormatarTensaoProdist(LerFloat(dados))),
                 ParProdist(QStringLiteral("Limite Superior para Adequada:"), FormatarTensaoProdist(LerFloat(dados + 4))),
                 ParProdist(QStringLiteral("Limite Inferior para Precária:"), FormatarTensaoProdist(LerFloat(dados + 8))),
                 ParProdist(QStringLiteral("Limite Superior para Precária:"),
                            FormatarTensaoProdist(LerFloat(dados + 12)))});
    // Written in every export, whatever the two device reads gave, as these extremes come from
    // shared variables.
    b.Bloco(2, QStringLiteral("  "),
            {ParProdist(QStringLiteral("Maior valor de TRP:"), FormatarTensaoProdist(MaximoTRP)),
             ParProdist(QStringLiteral("Menor valor de TRP:"), FormatarTensaoProdist(MinimoTRP))});

    if (t.histograma) {
        const TStringGrid* h = j->StringGridHistograma;
        const std::vector<int> quatro{0, 1, 2, 3};
        b.Bloco(3, QStringLiteral("  "), {TituloProdist(QStringLiteral("Histograma:")), LinhaProdist(Celulas(h, 0, quatro))});
        // Each row brings its own leading break, so no line is left hanging open between rows.
        for (int r = 1; r < h->RowCount(); ++r) b.Bloco(1, {}, {LinhaProdist(Celulas(h, r, quatro))});
    }
    TabelaTRP(b, j, t, tipo, regraExpurgadas, incluirExpurgadas);

    arquivo.Fechar();   // a failure is reported by the writer, and no file is left
    plataforma::CursorEspera(false);
}

} // namespace

QString FormatarTensaoProdist(float volts) { return TensaoPorDecada(volts, volts < 1000.0f ? 3 : 2); }

// Works out the file's layout from its arguments alone; fields not set here keep the defaults of
// BlocosProdist. The weekly layout returns early, so none of the model rules below touch it, and
// it has thirteen columns on any model.
BlocosProdist TabelaBlocosProdist(int modelo, int versao, bool semanal) {
    BlocosProdist t;
    const bool ng = ModeloAnalisadorNG(modelo);
    t.trezeColunas = semanal || GrupoModeloProdist(modelo, versao) != GrupoProdist::QuatroColunas;
    if (semanal) {
        t.semanal = true;
        t.primeiraLinha = QStringLiteral("PRODISTSEMANAL");
        t.regraExpurgadas = true;
        t.semanas = BlocosProdist::Semanas::Coletada;
        t.histograma = false;
        t.tituloTRP = false;
        t.cabecalhoCompleto = true;
        return t;
    }
    t.primeiraLinha = QStringLiteral("PRODIST 1");
    // Affects only the file types offered in the dialog, not whether the content is scrambled.
    t.filtroEmbaralhado = !(ng && versao == 20);
    t.etiqueta = ModeloEtiqueta(modelo, versao);
    t.regraExpurgadas = modelo == 161 && (versao == 48 || versao == 49);
    if (SemContadores(modelo, versao)) {
        t.semanas = BlocosProdist::Semanas::Nenhuma;
        t.paresVTCD = 0;
        t.histograma = false;
    } else if (ng && (versao == 16 || versao == 17)) {
        t.paresVTCD = 29;
    }
    return t;
}

// Lists the grid columns to write for a connection type: type 1 drops the second phase (2, or 6 to
// 8 in the wide grid) and type 2 keeps just the first. An unknown type gives an empty list, which
// callers must take as no table.
std::vector<int> ColunasTRPProdist(bool trezeColunas, int tipo, bool expurgada) {
    const bool completa = tipo == 0 || tipo == 48 || tipo == 49;
    if (!trezeColunas) {
        if (completa)
            return {0, 1, 2, 3};
        if (tipo == 1)
            return {0, 1, 3};
        if (tipo == 2)
            return {0, 1};
        return {};
    }
    std::vector<int> colunas;
    if (completa)
        colunas = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    else if (tipo == 1)
        colunas = {0, 1, 2, 3, 4, 5, 9, 10, 11, 12};
    else if (tipo == 2)
        colunas = {0, 1, 2, 3, 4, 5, 12};
    // Blanked columns become -1 instead of being removed, which keeps the field count: type 2
    // gives 0, 1, 2, 3, -1, -1, 12. Celulas turns each -1 into an empty field.
    if (expurgada)
        for (int& c : colunas)
            if (c >= 3 && c <= 11 && c % 3 != 0)
                c = -1;   // an expurged reading has no minimum nor maximum
    return colunas;
}

QString TituloProdist(const QString& texto) { return texto.leftJustified(kCampoInicial); }

QString ParProdist(const QString& texto, const QString& valor) {
    return texto.leftJustified(kCampoInicial) + QLatin1Char(';') + valor.leftJustified(kCampo);
}

QString EstampaProdist(const QString& texto, const uint8_t* e) {
    // BCD bytes: two hexadecimal digits show the decimal value.
    const QString data = Hex2(e[0]) + QLatin1Char('/') + Hex2(e[1]) + QLatin1Char('/') + Hex2(e[2]);
    const QString hora = Hex2(e[3]) + QLatin1Char(':') + Hex2(e[4]) + QLatin1Char(':') + Hex2(e[5]);
    // The date takes 8 characters, and 17 blanks bring it to the 25 of a normal field, so the time
    // starts where a third field would.
    return texto.leftJustified(kCampoInicial) + QLatin1Char(';') + data + QString(17, QLatin1Char(' ')) +
           QLatin1Char(';') + hora;
}

// Semicolons go between fields only, not after the last. Empty fields are padded too, so the
// columns stay aligned.
QString LinhaProdist(const QStringList& campos) {
    QString linha;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (i > 0)
            linha += QLatin1Char(';');
        linha += campos[i].leftJustified(i == 0 ? kCampoInicial : kCampo);
    }
    return linha;
}

// The model and version decide the form: models of a weekly group get the collected week, the
// others the full export.
void BitBtnExportarClick(TFormLeituraProdist* janela) {
    if (SemanalProdist(GrupoModeloProdist(ModeloAtual, VersaoAtual)))
        ExportarProdistNG(janela);
    else
        ExportarProdist(janela);
}

void ExportarProdist(TFormLeituraProdist* janela) { Exportar(janela, false); }

void ExportarProdistNG(TFormLeituraProdist* janela) { Exportar(janela, true); }
