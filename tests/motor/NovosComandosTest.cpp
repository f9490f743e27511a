// The new-commands window: its views, the command reading sequence against the simulated
// meter, and the decoding of the blocks of commands 0x86 to 0x8B.
#include "motor/MotorTeste.h"

#include "motor/ComandosDravik.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"
#include "support/FormasDeFechar.h"
#include "support/TimeoutsTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <cstring>

namespace {

using teste::MotorTeste;
using namespace dravik;

// Bytes of a double most significant first, of a float least significant first.
void PorDouble(QByteArray& b, int pos, double v) {
    // The bits are shifted out from the top byte down, so 1.0 lands as 3F F0 and six zeros
    // whatever the host's byte order.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        b[pos + i] = char(bits >> (56 - 8 * i));
}
// The host's own byte order is copied, which is least significant first on a little-endian
// machine: 1.0 gives 00 00 80 3F. The array must already have four bytes from pos, as memcpy does
// not grow it.
void PorFloat(QByteArray& b, int pos, float v) { std::memcpy(b.data() + pos, &v, 4); }
void PorBytes(QByteArray& b, int pos, std::initializer_list<int> bytes) {
    for (int x : bytes)
        b[pos++] = char(x);
}
// The pointer is good while b lives unchanged. The decoders get no length, so the array must have
// the full size of the block.
const uint8_t* U(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

// The command reached the module, its block did not come back.
const QString kRespostaNaoLida = QStringLiteral("ERRO DE COMUNICAÇÃO\n\nO comando foi enviado, mas sua resposta não foi lida.");

TEST(DecodificacaoComandos, Psd) {
    teste::LocaleFixo c(QLocale::c());
    // 160 bytes: sixteen 2-byte intervals from 0, sixteen mean floats from 32 and sixteen
    // deviation floats from 96, so the last deviation sits at 96 + 15 * 4 = 156.
    QByteArray b(160, '\0');
    PorBytes(b, 0, {0xFF, 0xFF});
    PorBytes(b, 2, {0x80, 0x00});
    // Intervals are signed, most significant byte first, and right-aligned in five characters: 04
    // D2 gives " 1234". -32768 needs six and is not cut.
    PorBytes(b, 4, {0x04, 0xD2});
    PorBytes(b, 30, {0x00, 0x07});
    PorBytes(b, 32, {0x00, 0x00, 0x80, 0x3F});
    PorBytes(b, 36, {0x00, 0x00, 0xC0, 0x7F});   // NaN
    PorFloat(b, 96, 2.5f);
    PorFloat(b, 156, -3.25f);
    const TextosPSD t = DecodificarPSD(U(b));
    EXPECT_EQ(t.intervalo[0], "   -1");
    EXPECT_EQ(t.intervalo[1], "-32768");
    EXPECT_EQ(t.intervalo[2], " 1234");
    EXPECT_EQ(t.intervalo[15], "    7");
    EXPECT_EQ(t.media[0], "1.000");
    EXPECT_EQ(t.media[1], "0.000");
    EXPECT_EQ(t.desvio[0], "2.500");
    EXPECT_EQ(t.desvio[15], "-3.250");
}

TEST(DecodificacaoComandos, Cmd88ScaledAndUnscaled) {
    teste::LocaleFixo c(QLocale::c());
    // Thirteen 8-byte doubles, value i at 8 * i. Positions left unfilled are zero, such as value
    // 3, which shows 0.000 mV.
    QByteArray b(104, '\0');
    PorBytes(b, 0, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0});   // 1.0
    PorDouble(b, 8, 0.5);
    PorDouble(b, 16, 13800);
    PorDouble(b, 32, 60);
    PorDouble(b, 48, -0.25);
    PorDouble(b, 72, 2500000);
    PorDouble(b, 80, 1234.5);
    PorDouble(b, 88, 0.95);
    PorDouble(b, 96, 1500);
    const TextosCmd88 t = DecodificarCmd88(U(b));
    // The prefix follows the size without the sign: 0.5 V becomes 500.000 mV, 13800 V becomes
    // 13.800 kV, and -0.25 A becomes -250.000 mA.
    const struct {
        int i;
        const char* valor;
        const char* unidade;
    } casos[] = {{0, "1.000", "V"},      {1, "500.000", "mV"},   {2, "13.800", "kV"},
                 {3, "0.000", "mV"},     {4, "60.000", "Hz"},    {6, "-250.000", "mA"},
                 {9, "2.500", "MW"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(t.valor[c.i], c.valor);
        EXPECT_EQ(t.unidade[c.i], c.unidade);
    }
    // The last three values are not scaled: 1234.5 stays 1234.500 and 0.95 stays 0.950.
    EXPECT_EQ(t.valor[10], "1234.500");
    EXPECT_EQ(t.valor[11], "0.950");
    EXPECT_EQ(t.valor[12], "1500.000");

    // Value 4, in Hz, is also left out of the scaling: 0.5 would otherwise read 500.000 with a
    // milli prefix.
    PorDouble(b, 32, 0.5);
    EXPECT_EQ(DecodificarCmd88(U(b)).valor[4], "0.500");
    EXPECT_EQ(DecodificarCmd88(U(b)).unidade[4], "Hz");
}

TEST(DecodificacaoComandos, Cmd89) {
    teste::LocaleFixo c(QLocale::c());
    // 108 bytes: eight electrical floats from 0, fifteen mechanical ones from 32, four 2-byte
    // status pairs from 92 and two error floats from 100.
    QByteArray b(108, '\0');
    PorBytes(b, 0, {0x00, 0x00, 0x80, 0x3F});
    PorBytes(b, 28, {0x00, 0x00, 0x80, 0x7F});   // infinity
    PorFloat(b, 32, 7.125f);
    PorFloat(b, 88, 9.5f);
    PorBytes(b, 92, {0x0A, 0x1F});
    PorBytes(b, 98, {0xFF, 0x00});
    PorFloat(b, 100, -1.5f);
    PorFloat(b, 104, 0.001f);
    const TextosCmd89 t = DecodificarCmd89(U(b));
    EXPECT_EQ(t.eletrico[0], "1.000");
    // Infinity prints as zero, as NaN does in the PSD block.
    EXPECT_EQ(t.eletrico[7], "0.000");
    EXPECT_EQ(t.mecanico[0], "7.125");
    EXPECT_EQ(t.mecanico[14], "9.500");
    // A status byte prints as two hex digits and a space, so the text ends in a space too.
    EXPECT_EQ(t.status[0], "0A 1F ");
    EXPECT_EQ(t.status[3], "FF 00 ");
    EXPECT_EQ(t.erro[0], "-1.500");
    EXPECT_EQ(t.erro[1], "0.001");
}

TEST(DecodificacaoComandos, Cmd8ASignatureCountersAndFloats) {
    teste::LocaleFixo c(QLocale::c());
    // texto[0] reads the four bytes as one unsigned number, most significant first, so 1, 0, 0, 0
    // gives 16777216. texto[1] is not that number in plain hexadecimal: for 1 it holds "1000000".
    const struct {
        std::initializer_list<int> assinatura;
        const char* dec;
        const char* hex;
    } casos[] = {{{0, 0, 0, 1}, "1", "1000000"},
                 {{1, 0, 0, 0}, "16777216", "0001"},
                 {{0xFF, 0xFF, 0xFF, 0xFF}, "4294967295", "FFFFFFFF"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dec);
        QByteArray b(60, '\0');
        PorBytes(b, 0, c.assinatura);
        const TextosCmd8A t = DecodificarCmd8A(U(b));
        EXPECT_EQ(t.texto[0], c.dec);
        EXPECT_EQ(t.texto[1], c.hex);
    }
    QByteArray b(60, '\0');
    PorFloat(b, 4, 0.95f);                        // initial power factor
    PorFloat(b, 12, 60.0f);                       // initial frequency
    // Counters are unsigned with the most significant byte first, unlike the floats around them:
    // four FF give 4294967295, and 00 01 00 00 gives 65536.
    PorBytes(b, 20, {0xFF, 0xFF, 0xFF, 0xFF});    // iterations
    PorBytes(b, 36, {0x00, 0x01, 0x00, 0x00});    // learn complete
    PorFloat(b, 52, 0.25f);                       // std residual 2
    PorBytes(b, 56, {0x00, 0x00, 0x01, 0x00});    // reserved
    const TextosCmd8A t = DecodificarCmd8A(U(b));
    EXPECT_EQ(t.texto[2], "0.950");
    EXPECT_EQ(t.texto[4], "60.000");
    EXPECT_EQ(t.texto[6], "4294967295");
    EXPECT_EQ(t.texto[10], "65536");
    EXPECT_EQ(t.texto[15], "0.250");
    // The texts do not follow the block's order to the end: its last four bytes, from 56, are text
    // 11, while text 15 comes from byte 52.
    EXPECT_EQ(t.texto[11], "256");
}

class NovosComandos : public MotorTeste {
protected:
    void SetUp() override {
        MotorTeste::SetUp();
        // The base fixture sets 1, with which the read buttons send nothing to the meter.
        LoginNormal = 0;
    }
    TFormDravikSocNovos_CMD* J() { return FormDravikSocNovos_CMD; }
    QString Texto(const char* nome) {
        // A wrong field name is reported and gives an empty string, so the test goes on without
        // following a null pointer.
        QLineEdit* e = J()->Campo(QString::fromLatin1(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e ? e->text() : QString();
    }
    QList<QGroupBox*> Grupos() {
        return {J()->GroupBoxCMD86, J()->GroupBoxCMD87, J()->GroupBoxCMD88,
                J()->GroupBoxCMD89, J()->GroupBoxCMD8A, J()->GroupBoxCMD8B};
    }
    // isVisible() is also false while the window itself is hidden, so a test has to show the
    // window before counting views.
    QList<QGroupBox*> Visiveis() {
        QList<QGroupBox*> v;
        for (QGroupBox* g : Grupos())
            if (g->isVisible())
                v << g;
        return v;
    }
};

TEST_F(NovosComandos, ViewsOfTheCommandButtons) {
    J()->show();
    EXPECT_EQ(J()->size(), QSize(680, 557));
    EXPECT_EQ(J()->windowTitle(), "DravikSoc Novos Comandos");
    EXPECT_TRUE(Visiveis().isEmpty());
    J()->SpeedButtonCMD89Click();
    EXPECT_EQ(Visiveis(), QList<QGroupBox*>{J()->GroupBoxCMD89});
    J()->SpeedButtonCMD88Click();
    EXPECT_EQ(Visiveis(), QList<QGroupBox*>{J()->GroupBoxCMD88});
    EXPECT_EQ(J()->GroupBoxCMD88->geometry(), QRect(8, 48, 641, 289));
    EXPECT_EQ(J()->GroupBoxCMD88->title(), " COMANDO 88");
    J()->SpeedButtonFECHAR_CMD88Click();
    EXPECT_TRUE(Visiveis().isEmpty());
    // A closed box is shrunk to 89 x 25 as well as hidden, so opening it must set its full size
    // again.
    EXPECT_EQ(J()->GroupBoxCMD88->geometry(), QRect(8, 48, 89, 25));
    J()->SpeedButtonCMD8AClick();
    EXPECT_EQ(J()->GroupBoxCMD8A->geometry(), QRect(8, 48, 593, 401));

    // Closed with a view open, opened again: the panel alone.
    J()->SpeedButtonCMD89Click();
    J()->close();
    J()->show();
    EXPECT_TRUE(Visiveis().isEmpty());
    J()->hide();
}

TEST_F(NovosComandos, ReadingSendsTheCoilThenReadsTheBlock) {
    // Commands 86 and 87 share coil 88 and the block at 37001. The counts are half the byte sizes
    // that the decoders take: 80 registers are 160 bytes and 52 are 104.
    const struct {
        void (TFormDravikSocNovos_CMD::*ler)();
        int coil, registro, quantidade;
    } casos[] = {
        {&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD86Click, 88, 37001, 80},
        {&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD87Click, 88, 37001, 80},
        {&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD88Click, 90, 37201, 52},
        {&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD89Click, 91, 37301, 54},
        {&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD8AClick, 92, 37401, 30},
        {&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD8BClick, 93, 37501, 30},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coil);
        // Requests of the previous case have to go, or the count of two below would not hold.
        // SemReordenar restarts at 0 so that the 85 is seen to come from this reading.
        LimparEntreCasos({sim_});
        SemReordenar = 0;
        teste::Atual()->EnderecoCadastro = 7;
        (J()->*c.ler)();
        const QList<teste::RequisicaoRegistrada> r = sim_->Requisicoes();
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].funcao, 5);
        // Addresses in the requests start at 0: coil 88 goes out as 87 and register 37001 as 7000.
        EXPECT_EQ(r[0].endereco + 1, c.coil);
        EXPECT_EQ(r[0].unidade, 1);
        EXPECT_EQ(r[1].funcao, 4);
        EXPECT_EQ(r[1].endereco + 30001, c.registro);
        EXPECT_EQ(r[1].quantidade, c.quantidade);
        EXPECT_EQ(SemReordenar, 85);
        EXPECT_EQ(EnderecoCadastro, EnderecoAtual);
    }
}

TEST_F(NovosComandos, RefusedCoilShowsOneMessageAndReadsNothing) {
    J()->Campo("EditP1")->setText("antes");
    // The fault covers function 5, the coil write. The message is then the short one, without the
    // remark that the command was sent, and the block is not requested.
    sim_->DefinirFalha(teste::Falha::Excecao, 2, -1, 5);
    teste::Atual()->EnderecoCadastro = 9;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ERRO DE COMUNICAÇÃO"));
    J()->SpeedButtonLER_CMD88Click();
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, "Atenção");
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
    EXPECT_EQ(Leituras(37201), 0);
    EXPECT_EQ(Texto("EditP1"), "antes");
    EXPECT_EQ(SemReordenar, 85);
    EXPECT_EQ(EnderecoCadastro, EnderecoAtual);
}

