// The grouping window's views: state after creation, headers, widths and places of each
// family's grids, star and line-to-line titles with their copies in the time grids, and that
// retitling, clearing and the time-stamp mode leave what is not theirs.
#include "grouping/AgrupAgregTeste.h"

#include "grouping/LeitoresAgrupAgreg.h"
#include "grouping/VistasAgrupAgreg.h"

namespace {

// The helpers take their grids from the window `j_` through the member pointers of
// `VistaAgrupAgreg`, so one check serves views of different families. They read cells and widths
// and change nothing in the window.
class VistasAgrupAgreg : public teste::AgrupAgregTeste {
protected:
    // Both ends are included, and `Cells` takes the column before the row. A range with `de` above
    // `ate` gives an empty list.
    static QStringList Linha(TStringGrid* g, int linha, int de, int ate) {
        QStringList l;
        for (int c = de; c <= ate; ++c)
            l << g->Cells(c, linha);
        return l;
    }
    // The list has one entry per column, so comparing it with an expected list also checks the
    // column count.
    static QList<int> Larguras(TStringGrid* g) {
        QList<int> l;
        for (int c = 0; c < g->ColCount(); ++c)
            l << g->ColWidths(c);
        return l;
    }
    // Every title cell of a view's grids: row 0, column 0 and the right half's title column.
    QList<std::pair<TStringGrid*, QPoint>> CelulasTitulo(const VistaAgrupAgreg& v) const {
        QList<std::pair<TStringGrid*, QPoint>> celulas;
        for (auto membro : {v.valor, v.horario, v.resumo, v.horarioResumo}) {
            // A family without time grids, such as the ten-minute one, holds null members here,
            // and following one of them through `j_` would be undefined.
            if (!membro)
                continue;
            TStringGrid* g = j_->*membro;
            for (int c = 0; c < g->ColCount(); ++c)
                celulas.append({g, QPoint(c, 0)});
            // Starts at row 1 because the corner cell was already taken with row 0.
            for (int l = 1; l < g->RowCount(); ++l) {
                celulas.append({g, QPoint(0, l)});
                // Grids in two halves keep their second title column in the middle: column 4 of 8
                // in a value grid, column 3 of 6 in a time grid. Grids of 3, 4 or 5 columns have
                // titles down column 0 alone.
                if (g->ColCount() == 8 || g->ColCount() == 6)
                    celulas.append({g, QPoint(g->ColCount() / 2, l)});
            }
        }
        return celulas;
    }
    // Time grids repeat the title columns of their value grids.
    void ConferirCopias(const VistaAgrupAgreg& v) const {
        if (v.horario) {
            // The THD grids are a single table, so -1 switches off the check of the right half. In
            // the other families the right titles stand in column 4 of the value grid, after three
            // value columns, but in column 3 of the time grid, which has one value column fewer.
            const int direita = v.familia == FamiliaVista::THD ? -1 : 3;
            for (int l = 1; l < (j_->*v.valor)->RowCount(); ++l) {
                EXPECT_EQ((j_->*v.horario)->Cells(0, l), (j_->*v.valor)->Cells(0, l)) << l;
                if (direita > 0) {
                    EXPECT_EQ((j_->*v.horario)->Cells(3, l), (j_->*v.valor)->Cells(4, l)) << l;
                }
            }
        }
        if (v.horarioResumo) {
            // This loop includes row 0, since a summary's corner title must be repeated as well.
            // The loop above starts at row 1 and leaves the headers to the tests that compare them
            // as text.
            for (int l = 0; l <= 4; ++l)
                EXPECT_EQ((j_->*v.horarioResumo)->Cells(0, l), (j_->*v.resumo)->Cells(0, l)) << l;
        }
    }
};

// Walks the whole view table on a new window, so a view added to `kVistasAgrupAgreg` is held to
// the same initial state: panel hidden, menu unchecked, lamp green and titles already copied into
// the time grids.
TEST_F(VistasAgrupAgreg, DepoisDaCriacao) {
    EXPECT_EQ(j_->windowTitle(), QStringLiteral("Agrupamentos e Agregações"));
    int formas = 0;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        SCOPED_TRACE((j_->*v.painel)->objectName().toStdString());
        EXPECT_TRUE((j_->*v.painel)->isHidden());
        EXPECT_FALSE((j_->*v.menu)->isChecked());
        EXPECT_EQ((j_->*v.painel)->height(), FamiliaAgregacao(v.familia) ? 390 : 360);
        // Views without an event lamp have a null `forma`. The count kept here must reach 9 below,
        // otherwise a lamp lost from the table would just be skipped and the test would still
        // pass.
        if (v.forma) {
            ++formas;
            EXPECT_EQ((j_->*v.forma)->Cor(), 0x00FF00u);
            EXPECT_EQ((j_->*v.forma)->size(), QSize(25, 17));
            EXPECT_EQ((j_->*v.forma)->parentWidget(), j_->*v.painel);
        }
        ConferirCopias(v);
    }
    EXPECT_EQ(formas, 9);
    EXPECT_TRUE(j_->PanelQEnergia->isHidden());
    EXPECT_FALSE(j_->mnuLer_QEnergia->isChecked());
    EXPECT_FALSE(j_->mnuHorario_THDeHarmonicos->isChecked());
    EXPECT_EQ(LerAgrupAgreg, 0);
}

