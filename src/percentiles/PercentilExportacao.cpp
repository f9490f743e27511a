/*
 * Builds the percentile export files as text, for the two weeks of the older analysers and for the
 * numbered weeks of the newer ones. Both kinds start with the same device header and a week
 * banner, followed by eight sections that share one builder; the older layout adds forty harmonic
 * lines to each section. Nothing is read from the device here: measured values and stamps come
 * through the caller's reader, by edit name, so the names built here must equal those of the
 * window's edits.
 */
#include "percentiles/PercentilExportacao.h"

#include "percentiles/PercentilSemanas.h"

#include <vector>

namespace {

const QString kFimLinha = QStringLiteral("\r\n");

// A field of `largura` characters, right-aligned; a longer text is written whole.
QString Campo(const QString& texto, int largura) { return texto.rightJustified(largura, QLatin1Char(' '), false); }

// The title touches the left dashes and has one blank before the right ones, so "Dia 1" with 43
// gives 43 dashes, "Dia 1 " and 43 dashes.
QString Faixa(const QString& titulo, int tracos) {
    const QString t(tracos, QLatin1Char('-'));
    return t + titulo + QLatin1Char(' ') + t;
}

// Not replaceable by Faixa, which draws both sides equally long: here 40 dashes stand on the left
// and 41 on the right.
QString FaixaSemana(SemanaPercentil semana) {
    const QString t(40, QLatin1Char('-'));
    const QString titulo = semana == SemanaPercentil::Andamento ? QStringLiteral("Andamento") : QStringLiteral("Finalizada");
    return t + titulo + QLatin1Char(' ') + QString(41, QLatin1Char('-'));
}

// Two is a minimum width: 7 becomes "07", but a longer number is not cut, so the caller reduces
// the year first.
QString Dois(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// "  label; f1; f2; f3;" with the three fields of 25.
QString LinhaFases(const QString& rotulo, const QString& f1, const QString& f2, const QString& f3) {
    return QStringLiteral("  ") + rotulo + QStringLiteral("; ") + Campo(f1, 25) + QStringLiteral("; ") + Campo(f2, 25) +
           QStringLiteral("; ") + Campo(f3, 25) + QLatin1Char(';');
}

// A section's banner, its phase heads, the lines of three phases (label and the names of the
// Fase 1, 2 and 3 edits), the unbalance and the stamp.
struct LinhaSecao {
    QString rotulo;
    std::array<QString, 3> nomes;
};
// Line ends go in front of each line, not after it. The section therefore stops right behind the
// stamp field, and whatever follows (a harmonic line or the next section) must bring the CR LF
// that closes it.
void SecaoBasica(QString& saida, const QString& titulo, int tracos, const std::vector<LinhaSecao>& linhas,
                 const QString& desequilibrio, const QString& estampa, const LeitorEditsPercentil& edit) {
    saida += QStringLiteral(" \r\n \r\n ") + Faixa(titulo, tracos);
    saida += kFimLinha + LinhaFases({}, QStringLiteral("Fase 1"), QStringLiteral("Fase 2"), QStringLiteral("Fase 3"));
    for (const LinhaSecao& l : linhas)
        saida += QStringLiteral(" \r\n") + LinhaFases(l.rotulo, edit(l.nomes[0]), edit(l.nomes[1]), edit(l.nomes[2]));
    saida += QStringLiteral(" \r\n  Desequilibrio de Tensão:; ") + Campo(edit(desequilibrio), 10) + QStringLiteral("; ");
    // The stamp text has 18 characters and overruns its field of 10, so it is written whole,
    // without padding.
    saida += QStringLiteral(" \r\n  Estampa de Tempo:; ") + Campo(edit(estampa), 10) + QStringLiteral("; ");
}

void Secao(QString& saida, SemanaPercentil semana, int folha, const LeitorEditsPercentil& edit) {
    const auto nomes = [&](GrandezaPercentil g, int n = 0) {
        return std::array<QString, 3>{NomeEditPercentil(g, semana, folha, 1, n), NomeEditPercentil(g, semana, folha, 2, n),
                                      NomeEditPercentil(g, semana, folha, 3, n)};
    };
    const QString titulo = folha == kFolhaIndicador ? QStringLiteral("Indicador Semanal")
                                                    : QStringLiteral("Dia %1").arg(folha + 1);
    const std::pair<const char*, GrandezaPercentil> linhas[] = {{"V", GrandezaPercentil::V},
                                                                {"PST U", GrandezaPercentil::PST},
                                                                {"THD U", GrandezaPercentil::THD},
                                                                {"THD_A U", GrandezaPercentil::THDA}};
    std::vector<LinhaSecao> l;
    for (const auto& [rotulo, g] : linhas)
        l.push_back({QString::fromLatin1(rotulo), nomes(g)});
    SecaoBasica(saida, titulo, 43, l, NomeEditPercentil(GrandezaPercentil::Desequilibrio, semana, folha),
                NomeEditPercentil(GrandezaPercentil::Estampa, semana, folha), edit);

    for (int n = 1; n <= kHarmonicasPercentil; ++n) {
        // Each group of ten lines: the first three end with two blanks, the others with one.
        const int naDezena = (n - 1) % 10;
        // This prefix ends the line before it: for n = 2, 3 and 4 the second blank lands on the
        // lines of H1, H2 and H3, and for n = 11 the line of H10 gets one blank again.
        saida += naDezena >= 1 && naDezena <= 3 ? QStringLiteral("  \r\n") : QStringLiteral(" \r\n");
        const auto f = nomes(GrandezaPercentil::Harmonica, n);
        saida += LinhaFases(QStringLiteral("H%1").arg(n), edit(f[0]), edit(f[1]), edit(f[2]));
    }
}

// "Série:" to "Hora:", each line ended.
QString Cabecalho(const CabecalhoPercentil& c) {
    QString saida;
    saida += QStringLiteral("Série: %1").arg(c.serie) + kFimLinha;
    saida += QStringLiteral("Endereço: %1").arg(c.endereco) + kFimLinha;
    // Presence decides, not content: an empty tag still gets its line, a missing one drops the
    // line altogether.
    if (c.etiqueta)
        saida += QStringLiteral("Descrição TAG: ") + *c.etiqueta + kFimLinha;
    saida += QStringLiteral("Descrição: ") + c.descricao + kFimLinha;
    const QDate d = c.momento.date();
    const QTime h = c.momento.time();
    saida += QStringLiteral("Data: ") + Dois(d.day()) + QLatin1Char('/') + Dois(d.month()) + QLatin1Char('/') +
             Dois(d.year() % 100) + kFimLinha;
    saida += QStringLiteral("Hora: ") + Dois(h.hour()) + QLatin1Char(':') + Dois(h.minute()) + QLatin1Char(':') +
             Dois(h.second()) + kFimLinha;
    return saida;
}

} // namespace

QString TextoExportacaoPercentil(const CabecalhoPercentil& c, SemanaPercentil semana, const LeitorEditsPercentil& edit) {
    QString saida;
    saida.reserve(8 * 49 * 100);
    saida += Cabecalho(c);
    // The header has already ended its last line. The week in progress goes on with two blanks,
    // while the finished week first gets a line holding a single blank.
    saida += (semana == SemanaPercentil::Andamento ? QStringLiteral("  ") : QStringLiteral(" \r\n ")) +
             FaixaSemana(semana);
    for (int folha = 0; folha < kFolhasPercentil; ++folha)
        Secao(saida, semana, folha, edit);
    return saida;
}

// Ends without a line end, because the first section brings its own; the sections' text must be
// appended directly.
QString TextoCabecalhoSemanaPercentil(const CabecalhoPercentil& c, int semana) {
    return Cabecalho(c) + QStringLiteral(" \r\n ") + QString(39, QLatin1Char('-')) + QStringLiteral(" Semana %1 ").arg(semana) +
           QString(43, QLatin1Char('-'));
}

QString TextoSecoesSemanaPercentil(const LeitorEditsPercentil& edit) {
    QString saida;
    saida.reserve(8 * 12 * 100);
    // Left the printed label, right the middle part of the edit name: group 2, "DTTxPar", phase 3
    // reads S2THDPNM3. These parts must agree with what NomeEditValorPercentil builds. The order
    // is that of the file, with PST second although a record keeps it last.
    const std::pair<const char*, const char*> linhas[] = {{"V", "V"},          {"PST U", "PSTU"},     {"THD U", "THD"},
                                                          {"THD_A U", "THDA"}, {"DTTxPar", "THDPNM"}, {"DTTxImp", "THDINM"},
                                                          {"DTTxTripl", "THDM"}};
    for (int grupo = 1; grupo <= kGruposPercentil; ++grupo) {
        std::vector<LinhaSecao> l;
        for (const auto& [rotulo, nome] : linhas) {
            LinhaSecao linha{QString::fromLatin1(rotulo), {}};
            for (int p = 1; p <= 3; ++p)
                linha.nomes[p - 1] = QStringLiteral("S%1%2%3").arg(grupo).arg(QLatin1String(nome)).arg(p);
            l.push_back(linha);
        }
        const bool indicador = grupo == kGruposPercentil;
        // Index 18 is the unbalance, the first value after the 3 × 6 phase values of a record. The
        // weekly banner has 37 dashes a side, the day banners 43.
        SecaoBasica(saida, indicador ? QStringLiteral("Indicador Semanal") : QStringLiteral("Dia %1").arg(grupo),
                    indicador ? 37 : 43, l, NomeEditValorPercentil(grupo, 18), NomeEditEstampaPercentil(grupo), edit);
    }
    return saida;
}

QString NomeArquivoSemanaPercentil(int semana, int modelo, int versao, const QDateTime& momento, const QString& extensao) {
    const QString q = modelo == 161 && versao == 50 ? QStringLiteral("Q41") : QStringLiteral("Q42");
    // The extension is appended as given, so it must carry its own dot.
    return QStringLiteral("Percentil_Semana%1_%2_").arg(semana).arg(q) + momento.toString(QStringLiteral("ddMMyy_HHmmss")) +
           extensao;
}