TEST_F(NovosComandos, ShortReadChangesNothingAndIsTold) {
    teste::LocaleFixo c(QLocale::c());
    QByteArray b(60, '\0');
    PorBytes(b, 0, {0, 0, 0, 1});
    sim_->DefinirInputBytes(1, 37401, b);
    J()->SpeedButtonLER_CMD8AClick();
    EXPECT_EQ(Texto("Edit1"), "1");
    EXPECT_EQ(Texto("Edit2"), "1000000");
    // 8B's fields are its own.
    EXPECT_TRUE(Texto("Edit8B_1").isEmpty());

    // A new value at the meter makes the difference visible: were the short reply decoded, Edit1
    // would show 2.
    PorBytes(b, 0, {0, 0, 0, 2});
    sim_->DefinirInputBytes(1, 37401, b);
    // The fault covers function 4, so the coil goes through and just the block comes back short;
    // hence the message says that the command was sent.
    sim_->DefinirFalha(teste::Falha::MenosRegistros, 1, -1, 4);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, kRespostaNaoLida);
    J()->SpeedButtonLER_CMD8AClick();
    EXPECT_EQ(Texto("Edit1"), "1");
    EXPECT_EQ(dialogos_.Pendentes(), 0);
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, "Atenção");
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
    EXPECT_EQ(dialogos_.Bips(), 1);
}

