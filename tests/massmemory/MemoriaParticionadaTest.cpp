// The partitioned mass-memory configuration window end to end against the device simulator:
// what a showing reads and shows, the selection editing, and what "&Alterar" writes, in
// which order, and what it refuses before writing anything.
#include "JanelaMemoriaTeste.h"

#include "core/Password.h"
#include "massmemory/memoriaMassaParticionada.h"
#include "platform/Tempo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>

namespace {

using teste::Falha;
using teste::Hex;
using teste::Simulador;
constexpr uint8_t kUnidade = teste::kUnidadeMM;

// Builds the six bytes that one TAG takes in its three registers: the kind, then the digits as raw
// values, then zeros. Tag(1, {1, 2, 3}) gives 01 01 02 03 00 00.
QByteArray Tag(uint8_t tipo, std::initializer_list<uint8_t> digitos) {
    QByteArray b(1, char(tipo));
    for (uint8_t d : digitos)
        b.append(char(d));
    // leftJustified pads but does not cut by default, so more than five digits would give an image
    // longer than three registers.
    return b.leftJustified(6, '\0');
}

// Fixture that owns the window through its global pointer and feeds the PC clock from relogio_. A
// test usually prepares the simulator, calls Abrir, acts on the window and then checks the
// requests the simulator recorded.
class MemoriaParticionada : public teste::JanelaMemoriaTeste {
protected:
    void SetUp() override {
        JanelaMemoriaTeste::SetUp();
        FormMemoriaMassaParticionada = new TFormMemoriaMassaParticionada();
        // The last second of a year, with 400 ms on top so that a test can see the pickers drop
        // the fraction.
        relogio_ = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 400));
        // The lambda reads relogio_ again on each call, so a test moves the PC clock just by
        // assigning the member, even with the window already open.
        plataforma::DefinirRelogioPC([this] { return relogio_; });
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the window goes before the base fixture, and the
        // pointer is cleared so that nothing finds a deleted window through it.
        delete FormMemoriaMassaParticionada;
        FormMemoriaMassaParticionada = nullptr;
        JanelaMemoriaTeste::TearDown();
    }

    TFormMemoriaMassaParticionada* J() const { return FormMemoriaMassaParticionada; }

    // A model 161/49 holding a whole configuration: partitioned or not, start mode, interval
    // 15, circular storage, empty slots and ten TAGs "i0000" of kind i % 3.
    Simulador& Dispositivo161(bool particionado, int modo, int final = 2) {
        Simulador& sim = Preparar(161, 49, 10, final);
        sim.DefinirHolding(kUnidade, 44101, particionado ? 1 : 0);
        sim.DefinirHolding(kUnidade, 44102, uint16_t(modo));
        sim.DefinirHolding(kUnidade, 42101, 15);
        // Bit 0x0400 is clear, which the window shows as circular. The bits that are set, 0x1000
        // and 0x0100, let a test see that a write keeps them.
        sim.DefinirHolding(kUnidade, 40007, 0x1100);
        // 0xFFFF marks an empty quantity slot.
        Registros(sim, 42102, QList<uint16_t>(10, 0xFFFF));
        // Each TAG takes three registers, so i = 9 starts at 44028 and the block ends at 44030.
        for (int i = 0; i < 10; ++i)
            sim.DefinirHoldingBytes(kUnidade, 44001 + 3 * i, Tag(uint8_t(i % 3), {uint8_t(i)}));
        return sim;
    }

    // The device is read on showing, so registers must be set before this call. Processing the
    // events lets anything the showing queued run before the test checks.
    void Abrir() {
        J()->show();
        QCoreApplication::processEvents();
    }

    // Picks a kind and adds the numbers in the order given. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void Escolher(QRadioButton* tipo, QList<int> numeros) {
        tipo->click();
        QListWidget* fonte = tipo == J()->RadioButtonMedias ? J()->ListBoxDisponiveisMedios : J()->ListBoxDisponiveisInstantaneas;
        for (int n : numeros) {
            // The row is looked up again for each number because every add takes an entry out of
            // the list and shifts those below. A number that is not offered gives -1 and stops
            // here.
            const int i = int(Numeros(fonte).indexOf(n));
            ASSERT_GE(i, 0) << n;
            fonte->setCurrentRow(i);
            J()->BitBtnAdiciona->click();
        }
        // Compares the whole list, so it also requires that the selection was empty before the
        // first add.
        ASSERT_EQ(Numeros(J()->ListBoxSelecionados), numeros);
    }

    // Turns the recorded three-register reads back into TAG numbers from 1: 44007 gives (44007 -
    // 44001) / 3 + 1 = 3. Order and repeats are kept, so two showings that read TAG 1 give {1, 1}.
    QList<int> TagsLidas(const Simulador& sim) const {
        QList<int> r;
        for (const auto& [registro, quantidade] : Leituras(sim))
            if (registro >= 44001 && registro <= 44030 && quantidade == 3)
                r.append((registro - 44001) / 3 + 1);
        return r;
    }

    QDateTime relogio_;
};