// The four grids share the same six row titles and differ in corner title, headers and widths. Row
// 0 is the header, so row l is compared with entry l - 1 of the list.
TEST_F(VistasAgrupAgreg, THD) {
    const QStringList titulos = {"U1 THD", "U2 THD", "U3 THD", "I1 THD", "I2 THD", "I3 THD"};
    TStringGrid* thd = j_->StringGridTHD;
    EXPECT_EQ(Linha(thd, 0, 0, 3), (QStringList{"THD", "Inst", "Mínimo", "Máximo"}));
    // Headers are compared letter for letter: these time grids carry "Minimo" without the accent
    // while the value grids carry "Mínimo". Changing either spelling in the window breaks this
    // test.
    EXPECT_EQ(Linha(j_->StringGridTHDHorario, 0, 0, 2), (QStringList{"THD", "Minimo", "Máximo"}));
    EXPECT_EQ(Linha(j_->StringGridTHD_Grupo_SubGrupo, 0, 0, 3),
              (QStringList{"THD de Agrupamento", "Inst", "Mínimo", "Máximo"}));
    EXPECT_EQ(Linha(j_->StringGridTHD_Grupo_SubGrupoHorario, 0, 0, 2),
              (QStringList{"THD de Agrupamento", "Minimo", "Máximo"}));
    for (TStringGrid* g : {thd, j_->StringGridTHDHorario, j_->StringGridTHD_Grupo_SubGrupo,
                           j_->StringGridTHD_Grupo_SubGrupoHorario})
        for (int l = 1; l <= 6; ++l)
            EXPECT_EQ(g->Cells(0, l), titulos[l - 1]) << g->objectName().toStdString() << " " << l;
    // The value grid is 4 x 68 = 272 wide and its time grid 68 + 2 x 100 = 268. For the grouping
    // pair the sums are 110 + 3 x 68 = 314 and 110 + 2 x 100 = 310.
    EXPECT_EQ(Larguras(thd), (QList<int>{68, 68, 68, 68}));
    EXPECT_EQ(Larguras(j_->StringGridTHDHorario), (QList<int>{68, 100, 100}));
    EXPECT_EQ(Larguras(j_->StringGridTHD_Grupo_SubGrupo), (QList<int>{110, 68, 68, 68}));
    EXPECT_EQ(Larguras(j_->StringGridTHD_Grupo_SubGrupoHorario), (QList<int>{110, 100, 100}));
    EXPECT_EQ(thd->RowCount(), 7);
    EXPECT_EQ(j_->StringGridTHDHorario->ColCount(), 3);
}