// The window closed (each way it closes) while the read that follows the coil waits for its
// reply: the reading goes on as with the window open. A silent device gets all six attempts of
// the read and the failure is told once, after the window's show has returned; a reply that
// comes fills the fields and nothing is said.
TEST_F(NovosComandos, ClosedDuringTheReadTheReadingEndsAndItsFailureIsTold) {
    teste::LocaleFixo c(QLocale::c());
    QByteArray b(60, '\0');
    PorBytes(b, 0, {0, 0, 0, 3});
    sim_->DefinirInputBytes(1, 37401, b);
    for (const bool mudo : {true, false}) {
        for (const teste::FormaDeFechar& forma :
             teste::FormasDeFechar([this] { J()->SpeedButtonFecharClick(); }, "Fechar")) {
            SCOPED_TRACE(forma.nome + (mudo ? " mudo" : " respondido"));
            LimparEntreCasos({sim_});
            J()->Campo("Edit1")->setText("antes");
            bool retida = false, mostrada = false;
            dialogos_.EsperarModal([&](QDialog* janela) {
                // Every read's reply held: none can pass, whenever the hook comes.
                sim_->DefinirFalha(teste::Falha::Reter, 0, mudo ? -1 : 1, 4);
                // Registered before the click, because the window is closed from in here while the
                // click below is still waiting for the reply.
                teste::QuandoRetida(*sim_, [&] {
                    retida = true;
                    forma.fechar(janela);
                    if (mudo) {
                        // Holding gives way to silence: the remaining attempts get no reply, and
                        // shorter timeouts keep six of them from slowing the test down.
                        sim_->DefinirFalha(teste::Falha::Silencio, 0, -1, 4);
                        teste::TimeoutsCurtosSemResposta({sim_});
                    } else {
                        sim_->LiberarRetida();
                    }
                });
                J()->SpeedButtonLER_CMD8AClick();
                EXPECT_FALSE(janela->isVisible());
                // Not inside the window's show: its loop was leaving.
                EXPECT_EQ(dialogos_.Pendentes(), mudo ? 1 : 0);
                mostrada = true;
                return int(QDialog::Rejected);
            });
            if (mudo)
                dialogos_.EsperarMensagem(plataforma::BotaoOk, kRespostaNaoLida);
            plataforma::MostrarModal(J());
            EXPECT_TRUE(mostrada);
            EXPECT_TRUE(retida);
            // The message comes from the event loop after MostrarModal has returned, so it is
            // waited for. More events are then run so that an unwanted second message would show
            // up in the list below.
            EXPECT_TRUE(teste::EsperarAte([this] { return dialogos_.Pendentes() == 0; }));
            QCoreApplication::processEvents();
            // The fault goes first, then a reply still held is let go, then the timeouts return to
            // normal, so that the next way of closing does not inherit them.
            sim_->LimparFalha();
            sim_->LiberarRetida();
            teste::TimeoutsNominais();
            // The six attempts repeat the read alone; the coil is written once.
            EXPECT_EQ(CoilsEscritas(), QList<int>{92});
            EXPECT_EQ(Leituras(37401), mudo ? 6 : 1);
            EXPECT_EQ(Texto("Edit1"), mudo ? "antes" : "3");
            EXPECT_EQ(dialogos_.TextosMensagens(), mudo ? QStringList{kRespostaNaoLida} : QStringList{});
            dialogos_.Limpar();
        }
    }
}

