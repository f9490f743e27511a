// Programming the alarm parameters end to end against the device simulator on loopback: the
// checks of every field, the blocks with their read-back, and what ends a programming.
#include "TarifasTeste.h"
#include "support/DispositivoTeste.h"

#include "core/Password.h"
#include "tariffs/Parametros.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <atomic>

namespace {

using teste::Falha;
using teste::RequisicaoRegistrada;
using teste::Simulador;

// Runs the alarm parameter window against a simulated device and checks both what the user sees
// and which register requests reach the device. The fixture owns the window through the global
// FormParametros; a test normally calls Preparar to get a connected device, Validos to fill the
// fields, and then starts the programming through the "Alterar" button or its handler. The dialog
// helper must be told of a message before the action that raises it. Results are then read from
// the simulator's holding registers and its request log, which Pedidos turns into comparable
// tuples.
constexpr uint8_t kUnidade = 1;
constexpr int kSerie = 1520004;

// Turns a 4xxxx register number into the zero-based address carried in a request: 40019 becomes
// 18. Needed where a test compares with the raw endereco instead of going through Pedidos.
uint16_t H(int registro) { return static_cast<uint16_t>(registro - 40001); }

class ProgramacaoAlarmes : public teste::TarifasTeste {
protected:
    // The base fixture is set up first and torn down last, so the window exists only while the
    // base's environment does.
    void SetUp() override {
        TarifasTeste::SetUp();
        FormParametros = new TFormParametros();
    }
    void TearDown() override {
        delete FormParametros;
        FormParametros = nullptr;
        TarifasTeste::TearDown();
    }
    // Reads the global on each call, so it gives the window of the running test and is null after
    // TearDown.
    TFormParametros* J() { return FormParametros; }

    // A device whose register row has TP 1 and TC 1.
    Simulador& Preparar(int versao, std::function<void(const RequisicaoRegistrada&)> observador = {}) {
        // The observer is handed over at creation, so it can be called before the caller has the
        // returned reference.
        Simulador& sim = SimuladoAtual(kUnidade, kSerie, 152, versao, 10, QStringLiteral("Cabine"), std::move(observador));
        cadastro::AlteracaoMedidor a;
        a.TP = 1;
        a.TC = 1;
        // Gravar is given the table and the changes but no serial number, so the row has to be
        // located first.
        EXPECT_TRUE(cadastro::LocalizarSerie(Medidor(), kSerie));
        EXPECT_TRUE(cadastro::Gravar(nullptr, Medidor(), a, cadastro::CursorApos::LinhaGravada));
        return sim;
    }

    // Fills the window with a set that passes the checks, so a test can then spoil a single field.
    // Later assertions depend on these texts: EditU's 220 is expected in register 40009 and
    // EditSobC1Ret's 30 in 40054. Changing a value here means changing those too.
    void Validos() {
        J()->RadioButtonFN->setChecked(true);
        const std::pair<QLineEdit*, const char*> valores[] = {
            {J()->EditU, "220"},          {J()->EditI, "5"},            {J()->EditP, "100"},
            {J()->EditRetF, "60"},        {J()->EditRetS, "10"},        {J()->EditSobUHis, "5"},
            {J()->EditSubUHis, "5"},      {J()->EditSobFHis, "0.5"},    {J()->EditSubFHis, "0.25"},
            {J()->EditSobIHis, "5"},      {J()->EditSobCHis, "5"},      {J()->EditSobU1, "110"},
            {J()->EditSobU1Ret, "1.5"},   {J()->EditSubU1, "90"},       {J()->EditSubU1Ret, "2"},
            {J()->EditSobF1, "61.5"},     {J()->EditSobF1Ret, "0.5"},   {J()->EditSubF1, "58"},
            {J()->EditSubF1Ret, "0.75"},  {J()->EditSobI1, "120"},      {J()->EditSobI1Ret, "3"},
            {J()->EditSobC1, "110"},      {J()->EditSobC1Ret, "30"},    {J()->EditSobU2, "115"},
            {J()->EditSobU2Ret, "1"},     {J()->EditSubU2, "85"},       {J()->EditSubU2Ret, "1"},
            {J()->EditSobF2, "62"},       {J()->EditSobF2Ret, "1"},     {J()->EditSubF2, "57"},
            {J()->EditSubF2Ret, "1"},     {J()->EditSobI2, "130"},      {J()->EditSobI2Ret, "1"},
            {J()->EditSobC2, "120"},      {J()->EditSobC2Ret, "60"},
        };
        for (const auto& [edit, texto] : valores)
            edit->setText(QString::fromLatin1(texto));
    }

