/*
 * Turns the minima and maxima grid into a text file with a device header, a phase line, titles and
 * rows. ExportarMinimosMaximosTrp gathers the current device's data and the window's labels into a
 * header structure, and EscreverExportacaoTrp writes from that structure and the grid alone. The
 * stamp flag in the header fixes both the place of the phase names and the number of columns, so
 * it must agree with the layout of the grid passed in.
 */
#include "minmax/ExportacaoTrp.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/RegrasModelo.h"
#include "deviceview/LeiturasVisao.h"
#include "minmax/DiretorioTrp.h"
#include "minmax/Minimosmaximostrp.h"
#include "platform/Dialogos.h"
#include "platform/Grade.h"
#include "platform/LinhaFixa.h"
#include "platform/Tempo.h"

#include <QLabel>
#include <QStringList>

// An empty name means the type has no such phase, while an empty optional means the type is
// unknown and the caller must supply names.
std::optional<std::array<QString, 3>> NomesFasesTrp(int32_t tipo) {
    switch (tipo) {
    case 0: return std::array<QString, 3>{QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3")};
    case 1: return std::array<QString, 3>{QStringLiteral("V1"), QString(), QStringLiteral("V3")};
    case 2: return std::array<QString, 3>{QStringLiteral("V01"), QString(), QString()};
    case 48:
    case 49: return std::array<QString, 3>{QStringLiteral("V12"), QStringLiteral("V23"), QStringLiteral("V31")};
    default: return std::nullopt;
    }
}

QString LinhaFasesTrp(bool comEstampa, int32_t tipo, const std::array<QString, 3>& rotulos) {
    const std::array<QString, 3> nomes = NomesFasesTrp(tipo).value_or(rotulos);
    // Field numbers from 1: the minimum column of each phase.
    const int primeira = comEstampa ? 5 : 3;
    // With the stamp the line runs to field 5 + 6 = 11, the third phase's minimum; type 2 stops at
    // field 5.
    const int campos = tipo == 2 ? primeira : primeira + 6;
    QString linha;
    for (int campo = 1; campo <= campos; ++campo) {
        const int deslocamento = campo - primeira;
        // The test for a negative offset is needed because -3 % 3 is also 0 in C++: field 2 of the
        // stamped layout would otherwise pass and index the names below zero. Fields 5, 8 and 11
        // give offsets 0, 3 and 6, hence names 0, 1 and 2.
        const bool daFase = deslocamento >= 0 && deslocamento % 3 == 0;
        linha += plataforma::LinhaFixa(u"%-30s;", {daFase ? nomes[size_t(deslocamento / 3)] : QString()});
    }
    return linha + QStringLiteral(" \n");
}

QString LinhaCamposTrp(const QStringList& campos) {
    QString linha;
    for (qsizetype i = 0; i < campos.size(); ++i)
        linha += plataforma::LinhaFixa(i + 1 < campos.size() ? u"%-15s; " : u"%-15s;  ", {campos[i]});
    return linha;
}

void EscreverExportacaoTrp(EscritorExportacao& arquivo, const CabecalhoExportacaoTrp& c, const TStringGrid& grade) {
    const QDateTime& m = c.momento;
    arquivo.EscreverLinha(QStringLiteral("Série: ") + QString::number(c.serie));
    arquivo.EscreverLinha(QStringLiteral("Endereço: ") + QString::number(c.endereco));
    // The tag line depends on the optional being set, not on its text, so an empty tag still gets
    // its line.
    if (c.etiqueta)
        arquivo.EscreverLinha(QStringLiteral("Descrição TAG: ") + *c.etiqueta);
    arquivo.EscreverLinha(QStringLiteral("Descrição: ") + c.descricao);
    arquivo.EscreverLinha(QStringLiteral("Data: ") + m.toString(QStringLiteral("dd/MM/yy")));
    arquivo.EscreverLinha(QStringLiteral("Hora: ") + m.toString(QStringLiteral("HH:mm:ss")));
    arquivo.Escrever(LinhaFasesTrp(c.comEstampa, c.tipo, c.rotulos));

    QStringList titulos{QStringLiteral("Leitura")};
    if (c.comEstampa)
        titulos << QStringLiteral("Data") << QStringLiteral("Hora");
    for (int f = 0; f < 3; ++f) titulos << QStringLiteral("TRP") << QStringLiteral("Mínimo") << QStringLiteral("Máximo");
    arquivo.Escrever(LinhaCamposTrp(titulos));

    // The titles decide how many grid columns are written: 1 + 9 = 10, or 3 + 9 = 12 with date and
    // time. Adding a title therefore also adds a column to each row.
    const int colunas = int(titulos.size());
    QStringList celulas;
    // The loop ends at the first write failure instead of formatting the remaining rows.
    for (int r = 0; r < grade.RowCount() && !arquivo.Falhou(); ++r) {
        celulas.clear();
        for (int col = 0; col < colunas; ++col) celulas << grade.Cells(col, r);
        arquivo.Escrever(QStringLiteral("\r\n") + LinhaCamposTrp(celulas));
    }
}

void ExportarMinimosMaximosTrp(TFormMinimosMaximosTRP* janela, const QString& caminho) {
    if (!janela)
        return;
    plataforma::CursorEspera(true);
    EscritorExportacao arquivo(Embaralhamento::Nunca, janela);
    arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), QStringLiteral("Aviso"));
    if (!arquivo.Abrir(caminho))
        return;   // reported
    CabecalhoExportacaoTrp c;
    c.serie = NSerieAtual;
    c.endereco = EnderecoAtual;
    c.descricao = DescricaoAtual;
    c.momento = plataforma::AgoraPC();
    c.comEstampa = TrpComEstampa(ModeloAtual, VersaoAtual);
    c.tipo = TipoLigacao;
    // These labels reach the file only when NomesFasesTrp has no names for the connection type.
    c.rotulos = {janela->LabelV1->text(), janela->LabelV2->text(), janela->LabelV3->text()};
    if (ModeloEtiqueta(ModeloAtual, VersaoAtual))
        c.etiqueta = LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString());
    EscreverExportacaoTrp(arquivo, c, *janela->StringGridMinimosMaximos);
    arquivo.Fechar();   // a failure is reported by the writer
    plataforma::CursorEspera(false);
}