// Checks one phase in full, then single cells of other phases. Both halves of a grid carry the
// same corner title and headers.
TEST_F(VistasAgrupAgreg, GruposDeHarmonicos) {
    TStringGrid* g = j_->StringGridAgrupHarmoFase1U;
    TStringGrid* h = j_->StringGridHorarioAgrupHarmoFase1U;
    const QString fase = QStringLiteral("Agrupamento de harmônicos Fase 1U");
    EXPECT_EQ(Linha(g, 0, 0, 7), (QStringList{fase, "Inst", "Mínimo", "Máximo", fase, "Inst", "Mínimo", "Máximo"}));
    EXPECT_EQ(Linha(h, 0, 0, 5), (QStringList{fase, "Minimo", "Máximo", fase, "Minimo", "Máximo"}));
    // Forty harmonics are split over 20 rows: row 1 shows H1 on the left and H21 on the right, row
    // 20 shows H20 and H40.
    for (int l = 1; l <= 20; ++l) {
        EXPECT_EQ(g->Cells(0, l), QStringLiteral("U1 Agrup H%1").arg(l));
        EXPECT_EQ(g->Cells(4, l), QStringLiteral("U1 Agrup H%1").arg(l + 20));
        EXPECT_EQ(h->Cells(0, l), g->Cells(0, l));
        EXPECT_EQ(h->Cells(3, l), g->Cells(4, l));
    }
    EXPECT_EQ(Larguras(g), (QList<int>{200, 68, 68, 68, 200, 68, 68, 68}));
    EXPECT_EQ(Larguras(h), (QList<int>{200, 100, 100, 200, 100, 100}));
    // The last cell of the third current view. A table that mixed up phase, quantity or half would
    // give another prefix or number here.
    EXPECT_EQ(j_->StringGridAgrupHarmoFase3I->Cells(4, 20), QStringLiteral("I3 Agrup H40"));
    EXPECT_EQ(j_->StringGridAgrupHarmoFase2I->Cells(0, 0), QStringLiteral("Agrupamento de harmônicos Fase 2I"));
    EXPECT_EQ(j_->StringGridHorarioAgrupHarmoFase3U->Cells(3, 1), QStringLiteral("U3 Agrup H21"));
}

// Goes from star to line-to-line titles and back on the same window, so titles must be rewritten
// over those already there, not just written once.
TEST_F(VistasAgrupAgreg, RetitulacaoLinhaALinhaEEstrela) {
    j_->PreencheTitulosAgrupAgreg(48);
    // The third pair closes the circle as U31. The current rows are the same as in star
    // connection.
    const QStringList thd = {"U12 THD", "U23 THD", "U31 THD", "I1 THD", "I2 THD", "I3 THD"};
    for (TStringGrid* g : {j_->StringGridTHD, j_->StringGridTHDHorario, j_->StringGridTHD_Grupo_SubGrupo,
                           j_->StringGridTHD_Grupo_SubGrupoHorario})
        for (int l = 1; l <= 6; ++l)
            EXPECT_EQ(g->Cells(0, l), thd[l - 1]) << g->objectName().toStdString() << " " << l;
    for (int l = 1; l <= 20; ++l) {
        EXPECT_EQ(j_->StringGridAgrupHarmoFase2U->Cells(0, l), QStringLiteral("U23 Agrup H%1").arg(l));
        EXPECT_EQ(j_->StringGridAgrupHarmoFase2U->Cells(4, l), QStringLiteral("U23 Agrup H%1").arg(l + 20));
        EXPECT_EQ(j_->StringGridHorarioAgrupHarmoFase2U->Cells(3, l), QStringLiteral("U23 Agrup H%1").arg(l + 20));
        // The current views keep their names.
        EXPECT_EQ(j_->StringGridAgrupHarmoFase1I->Cells(0, l), QStringLiteral("I1 Agrup H%1").arg(l));
    }
    // The corner title names the view by its phase and stays "Fase 2U" even while the rows below
    // read U23.
    EXPECT_EQ(j_->StringGridAgrupHarmoFase2U->Cells(0, 0), QStringLiteral("Agrupamento de harmônicos Fase 2U"));
    EXPECT_EQ(j_->StringGridHorarioAgrupHarmoFase2U->Cells(0, 0), QStringLiteral("Agrupamento de harmônicos Fase 2U"));

    // Star again after 49: all 240 title cells of the three voltage views.
    j_->PreencheTitulosAgrupAgreg(49);
    // Type 49 comes first so that the change to 0 starts from line-to-line titles in all three
    // voltage views, not from what creation wrote.
    j_->PreencheTitulosAgrupAgreg(0);
    int celulas = 0;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        if (v.familia != FamiliaVista::GrupoTensao)
            continue;
        for (int l = 1; l <= 20; ++l)
            for (auto [membro, cv, ch] : {std::tuple{v.valor, 0, 0}, std::tuple{v.valor, 4, 3}}) {
                // Column 4 of the value grid goes with column 3 of the time grid and adds 20 to
                // the harmonic. For phase 2, row 5 gives "U2 Agrup H5" on the left and "U2 Agrup
                // H25" on the right.
                const QString esperado = QStringLiteral("U%1 Agrup H%2").arg(v.fase).arg(l + (cv == 4 ? 20 : 0));
                EXPECT_EQ((j_->*membro)->Cells(cv, l), esperado);
                EXPECT_EQ((j_->*v.horario)->Cells(ch, l), esperado);
                celulas += 2;
            }
    }
    // 3 views x 20 rows x 2 halves x 2 grids = 240. The total proves that the family filter did
    // let three views through.
    EXPECT_EQ(celulas, 240);
    EXPECT_EQ(j_->StringGridTHDHorario->Cells(0, 3), QStringLiteral("U3 THD"));
}