TEST_F(NovosComandos, BlocksShownInTheirFields) {
    teste::LocaleFixo c(QLocale::c());
    QByteArray psd(160, '\0');
    PorBytes(psd, 0, {0xFF, 0xFF});
    PorBytes(psd, 32, {0x00, 0x00, 0x80, 0x3F});
    PorFloat(psd, 156, 4.5f);
    sim_->DefinirInputBytes(1, 37001, psd);
    // 87 is read first to show that the two commands, which share a block, keep separate fields:
    // the one of 86 is empty until its own reading.
    J()->SpeedButtonLER_CMD87Click();
    EXPECT_EQ(Texto("EditPSDI1_87"), "   -1");
    EXPECT_EQ(Texto("EditPSDM1_87"), "1.000");
    EXPECT_EQ(Texto("EditPSDS16_87"), "4.500");
    EXPECT_TRUE(Texto("EditPSDI1").isEmpty());
    J()->SpeedButtonLER_CMD86Click();
    EXPECT_EQ(Texto("EditPSDI1"), "   -1");
    EXPECT_EQ(Texto("EditPSDS16"), "4.500");

    QByteArray c88(104, '\0');
    // Byte 8 is value 1, shown in EditP2; its label changes with the prefix, from V to kV.
    PorDouble(c88, 8, 13800);
    PorDouble(c88, 32, 60);
    PorDouble(c88, 88, 0.95);
    sim_->DefinirInputBytes(1, 37201, c88);
    EXPECT_EQ(J()->Rotulo("Label_P2")->text(), "V");
    J()->SpeedButtonLER_CMD88Click();
    EXPECT_EQ(Texto("EditP2"), "13.800");
    EXPECT_EQ(J()->Rotulo("Label_P2")->text(), "kV");
    EXPECT_EQ(Texto("EditP5"), "60.000");
    EXPECT_EQ(J()->Rotulo("Label_P5")->text(), "Hz");
    EXPECT_EQ(Texto("EditP12"), "0.950");
    EXPECT_FALSE(J()->Campo("EditP2")->isEnabled());

    QByteArray c89(108, '\0');
    PorBytes(c89, 92, {0x0A, 0x1F});
    PorFloat(c89, 104, 2.0f);
    sim_->DefinirInputBytes(1, 37301, c89);
    J()->SpeedButtonLER_CMD89Click();
    EXPECT_EQ(Texto("EditMSP1"), "0A 1F ");
    EXPECT_EQ(Texto("EditMEP2"), "2.000");
    EXPECT_TRUE(J()->Campo("EditMSP1")->isEnabled());

    QByteArray c8b(60, '\0');
    // The block's last four bytes go to field 12, in line with text 11 of command 8A. Edit12,
    // without the 8B prefix, stays empty.
    PorBytes(c8b, 56, {0xFF, 0xFF, 0xFF, 0xFF});
    sim_->DefinirInputBytes(1, 37501, c8b);
    J()->SpeedButtonLER_CMD8BClick();
    EXPECT_EQ(Texto("Edit8B_12"), "4294967295");
    EXPECT_TRUE(Texto("Edit12").isEmpty());

    // Closing a view and opening it again shows the last reading.
    J()->show();
    J()->SpeedButtonCMD8BClick();
    J()->SpeedButtonFECHAR_CMD8BClick();
    J()->SpeedButtonCMD8BClick();
    EXPECT_EQ(Texto("Edit8B_12"), "4294967295");
    J()->hide();
}

TEST_F(NovosComandos, OnlyTheAdministratorSendsCommands) {
    LoginNormal = 1;
    J()->SpeedButtonLER_CMD86Click();
    // Not even the coil write reached the meter, so the login is checked before any traffic.
    EXPECT_EQ(sim_->QuantidadeRequisicoes(), 0);
}

TEST_F(NovosComandos, ClosingStopsAndShowsTheMainWindow) {
    for (const teste::FormaDeFechar& forma : teste::FormasDeFechar([this] { J()->SpeedButtonFecharClick(); }, "Fechar")) {
        SCOPED_TRACE(forma.nome);
        // The main window is hidden and the reading loop marked as running, so both results below
        // come from the closing.
        FormMain->hide();
        EstadoLeitura = kLeituraEmLaco;
        J()->show();
        forma.fechar(J());
        EXPECT_FALSE(J()->isVisible());
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
        EXPECT_TRUE(FormMain->isVisible());
    }
}

} // namespace