    // Lists the logged requests, in order, as function, register number and register count.
    // Function 6 writes a single register, so its count is given as 1 and the logged quantity is
    // not used.
    static QList<std::tuple<int, int, int>> Pedidos(const Simulador& sim) {
        QList<std::tuple<int, int, int>> r;
        for (const auto& q : sim.Requisicoes())
            r.append({q.funcao, q.endereco + 40001, q.funcao == 6 ? 1 : q.quantidade});
        return r;
    }
};

TEST_F(ProgramacaoAlarmes, ConferenciaDosCampos) {
    // Fixes the decimal separator to a point, since the expected rewritten texts, such as "0.50",
    // contain one.
    teste::LocaleFixo ponto(QLocale::c());
    Preparar(4);
    J()->show();
    struct Caso {
        const char* nome;
        // A pointer to member, so the table names a field without holding a widget; it is resolved
        // against the current window inside the loop.
        QLineEdit* TFormParametros::*edit;
        const char* texto;
        bool ff;
        bool passa;
        const char* reescrito;   // text after the check, when given
    };
    using F = TFormParametros;
    // Most rows come in pairs on either side of a limit: 300 passes and 301 fails with F/N, while
    // F/F moves the limit to 520. Delays pass from 0.02 to 99.98. Two rows check the clean-up of
    // the text: "0,5" becomes "0.50", and "12.3.4" keeps its first point only and becomes "12.34".
    const Caso casos[] = {
        {"F/N 300", &F::EditU, "300", false, true, nullptr},
        {"F/N 301", &F::EditU, "301", false, false, nullptr},
        {"F/F 520", &F::EditU, "520", true, true, nullptr},
        {"F/F 521", &F::EditU, "521", true, false, nullptr},
        {"corrente 7", &F::EditI, "7", false, true, nullptr},
        {"corrente 8", &F::EditI, "8", false, false, nullptr},
        {"virgula na histerese", &F::EditSobFHis, "0,5", false, true, "0.50"},
        {"dois pontos no retardo", &F::EditSobU1Ret, "12.3.4", false, true, "12.34"},
        {"retardo 0.02", &F::EditSubU1Ret, "0.02", false, true, "0.02"},
        {"retardo 99.98", &F::EditSubU1Ret, "99.98", false, true, "99.98"},
        {"retardo 0.01", &F::EditSubU1Ret, "0.01", false, false, nullptr},
        {"retardo 99.99", &F::EditSubU1Ret, "99.99", false, false, nullptr},
        {"sobrecarga 300", &F::EditSobC1Ret, "300", false, true, nullptr},
        {"sobrecarga 301", &F::EditSobC1Ret, "301", false, false, nullptr},
        {"frequencia 29.99", &F::EditSobF2, "29.99", false, false, nullptr},
        {"vazio", &F::EditP, "", false, false, nullptr},
        {"texto", &F::EditRetS, "dez", false, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos();
        // Restores the whole set, including F/N, so a failure can only come from the field changed
        // below and not from the previous case.
        Validos();
        (c.ff ? J()->RadioButtonFF : J()->RadioButtonFN)->setChecked(true);
        QLineEdit* edit = J()->*c.edit;
        edit->setText(QString::fromLatin1(c.texto));
        if (!c.passa)
            dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Valor inválido!"));
        EXPECT_EQ(J()->ValidarParametros(), c.passa);
        if (c.passa) {
            if (c.reescrito) {
                EXPECT_EQ(edit->text(), QString::fromLatin1(c.reescrito));
            }
        } else {
            // ASSERT rather than EXPECT, because the next lines index the first message; with none
            // shown the test has to stop here.
            ASSERT_EQ(dialogos_.Mostrados().size(), 1);
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
            EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
            EXPECT_EQ(dialogos_.Bips(), 1);
            // After a refusal the focus must be on the offending field, so the user can correct it
            // at once.
            EXPECT_EQ(J()->focusWidget(), edit);
        }
    }
}

TEST_F(ProgramacaoAlarmes, BlocosNaOrdemComReleitura) {
    for (int versao : {4, 2}) {
        SCOPED_TRACE(versao);
        if (versao == 2) {
            // The second pass registers the same unit and serial again, so the first pass's
            // simulator, connection and register row are cleared away first.
            simuladores_.clear();
            LimparEntreCasos({}, kFecharSocket | kEsvaziarCadastro);
        }
        Simulador& sim = Preparar(versao);
        teste::Atual()->Versao = versao;
        Validos();
        if (versao == 2) {
            // Alarm 2 is neither checked nor sent on this sub-model.
            J()->EditSobU2->setText(QStringLiteral("x"));
        }
        J()->show();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alarmes programados!"));
        J()->BitBtnAlterar->click();
        EXPECT_FALSE(J()->isVisible());
        EXPECT_EQ(J()->result(), int(QDialog::Accepted));
        EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
        // Order matters: the first fourteen entries are the blocks sent for both versions, and the
        // last six, from 40015 on, belong to alarm 2 and are expected only for version 4.
        const QList<std::tuple<int, int, int>> escritas = {
            {16, 40008, 4}, {16, 40058, 2}, {6, 40018, 1}, {6, 40025, 1}, {16, 40034, 2}, {16, 40044, 2},
            {6, 40052, 1},  {6, 40057, 1},  {16, 40012, 3}, {16, 40019, 3}, {16, 40026, 4}, {16, 40036, 4},
            {16, 40046, 3}, {16, 40053, 2}, {16, 40015, 3}, {16, 40022, 3}, {16, 40030, 4}, {16, 40040, 4},
            {16, 40049, 3}, {16, 40055, 2},
        };
        QList<std::tuple<int, int, int>> esperado;
        // Each write must be followed at once by a function 3 read of the same range: {16, 40008,
        // 4} is paired with {3, 40008, 4}. That makes 40 requests for version 4 and 28 for version
        // 2.
        for (int i = 0; i < (versao == 4 ? 20 : 14); ++i) {
            esperado.append(escritas[i]);
            esperado.append({3, std::get<1>(escritas[i]), std::get<2>(escritas[i])});
        }
        EXPECT_EQ(Pedidos(sim), esperado);
        // F/N, supervision off, 220 V; 0.50 Hz as the device's float.
        EXPECT_EQ(sim.Holding(kUnidade, 40008), 0x8400);
        EXPECT_EQ(sim.Holding(kUnidade, 40009), 220);
        EXPECT_EQ(sim.Holding(kUnidade, 40054), 30);
        EXPECT_EQ(sim.Holding(kUnidade, 40035) & 0xFF, 0);
    }
}

// A read-back that differs ends the programming: without a beep in the first block, with one
// later; the window stays open.
TEST_F(ProgramacaoAlarmes, ReleituraDiferente) {
    struct Caso {
        int registro;
        int bips;
    };
    // Atomic so that the observer may read it from a thread other than the test's. The initial 0
    // matches no register, as the compared numbers start at 40001.
    std::atomic<int> alvo{0};
    Simulador* dispositivo = nullptr;
    Simulador& sim = Preparar(4, [&alvo, &dispositivo](const RequisicaoRegistrada& q) {
        // Replaces the value just written, so the read-back that follows finds 0x7777 instead of
        // what was sent. The pointer is null until Preparar returns, and requests seen before then
        // are left alone.
        if ((q.funcao == 16 || q.funcao == 6) && q.endereco + 40001 == alvo.load() && dispositivo)
            dispositivo->DefinirHolding(kUnidade, alvo.load(), 0x7777);
    });
    dispositivo = &sim;
    teste::Atual()->Versao = 4;
    // 40008 is the first block and 40025 the fourth, which gives one case on each side of the beep
    // rule.
    for (const Caso c : {Caso{40008, 0}, Caso{40025, 1}}) {
        SCOPED_TRACE(c.registro);
        LimparEntreCasos({&sim});
        alvo = c.registro;
        Validos();
        J()->show();
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de programação!"));
        J()->BitBtnAlterar->click();
        EXPECT_EQ(dialogos_.Bips(), c.bips);
        EXPECT_TRUE(J()->isVisible());
        // The last request concerns the altered block, so nothing was sent after the mismatch.
        EXPECT_EQ(std::get<1>(Pedidos(sim).last()), c.registro);
        EXPECT_TRUE(J()->BitBtnAlterar->isEnabled());
    }
}

TEST_F(ProgramacaoAlarmes, FalhaNoBlocoNoveDeixaOsOitoPrimeiros) {
    Simulador& sim = Preparar(4);
    teste::Atual()->Versao = 4;
    // Refuses function 16 at 40012, the ninth block, with exception code 2. The -1 keeps the
    // refusal in force when the write is repeated.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 40012);
    Validos();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("-4"));
    J()->BitBtnAlterarClick();
    EXPECT_EQ(sim.Holding(kUnidade, 40009), 220);
    // 40057 is the eighth block, the last one before the refusal. What was already written stays
    // in the device; nothing is rolled back.
    EXPECT_EQ(sim.Holding(kUnidade, 40057), 5);
    EXPECT_EQ(sim.Holding(kUnidade, 40012), 0);
    for (const auto& q : sim.Requisicoes())
        EXPECT_NE(q.endereco, H(40019));
}

// "Alterar" confirmed, then the window ended (Escape, its close box; "Cancelar" is greyed)
// while the third block's write waits for its reply: every block is written and read back and
// the outcome told once; or, when a later block is refused, the programming stops there with
// that failure's message. Escape and the close box end the window once it is over.
TEST_F(ProgramacaoAlarmes, FechadaDuranteAsEscritasVaiAteOFimEDiz) {
    Simulador& sim = Preparar(4);
    teste::Atual()->Versao = 4;
    for (const bool recusado : {false, true}) {
        for (const teste::FormaDeFechar& forma : teste::FormasDeFechar()) {
            SCOPED_TRACE(forma.nome + (recusado ? " recusado" : " aceito"));
            LimparEntreCasos({&sim});
            Validos();
            // Holds the function 6 write at 40018, the third block. The refusal for 40012 is armed
            // during that wait, early enough because the ninth block is still to come. The empty
            // argument is the preparation step, not needed as Validos has already run.
            const FimDuranteEscrita fim = FecharDuranteEscrita(
                J(), sim, forma, 6, 40018, {}, J()->BitBtnAlterar, J()->BitBtnCancelar,
                recusado ? std::function<void()>([&sim] { sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 40012); })
                         : std::function<void()>(),
                recusado ? QStringLiteral("ILEGAL_DATA_ADDRESS") : QStringLiteral("Alarmes programados!"));
            EXPECT_TRUE(fim.retida);
            // Writes with their read-backs: all twenty blocks, or the first eight and the ninth's
            // six attempts.
            int escritas = 0;
            // Adds one for each write request; read-backs have function 3 and add nothing.
            for (const auto& [funcao, registro, quantidade] : Pedidos(sim))
                escritas += funcao == 6 || funcao == 16;
            EXPECT_EQ(escritas, recusado ? 8 + 6 : 20);
            EXPECT_EQ(std::get<1>(Pedidos(sim).last()), recusado ? 40012 : 40055);
            EXPECT_EQ(sim.Holding(kUnidade, 40009), 220);
            EXPECT_FALSE(fim.aberta);
            EXPECT_FALSE(J()->isVisible());
            EXPECT_FALSE(J()->Programando());
            // The helper demands exactly one message per run, so this round's must not be left for
            // the next.
            dialogos_.Limpar();
        }
    }
}