// The cases run one after another on the same window, so each meets the titles left by the one
// before. Phase 3 goes from U31 to U3 and ends at U31 again, which covers both directions.
TEST_F(VistasAgrupAgreg, RetitulacaoDasAgregacoes) {
    const struct {
        int tipo;
        int fase;
        const char* p;
    } casos[] = {{5, 1, "U12"}, {48, 2, "U23"}, {49, 3, "U31"}, {0, 3, "U3"}, {1, 1, "U1"}, {5, 3, "U31"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        SCOPED_TRACE(k.fase);
        j_->PreencheTitulosAgrupAgreg(k.tipo);
        const QString p = QString::fromLatin1(k.p);
        for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
            // A case names one phase, so the aggregation views of the other phases are passed
            // over; their prefix would be different.
            if (!FamiliaAgregacao(v.familia) || v.fase != k.fase)
                continue;
            SCOPED_TRACE((j_->*v.painel)->objectName().toStdString());
            TStringGrid* r = j_->*v.resumo;
            // Column 0 is dropped by `mid` because the corner title depends on the family, while
            // the three headers after it are common to all of them.
            EXPECT_EQ(Linha(r, 0, 0, 4).mid(1, 3), (QStringList{"", "Mínimo", "Máximo"}));
            // The prefix stands in front of NRMS but behind THD_ and THD_AGRUP_: for U12 the rows
            // read U12NRMS, THD_U12 and THD_AGRUP_U12. The unbalance row has no prefix and never
            // changes.
            EXPECT_EQ(r->Cells(0, 1), p + QStringLiteral("NRMS"));
            EXPECT_EQ(r->Cells(0, 2), QStringLiteral("THD_") + p);
            EXPECT_EQ(r->Cells(0, 3), QStringLiteral("THD_AGRUP_") + p);
            EXPECT_EQ(r->Cells(0, 4), QStringLiteral("Desequilíbrio V"));
            for (int l = 0; l <= 4; ++l)
                EXPECT_EQ(r->Cells(4, l), QString()) << l;
            for (int l = 1; l <= 20; ++l) {
                EXPECT_EQ((j_->*v.valor)->Cells(0, l), p + QStringLiteral("_%1").arg(l));
                EXPECT_EQ((j_->*v.valor)->Cells(4, l), p + QStringLiteral("_%1").arg(l + 20));
            }
            // For ten-minute views this checks nothing, as their time grid pointers are null.
            ConferirCopias(v);
        }
    }
}

