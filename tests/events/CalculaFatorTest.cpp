// "Calcula FI" of the voltage-events window: the period check against the first and last
// event, the listing of the classified events and the factor shown.
#include "support/JanelaPrincipalTeste.h"

#include "events/ArquivoEventos.h"
#include "events/FatorImpacto.h"
#include "events/Le_Eventos.h"
#include "platform/Grade.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

// Builds one sag row dated 01/03/24. Nothing converts the time text into the number, so the caller
// must keep both in step: 100000 units make one second, so "00:00:00,0200" goes with 2000 and
// "00:00:00,2000" with 20000.
LinhaVariacaoFI Variacao(int numero, const char* hora, const char* duracao, int32_t d, float amplitude) {
    LinhaVariacaoFI l;
    l.Numero = numero;
    l.Data = QStringLiteral("01/03/24");
    l.Hora = QString::fromLatin1(hora);
    l.DuracaoTexto = QString::fromLatin1(duracao);
    l.Duracao = d;
    l.DuracaoValida = true;
    l.Amplitude = amplitude;
    return l;
}

// Each test fills the global event lists and the period widgets by hand and then calls the
// button's handler directly, so no file or device is read. The window takes its input from those
// globals and widgets and leaves its results in the grid, the factor field and the two button
// states.
class CalculaFator : public teste::JanelaPrincipalTeste {
protected:
    void SetUp() override {
        JanelaPrincipalTeste::SetUp();
        janela_ = new TFormLeEventos();
        PrimeiraAtivacao = 1;
        TipoLigacaoEventos = 0;
    }
    void TearDown() override {
        // The window goes first, while everything the base fixture set up still exists.
        delete janela_;
        JanelaPrincipalTeste::TearDown();
    }
    // The period fields as a reading leaves them, and the pickers on the same span.
    void Periodo(const QTime& inicio, const QTime& fim) {
        // These four texts are the same in every call; only the pickers follow the arguments. A
        // picker time of 09:59:59 is therefore one second before the start shown here.
        janela_->EditDataInicial->setText(QStringLiteral("01/03/24"));
        janela_->EditHoraInicial->setText(QStringLiteral("10:00:00"));
        janela_->EditDataFinal->setText(QStringLiteral("01/03/24"));
        janela_->EditHoraFinal->setText(QStringLiteral("10:00:04"));
        janela_->DateTimePickerInicial->setDate(QDate(2024, 3, 1));
        janela_->DateTimePickerFinal->setDate(QDate(2024, 3, 1));
        janela_->DateTimePickerHoraInicial->setTime(inicio);
        janela_->DateTimePickerHoraFinal->setTime(fim);
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives the
    // window.
    teste::FusoFixo fuso_{"America/Sao_Paulo"};
    TFormLeEventos* janela_ = nullptr;
};

TEST_F(CalculaFator, AntesDeQualquerLeituraOPeriodoERecusado) {
    janela_->EditFatorDeImapcto->setText(QStringLiteral("1.000"));
    // Both buttons and the factor start in the opposite state to the one expected, so the checks
    // below prove that the refusal itself clears them.
    janela_->BitBtnExportar->setEnabled(true);
    janela_->BitBtnImprimeFatorDeImpacto->setEnabled(true);
    // The answer has to be queued before the click, because the message is shown and closed inside
    // the handler.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Periodo não permitido"));
    janela_->ButtonCalculaClick();
    EXPECT_EQ(dialogos_.Mostrados().back().titulo, QStringLiteral("Atenção"));
    EXPECT_TRUE(janela_->EditFatorDeImapcto->text().isEmpty());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
}

TEST_F(CalculaFator, FatorEEventosDoPeriodo) {
    // The expected numbers are written with a decimal point, so the default locale is fixed until
    // the test ends.
    teste::LocaleFixo locale(QLocale::c());
    // B twice, D once (sags and a swell-free table) and an interruption in F.
    AfundamentosFI = {Variacao(1, "10:00:00,0000", "00:00:00,0200", 2000, 70.0f),
                      Variacao(2, "10:00:01,0000", "00:00:00,0200", 2000, 65.5f),
                      Variacao(3, "10:00:04,0000", "00:00:00,2000", 20000, 50.0f)};
    LinhaInterrupcaoFI i;
    i.Numero = 1;
    i.DataInicial = i.DataFinal = QStringLiteral("01/03/24");
    i.HoraInicial = QStringLiteral("10:00:02,0000");
    i.HoraFinal = QStringLiteral("10:00:03,0000");
    i.DuracaoTexto = QStringLiteral("00:00:01,0000");
    i.Duracao = 100000;
    i.DuracaoValida = true;
    InterrupcoesFI = {i};
    TensaoNominalFI = 13800.0f;
    Periodo(QTime(10, 0, 0), QTime(10, 0, 4));
    janela_->BitBtnExportar->setEnabled(true);
    janela_->ButtonCalculaClick();
    // The sum is two B sags at 0.04, one interruption in F at 0.36 and about 0.15 for the D sag:
    // 0.59 / 2.13 = 0.277.
    EXPECT_EQ(janela_->EditFatorDeImapcto->text(), QStringLiteral("0.277"));
    EXPECT_EQ(janela_->EditEventos->text(), QStringLiteral("Fator de Impacto"));
    EXPECT_TRUE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
    EXPECT_FALSE(janela_->BitBtnExportar->isEnabled());
    const TStringGrid* g = janela_->StringGrid;
    ASSERT_EQ(g->ColCount(), 6);
    // One title row, one interruption and three sags. The asserts stop the test here if the grid
    // has another shape, before cells that may not exist are read.
    ASSERT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Cells(5, 0), QStringLiteral("Região"));
    // Cells takes the column first, then the row. The interruption is listed ahead of the sags
    // although it starts after two of them, so the sags fill rows 2 to 4.
    EXPECT_EQ(g->Cells(0, 1), QStringLiteral("Interrupção"));
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("01/03/24 10:00:03,0000"));
    EXPECT_EQ(g->Cells(4, 1), QStringLiteral("0.000"));
    EXPECT_EQ(g->Cells(5, 1), QStringLiteral("F"));
    EXPECT_EQ(g->Cells(1, 2), QStringLiteral("01/03/24 10:00:00,0000"));
    EXPECT_EQ(g->Cells(4, 3), QStringLiteral("65.500"));
    EXPECT_EQ(g->Cells(5, 4), QStringLiteral("D"));

    // One second narrower on both ends: the first and the last sag fall out.
    Periodo(QTime(10, 0, 1), QTime(10, 0, 3));
    janela_->ButtonCalculaClick();
    // Both limits are inclusive: the sag at exactly 10:00:01 and the interruption ending at
    // exactly 10:00:03 remain, which with the title row makes three. The grid is the same object
    // as before, refilled.
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(janela_->EditFatorDeImapcto->text(), QStringLiteral("0.188"));   // (0.04 + 0.36) / 2.13

    // Starting before the first event, ending after the last, or reversed: refused.
    for (const auto& [inicio, fim] : {std::pair{QTime(9, 59, 59), QTime(10, 0, 4)},
                                      std::pair{QTime(10, 0, 0), QTime(10, 0, 5)},
                                      std::pair{QTime(10, 0, 3), QTime(10, 0, 2)}}) {
        // The third pair lies wholly inside the event span, so only its reversed order can cause
        // the refusal. On the first pass the field still holds 0.188, which the refusal has to
        // erase.
        Periodo(inicio, fim);
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Periodo não permitido"));
        janela_->ButtonCalculaClick();
        EXPECT_TRUE(janela_->EditFatorDeImapcto->text().isEmpty());
        EXPECT_FALSE(janela_->BitBtnImprimeFatorDeImpacto->isEnabled());
    }
}

} // namespace