TEST(RegistroTag, TextoEImagem) {
    // Each byte after the kind is printed as uppercase hexadecimal without padding: 10 gives "A"
    // and 255 gives "FF". That is why five digits can make a six-character text.
    const struct {
        QByteArray bytes;
        const char* texto;
        int tipo;
    } lidos[] = {
        {Tag(1, {1, 2, 3}), "12300", 1},
        {Tag(0, {10}), "A0000", 0},
        {Tag(2, {255}), "FF0000", 2},
        {Tag(3, {0, 0, 0, 0, 9}), "00009", 3},
    };
    for (const auto& c : lidos) {
        const RegistroTag t = DecodificarTag(c.bytes);
        EXPECT_EQ(TextoTag(t).toStdString(), c.texto);
        EXPECT_EQ(t.tipo, c.tipo);
    }
    // On writing, the number fills the digits from the left and zeros complete it. Kind -1,
    // meaning none chosen, becomes ff. A letter, a sixth digit, a blank or a sign refuses the
    // whole number.
    const struct {
        int tipo;
        const char* numero;
        const char* imagem;   // nullptr: refused
    } escritos[] = {
        {1, "12", "010102000000"}, {0, "", "000000000000"}, {-1, "", "ff0000000000"}, {2, "98765", "020908070605"},
        {1, "1a", nullptr},        {1, "123456", nullptr},  {1, " 1", nullptr},       {1, "-1", nullptr},
    };
    for (const auto& c : escritos) {
        const std::optional<QByteArray> imagem = ImagemTag(c.tipo, QString::fromLatin1(c.numero));
        if (c.imagem) {
            // value_or turns an unexpected refusal into a plain mismatch instead of reading an
            // empty optional.
            EXPECT_EQ(imagem.value_or(QByteArray()).toHex(), QByteArray(c.imagem)) << c.numero;
        } else {
            EXPECT_FALSE(imagem.has_value()) << c.numero;
        }
    }
}

TEST(HorarioInicio, ImagemELeitura) {
    // The bytes are day, month, year, hour, minute and second in BCD, the year with two digits.
    // Writing puts 00 in the seconds, here in place of 33, while reading takes them as they are.
    EXPECT_EQ(ImagemHorarioInicio(QDate(2026, 3, 7), QTime(18, 45, 33)), Hex("070326184500"));
    EXPECT_EQ(DataHorarioInicio(Hex("070326184500")), QDate(2026, 3, 7));
    EXPECT_EQ(HoraHorarioInicio(Hex("070326184512")), QTime(18, 45, 12));
    // Day and month zero, 31 February and day 32: the date is checked against the calendar, not
    // just digit by digit.
    for (const char* invalido : {"000000000000", "3102251A0000", "320126240000"}) {
        EXPECT_FALSE(DataHorarioInicio(Hex(invalido)).has_value()) << invalido;
    }
    // Hour 24, minute 60 and a minute FA that is not BCD. The date in all three is valid, so the
    // refusal comes from the time part.
    for (const char* invalido : {"0101252400ff", "010125236000", "01012512FA00"})
        EXPECT_FALSE(HoraHorarioInicio(Hex(invalido)).has_value()) << invalido;
}