// Pins sizes, headers and places family by family. Members of different phases are sampled, so
// these literals have to be changed along with any move in the layout.
TEST_F(VistasAgrupAgreg, LeiautesDasAgregacoes) {
    // Ten minutes: no time grids, the read-only stamp and its labels.
    TStringGrid* r10 = j_->StringGridFase2UAgreg10;
    TStringGrid* h10 = j_->StringGridA10_THD_Agrup_U2;
    const QString dez = QStringLiteral("Agregação de 10 minutos");
    EXPECT_EQ(Linha(r10, 0, 0, 3), (QStringList{dez, "", "Mínimo", "Máximo"}));
    EXPECT_EQ(Linha(h10, 0, 0, 7), (QStringList{dez, "", "Mínimo", "Máximo", dez, "", "Mínimo", "Máximo"}));
    // The width of the fifth column is left out of the comparison; its presence is checked by the
    // count below.
    EXPECT_EQ(Larguras(r10).mid(0, 4), (QList<int>{130, 80, 80, 80}));
    EXPECT_EQ(r10->ColCount(), 5);
    EXPECT_TRUE(j_->EditAgreg10mU2->isReadOnly());
    EXPECT_EQ(j_->EditAgreg10mU2->parentWidget(), j_->PanelFase2UAgreg10);
    QStringList rotulos;
    // `findChildren` also looks into nested widgets. The texts are sorted before comparing, so the
    // order in which the labels were created does not matter, but an additional label would fail
    // the test.
    for (QLabel* l : j_->PanelFase2UAgreg10->findChildren<QLabel*>())
        rotulos << l->text();
    rotulos.sort();
    EXPECT_EQ(rotulos, (QStringList{"Estampa de tempo agregação", "Evento"}));
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        if (v.familia == FamiliaVista::DezMinutos) {
            EXPECT_EQ(v.horario, nullptr);
            EXPECT_EQ(v.horarioResumo, nullptr);
            EXPECT_EQ((j_->*v.painel)->findChildren<TStringGrid*>().size(), 2);
        }

    // 150/180 cycles.
    TStringGrid* resumo = j_->StringGridFase1U_AgregCiclos;
    EXPECT_EQ(resumo->ColCount(), 4);
    EXPECT_EQ(resumo->RowCount(), 5);
    // The value grid beside it is 2 x (130 + 3 x 50) = 560 wide, so a summary starting at 580
    // leaves a gap of 20.
    EXPECT_EQ(resumo->geometry(), QRect(580, 0, 378, 84));
    TStringGrid* harmonicos = j_->StringGridAgregCiclos_Fase1U_1_40;
    EXPECT_EQ(harmonicos->ColCount(), 8);
    EXPECT_EQ(harmonicos->RowCount(), 21);
    EXPECT_EQ(Larguras(harmonicos), (QList<int>{130, 50, 50, 50, 130, 50, 50, 50}));
    // Two halves of 130 + 2 x 83 = 296 make 592, which ends before the time summary's left edge at
    // 610. That summary has one such half, 296, inside a width of 303.
    EXPECT_EQ(Larguras(j_->StringGridHorario_AgregCiclos_Fase1U_1_40), (QList<int>{130, 83, 83, 130, 83, 83}));
    EXPECT_EQ(Larguras(j_->StringGridHorario_Fase1U_AgregCiclos), (QList<int>{130, 83, 83}));
    const QString ciclos = QStringLiteral("Agregação 150/180 ciclos");
    EXPECT_EQ(Linha(resumo, 0, 0, 3), (QStringList{ciclos, "", "Mínimo", "Máximo"}));
    EXPECT_EQ(Linha(j_->StringGridHorario_Fase1U_AgregCiclos, 0, 0, 2), (QStringList{ciclos, "Minimo", "Máximo"}));
    EXPECT_EQ(Linha(j_->StringGridHorario_AgregCiclos_Fase1U_1_40, 0, 0, 5),
              (QStringList{ciclos, "Minimo", "Máximo", ciclos, "Minimo", "Máximo"}));
    // The time grids lie over their value grids.
    EXPECT_EQ(j_->StringGridHorario_AgregCiclos_Fase1U_1_40->pos(), QPoint(0, 0));
    EXPECT_EQ(j_->StringGridHorario_Fase1U_AgregCiclos->geometry(), QRect(610, -1, 303, 84));
    EXPECT_EQ(j_->ShapeFase1EventoAgrupCiclos->pos(), QPoint(688, 100));

    // Two hours.
    const QString duas = QStringLiteral("Agregação de 2 horas");
    EXPECT_EQ(Linha(j_->StringGridFase3U_Agreg2h, 0, 0, 3), (QStringList{duas, "", "Mínimo", "Máximo"}));
    // The two-hour time grids do carry the accent in "Mínimo", unlike those of the 150/180-cycle
    // views, so the headers cannot come from one shared list.
    EXPECT_EQ(Linha(j_->StringGridHorario_Fase3U_Agreg2h, 0, 0, 2), (QStringList{duas, "Mínimo", "Máximo"}));
    EXPECT_EQ(Linha(j_->StringGridAgreg2h_Fase3U_1_40, 0, 4, 7), (QStringList{duas, "", "Mínimo", "Máximo"}));
    // Places differ between phases of the same family: 602 for phase 3 against 610 for phase 1,
    // and the phase 2 harmonics grid starts one pixel down. They must be kept per view and not
    // computed from one phase.
    EXPECT_EQ(j_->StringGridHorario_Fase3U_Agreg2h->pos(), QPoint(602, 0));
    EXPECT_EQ(j_->StringGridHorario_Fase1U_Agreg2h->pos(), QPoint(610, 0));
    EXPECT_EQ(j_->StringGridAgreg2h_Fase2U_1_40->pos(), QPoint(0, 1));
}