TEST_F(ProgramacaoAlarmes, AcessoRestritoNaoProgramaNada) {
    Simulador& sim = Preparar(4);
    // Set before the window is shown, and the button is expected to be disabled once it is.
    AcessoRestrito = 1;
    Validos();
    J()->show();
    EXPECT_FALSE(J()->BitBtnAlterar->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the handler itself also
    // sends nothing under restricted access.
    J()->BitBtnAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    J()->BitBtnCancelar->click();
    EXPECT_FALSE(J()->isVisible());
}

} // namespace

namespace {

// Enter moves along the fields; the last Alarme 1 field goes to "Alterar" when Alarme 2 is off.
TEST_F(ProgramacaoAlarmes, EnterPassaAoProximoCampo) {
    J()->show();
    // Gives the widget the focus, delivers a Return key press synchronously and returns whichever
    // widget holds the focus afterwards.
    auto enter = [this](QWidget* w) {
        w->setFocus();
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tecla);
        return J()->focusWidget();
    };
    J()->RadioButtonFN->setChecked(false);
    J()->RadioButtonFF->setChecked(true);
    // Independent pairs of start and expected target, not a chain: each start receives the focus
    // explicitly. F/F is checked beforehand because Enter in EditP is expected to land on that
    // radio button.
    const std::pair<QWidget*, QWidget*> passos[] = {
        {J()->EditU, J()->EditI},           {J()->EditP, J()->RadioButtonFF},   {J()->RadioButtonFF, J()->EditRetF},
        {J()->EditRetS, J()->CheckBoxSobU}, {J()->CheckBoxSobI, J()->EditSobUHis}, {J()->EditSobIHis, J()->EditSobCHis},
        {J()->EditSobCHis, J()->EditSobU1}, {J()->EditSobU1, J()->EditSobU1Ret}, {J()->EditSobI1Ret, J()->EditSobC1},
        {J()->EditSobC1Ret, J()->EditSobU2}, {J()->EditSobC2Ret, J()->BitBtnAlterar},
    };
    for (const auto& [de, para] : passos)
        EXPECT_EQ(enter(de), para) << de->objectName().toStdString();
    // Has to come after the table, which expects EditSobC1Ret to lead to EditSobU2; with alarm 2
    // off the same field leads to the button.
    HabilitarCamposParametros(J(), false);
    EXPECT_EQ(enter(J()->EditSobC1Ret), J()->BitBtnAlterar);
}

} // namespace
