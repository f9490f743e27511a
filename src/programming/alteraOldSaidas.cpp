// The parameter window's relay output pages (model 244): what drives each relay, read from
// and written to the device's output registers.
#include "programming/alteraOld.h"

#include "core/Clock.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimeEdit>

#include <optional>

namespace {

uint8_t Unidade() { return UnidadeAlteraOld(); }
// Each output owns seven consecutive registers from its base: the configuration word at +0, the
// limit and hysteresis floats at +1 to +4, the start and end hours at +5 and +6. Output 1
// therefore spans 40030 to 40036 and output 2 spans 40040 to 40046. Any value other than 1 gets
// the second base, so callers check the number first.
int Base(int saida) { return saida == 1 ? 40030 : 40040; }

// The position in this list is the code stored in the device: the entry marked 0101 sits at index
// 5 and is written as 5. Reordering or inserting entries would change what the relay monitors.
const QStringList kGrandezasSaida{
    QStringLiteral("0000 - Tensão (U)"),
    QStringLiteral("0001 - Corrente Total (I)"),
    QStringLiteral("0010 - Corrente no Canal 1 (I1)"),
    QStringLiteral("0011 - Corrente no Canal 2 (I2)"),
    QStringLiteral("0100 - Corrente no Canal 3 (I3)"),
    QStringLiteral("0101 - Potência Total Importada (PTI)"),
    QStringLiteral("0110 - Potência Total Exportada (PTE)"),
    QStringLiteral("0111 - Potência no Canal 1 (P1)"),
    QStringLiteral("1000 - Potência no Canal 2 (P2)"),
    QStringLiteral("1001 - Potência no Canal 3 (P3)"),
};

// Each list is cleared before it is filled, so a second call does not duplicate entries. The texts
// "Ativa" and "Maior que" are compared literally in GravarConfigSaida, so a change of wording must
// be made in both places.
void PreencherPagina(PaginaSaida& p) {
    const auto preencher = [](QComboBox* c, const QStringList& itens) {
        c->clear();
        c->addItems(itens);
    };
    preencher(p.ComboBoxFuncRele, {QStringLiteral("00 - Latch"), QStringLiteral("01 - RTC"), QStringLiteral("10 - Alarme")});
    preencher(p.ComboBoxReleEvento, {QStringLiteral("Desativa"), QStringLiteral("Ativa")});
    preencher(p.ComboBoxGrandezaMoni, kGrandezasSaida);
    preencher(p.ComboBoxComparacao, {QStringLiteral("Menor que"), QStringLiteral("Maior que")});
    p.CheckListBoxDias->clear();
    // Sunday comes first because row d of the list is read and written as c.dias[d], for d from 0
    // to 6.
    for (const char* dia : {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"}) {
        // Passing the list to the constructor appends the item and gives the list its ownership;
        // clear() above deletes the items of an earlier call.
        auto* item = new QListWidgetItem(QString::fromUtf8(dia), p.CheckListBoxDias);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The page's controls enabled for its function; the labels follow their controls.
void AjustarFuncao(TFormAlteraOld* j, PaginaSaida& p) {
    // The index is -1 when nothing is selected. The controls then keep their present state and
    // only the message appears.
    const int funcao = p.ComboBoxFuncRele->currentIndex();
    if (funcao < 0) {
        plataforma::Mensagem(j, QStringLiteral("Erro"), QStringLiteral("Função do Relê desconhecida!"),
                             plataforma::Icone::Erro);
    } else {
        // Latch (0) matches neither flag, so it disables both groups; RTC enables the state, days
        // and hours, and the alarm enables the quantity, comparison, limit and hysteresis.
        const bool rtc = funcao == 1, alarme = funcao == 2;
        for (QWidget* w : {static_cast<QWidget*>(p.ComboBoxReleEvento), static_cast<QWidget*>(p.CheckListBoxDias),
                           static_cast<QWidget*>(p.DateTimePickerHoraInicio),
                           static_cast<QWidget*>(p.DateTimePickerHoraFinal)})
            w->setEnabled(rtc);
        for (QWidget* w : {static_cast<QWidget*>(p.ComboBoxGrandezaMoni), static_cast<QWidget*>(p.ComboBoxComparacao),
                           static_cast<QWidget*>(p.EditValorMinMax), static_cast<QWidget*>(p.EditHisterese)})
            w->setEnabled(alarme);
    }
    // The labels copy the state the controls have now, so these lines must stay after the loops
    // above.
    p.LabelReleEvento->setEnabled(p.ComboBoxReleEvento->isEnabled());
    p.LabelGrandezaMoni->setEnabled(p.ComboBoxGrandezaMoni->isEnabled());
    p.LabelComparacao->setEnabled(p.ComboBoxComparacao->isEnabled());
    p.LabelDias->setEnabled(p.CheckListBoxDias->isEnabled());
    p.LabelHoraInicio->setEnabled(p.DateTimePickerHoraInicio->isEnabled());
    p.LabelHoraFinal->setEnabled(p.DateTimePickerHoraFinal->isEnabled());
    p.LabelValorMinMax->setEnabled(p.EditValorMinMax->isEnabled());
    p.LabelValorRange->setEnabled(p.EditValorMinMax->isEnabled());
    p.LabelHisterese->setEnabled(p.EditHisterese->isEnabled());
    p.LabelHistereseRange->setEnabled(p.EditHisterese->isEnabled());
}

} // namespace

void preencheComboBoxesConfigSaidas() {
    TFormAlteraOld* j = FormAlteraOld;
    if (!j)
        return;
    // The pages are indexed by output number, 1 and 2, as in the read and write functions.
    PreencherPagina(j->Saidas[1]);
    PreencherPagina(j->Saidas[2]);
    plataforma::ProcessarEventos();
}

void TFormAlteraOld::ComboBoxFuncReleChange() { AjustarFuncao(this, Saidas[1]); }
void TFormAlteraOld::ComboBoxFuncRele2Change() { AjustarFuncao(this, Saidas[2]); }

// Returns false without touching the controls when the form is missing, the number is not 1 or 2,
// a read is short or an hour does not decode.
bool LerConfigSaida(int saida) {
    TFormAlteraOld* j = FormAlteraOld;
    if (!j || (saida != 1 && saida != 2))
        return false;
    // Cleared before the first read, so that after any failure GravarConfigSaida skips this page
    // instead of sending values left from an earlier reading.
    j->SaidaLida[size_t(saida)] = false;
    PaginaSaida& p = j->Saidas[size_t(saida)];
    const int base = Base(saida);
    // Two bytes per register: one, four and two registers.
    uint8_t palavra[2] = {}, valores[8] = {}, horas[4] = {};
    // Every read first: a page shows this device's output whole, or nothing new.
    if (LerHoldingRegisters(Unidade(), base, 1, palavra, sizeof palavra) != 1 ||
        LerHoldingRegisters(Unidade(), base + 1, 4, valores, sizeof valores) != 4 ||
        LerHoldingRegisters(Unidade(), base + 5, 2, horas, sizeof horas) != 2)
        return false;
    // The second byte of each register goes in as the first argument. Both hours are decoded
    // before any control changes, which keeps a half-filled page from appearing.
    const std::optional<QTime> inicio = alteracao::HoraBCD(horas[1], horas[0]), fim = alteracao::HoraBCD(horas[3], horas[2]);
    if (!inicio || !fim)
        return false;
    const alteracao::ConfigSaida c = alteracao::ConfigSaidaDoRegistro(palavra[0], palavra[1]);
    p.ComboBoxFuncRele->setCurrentIndex(c.funcao);
    // The second bound keeps item(d) from returning null when the list has not been filled.
    for (int d = 0; d < 7 && d < p.CheckListBoxDias->count(); ++d)
        p.CheckListBoxDias->item(d)->setCheckState(c.dias[size_t(d)] ? Qt::Checked : Qt::Unchecked);
    p.ComboBoxReleEvento->setCurrentIndex(c.ativa ? 1 : 0);
    // A code with no entry clears the selection: with ten entries, 9 selects the last one and 10
    // gives -1.
    p.ComboBoxGrandezaMoni->setCurrentIndex(c.grandeza < p.ComboBoxGrandezaMoni->count() ? c.grandeza : -1);
    p.ComboBoxComparacao->setCurrentIndex(c.maior ? 1 : 0);
    // Called directly because a combo box sends no change signal when the index set is the one it
    // already had.
    AjustarFuncao(j, p);
    plataforma::ProcessarEventos();
    // The first four bytes hold the limit and the last four the hysteresis, both shown with two
    // decimals.
    p.EditValorMinMax->setText(TextoDecimal(LerFloat(valores), 2));
    p.EditHisterese->setText(TextoDecimal(LerFloat(valores + 4), 2));
    p.DateTimePickerHoraInicio->setTime(*inicio);
    p.DateTimePickerHoraFinal->setTime(*fim);
    // Set only once every control holds this device's values; this is what lets GravarConfigSaida
    // write the page.
    j->SaidaLida[size_t(saida)] = true;
    return true;
}

bool GravarConfigSaida(int saida) {
    TFormAlteraOld* j = FormAlteraOld;
    if (!j || (saida != 1 && saida != 2))
        return false;
    // A page not read at this showing holds nothing of this device.
    if (!j->SaidaLida[size_t(saida)])
        return true;
    PaginaSaida& p = j->Saidas[size_t(saida)];
    const int base = Base(saida);
    alteracao::ConfigSaida c;
    c.funcao = p.ComboBoxFuncRele->currentIndex();
    for (int d = 0; d < 7 && d < p.CheckListBoxDias->count(); ++d)
        c.dias[size_t(d)] = p.CheckListBoxDias->item(d)->checkState() == Qt::Checked;
    c.ativa = p.ComboBoxReleEvento->currentText() == QStringLiteral("Ativa");
    c.grandeza = std::max(0, p.ComboBoxGrandezaMoni->currentIndex());
    c.maior = p.ComboBoxComparacao->currentText() == QStringLiteral("Maior que");
    // Both numbers are parsed before the first write, so an invalid text returns false with the
    // device unchanged. For the other functions these fields are ignored.
    uint8_t valores[8] = {};
    if (c.funcao == 2) {
        const auto limite = alteracao::DecimalDigitado(NormalizarDecimal(p.EditValorMinMax->text()));
        const auto histerese = alteracao::DecimalDigitado(NormalizarDecimal(p.EditHisterese->text()));
        if (!limite || !histerese)
            return false;
        alteracao::FloatLSB(static_cast<float>(*limite), valores);
        alteracao::FloatLSB(static_cast<float>(*histerese), valores + 4);
    }
    // The configuration word goes first, followed only by the block its function uses: four
    // registers from base + 1 for the alarm, two from base + 5 for RTC, nothing more for latch.
    const auto palavra = alteracao::RegistroDaConfigSaida(c);
    if (EscreverRegisters(Unidade(), base, 1, palavra.data()) != kFeito)
        return false;
    plataforma::ProcessarEventos();
    if (c.funcao == 2 && EscreverRegisters(Unidade(), base + 1, 4, valores) != kFeito)
        return false;
    if (c.funcao == 1) {
        // Only hours and minutes are sent; the start fills the register at base + 5 and the end
        // the one at base + 6.
        const QTime inicio = p.DateTimePickerHoraInicio->time(), fim = p.DateTimePickerHoraFinal->time();
        const auto a = alteracao::HoraSaida(inicio.hour(), inicio.minute());
        const auto b = alteracao::HoraSaida(fim.hour(), fim.minute());
        const uint8_t horas[4] = {a[0], a[1], b[0], b[1]};
        if (EscreverRegisters(Unidade(), base + 5, 2, horas) != kFeito)
            return false;
    }
    // Reached only when every write needed by the function succeeded.
    ReconectarGravacao();
    return true;
}