// Fills whatever is not a title with a marker, then expects retitling to leave it alone and
// clearing to remove it, while the titles survive both.
TEST_F(VistasAgrupAgreg, RetitulacaoSoEscreveTitulos) {
    // Values in every value and time cell, edits and lamps set by the test.
    QList<std::pair<TStringGrid*, QPoint>> valores;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        // Gathered first because the loops below start at column 1 and would otherwise overwrite
        // the right half's titles in column 4 or 3.
        const auto titulos = CelulasTitulo(v);
        for (auto membro : {v.valor, v.horario, v.resumo, v.horarioResumo}) {
            if (!membro)
                continue;
            TStringGrid* g = j_->*membro;
            for (int l = 1; l < g->RowCount(); ++l)
                for (int c = 1; c < g->ColCount(); ++c)
                    // Column 4 of a five-column summary grid is never written.
                    if (!titulos.contains(std::pair{g, QPoint(c, l)}) && !(g->ColCount() == 5 && c == 4)) {
                        g->SetCells(c, l, QStringLiteral("7,25 %"));
                        valores.append({g, QPoint(c, l)});
                    }
        }
    }
    j_->EditAgreg10mU3->setText(QStringLiteral("10:20:30"));
    j_->ShapeFase2UAgreg2h->DefinirCor(0xFF0000);
    for (int tipo : {49, 0}) {
        j_->PreencheTitulosAgrupAgreg(tipo);
        // `ASSERT_EQ` ends the test at the first lost value; with thousands of cells, `EXPECT_EQ`
        // would flood the output.
        for (const auto& [g, p] : valores)
            ASSERT_EQ(g->Cells(p.x(), p.y()), QStringLiteral("7,25 %")) << g->objectName().toStdString();
        EXPECT_EQ(j_->EditAgreg10mU3->text(), QStringLiteral("10:20:30"));
        EXPECT_EQ(j_->ShapeFase2UAgreg2h->Cor(), 0xFF0000u);
        // One lamp was set to red and this one was not, so a retitling that reset or spread a
        // colour would show in one of the two checks.
        EXPECT_EQ(j_->ShapeFase1UAgreg2h->Cor(), 0x00FF00u);
    }

    // The THD clearing keeps every title written at creation and by the retitling.
    j_->PreencheTitulosAgrupAgreg(5);
    QList<QString> antes;
    QList<std::pair<TStringGrid*, QPoint>> titulos;
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg)
        titulos += CelulasTitulo(v);
    // `antes` is filled in the order of `titulos`, and the comparison below pairs the two by
    // index.
    for (const auto& [g, p] : titulos)
        antes << g->Cells(p.x(), p.y());
    j_->mnuReiniciar_THDeHarmonicosClick();
    for (int i = 0; i < titulos.size(); ++i)
        EXPECT_EQ(titulos[i].first->Cells(titulos[i].second.x(), titulos[i].second.y()), antes[i]);
    // The clearing reaches the value and time cells of all families, aggregations included.
    for (const auto& [g, p] : valores)
        EXPECT_EQ(g->Cells(p.x(), p.y()), QString()) << g->objectName().toStdString() << " " << p.x() << "," << p.y();
    // A fixed text, because comparing titles with their own earlier copy would also pass if both
    // were empty.
    EXPECT_EQ(j_->StringGridFase1U_Agreg2h->Cells(0, 1), QStringLiteral("U12NRMS"));
}