// ---- Showing ---------------------------------------------------------------------------------

TEST_F(MemoriaParticionada, DispositivoParticionado) {
    Simulador& sim = Dispositivo161(true, 0);
    Abrir();
    EXPECT_TRUE(J()->RadioPartSim->isChecked());
    // Partitioning locks the start mode and the storage type, yet both still show what the device
    // holds.
    EXPECT_FALSE(J()->ComboBoxModoInicio->isEnabled());
    EXPECT_EQ(J()->ComboBoxModoInicio->currentText(), QStringLiteral("Instantâneo"));
    EXPECT_FALSE(J()->RadioButtonLinear->isEnabled());
    EXPECT_FALSE(J()->RadioButtonCircular->isEnabled());
    EXPECT_TRUE(J()->RadioButtonCircular->isChecked());
    EXPECT_EQ(J()->EditIA->text(), QStringLiteral("15"));
    // A partitioned device has all ten TAGs read, in order; one that is not partitioned has just
    // TAG 1 read.
    EXPECT_EQ(TagsLidas(sim), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (int i = 0; i < kTagsParticionada; ++i) {
        EXPECT_TRUE(J()->EditTAG[size_t(i)]->isEnabled()) << i;
        EXPECT_TRUE(J()->ComboBoxTAG[size_t(i)]->isEnabled()) << i;
        EXPECT_EQ(J()->EditTAG[size_t(i)]->text(), QString::number(i) + QStringLiteral("0000")) << i;
        EXPECT_EQ(J()->ComboBoxTAG[size_t(i)]->currentIndex(), i % 3) << i;
    }
    EXPECT_TRUE(Escritas(sim).isEmpty());
    EXPECT_TRUE(J()->Timer->isActive());
}

TEST_F(MemoriaParticionada, DispositivoNaoParticionado) {
    Simulador& sim = Dispositivo161(false, 2);
    // Replaces the 0x1100 set by the helper. With bit 0x0400 set the window must show linear
    // storage.
    sim.DefinirHolding(kUnidade, 40007, 0x0400);
    Abrir();
    EXPECT_TRUE(J()->RadioPartNao->isChecked());
    EXPECT_TRUE(J()->ComboBoxModoInicio->isEnabled());
    EXPECT_EQ(J()->ComboBoxModoInicio->currentIndex(), 2);
    EXPECT_TRUE(J()->RadioButtonLinear->isChecked());
    EXPECT_TRUE(J()->RadioButtonLinear->isEnabled());
    EXPECT_EQ(TagsLidas(sim), QList<int>{1});
    EXPECT_TRUE(J()->EditTAG[0]->isEnabled());
    for (int i = 1; i < kTagsParticionada; ++i) {
        EXPECT_FALSE(J()->EditTAG[size_t(i)]->isEnabled()) << i;
        EXPECT_FALSE(J()->ComboBoxTAG[size_t(i)]->isEnabled()) << i;
    }
}

TEST_F(MemoriaParticionada, TagsComoODispositivoGuarda) {
    Simulador& sim = Dispositivo161(true, 2);
    sim.DefinirHoldingBytes(kUnidade, 44001, Tag(1, {1, 2, 3, 0, 0}));
    sim.DefinirHoldingBytes(kUnidade, 44004, Tag(3, {10}));
    sim.DefinirHoldingBytes(kUnidade, 44007, Tag(2, {255}));
    Abrir();
    EXPECT_EQ(J()->EditTAG[0]->text(), QStringLiteral("12300"));
    EXPECT_EQ(J()->ComboBoxTAG[0]->currentText(), QStringLiteral("ET"));
    EXPECT_EQ(J()->EditTAG[1]->text(), QStringLiteral("A0000"));
    // Kind 3 has no entry in the box, so nothing is selected, while the number is still shown.
    EXPECT_EQ(J()->ComboBoxTAG[1]->currentIndex(), -1);
    EXPECT_EQ(J()->EditTAG[2]->text(), QStringLiteral("FF0000"));   // shown whole, though longer than typing allows
    EXPECT_EQ(J()->ComboBoxTAG[2]->currentText(), QStringLiteral("EP"));
}

TEST_F(MemoriaParticionada, GrandezasLidas) {
    Simulador& sim = Dispositivo161(false, 0);
    // Codes are not the numbers shown: 2 is quantity 1, 4 is 2, 200 is 290 and 9000 is 298. A
    // selection has one kind, so 9000 makes it averages and quantity 1 drops out. 290 exists in
    // both lists and follows the kind of the others. Repeated and unknown codes are skipped.
    const struct {
        const char* nome;
        QList<uint16_t> codigos;
        QList<int> selecao;
    } casos[] = {
        {"1 e 298: médias", {2, 9000}, {298}},
        {"290 nas instantâneas", {200, 2}, {290, 1}},
        {"290 nas médias", {200, 9000}, {290, 298}},
        {"vazias", {}, {}},
        {"repetida e desconhecida", {4, 4, 76, 3012}, {2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts from ten empty slots so that no code of the previous case stays in the device.
        QList<uint16_t> valores(10, 0xFFFF);
        for (int k = 0; k < c.codigos.size(); ++k)
            valores[k] = c.codigos[k];
        Registros(sim, 42102, valores);
        Abrir();
        EXPECT_EQ(Numeros(J()->ListBoxSelecionados), c.selecao);
        // What the selection took left its available list; the other list stays whole.
        EXPECT_EQ(J()->ListBoxDisponiveisInstantaneas->count() + J()->ListBoxDisponiveisMedios->count() +
                      J()->ListBoxSelecionados->count(),
                  297 + 55);
        J()->hide();
        LimparEntreCasos({&sim});
    }
}

// A device that refuses every read: each reader reports its own failure and the showing
// goes on with the next one.
TEST_F(MemoriaParticionada, CadaLeitorRodaMesmoQueOAnteriorFalhe) {
    Simulador& sim = Dispositivo161(false, 1);
    sim.DefinirFalha(Falha::Excecao, 2, -1, 3);
    // One message for each of the six readers that must run; a reader skipped after an earlier
    // failure would leave a message pending below.
    for (int i = 0; i < 6; ++i)
        dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código"));
    Abrir();
    // Keeps the first appearance of each register, so a refused read that is tried again does not
    // change the expected order.
    QList<int> lidos;
    for (const auto& [registro, quantidade] : Leituras(sim))
        if (!lidos.contains(registro))
            lidos.append(registro);
    // No start mode was read, so the start time is not; TAG 1 only, no partitioning chosen.
    EXPECT_EQ(lidos, (QList<int>{44101, 44102, 42101, 40007, 42102, 44001}));
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    EXPECT_FALSE(J()->RadioPartSim->isChecked());
    EXPECT_FALSE(J()->RadioPartNao->isChecked());
}

TEST_F(MemoriaParticionada, LeituraDeGrandezasQueFalhaEsvaziaASelecao) {
    Simulador& sim = Dispositivo161(false, 0);
    Registros(sim, 42102, {2, 4, 6});
    Abrir();
    ASSERT_EQ(J()->ListBoxSelecionados->count(), 3);
    // Enabled by hand so that the check below proves the failed read disables it.
    J()->BitBtnAlterar->setEnabled(true);
    J()->hide();
    // Here the failure is tied to register 42102, so the other readers succeed and raise no
    // message.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 3, 42102);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código"));
    Abrir();
    EXPECT_EQ(J()->ListBoxSelecionados->count(), 0);
    EXPECT_FALSE(J()->BitBtnAlterar->isEnabled());
    // The three quantities of the first showing went back to their list.
    EXPECT_EQ(J()->ListBoxDisponiveisInstantaneas->count(), 297);
    EXPECT_EQ(TagsLidas(sim), (QList<int>{1, 1}));   // the other readers ran all the same
}

TEST_F(MemoriaParticionada, HorarioDeInicio) {
    Simulador& sim = Dispositivo161(false, 1);
    sim.DefinirHoldingBytes(kUnidade, 44111, Hex("070326184533"));
    // A date unlike the device's, so that the check below can pass only if the showing sets it.
    J()->DateTimePickerDataModoHorario->setDate(QDate(2020, 1, 1));
    Abrir();
    EXPECT_EQ(J()->DateTimePickerDataModoHorario->date(), QDate(2026, 3, 7));
    EXPECT_EQ(J()->DateTimePickerHoraModoHorario->time(), QTime(18, 45, 33));
    EXPECT_FALSE(J()->DateTimePickerDataModoHorario->isEnabled());
    EXPECT_FALSE(J()->DateTimePickerHoraModoHorario->isEnabled());
    // Only the operator's choice in the box enables them.
    J()->ComboBoxModoInicioChange();
    // The change handler is called directly: the showing has already selected mode 1, and that
    // alone left the pickers disabled.
    EXPECT_TRUE(J()->DateTimePickerDataModoHorario->isEnabled());
    J()->ComboBoxModoInicio->setCurrentIndex(0);
    J()->ComboBoxModoInicioChange();
    EXPECT_FALSE(J()->DateTimePickerHoraModoHorario->isEnabled());
    J()->hide();

    // Registers without a valid date or time leave the pickers as they were.
    sim.DefinirHoldingBytes(kUnidade, 44111, Hex("000000000000"));
    Abrir();
    // Day and month zero are refused, so the date of the previous showing stays.
    EXPECT_EQ(J()->DateTimePickerDataModoHorario->date(), QDate(2026, 3, 7));
    J()->hide();
    // Another start mode does not read them.
    sim.DefinirHolding(kUnidade, 44102, 2);
    // The earlier showings did read 44111, so their requests must be dropped before checking that
    // it is absent.
    sim.LimparRequisicoes();
    Abrir();
    EXPECT_FALSE(Leituras(sim).contains(std::pair{44111, 3}));
}

// ---- Editing ---------------------------------------------------------------------------------

TEST_F(MemoriaParticionada, EdicaoDaSelecao) {
    Dispositivo161(false, 0);
    Abrir();
    // No kind chosen: nothing moves.
    J()->ListBoxDisponiveisInstantaneas->setCurrentRow(0);
    // Calling the handler directly tests its own refusal, whatever the state of the button.
    J()->BitBtnAdicionaClick();
    EXPECT_EQ(J()->ListBoxSelecionados->count(), 0);
    EXPECT_FALSE(J()->ListBoxDisponiveisInstantaneas->isEnabled());

    Escolher(J()->RadioButtonInstantaneas, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_TRUE(J()->ListBoxDisponiveisInstantaneas->isEnabled());
    EXPECT_FALSE(J()->ListBoxDisponiveisMedios->isEnabled());
    EXPECT_TRUE(J()->BitBtnAlterar->isEnabled());
    // Full: the chosen entry is replaced in its place.
    J()->ListBoxSelecionados->setCurrentRow(2);
    J()->ListBoxDisponiveisInstantaneas->setCurrentRow(0);   // 011
    J()->BitBtnAdicionaClick();
    // Row 2 held 3, which gives way to 11 without moving its neighbours. The 3 returns to its
    // numeric place, ahead of 12.
    EXPECT_EQ(Numeros(J()->ListBoxSelecionados), (QList<int>{1, 2, 11, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Numeros(J()->ListBoxDisponiveisInstantaneas).first(), 3);
    // The replaced row is still the current one, so 11 moves from row 2 to row 1.
    J()->BitBtnUpClick();
    EXPECT_EQ(Numeros(J()->ListBoxSelecionados).mid(0, 3), (QList<int>{1, 11, 2}));
    J()->ListBoxSelecionados->setCurrentRow(9);
    // Moving the last entry down must change nothing.
    J()->BitBtnDownClick();
    EXPECT_EQ(Numeros(J()->ListBoxSelecionados).last(), 10);
    J()->BitBtnRemoveClick();
    // The current row passes to the new last entry, 8 of rows 0 to 8, so removal can be repeated
    // without choosing again.
    EXPECT_EQ(J()->ListBoxSelecionados->currentRow(), 8);

    // Changing the kind empties the selection and disables "&Alterar".
    J()->RadioButtonMedias->click();
    EXPECT_EQ(J()->ListBoxSelecionados->count(), 0);
    EXPECT_FALSE(J()->BitBtnAlterar->isEnabled());
    EXPECT_EQ(J()->ListBoxDisponiveisInstantaneas->count(), 297);
    EXPECT_TRUE(J()->ListBoxDisponiveisMedios->isEnabled());
    Escolher(J()->RadioButtonMedias, {290, 344});
    // Two removals with one choice: after the first, the remaining entry becomes current. Emptying
    // the selection this way also disables the button.
    J()->ListBoxSelecionados->setCurrentRow(0);
    J()->BitBtnRemoveClick();
    J()->BitBtnRemoveClick();
    EXPECT_FALSE(J()->BitBtnAlterar->isEnabled());
    EXPECT_EQ(J()->ListBoxDisponiveisMedios->count(), 55);
}

// ---- Programming -----------------------------------------------------------------------------

TEST_F(MemoriaParticionada, ProgramaParticionadoNaOrdem) {
    Simulador& sim = Dispositivo161(true, 2);
    Abrir();
    Escolher(J()->RadioButtonInstantaneas, {1, 290});
    J()->EditIA->setText(QStringLiteral("60"));
    J()->EditTAG[0]->setText(QStringLiteral("12"));
    J()->ComboBoxTAG[0]->setCurrentIndex(1);
    J()->EditTAG[1]->clear();
    J()->ComboBoxTAG[1]->setCurrentIndex(-1);
    // Drops the reads of the showing, so the sequence below holds just the programming.
    sim.LimparRequisicoes();
    relogio_ = QDateTime(QDate(2024, 2, 29), QTime(7, 8, 9));   // the time of programming, not the one shown
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alterações realizadas com sucesso!"));
    J()->BitBtnAlterarClick();
    // E is a write and L a read, followed by the first register and the count. 40007 is read just
    // before it is written because only its storage bit belongs to this window. The ten quantities
    // go in two blocks of five.
    QStringList esperado{QStringLiteral("E42001/4"), QStringLiteral("E44101/1"), QStringLiteral("E44102/1"),
                         QStringLiteral("E42101/1"), QStringLiteral("L40007/1"), QStringLiteral("E40007/1"),
                         QStringLiteral("E42102/5"), QStringLiteral("E42107/5")};
    for (int i = 0; i < 10; ++i)
        esperado.append(QStringLiteral("E%1/3").arg(44001 + 3 * i));
    EXPECT_EQ(Sequencia(sim), esperado);
    // After a zero byte come second, minute, hour, weekday, day, month and year in BCD. 29
    // February 2024 is a Thursday, which is 05 when counting from Sunday as 1.
    EXPECT_EQ(Escrito(sim, 42001), Hex("0009080705290224"));
    EXPECT_EQ(Escrito(sim, 44101), Hex("0001"));
    EXPECT_EQ(Escrito(sim, 44102), Hex("0002"));
    EXPECT_EQ(Escrito(sim, 42101), Hex("003C"));
    EXPECT_EQ(Escrito(sim, 40007), Hex("1100"));   // the device's circular mode, shown and kept
    // Quantity 1 goes back as code 2 and 290 as 200, which is 00C8; the free slots are filled with
    // FFFF.
    EXPECT_EQ(Escrito(sim, 42102), Hex("000200C8FFFFFFFFFFFF"));
    EXPECT_EQ(Escrito(sim, 42107), Hex("FFFFFFFFFFFFFFFFFFFF"));
    EXPECT_EQ(Escrito(sim, 44001), Hex("010102000000"));
    // TAG 2 was left without number or kind: FF for the kind, zeros for the digits.
    EXPECT_EQ(Escrito(sim, 44004), Hex("FF0000000000"));
    EXPECT_EQ(Escrito(sim, 44007), Hex("020200000000"));
    const auto& aviso = dialogos_.Mostrados().back();
    EXPECT_EQ(aviso.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(aviso.icone, plataforma::Icone::Nenhum);
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_TRUE(Coils(sim).isEmpty());
    // Nothing goes to the device register.
    EXPECT_EQ(Campo("IA"), 0);
}

TEST_F(MemoriaParticionada, ProgramaHorarioNaoParticionado) {
    Simulador& sim = Dispositivo161(false, 1);
    sim.DefinirHoldingBytes(kUnidade, 44111, Hex("070326184533"));
    Abrir();
    J()->RadioButtonManual->click();
    // Manual time stops the timer, which would otherwise overwrite the date and time set below
    // with the PC clock.
    EXPECT_FALSE(J()->Timer->isActive());
    J()->DateTimePickerData->setDate(QDate(2025, 12, 31));
    J()->DateTimePickerHora->setTime(QTime(23, 59, 59));
    J()->RadioButtonLinear->setChecked(true);
    sim.LimparRequisicoes();
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alterações realizadas com sucesso!"));
    J()->BitBtnAlterarClick();
    // Start mode 1 adds the start time, 44111, right after the mode. Without partitioning, TAG 1
    // alone is written.
    EXPECT_EQ(Sequencia(sim), (QStringList{QStringLiteral("E42001/4"), QStringLiteral("E44101/1"),
                                           QStringLiteral("E44102/1"), QStringLiteral("E44111/3"),
                                           QStringLiteral("E42101/1"), QStringLiteral("L40007/1"),
                                           QStringLiteral("E40007/1"), QStringLiteral("E42102/5"),
                                           QStringLiteral("E42107/5"), QStringLiteral("E44001/3")}));
    EXPECT_EQ(Escrito(sim, 42001), Hex("0059592304311225"));
    EXPECT_EQ(Escrito(sim, 44101), Hex("0000"));
    EXPECT_EQ(Escrito(sim, 44102), Hex("0001"));
    // The device held 33 seconds; they are written back as 00.
    EXPECT_EQ(Escrito(sim, 44111), Hex("070326184500"));
    EXPECT_EQ(Escrito(sim, 40007), Hex("1500"));   // bit 2 set, the other bits as read
    EXPECT_EQ(Escrito(sim, 42102), QByteArray(10, char(0xFF)));
    EXPECT_EQ(Escrito(sim, 44001), Hex("000000000000"));
}

TEST_F(MemoriaParticionada, EntradasRecusadasNaoEscrevemNada) {
    Simulador& sim = Dispositivo161(false, 5);   // start mode out of range: none chosen
    Abrir();
    ASSERT_EQ(J()->ComboBoxModoInicio->currentIndex(), -1);
    // Each row spoils one field and leaves the others valid, so the message can only come from
    // that field. 65536 would become 0 if cut to 16 bits, and must be refused as too large
    // instead.
    const struct {
        const char* nome;
        const char* ia;
        const char* tag;
        bool modo;
        const char* mensagem;
        int resposta;
    } casos[] = {
        {"IA 61", "61", "1", true, "Valor Máximo para IA = 60!", plataforma::BotaoOk},
        {"IA -1", "-1", "1", true, "Valor Máximo para IA = 60!", plataforma::BotaoOk},
        {"IA 65536", "65536", "1", true, "Valor Máximo para IA = 60!", plataforma::BotaoOk},
        {"IA texto", "x", "1", true, "Valor inválido!", plataforma::BotaoOk},
        {"IA 0, Não", "0", "1", true, "IA = 0 desativa memória de massa!\n\nDeseja continuar?", plataforma::BotaoNao},
        {"TAG 1a", "10", "1a", true, "Valor inválido!", plataforma::BotaoOk},
        {"sem modo", "10", "1", false, "Valor inválido!", plataforma::BotaoOk},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        J()->EditIA->setText(QString::fromLatin1(c.ia));
        J()->EditTAG[0]->setText(QString::fromLatin1(c.tag));
        J()->ComboBoxModoInicio->setCurrentIndex(c.modo ? 0 : -1);
        sim.LimparRequisicoes();
        dialogos_.EsperarMensagem(c.resposta, QString::fromUtf8(c.mensagem));
        J()->BitBtnAlterarClick();
        // Not even a read may go out: the whole input is checked before the first request.
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_TRUE(J()->isVisible());
        LimparEntreCasos({&sim});
    }
    // 0 answered Yes is written as 0; the restricted level writes nothing.
    J()->EditIA->setText(QStringLiteral("0"));
    J()->EditTAG[0]->setText(QStringLiteral("7"));
    J()->ComboBoxModoInicio->setCurrentIndex(2);
    AcessoRestrito = 1;
    J()->BitBtnAlterarClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    // This is a global, so it must return to 0 or the next press would write nothing either.
    AcessoRestrito = 0;
    // The confirmation comes before anything is written and the success message after, so they are
    // expected in this order.
    dialogos_.EsperarMensagem(plataforma::BotaoSim, QStringLiteral("IA = 0"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alterações realizadas com sucesso!"));
    J()->BitBtnAlterarClick();
    EXPECT_EQ(Escrito(sim, 42101), Hex("0000"));
}

TEST_F(MemoriaParticionada, TagQueFalhaParaASequencia) {
    Simulador& sim = Dispositivo161(true, 2);
    Abrir();
    sim.LimparRequisicoes();
    // 44007 is TAG 3. The TAGs before it are already written and stay in the device; those after
    // it must not be tried.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 44007);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Código"));
    J()->BitBtnAlterarClick();
    const QList<int> escritos = RegistrosEscritos(sim);
    EXPECT_TRUE(escritos.contains(44001));
    EXPECT_TRUE(escritos.contains(44004));
    // Here i counts TAGs from 1, so 4 is register 44010.
    for (int i = 4; i <= 10; ++i)
        EXPECT_FALSE(escritos.contains(44001 + 3 * (i - 1))) << i;
    // One attempt only for a TAG.
    const QList<teste::Escrita> todas = Escritas(sim);
    EXPECT_EQ(std::count_if(todas.begin(), todas.end(), [](const teste::Escrita& e) { return e.registro == 44007; }), 1);
    EXPECT_FALSE(dialogos_.TextosMensagens().join('|').contains(QStringLiteral("sucesso")));
    // After a failure the window stays open with Cancel enabled, so the operator can try again or
    // leave.
    EXPECT_TRUE(J()->isVisible());
    EXPECT_TRUE(J()->BitBtnCancelar->isEnabled());
}

TEST_F(MemoriaParticionada, CancelarFechaSemEscrever) {
    Simulador& sim = Dispositivo161(false, 0);
    Abrir();
    EXPECT_EQ(J()->windowTitle(), QStringLiteral("Configurar Memória de Massa"));
    // The space at the end is part of the item's text.
    EXPECT_EQ(J()->ComboBoxModoInicio->itemText(1), QStringLiteral("Horário "));
    // Runs the timer's handler directly instead of waiting for it. The clock stands at
    // 23:59:59.400 and the picker must hold whole seconds.
    J()->TimerTimer();
    EXPECT_EQ(J()->DateTimePickerHora->time(), QTime(23, 59, 59));
    // With this variable set, a picture of the window is saved to the path it gives. Without it
    // the step is skipped, and no check depends on it.
    const QString destino = qEnvironmentVariable("XEL_CAPTURA_PARTICIONADA");
    if (!destino.isEmpty())
        J()->grab().save(destino);
    J()->BitBtnCancelarClick();
    EXPECT_FALSE(J()->isVisible());
    EXPECT_FALSE(J()->Timer->isActive());
    EXPECT_TRUE(Escritas(sim).isEmpty());
}

} // namespace
