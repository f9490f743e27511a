#include "percentiles/PercentilExportacao.h"

namespace {

const QString kFimLinha = QStringLiteral("\r\n");

// A field of `largura` characters, right-aligned; a longer text is written whole.
QString Campo(const QString& texto, int largura) { return texto.rightJustified(largura, QLatin1Char(' '), false); }

QString Faixa(const QString& titulo, int tracos) {
    const QString t(tracos, QLatin1Char('-'));
    return t + titulo + QLatin1Char(' ') + t;
}

QString FaixaSemana(SemanaPercentil semana) {
    const QString t(40, QLatin1Char('-'));
    const QString titulo = semana == SemanaPercentil::Andamento ? QStringLiteral("Andamento") : QStringLiteral("Finalizada");
    return t + titulo + QLatin1Char(' ') + QString(41, QLatin1Char('-'));
}

QString Dois(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// "  label; f1; f2; f3;" with the three fields of 25.
QString LinhaFases(const QString& rotulo, const QString& f1, const QString& f2, const QString& f3) {
    return QStringLiteral("  ") + rotulo + QStringLiteral("; ") + Campo(f1, 25) + QStringLiteral("; ") + Campo(f2, 25) +
           QStringLiteral("; ") + Campo(f3, 25) + QLatin1Char(';');
}

void Secao(QString& saida, SemanaPercentil semana, int folha, const LeitorEditsPercentil& edit) {
    const auto fases = [&](GrandezaPercentil g, int n = 0) {
        return std::array<QString, 3>{edit(NomeEditPercentil(g, semana, folha, 1, n)),
                                      edit(NomeEditPercentil(g, semana, folha, 2, n)),
                                      edit(NomeEditPercentil(g, semana, folha, 3, n))};
    };
    const QString titulo = folha == kFolhaIndicador ? QStringLiteral("Indicador Semanal")
                                                    : QStringLiteral("Dia %1").arg(folha + 1);
    saida += QStringLiteral(" \r\n \r\n ") + Faixa(titulo, 43);
    saida += kFimLinha + LinhaFases({}, QStringLiteral("Fase 1"), QStringLiteral("Fase 2"), QStringLiteral("Fase 3"));

    const std::pair<const char*, GrandezaPercentil> linhas[] = {{"V", GrandezaPercentil::V},
                                                                {"PST U", GrandezaPercentil::PST},
                                                                {"THD U", GrandezaPercentil::THD},
                                                                {"THD_A U", GrandezaPercentil::THDA}};
    for (const auto& [rotulo, g] : linhas) {
        const auto f = fases(g);
        saida += QStringLiteral(" \r\n") + LinhaFases(QString::fromLatin1(rotulo), f[0], f[1], f[2]);
    }
    saida += QStringLiteral(" \r\n  Desequilibrio de Tensão:; ") +
             Campo(edit(NomeEditPercentil(GrandezaPercentil::Desequilibrio, semana, folha)), 10) +
             QStringLiteral("; ");
    saida += QStringLiteral(" \r\n  Estampa de Tempo:; ") +
             Campo(edit(NomeEditPercentil(GrandezaPercentil::Estampa, semana, folha)), 10) + QStringLiteral("; ");

    for (int n = 1; n <= kHarmonicasPercentil; ++n) {
        // Each group of ten lines: the first three end with two blanks, the others with one.
        const int naDezena = (n - 1) % 10;
        saida += naDezena >= 1 && naDezena <= 3 ? QStringLiteral("  \r\n") : QStringLiteral(" \r\n");
        const auto f = fases(GrandezaPercentil::Harmonica, n);
        saida += LinhaFases(QStringLiteral("H%1").arg(n), f[0], f[1], f[2]);
    }
}

} // namespace

QString TextoExportacaoPercentil(const CabecalhoPercentil& c, SemanaPercentil semana, const LeitorEditsPercentil& edit) {
    QString saida;
    saida.reserve(8 * 49 * 100);
    saida += QStringLiteral("Série: %1").arg(c.serie) + kFimLinha;
    saida += QStringLiteral("Endereço: %1").arg(c.endereco) + kFimLinha;
    if (c.etiqueta)
        saida += QStringLiteral("Descrição TAG: ") + *c.etiqueta + kFimLinha;
    saida += QStringLiteral("Descrição: ") + c.descricao + kFimLinha;
    const QDate d = c.momento.date();
    const QTime h = c.momento.time();
    saida += QStringLiteral("Data: ") + Dois(d.day()) + QLatin1Char('/') + Dois(d.month()) + QLatin1Char('/') +
             Dois(d.year() % 100) + kFimLinha;
    saida += QStringLiteral("Hora: ") + Dois(h.hour()) + QLatin1Char(':') + Dois(h.minute()) + QLatin1Char(':') +
             Dois(h.second()) + kFimLinha;
    saida += (semana == SemanaPercentil::Andamento ? QStringLiteral("  ") : QStringLiteral(" \r\n ")) +
             FaixaSemana(semana);
    for (int folha = 0; folha < kFolhasPercentil; ++folha)
        Secao(saida, semana, folha, edit);
    return saida;
}
