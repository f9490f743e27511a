// Fixture of the week-file and XML export tests: the aggregation window's grid filled with one
// week as the reading fills it, the export folder in the test's temporary folder and the PC
// clock pinned.
#pragma once

#include "aggregation/JanelaAgregacaoTeste.h"

#include "aggregation/EstadoAgregacao.h"
#include "aggregation/TitulosAgregacao.h"
#include "platform/Grade.h"
#include "platform/Tempo.h"
#include "support/ArquivosTeste.h"

#include <QDateTime>
#include <QDir>

namespace teste_agregacao {

// The text the reading leaves in a value cell: unique per row and column.
inline QString TextoCelula(int linha, int coluna) { return QStringLiteral("%1,%2").arg(linha).arg(coluna); }

class SemanaAgregacao : public JanelaAgregacao {
protected:
    void SetUp() override {
        JanelaAgregacao::SetUp();
        ASSERT_TRUE(QDir().mkpath(DiretorioExportacao));
        FixarRelogio(kMomento);
    }

    // Between the rows of a table test: an empty export folder, the clock back at kMomento.
    void ProximoCaso() {
        FixarRelogio(kMomento);
        QDir(Exportados()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Exportados()));
        LimparEntreCasos();
    }

    inline static const QDateTime kMomento{QDate(2026, 12, 15), QTime(10, 30, 0)};

    static void FixarRelogio(const QDateTime& momento) {
        plataforma::DefinirRelogioPC([momento] { return momento; });
    }
    // A clock that moves on by a second at every reading.
    static void RelogioAvancando(const QDateTime& inicio) {
        plataforma::DefinirRelogioPC([t = inicio]() mutable {
            const QDateTime agora = t;
            t = t.addSecs(1);
            return agora;
        });
    }

    // Sub-model `versao` (50 or 51) current, its titles filled and the grid laid out with
    // `linhas` records: "Bloco", "Data", "Hora" and the screen titles in row 0; row number,
    // date, time and, in columns 3 to `ultimaValor`, TextoCelula in the record rows.
    TStringGrid* Semana(int versao, int linhas, int ultimaValor = -1) {
        Preparar(versao);
        EstadoMemoriaAgregacao.NumGrandezas = versao == 51 ? 303 : 146;
        if (versao == 51)
            PreencheTitulosQ42(janela_);
        else
            PreencheTitulosQ41(janela_);
        TStringGrid* g = janela_->StringGrid_MM;
        TStringGrid::AtualizacaoSuspensa suspensa(g);
        g->SetColCount(EstadoMemoriaAgregacao.NumGrandezas + 7);
        g->SetRowCount(linhas + 1);
        g->SetCells(0, 0, QStringLiteral("Bloco"));
        g->SetCells(1, 0, QStringLiteral("Data"));
        g->SetCells(2, 0, QStringLiteral("Hora"));
        for (int c = 3; c < g->ColCount(); ++c) g->SetCells(c, 0, TitulosGrade[c - 3]);
        if (ultimaValor < 0)
            ultimaValor = g->ColCount() - 1;
        for (int r = 1; r <= linhas; ++r) {
            g->SetCells(0, r, QString::number(r));
            g->SetCells(1, r, QStringLiteral("15/12/26"));
            g->SetCells(2, r, QTime(0, 0).addSecs(600 * (r - 1)).toString(QStringLiteral("HH:mm")));
            for (int c = 3; c <= ultimaValor; ++c) g->SetCells(c, r, TextoCelula(r, c));
        }
        return g;
    }

    // Titles of row 0 from column 3 on, compared with a title table.
    bool TitulosSao(const QString* tabela) const {
        const TStringGrid* g = janela_->StringGrid_MM;
        if (g->Cells(1, 0) != QStringLiteral("Data") || g->Cells(2, 0) != QStringLiteral("Hora"))
            return false;
        for (int c = 3; c < EstadoMemoriaAgregacao.NumGrandezas + 7; ++c)
            if (g->Cells(c, 0) != tabela[c - 3])
                return false;
        return true;
    }

    QString Exportados() const { return DiretorioExportacao; }
    QByteArray Arquivo(const QString& nome) const { return teste::ConteudoArquivo(QDir(Exportados()).filePath(nome)); }
    QStringList Nomes() const { return teste::EntradasPasta(Exportados()); }
};

} // namespace teste_agregacao