// `isHidden` reports a widget's own state, so it works while the window is not on screen, where
// `isVisible` would be false for everything. The view is opened first and the time-stamp mode
// switched afterwards.
TEST_F(VistasAgrupAgreg, HorarioNaVistaDeDuasHoras) {
    j_->submnuLerFase3U_agreg_2hClick();
    EXPECT_FALSE(j_->StringGridAgreg2h_Fase3U_1_40->isHidden());
    EXPECT_FALSE(j_->StringGridFase3U_Agreg2h->isHidden());
    j_->mnuHorario_THDeHarmonicosClick();
    for (QWidget* w : std::initializer_list<QWidget*>{j_->StringGridAgreg2h_Fase3U_1_40, j_->StringGridFase3U_Agreg2h,
                                                       j_->ShapeFase3UAgreg2h})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    // The label takes the lamp's place in time-stamp mode, just as the time grids replace the
    // value grids.
    for (QWidget* w : std::initializer_list<QWidget*>{j_->StringGridHorario_Agreg2h_Fase3U_1_40,
                                                       j_->StringGridHorario_Fase3U_Agreg2h, j_->LabelFase3UAgreg2h})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(j_->mnuHorario_THDeHarmonicos->isChecked());
}

// One read updates the lamps of all nine aggregation views, but shows just the lamp of the open
// view and writes the status text for that view.
TEST_F(VistasAgrupAgreg, LampadasDeEventoDasNoveVistas) {
    constexpr uint8_t kUnidade = 4;
    teste::Simulador& sim = SimuladoAtual(kUnidade, 2718, 161, 0, 40);
    j_->submnuLerFase2U_agreg_2hClick();
    // These globals are set to the four grids of the view opened above, in the order value,
    // summary, time, time summary. They have to belong to the same phase and period as that view.
    GradeAgrupAgreg1 = j_->StringGridAgreg2h_Fase2U_1_40;
    GradeAgrupAgreg2 = j_->StringGridFase2U_Agreg2h;
    GradeAgrupAgreg3 = j_->StringGridHorario_Agreg2h_Fase2U_1_40;
    GradeAgrupAgreg4 = j_->StringGridHorario_Fase2U_Agreg2h;
    // Phase 2 (first byte) two hours, phase 1 (second byte) ten minutes.
    sim.DefinirInputBytes(kUnidade, 37983, QByteArray("\x04\x02\x00\x00", 4));
    ASSERT_EQ(LerAgregacaoFase(kUnidade, 37613, 37607, 37779, 7, 1), 1);
    for (const VistaAgrupAgreg& v : kVistasAgrupAgreg) {
        if (!v.forma)
            continue;
        SCOPED_TRACE((j_->*v.forma)->objectName().toStdString());
        // The ten-minute lamp of phase 1 turns red too although its view is closed and the lamp
        // stays hidden, so opening that view later finds the right colour.
        const bool vermelha = v.forma == &TFormAgrupAgreg::ShapeFase2UAgreg2h ||
                              v.forma == &TFormAgrupAgreg::ShapeEvento_Agreg10mU1;
        EXPECT_EQ((j_->*v.forma)->Cor(), vermelha ? 0xFF0000u : 0x00FF00u);
        EXPECT_EQ((j_->*v.forma)->isHidden(), v.forma != &TFormAgrupAgreg::ShapeFase2UAgreg2h);
    }
    EXPECT_EQ(j_->PainelStatusBar2(10), QStringLiteral("Ocorreu Evento - Fase2 2 Horas"));
    EXPECT_EQ(j_->StringGridFase2U_Agreg2h->Cells(0, 1), QStringLiteral("U2NRMS"));

    // With no event bits the lamps must return to green and the text must be replaced: an event is
    // not held after the device stops reporting it.
    sim.DefinirInputBytes(kUnidade, 37983, QByteArray(4, '\0'));
    ASSERT_EQ(LerAgregacaoFase(kUnidade, 37613, 37607, 37779, 7, 0), 1);
    EXPECT_EQ(j_->ShapeFase2UAgreg2h->Cor(), 0x00FF00u);
    EXPECT_EQ(j_->ShapeEvento_Agreg10mU1->Cor(), 0x00FF00u);
    EXPECT_EQ(j_->PainelStatusBar2(10), QStringLiteral("Não Ocorreu Evento - Fase2 2 Horas"));
}

} // namespace
