// Programming the supervision module end to end against the device simulator on loopback: the
// checks that refuse a programming, "Alterar" for the current device, "Alterar todos" as
// broadcasts to unit 0, the programming file and the alarm view of the reading window.
#include "SupervisaoTeste.h"

#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "platform/Ambiente.h"
#include "reading/PomekLer.h"
#include "supervision/Supervisao_alarmes.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include "support/DispositivoTeste.h"

namespace {

using namespace teste;

// A file that cannot be opened gives an empty array, the same as an empty file, so a failed save
// shows up in the size checks of the caller and not here.
QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole array was accepted. No text mode is set, so the CR LF pairs and lone
// LFs of the cases reach the disk as written, and the file is closed by the destructor before the
// window opens it.
bool GravarArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The values of a programming file as bytes.
QByteArray Valores(const QByteArray& texto) {
    QByteArray v;
    // simplified() turns each run of spaces, CR and LF into one space, so the line breaks of the
    // file count as plain separators. An empty text still splits into one empty piece, which the
    // next test drops.
    for (const QByteArray& t : texto.simplified().split(' '))
        if (!t.isEmpty())
            v.append(char(t.toUInt(nullptr, 16) & 0xFF));
    // The low byte is kept, so "1FF" gives FF, and a piece that is not hexadecimal gives 0,
    // because toUInt returns 0 on failure. Callers that need a well-formed file must therefore
    // check the number of values as well.
    return v;
}

// A programming file's text for these values, the CRC appended.
QByteArray TextoArquivo(QByteArray valores) {
    // The CRC is taken before anything is appended, so it covers just the values passed in. The
    // parameter is a copy, which lets a caller build several texts from one array.
    const uint16_t crc = CalculaCRC16(uint32_t(valores.size()), reinterpret_cast<const uint8_t*>(valores.constData()),
                                      0xFFFF);
    // High byte first, the opposite of the order used on a Modbus serial line. The loader and the
    // check of the saved file rely on this order.
    valores.append(char(crc >> 8)).append(char(crc & 0xFF));
    QByteArray texto;
    // The separator goes before a value, never after the last one, so the text has no trailing
    // line break. Value 16 starts the second line; 301 values plus the CRC make 303, which is 18
    // full lines and one of 15.
    for (int i = 0; i < valores.size(); ++i) {
        if (i > 0)
            texto.append(i % 16 == 0 ? "\r\n" : " ");
        texto.append(QByteArray::number(uint8_t(valores[i]), 16).rightJustified(2, '0').toUpper());
    }
    return texto;
}

class ProgramacaoSupervisao : public JanelaSupervisao {
protected:
    // The device's programming (group 1 alarm 1 of `codigo` with `valor`, release 60 Hz / 10 s)
    // read by the window's showing.
    static ImagemDispositivo Imagem(int codigo = 3, float valor = 1.0f) {
        // Float takes the group, the kind (0 value, 1 delay, 2 hysteresis), the alarm counted from
        // 1 and the number. A code of 0 leaves group 1 without a programmed alarm, which the
        // disabled-alarm case needs.
        ImagemDispositivo imagem;
        if (codigo > 0)
            imagem.Codigos(1, {codigo});
        imagem.Float(1, 0, 1, valor).Liberacao(60, 10);
        return imagem;
    }
    // The registers must be in the simulator before FormShow, since the showing reads them into
    // the edits. The clearing comes last, so that the reads made here are not counted and a test
    // can assert zero requests for the command it runs next.
    void Mostrar(Simulador& sim, const ImagemDispositivo& imagem = Imagem()) {
        sim.DefinirHoldingBytes(kUnidade, 48001, imagem.bytes);
        J()->FormShow();
        LimparEntreCasos({&sim});
    }

    // Keeps the order of arrival, so the result can be compared with an expected sequence once
    // other functions are filtered out.
    static QList<RequisicaoRegistrada> DaFuncao(const Simulador& sim, uint8_t funcao) {
        QList<RequisicaoRegistrada> r;
        for (const auto& q : sim.Requisicoes())
            if (q.funcao == funcao)
                r << q;
        return r;
    }

    // The data bytes of a function-16 frame.
    static QByteArray Dados(const RequisicaoRegistrada& q) { return q.bytes.mid(13); }

    // The 75 writes in order: (protocol address, count).
    static QList<std::pair<int, int>> BlocosEsperados() {
        // Four registers of codes and options, one for the release frequency and one for the
        // release delay, then 72 floats of two registers each (2 groups x 3 kinds x 12 alarms).
        // That is 3 + 72 = 75 writes and 6 + 144 = 150 registers, the last write starting at 48007
        // + 2 * 71 = 48149.
        QList<std::pair<int, int>> b{{H(48001), 4}, {H(48005), 1}, {H(48006), 1}};
        for (int i = 0; i < 72; ++i)
            b.append({H(48007 + 2 * i), 2});
        return b;
    }
    static QList<std::pair<int, int>> Blocos(const QList<RequisicaoRegistrada>& escritas) {
        QList<std::pair<int, int>> b;
        for (const auto& q : escritas)
            b.append({q.endereco, q.quantidade});
        return b;
    }

    // The device's registers 48001..48150 as bytes.
    static QByteArray ImagemNoDispositivo(const Simulador& sim, uint8_t unidade = kUnidade) {
        // High byte of each register first, as on the wire, giving 300 bytes. The first 12 hold
        // the codes, options and release; the float with index i starts at byte 12 + 4 * i.
        QByteArray b;
        for (int r = 48001; r <= 48150; ++r) {
            const uint16_t v = sim.Holding(unidade, r);
            b.append(char(v >> 8)).append(char(v & 0xFF));
        }
        return b;
    }

    // A programming that two groups and the options tell apart from any other.
    void ProgramacaoCompleta() {
        ImagemDispositivo imagem;
        imagem.Codigos(1, {3, 8}).Codigos(2, {21}).Float(1, 0, 1, 1.0f).Float(1, 1, 1, 2.5f).Float(1, 2, 1, 0.125f);
        imagem.Float(1, 0, 2, 5000.0f).Float(2, 0, 1, 50.0f).Float(2, 2, 12, 0.5f).Opcoes(0x12).Liberacao(44, 7);
        Preparar(0, imagem);
    }
};

// ---- Checks ---------------------------------------------------------------------------------------

TEST_F(ProgramacaoSupervisao, LimitesDeValorRetardoHistereseELiberacao) {
    // The texts typed and compared in this test use a decimal point, so the locale object has to
    // live until the test ends.
    LocaleFixo ponto(kPonto);
    struct Caso {
        const char* nome;
        int codigo;
        float valorLido;        // group 1 alarm 1 as the device holds it
        const char* valor;      // typed, nullptr: left as read
        const char* retardo;
        const char* histerese;
        const char* freq;
        const char* timer;
        const char* falha;      // part of the refusal, nullptr: programmed
        const char* foco;       // the edit focused by the refusal
    };
    // The cases sit on both sides of each limit, and the limits themselves are accepted. Near
    // 75000 a float steps by 0.0078125, so 74999.01 stays above 74999.00 even in single precision.
    // A delay or release frequency of 0 passes although it lies below the stated range. Hysteresis
    // is measured against the value: with 10, 2 is exactly 20 % and 2.001 is refused. With 80000
    // and 16001 both rules are broken, and the expected message shows that hysteresis is tested
    // before the value. With code 0 none of the three numbers is checked.
    const Caso casos[] = {
        {"SobI no limite", 3, 1, "74999", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"SobI acima", 3, 1, "74999.01", nullptr, nullptr, nullptr, nullptr,
         "Campo 'Valor' do Alarme1 do Grupo 1 ultrapassado o limite de 74999.00. Verifique os demais campos. "
         "Programação Cancelada."},
        {"SubFP no limite", 13, 1, "1", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"SobTHDI no limite", 21, 1, "100", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"SobUFF acima, grupo 1", 1, 1, "5000000", nullptr, nullptr, nullptr, nullptr,
         "ultrapassado o limite de 4999995.00. Verifique os demais campos. Programação Cancelada!"},
        {"SobF abaixo", 5, 50, "43.9", nullptr, nullptr, nullptr, nullptr,
         "Campo 'Valor' do Alarme1 do Grupo 1 está fora da faixa permitida entre 44.00Hz e 72.00Hz. Verifique os "
         "demais campos. Programação Cancelada."},
        {"SobF 44", 5, 50, "44", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"SobF 72", 5, 50, "72", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"retardo 0", 3, 1, nullptr, "0", nullptr, nullptr, nullptr, nullptr},
        {"retardo 0.4", 3, 1, nullptr, "0.4", nullptr, nullptr, nullptr, nullptr},
        {"retardo 120", 3, 1, nullptr, "120", nullptr, nullptr, nullptr, nullptr},
        {"retardo 0.3", 3, 1, nullptr, "0.3", nullptr, nullptr, nullptr,
         "Campo 'Retardo' do Alarme1 do Grupo 1 esta fora da faixa permitida entre 0.40s e 120.00s verifique os "
         "demais campos. Programação Cancelada.", "EditRetardo1"},
        {"retardo 120.5", 3, 1, nullptr, "120.5", nullptr, nullptr, nullptr, "Campo 'Retardo' do Alarme1"},
        {"liberação 0", 3, 1, nullptr, nullptr, nullptr, "0", nullptr, nullptr},
        {"liberação 44", 3, 1, nullptr, nullptr, nullptr, "44", nullptr, nullptr},
        {"liberação 72", 3, 1, nullptr, nullptr, nullptr, "72", nullptr, nullptr},
        {"liberação 43", 3, 1, nullptr, nullptr, nullptr, "43", nullptr,
         "O campo 'Retardo da Freqüência' esta fora da faixa permitida entre 44Hz e 72Hz. Verifique os demais "
         "campos. Programação Cancelada.", "EditRetFreq"},
        {"liberação 73", 3, 1, nullptr, nullptr, nullptr, "73", nullptr, "'Retardo da Freqüência' esta fora"},
        {"retardo da liberação 121", 3, 1, nullptr, nullptr, nullptr, nullptr, "121",
         "O campo 'Retardo Timer' esta fora da faixa permitida entre 0s e 120s verifique os demais campos. "
         "Programação Cancelada.", "EditRetTimer"},
        {"retardo da liberação 120", 3, 1, nullptr, nullptr, nullptr, nullptr, "120", nullptr},
        {"histerese 20 %", 3, 10, nullptr, nullptr, "2", nullptr, nullptr, nullptr},
        {"histerese acima de 20 %", 3, 10, nullptr, nullptr, "2.001", nullptr, nullptr,
         "Campo 'Histerese' do Alarme1  do Grupo 1 ultrapassou o limite de 20%, verifique os demais campos. "
         "Programação Cancelada."},
        {"histerese antes do valor", 3, 10, "80000", nullptr, "16001", nullptr, nullptr,
         "Campo 'Histerese' do Alarme1  do Grupo 1 ultrapassou"},
        {"histerese de SobDA", 7, 10, nullptr, nullptr, "3", nullptr, nullptr,
         "Programação Cancelada.Valor máximo permitido 999999000.00"},
        {"alarme desabilitado", 0, 0, "1E30", "500", "1E30", nullptr, nullptr, nullptr},
    };
    Simulador& sim = Preparar(0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Showing the window again replaces what the previous case typed, so it must come before
        // the edits are filled. The value read from the device also serves as the base of the 20 %
        // rule when the case types none.
        Mostrar(sim, Imagem(c.codigo, c.valorLido));
        const struct {
            const char* texto;
            QLineEdit* edit;
        } digitados[] = {{c.valor, J()->EditValor[0]},
                         {c.retardo, J()->EditRetardo[0]},
                         {c.histerese, J()->EditHist[0]},
                         {c.freq, J()->EditRetFreq},
                         {c.timer, J()->EditRetTimer}};
        // A null text leaves the edit as the device filled it, so a case can break one rule while
        // the other fields stay valid.
        for (const auto& d : digitados)
            if (d.texto)
                d.edit->setText(QString::fromUtf8(d.texto));
        // The answer is queued before the click because the message box opens inside the handler,
        // which does not return until the box is closed.
        dialogos_.EsperarMensagem(plataforma::BotaoOk,
                                  c.falha ? QString::fromUtf8(c.falha) : QStringLiteral("Dispositivo programado!"));
        J()->SpeedButtonEscritaClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 1);
        const DialogoMostrado& d = dialogos_.Mostrados()[0];
        EXPECT_EQ(d.titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(d.icone, plataforma::Icone::Informacao);
        // Checked on both paths: a refusal that returns early must restore the cursor just as a
        // finished programming does.
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        if (c.falha) {
            // A refusal sends nothing at all.
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
            EXPECT_GE(dialogos_.Bips(), 1);
            // The focus is compared only where the case names an edit. The ASSERT stops the test
            // before a null focus widget is used.
            if (c.foco) {
                ASSERT_NE(J()->focusWidget(), nullptr);
                EXPECT_EQ(J()->focusWidget()->objectName(), QString::fromLatin1(c.foco));
            }
        } else {
            // Only the function 16 frames are counted, since a programming also sends the coil and
            // the read-back. 75 is the full image, so a partial one fails here.
            EXPECT_EQ(DaFuncao(sim, 16).size(), 75);
        }
        LimparEntreCasos({&sim});
    }
}

TEST_F(ProgramacaoSupervisao, SoAPrimeiraFalhaDoGrupo1ENadaDoGrupo2) {
    LocaleFixo ponto(kPonto);
    ImagemDispositivo imagem;
    // Both alarms of group 1 start valid, so the faults of the first two steps come only from what
    // is typed below.
    imagem.Codigos(1, {3, 4}).Float(1, 0, 1, 1.0f).Float(1, 0, 2, 1.0f).Liberacao(60, 10);
    // Group 2 breaks the hysteresis rule, but is never looked at.
    imagem.Codigos(2, {3}).Float(2, 0, 1, 1.0f).Float(2, 2, 1, 5.0f);
    // The faults are then removed one step at a time. Clearing between steps drops the dialogs and
    // the recorded requests but keeps the edits, so each step builds on the fields left by the one
    // before.
    Simulador& sim = Preparar(0);
    Mostrar(sim, imagem);
    J()->EditValor[0]->setText(QStringLiteral("80000"));
    J()->EditValor[1]->setText(QStringLiteral("90000"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Campo 'Valor' do Alarme1 do Grupo 1 ultrapassado"));
    J()->SpeedButtonEscritaClick();
    // Values 80000 and 90000 both pass the limit of 74999.00, yet one message appears: the check
    // of a group stops at its first fault and puts the focus there.
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 1);
    EXPECT_EQ(J()->focusWidget(), J()->EditValor[0]);

    // A release frequency out of range is reported after the alarm.
    LimparEntreCasos({&sim});
    // The value 80000 is still in the first edit. The alarm check and the release check are
    // separate, so both report, in the order in which the expectations are queued.
    J()->EditRetFreq->setText(QStringLiteral("80"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Alarme1 do Grupo 1"))
        .EsperarMensagem(plataforma::BotaoOk, QStringLiteral("'Retardo da Freqüência'"));
    J()->SpeedButtonEscritaClick();
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 2);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    // Group 1 in order: group 2's fault is found, and named with its group.
    LimparEntreCasos({&sim});
    // With group 1 and the release valid, the check goes on to group 2, where a hysteresis of 5
    // against a value of 1 is far above the 0.2 allowed. The broadcast command is used here, which
    // shows that it runs the same group checks as the command for one device.
    J()->EditRetFreq->setText(QStringLiteral("60"));
    J()->EditValor[0]->setText(QStringLiteral("1"));
    J()->EditValor[1]->setText(QStringLiteral("1"));
    dialogos_.EsperarMensagem(plataforma::BotaoOk,
                              QStringLiteral("Campo 'Histerese' do Alarme1  do Grupo 2 ultrapassou o limite de 20%"));
    J()->SpeedButtonAlterar_todosClick();
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 1);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

TEST_F(ProgramacaoSupervisao, CamposQueNaoSaoNumerosCancelam) {
    LocaleFixo ponto(kPonto);
    Simulador& sim = Preparar(0);
    struct Caso {
        const char* nome;
        std::function<void()> digitar;
        const char* texto;   // the whole message
    };
    // One wrong field of a kind is named with its alarm; two of the same kind give the general
    // message for alarms 1 to 12. The group 2 case gets the general message although one edit was
    // typed. A lone "-", "6." with nothing after the point, and a fraction in the release delay
    // count as invalid. The lambdas run later, after the window has been shown.
    const Caso casos[] = {
        {"letras na histerese 3", [&] { J()->EditHist[2]->setText(QStringLiteral("abc")); },
         "Campo 'histerese' do Alarme3 é inválido, verifique os demais campos. Programação Cancelada."},
        {"dois valores",
         [&] {
             J()->EditValor[0]->setText(QStringLiteral("x"));
             J()->EditValor[4]->setText(QStringLiteral("y"));
         },
         "Verifique o campo 'Valor' dos Alarmes de 1 a 12, campo inválido. Programação Cancelada."},
        {"retardo 12", [&] { J()->EditRetardo[11]->setText(QStringLiteral("-")); },
         "Campo 'Retardo' do Alarme12 é inválido, verifique os demais campos. Programação Cancelada."},
        // Typed while group 2 was shown, then group 1 shown: refused all the same.
        {"histerese do grupo 2",
         [&] {
             J()->RadioButtonAL2->setChecked(true);
             J()->EditHist[0]->setText(QStringLiteral("abc"));
             J()->RadioButtonAL1->setChecked(true);
         },
         "Verifique o campo 'histerese' dos Alarmes de 1 a 12, campo inválido. Programação Cancelada."},
        {"frequência de liberação", [&] { J()->EditRetFreq->setText(QStringLiteral("a")); },
         "Campo 'Retardo da Freq' possui um valor inválido, verifique também os demais campos! Programação "
         "Cancelada!"},
        // A number that is not whole cannot go to the device.
        {"retardo da liberação 1.5", [&] { J()->EditRetTimer->setText(QStringLiteral("1.5")); },
         "Campo 'Retardo Timer' possui um valor inválido, verifique também os demais campos! Programação "
         "Cancelada!"},
        {"os dois da liberação",
         [&] {
             J()->EditRetFreq->setText(QStringLiteral("6."));
             J()->EditRetTimer->setText(QStringLiteral("z"));
         },
         "Verifique os campos 'Retardo da Freq, Retardo Timer, Partidas e Operação' possui um valor inválido, "
         "verifique também os demais campos! Programação Cancelada!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case runs through both commands. The window is shown afresh each time, because a
        // refused field keeps its wrong text and would spoil the next run.
        for (bool todos : {false, true}) {
            Mostrar(sim);
            c.digitar();
            // Any message is let through here; the comparison below is with the complete text,
            // which tells the singular message from the general one.
            dialogos_.EsperarMensagem();
            if (todos)
                J()->SpeedButtonAlterar_todosClick();
            else
                J()->SpeedButtonEscritaClick();
            ASSERT_EQ(dialogos_.Mostrados().size(), 1);
            EXPECT_EQ(dialogos_.Mostrados()[0].texto, QString::fromUtf8(c.texto));
            EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
            EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
            EXPECT_FALSE(dialogos_.CursorEsperaLigado());
            LimparEntreCasos({&sim});
        }
    }
}

// ---- "Alterar" ------------------------------------------------------------------------------------

TEST_F(ProgramacaoSupervisao, AlterarEscreveAImagemEOCoilELeDeVolta) {
    LocaleFixo ponto(kPonto);
    Simulador& sim = Preparar(0);
    ImagemDispositivo lida;
    lida.Codigos(1, {3, 8}).Codigos(2, {21}).Float(1, 0, 1, 1.0f).Float(1, 1, 1, 2.5f).Float(2, 2, 12, 0.75f);
    lida.Float(2, 0, 1, 50.0f).Liberacao(60, 10);
    Mostrar(sim, lida);
    // The four buttons are set by hand so that the options byte sent differs from the 0 the device
    // held. If the window sent back what it had read, the comparison with 12 in the first block
    // would fail.
    J()->RadioButtonHA->setChecked(true);
    J()->RadioButtonFN->setChecked(true);
    J()->RadioButtonNA_RL1->setChecked(true);
    J()->RadioButtonNF_RL2->setChecked(true);
    // Both groups go out, whichever is shown.
    J()->RadioButtonAL2->setChecked(true);
    LimparEntreCasos({&sim});
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo programado!"));
    // Clicking the button, and not calling its handler, also covers the connection between the two
    // and the enabled state.
    J()->SpeedButtonEscrita->click();

    const QList<RequisicaoRegistrada> r = sim.Requisicoes();
    // 75 writes, one coil and five reads. It is an ASSERT because the entries up to index 80 are
    // used below.
    ASSERT_EQ(r.size(), 75 + 1 + 5);
    const QList<RequisicaoRegistrada> escritas = r.mid(0, 75);
    for (const auto& q : escritas) {
        EXPECT_EQ(q.funcao, 16);
        EXPECT_EQ(q.unidade, kUnidade);
    }
    EXPECT_EQ(Blocos(escritas), BlocosEsperados());
    // Group 1 codes come first, then group 2, then the options byte 12 and a zero. The 04 at the
    // start is code 3, and the options share register 48004 with that zero, hence the 0x1200 read
    // from the device further down.
    EXPECT_EQ(Dados(escritas[0]), QByteArray::fromHex("0408000000201200"));
    // The two release numbers go high byte first: 003c is 60 Hz and 000a is 10 s. The floats that
    // follow travel in the byte order of memory instead, so 1.0 is 00 00 80 3f, not 3f 80 00 00.
    EXPECT_EQ(Dados(escritas[1]), QByteArray::fromHex("003c"));
    EXPECT_EQ(Dados(escritas[2]), QByteArray::fromHex("000a"));
    EXPECT_EQ(Dados(escritas[3]), QByteArray::fromHex("0000803f"));   // 1.0
    EXPECT_EQ(escritas[74].endereco, H(48149));
    float ultimo = 0;
    // The last write is group 2, hysteresis, alarm 12, which shows that the order runs over
    // groups, kinds and alarms up to the very end. memcpy avoids reading a float through a
    // misaligned pointer.
    std::memcpy(&ultimo, Dados(escritas[74]).constData(), 4);
    EXPECT_EQ(ultimo, 0.75f);
    // Coil 88 on, then the read-back.
    EXPECT_EQ(r[75].funcao, 5);
    EXPECT_EQ(r[75].unidade, kUnidade);
    // Bytes 8 to 11 of a function 5 frame are the address and the state. Coil 88 has protocol
    // address 87, which is 0057, and ff00 means on.
    EXPECT_EQ(r[75].bytes.mid(8, 4), QByteArray::fromHex("0057ff00"));
    // The floats are read one group at a time: 36 floats take 72 registers, so the second group
    // starts at 48007 + 72 = 48079.
    const std::pair<int, int> leituras[] = {{40006, 1}, {48001, 4}, {48005, 2}, {48007, 72}, {48079, 72}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r[76 + i].funcao, 3) << i;
        EXPECT_EQ(r[76 + i].endereco, H(leituras[i].first)) << i;
        EXPECT_EQ(r[76 + i].quantidade, leituras[i].second) << i;
    }
    EXPECT_TRUE(sim.Coil(kUnidade, 88));
    EXPECT_EQ(sim.Holding(kUnidade, 48004), 0x1200);
    EXPECT_EQ(J()->PainelStatus(), QStringLiteral("Alterada a Programação do Medidor"));
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    // The window shows what the device now holds.
    EXPECT_TRUE(J()->RadioButtonAL2->isChecked());
    // Group 2 stayed selected through the read-back, so the first edit shows its 50 and not the
    // 1.0 of group 1.
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("50.00"));
    EXPECT_TRUE(J()->RadioButtonHA->isChecked());
    EXPECT_TRUE(J()->RadioButtonNF_RL2->isChecked());
}

TEST_F(ProgramacaoSupervisao, AlterarParaNoBlocoRecusadoENoCoilQueFalha) {
    LocaleFixo ponto(kPonto);
    Simulador& sim = Preparar(0);
    Mostrar(sim);
    J()->EditValor[0]->setText(QStringLiteral("7"));
    // Taken after the showing and before the command, so the two halves can be compared with what
    // the device held before the partial write.
    const QByteArray antes = ImagemNoDispositivo(sim);

    // The tenth float is refused: what went before stays written, nothing follows.
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 2, -1, 16, 48007 + 2 * 9);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("ILEGAL_DATA_ADDRESS"));
    J()->SpeedButtonEscritaClick();
    QList<RequisicaoRegistrada> r = sim.Requisicoes();
    ASSERT_EQ(r.size(), 13);
    for (const auto& q : r)
        EXPECT_EQ(q.funcao, 16);
    EXPECT_EQ(r[12].endereco, H(48025));
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    const QByteArray depois = ImagemNoDispositivo(sim);
    // The first 12 + 36 = 48 bytes cover the blocks accepted before the refusal, among them the
    // new 7.0. Nothing is rolled back, so the device is left with a mixed programming.
    EXPECT_NE(depois.left(12 + 9 * 4), antes.left(12 + 9 * 4));
    EXPECT_EQ(depois.mid(12 + 9 * 4), antes.mid(12 + 9 * 4));
    // There is no read-back after a failure, so the operator keeps the typed value and can try
    // again.
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("7"));
    EXPECT_NE(J()->PainelStatus(), QStringLiteral("Alterada a Programação do Medidor"));
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());

    // The coil refused: an error, not "Dispositivo programado!", and no read-back.
    sim.LimparFalha();
    // The earlier fault has to be lifted first, or the writes would stop at the tenth float again
    // and never reach the coil.
    LimparEntreCasos({&sim});
    sim.DefinirFalhaNoEndereco(Falha::Excecao, 4, -1, 5, 88);
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar"));
    J()->SpeedButtonEscritaClick();
    EXPECT_EQ(DaFuncao(sim, 16).size(), 75);
    // Only presence is asserted, which leaves the number of attempts at the coil open, while the
    // single message and the missing reads are fixed.
    EXPECT_FALSE(DaFuncao(sim, 5).isEmpty());
    EXPECT_TRUE(DaFuncao(sim, 3).isEmpty());
    EXPECT_EQ(dialogos_.TextosMensagens().size(), 1);

    // No device selected: nothing goes out.
    sim.LimparFalha();
    LimparEntreCasos({&sim});
    // An address of -1 stands for no selection. It must stop the command before the first frame,
    // but not silently: the operator still gets the communication message.
    teste::Atual()->Endereco = -1;
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Não foi possível comunicar"));
    J()->SpeedButtonEscritaClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// ---- "Alterar todos" -------------------------------------------------------------------------------

TEST_F(ProgramacaoSupervisao, AlterarTodosDifundeParaAUnidade0) {
    LocaleFixo ponto(kPonto);
    Simulador& sim = Preparar(0);
    ImagemDispositivo lida;
    lida.Codigos(1, {3, 8}).Codigos(2, {21}).Float(1, 0, 1, 1.0f).Float(2, 2, 12, 0.75f).Liberacao(60, 10);
    Mostrar(sim, lida);
    // A snapshot of the 36 alarm edits and the two release edits, taken by a lambda called on the
    // spot. It is compared after the command because a broadcast has no read-back and must leave
    // the window as it was.
    const QStringList textos = [this] {
        QStringList t;
        for (int k = 0; k < kAlarmesGrupo; ++k)
            t << J()->EditValor[k]->text() << J()->EditRetardo[k]->text() << J()->EditHist[k]->text();
        return t << J()->EditRetFreq->text() << J()->EditRetTimer->text();
    }();
    // The commands are off while the frames go out, and the window keeps being served.
    bool desligados = false;
    // The timer fires only if the handler serves events while it sends. The two commands called
    // inside it go past the disabled buttons, so the handlers have to turn them away themselves; a
    // frame from either would break the count of 76 or the check for unit 0. If events were never
    // served, the flag would stay false.
    QTimer::singleShot(0, J(), [this, &desligados] {
        desligados = !J()->SpeedButtonLeitura->isEnabled() && !J()->SpeedButtonEscrita->isEnabled() &&
                     !J()->SpeedButtonAlterar_todos->isEnabled() && !J()->SpeedButtonSalvar_Como->isEnabled() &&
                     !J()->SpeedButtonCarregar->isEnabled();
        J()->SpeedButtonEscritaClick();
        J()->SpeedButtonLeituraClick();
    });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Dispositivo programado!"));
    J()->SpeedButtonAlterar_todos->click();
    EXPECT_TRUE(desligados);
    // Nothing answers a broadcast: the frames are left to arrive.
    ASSERT_TRUE(sim.EsperarRequisicoes(76));
    const QList<RequisicaoRegistrada> r = sim.Requisicoes();
    // The wait above returns once 76 frames are in; the exact count then rules out more. 75 writes
    // and the coil leave no room for a read-back.
    ASSERT_EQ(r.size(), 76);
    for (const auto& q : r)
        EXPECT_EQ(q.unidade, 0);
    const QList<RequisicaoRegistrada> escritas = r.mid(0, 75);
    EXPECT_EQ(Blocos(escritas), BlocosEsperados());
    // Same layout as for a single device, but the options byte is 0 because the image read sets no
    // options and no button was changed.
    EXPECT_EQ(Dados(escritas[0]), QByteArray::fromHex("0408000000200000"));
    EXPECT_EQ(Dados(escritas[1]), QByteArray::fromHex("003c"));
    EXPECT_EQ(Dados(escritas[2]), QByteArray::fromHex("000a"));
    EXPECT_EQ(r[75].funcao, 5);
    EXPECT_EQ(r[75].bytes.mid(8, 4), QByteArray::fromHex("0057ff00"));
    // The unit took the broadcasts.
    EXPECT_EQ(sim.Holding(kUnidade, 48005), 60);
    EXPECT_EQ(sim.Holding(kUnidade, 48006), 10);
    EXPECT_EQ(J()->PainelStatus(), QStringLiteral("Alterada a Programação dos Medidores"));
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Informacao);
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
    EXPECT_TRUE(J()->SpeedButtonEscrita->isEnabled());
    QStringList depois;
    for (int k = 0; k < kAlarmesGrupo; ++k)
        depois << J()->EditValor[k]->text() << J()->EditRetardo[k]->text() << J()->EditHist[k]->text();
    depois << J()->EditRetFreq->text() << J()->EditRetTimer->text();
    EXPECT_EQ(depois, textos);

    // A release frequency of 80 or a release delay of 1.5: nothing goes out.
    for (auto [edit, texto] : {std::pair{J()->EditRetFreq, "80"}, std::pair{J()->EditRetTimer, "1.5"}}) {
        SCOPED_TRACE(texto);
        Mostrar(sim, lida);
        edit->setText(QString::fromLatin1(texto));
        dialogos_.EsperarMensagem();
        J()->SpeedButtonAlterar_todosClick();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        LimparEntreCasos({&sim});
    }
}

TEST_F(ProgramacaoSupervisao, AlterarTodosSemConexaoMostraSoOErro) {
    Simulador& sim = Preparar(0);
    Mostrar(sim);
    // The open connection is dropped and the window is pointed at another loopback address on a
    // free port, so a new connection finds nobody listening. Without the abort the command could
    // still use the old socket.
    Conexao().ClientSocket->abort();
    teste::Atual()->IP = QStringLiteral("127.0.0.9");
    plataforma::DefinirPortaModbus(IPAtual, PortaLivre(IPAtual));
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("comunica"));
    J()->SpeedButtonAlterar_todosClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    EXPECT_NE(J()->PainelStatus(), QStringLiteral("Alterada a Programação dos Medidores"));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// The connection lost between two broadcasts: the next frame cannot leave, and no success is
// claimed.
TEST_F(ProgramacaoSupervisao, AlterarTodosParaQuandoAConexaoCai) {
    Simulador& sim = Preparar(0);
    Mostrar(sim);
    // The abort runs the first time the handler serves events. By then one frame has left, which
    // is why exactly one request is expected below.
    QTimer::singleShot(0, J(), [] { Conexao().ClientSocket->abort(); });
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("comunica"));
    J()->SpeedButtonAlterar_todosClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Erro"));
    // A broadcast brings no answer that would show the frame has arrived, so the test waits for it
    // before counting.
    ASSERT_TRUE(sim.EsperarRequisicoes(1));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 1);
    EXPECT_NE(J()->PainelStatus(), QStringLiteral("Alterada a Programação dos Medidores"));
    // The commands are switched off during the sending, so the failure path has to switch them on
    // again, as it has to restore the cursor.
    EXPECT_TRUE(J()->SpeedButtonAlterar_todos->isEnabled());
    EXPECT_FALSE(dialogos_.CursorEsperaLigado());
}

TEST_F(ProgramacaoSupervisao, AcessoRestritoNaoEscreveNoDispositivo) {
    Simulador& sim = Preparar(0);
    // Set before the window is shown, so that the button states checked below are those of a
    // showing under restricted access.
    AcessoRestrito = 1;
    Mostrar(sim);
    EXPECT_FALSE(J()->SpeedButtonEscrita->isEnabled());
    EXPECT_FALSE(J()->SpeedButtonAlterar_todos->isEnabled());
    EXPECT_TRUE(J()->SpeedButtonLeitura->isEnabled());
    EXPECT_TRUE(J()->SpeedButtonSalvar_Como->isEnabled());
    // Calling the handlers directly goes around the disabled buttons. They must refuse on their
    // own, and without a message, since any dialog would be recorded.
    J()->SpeedButtonEscritaClick();
    J()->SpeedButtonAlterar_todosClick();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
}

// ---- Option buttons --------------------------------------------------------------------------------

TEST_F(ProgramacaoSupervisao, SoltarOBotaoDeOpcaoTiraOFoco) {
    Simulador& sim = Preparar(0);
    Mostrar(sim);
    QRadioButton* nf = J()->RadioButtonNF_RL1;
    nf->setFocus();
    // The button is checked in code, so the release event sent below is responsible for the loss
    // of focus alone and not for the choice.
    nf->setChecked(true);
    ASSERT_EQ(J()->focusWidget(), nf);
    QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), nf->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(nf, &solta);
    // Lets work posted by the release run before the focus is examined.
    QCoreApplication::processEvents();
    EXPECT_NE(J()->focusWidget(), nf);
    EXPECT_TRUE(nf->isChecked());
    EXPECT_FALSE(J()->RadioButtonNA_RL1->isChecked());
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// ---- Programming file ------------------------------------------------------------------------------

TEST_F(ProgramacaoSupervisao, ArquivoGravadoEIdaEVolta) {
    LocaleFixo ponto(kPonto);
    Simulador& sim = Preparar(0);
    stDisp[kUnidade].TipoLigacao = 0x0103;   // the low byte goes into the file
    // The image gives both groups, a delay, the last hysteresis and the options distinct values,
    // so a field lost or swapped in the file would show after loading.
    ImagemDispositivo lida;
    lida.Codigos(1, {3, 8}).Codigos(2, {21}).Float(1, 0, 1, 1.5f).Float(1, 1, 1, 2.5f).Float(2, 2, 12, 0.75f);
    lida.Opcoes(0x15).Liberacao(60, 10);
    Mostrar(sim, lida);
    // The programming commands refuse a delay of 1.5, but saving accepts it and writes the whole
    // part, so the file holds 1 and the edit shows 1 after loading.
    J()->EditRetTimer->setText(QStringLiteral("1.5"));
    const QString caminho = Caminho(QStringLiteral("spv.txt"));
    // The expectations are used up in order: the file dialog first, then the message. Both are
    // recorded, hence the two entries checked below.
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Programação salva!"));
    J()->SpeedButtonSalvar_Como->click();
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[0].tipo, DialogoMostrado::SalvarArquivo);
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Salvar Programa"));
    EXPECT_EQ(dialogos_.Mostrados()[0].texto, QStringLiteral("Arquivo Programação|*.txt"));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(J()->PainelStatus(), caminho);
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);

    const QByteArray texto = LerArquivo(caminho);
    // The text is split at LF only, so each full line keeps its CR: 16 values take 16 * 3 - 1 = 47
    // characters, plus the CR. The last line has 15 values, 44 characters, and no line break.
    const QList<QByteArray> linhas = texto.split('\n');
    ASSERT_EQ(linhas.size(), 19);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(linhas[i], linhas[i].left(16 * 3 - 1) + '\r') << i;
    EXPECT_EQ(linhas[18].size(), 15 * 3 - 1);
    EXPECT_FALSE(texto.endsWith('\n'));
    EXPECT_EQ(texto.count('\r'), 18);
    const QByteArray v = Valores(texto);
    ASSERT_EQ(v.size(), 303);
    EXPECT_EQ(v.left(8), QByteArray::fromHex("0408000000201500"));
    EXPECT_EQ(v.mid(8, 4), QByteArray::fromHex("003c0001"));   // 1.5 truncated
    EXPECT_EQ(uint8_t(v[300]), 0x03);
    // The CRC covers 301 values, the 300 of the programming and the type byte, so a change to the
    // type is detected as well.
    const uint16_t crc = CalculaCRC16(301, reinterpret_cast<const uint8_t*>(v.constData()), 0xFFFF);
    EXPECT_EQ(uint8_t(v[301]), crc >> 8);
    EXPECT_EQ(uint8_t(v[302]), crc & 0xFF);

    // The window read afresh from a device with nothing programmed, then the file loaded.
    stDisp[kUnidade].TipoLigacao = 3;
    // An empty device clears the edits first. Without this the checks after loading could pass on
    // values left over from the save.
    Mostrar(sim, ImagemDispositivo{});
    ASSERT_EQ(J()->EditValor[0]->text(), QStringLiteral("0.000"));
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo Carregado"));
    J()->SpeedButtonCarregar->click();
    ASSERT_EQ(dialogos_.Mostrados().size(), 2);
    EXPECT_EQ(dialogos_.Mostrados()[0].tipo, DialogoMostrado::AbrirArquivo);
    EXPECT_EQ(dialogos_.Mostrados()[0].texto, QStringLiteral("Arquivo de Programação|*.txt"));
    EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(dialogos_.Mostrados()[1].icone, plataforma::Icone::Informacao);
    EXPECT_EQ(J()->PainelStatus(), caminho);
    // Loading only fills the window; the device receives nothing until a programming command is
    // given.
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    EXPECT_EQ(EdicaoLiberada, 1);
    EXPECT_EQ(Codigos(1), Esperado({3, 8}));
    EXPECT_EQ(Codigos(2), Esperado({21}));
    EXPECT_EQ(J()->ComboBoxGrand[1]->currentText(), QStringLiteral("08 - SobDS"));
    EXPECT_EQ(J()->EditValor[0]->text(), QStringLiteral("1.500"));
    EXPECT_EQ(J()->EditRetardo[0]->text(), QStringLiteral("2.50"));
    EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("60"));
    EXPECT_EQ(J()->EditRetTimer->text(), QStringLiteral("1"));
    // The array counts from 0, so [1][11] is group 2, alarm 12, the last float of the file.
    EXPECT_EQ(HistereseAlarme[1][11], 0.75f);
    EXPECT_TRUE(J()->RadioButtonHA->isChecked());
    EXPECT_TRUE(J()->RadioButtonFF->isChecked());
    EXPECT_TRUE(J()->RadioButtonNF_RL1->isChecked());
    EXPECT_TRUE(J()->RadioButtonNA_RL2->isChecked());
    // The image in memory is the first 300 values exactly; the type byte and the CRC belong to the
    // file and are not part of it.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ImagemSupervisao), 300), v.left(300));

    // No device selected: the type byte is 0.
    teste::Atual()->Endereco = -1;
    LimparEntreCasos({&sim});
    dialogos_.EsperarArquivo(caminho).EsperarMensagem();
    J()->SpeedButtonSalvar_ComoClick();
    EXPECT_EQ(uint8_t(Valores(LerArquivo(caminho))[300]), 0);
}

TEST_F(ProgramacaoSupervisao, ArquivoRecusadoNaoMudaAJanela) {
    LocaleFixo ponto(kPonto);
    Simulador& sim = Preparar(0);
    // The arrays below are filled with zeros, so their type byte at index 300 is 0 and has to
    // match the device. Otherwise the cases meant for other faults could be refused for the type.
    stDisp[kUnidade].TipoLigacao = 0;
    ImagemDispositivo lida;
    lida.Codigos(1, {3}).Float(1, 0, 1, 9.0f).Liberacao(50, 20);
    Mostrar(sim, lida);
    QByteArray valores(301, '\0');
    valores[0] = 0x08;   // code 4 in group 1
    // Bytes 8 and 9 are register 48005, the release frequency, high byte first. 44 is the lowest
    // value allowed besides 0.
    valores[9] = 44;
    const QString caminho = Caminho(QStringLiteral("carregar.txt"));
    const QByteArray imagemAntes(reinterpret_cast<const char*>(ImagemSupervisao), 300);
    const QString valorAntes = J()->EditValor[0]->text();

    QByteArray editado = TextoArquivo(valores);
    editado[1] = '9';   // "09": one value changed, the CRC not
    QByteArray curto = TextoArquivo(valores);
    // The last value is two digits and a space before them, so three characters remove exactly one
    // value.
    curto.chop(3);      // 302 values
    QByteArray outroTipo = valores;
    // The CRC is computed after this change and is therefore right, which leaves the type as the
    // only reason to refuse. The 5 appears as TL 05 in the message.
    outroTipo[300] = 5;
    struct Caso {
        const char* nome;
        QByteArray texto;
        const char* mensagem;
        const char* titulo;
        plataforma::Icone icone;
    };
    const Caso casos[] = {
        {"um valor editado", editado, "Arquivo de programação corrompido!", "ERRO", plataforma::Icone::Erro},
        {"302 valores", curto, "Não foi possível ler o arquivo de programação!", "AVISO", plataforma::Icone::Aviso},
        {"outro tipo de ligação", TextoArquivo(outroTipo), "Arquivo de programação para TL 05 , programação cancelada!",
         "ERRO", plataforma::Icone::Erro},
        {"texto que não é número", QByteArray("04 zz ") + TextoArquivo(valores), "Arquivo de programação corrompido!",
         "ERRO", plataforma::Icone::Erro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(GravarArquivo(caminho, c.texto));
        dialogos_.EsperarArquivo(caminho).EsperarMensagem();
        J()->SpeedButtonCarregarClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[1].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QString::fromLatin1(c.titulo));
        EXPECT_EQ(dialogos_.Mostrados()[1].icone, c.icone);
        // The image, the edit and the code list are checked apart, because a loader that copied
        // the values before verifying them would already have changed the image.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ImagemSupervisao), 300), imagemAntes);
        EXPECT_EQ(J()->EditValor[0]->text(), valorAntes);
        EXPECT_EQ(Codigos(1), Esperado({3}));
        EXPECT_FALSE(dialogos_.CursorEsperaLigado());
        LimparEntreCasos({&sim});
    }

    // Cancelled, or a file that cannot be opened: said so.
    for (const QString& escolhido : {QString(), Caminho(QStringLiteral("nao-existe.txt"))}) {
        dialogos_.EsperarArquivo(escolhido).EsperarMensagem();
        J()->SpeedButtonCarregarClick();
        ASSERT_EQ(dialogos_.Mostrados().size(), 2);
        EXPECT_EQ(dialogos_.Mostrados()[1].texto, QStringLiteral("Não foi possível abrir o arquivo de programação!"));
        EXPECT_EQ(dialogos_.Mostrados()[1].titulo, QStringLiteral("AVISO"));
        LimparEntreCasos({&sim});
    }

    // Several digits, lower case, one value a line: the low byte counts.
    valores[0] = char(0xFF);
    QByteArray solto = TextoArquivo(valores);
    solto.replace(0, 2, "1FF");
    // The spaces become LF while the CR LF pairs stay, so the loader meets mixed line ends, one
    // value a line and lower case digits in one file.
    ASSERT_TRUE(GravarArquivo(caminho, solto.toLower().replace(' ', '\n')));
    dialogos_.EsperarArquivo(caminho).EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Arquivo Carregado"));
    J()->SpeedButtonCarregarClick();
    EXPECT_EQ(ImagemSupervisao[0], 0xFF);
    EXPECT_EQ(J()->EditRetFreq->text(), QStringLiteral("44"));
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
}

// ---- Alarm view ------------------------------------------------------------------------------------

class VistaAlarmes : public JanelaSupervisao {
protected:
    // The base class goes first and the view is created on top of it; TearDown takes them down in
    // the reverse order. The pointer is global and is the one the reading window opens, so it is
    // set to null after the delete.
    void SetUp() override {
        JanelaSupervisao::SetUp();
        FormSPV_Alarmes = new TFormSPV_Alarmes();
    }
    void TearDown() override {
        delete FormSPV_Alarmes;
        FormSPV_Alarmes = nullptr;
        JanelaSupervisao::TearDown();
    }
    TFormSPV_Alarmes* V() { return FormSPV_Alarmes; }

    // Group 1 comes before group 2, twelve boxes each, so index 12 is the first alarm of group 2.
    // The caption checks depend on this order.
    QList<QCheckBox*> Caixas() {
        QList<QCheckBox*> c;
        for (QCheckBox* x : V()->CheckBoxALM1)
            c << x;
        for (QCheckBox* x : V()->CheckBoxALM2)
            c << x;
        return c;
    }
    QList<QLineEdit*> Edits() {
        return {V()->EditSPV_Alm_Operacao, V()->EditSPV_Alm_Partidas, V()->EditStatusRL1,
                V()->EditStatusRL2,        V()->EditStatusALM1,       V()->EditStatusALM2};
    }
    // Puts the view in a state it does not have by itself, so that clearing, or leaving it alone,
    // can be told apart. The caption X also shows whether the captions are rewritten.
    void Sujar() {
        for (QLineEdit* e : Edits())
            e->setText(QStringLiteral("12"));
        for (QCheckBox* c : Caixas()) {
            c->setChecked(true);
            c->setText(QStringLiteral("X"));
        }
    }
};

TEST_F(VistaAlarmes, AbertaPelaLeituraLimpaENaoClicavel) {
    Simulador& sim = Preparar(0);
    EXPECT_EQ(V()->windowTitle(), QStringLiteral("Supervisão dos Alarmes"));
    EXPECT_EQ(V()->GroupBoxGrupoAlm1->title(), QStringLiteral("Grupo 1 de Alarmes"));
    // For these two models the button of the reading window does nothing. They are tried before
    // the view is ever shown, so a visible view could only come from this click.
    for (int modelo : {160, 161}) {
        teste::Atual()->Modelo = modelo;
        FormPomekLer->SpeedButtonSupervisaoClick();
        EXPECT_FALSE(V()->isVisible());
    }
    teste::Atual()->Modelo = 152;
    // Done before the opening, which must therefore clear the boxes and edits and put the captions
    // back.
    Sujar();
    FormPomekLer->SpeedButtonSupervisaoClick();
    EXPECT_TRUE(V()->isVisible());
    QStringList legendas;
    for (QCheckBox* c : Caixas()) {
        EXPECT_FALSE(c->isChecked());
        legendas << c->text();
        // The operator cannot change them.
        EXPECT_FALSE(c->isEnabled());
        // click() has no effect on a disabled box, unlike setChecked, so this follows what an
        // operator could do with the mouse.
        c->click();
        EXPECT_FALSE(c->isChecked());
    }
    EXPECT_EQ(legendas.first(), QStringLiteral("ALM1_1"));
    EXPECT_EQ(legendas[11], QStringLiteral("ALM1_12"));
    EXPECT_EQ(legendas[12], QStringLiteral("ALM2_1"));
    EXPECT_EQ(legendas.last(), QStringLiteral("ALM2_12"));
    for (QLineEdit* e : Edits())
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
    V()->SpeedButtonFecharClick();
    EXPECT_FALSE(V()->isVisible());
}

TEST_F(VistaAlarmes, ResetLigaOCoil88ELimpa) {
    Simulador& sim = Preparar(0);
    Sujar();
    V()->SpeedButtonReset->click();
    const QList<RequisicaoRegistrada> r = sim.Requisicoes();
    // Just one frame, with no read afterwards: the view is cleared because the device accepted the
    // coil and not because it was read again.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].funcao, 5);
    EXPECT_EQ(r[0].unidade, kUnidade);
    EXPECT_EQ(r[0].bytes.mid(8, 4), QByteArray::fromHex("0057ff00"));
    for (QCheckBox* c : Caixas()) {
        EXPECT_FALSE(c->isChecked());
        EXPECT_EQ(c->text(), QStringLiteral("X"));   // captions stay
    }
    for (QLineEdit* e : Edits())
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(dialogos_.Mostrados().isEmpty());

    // The device does not take it: said so, and the view stays.
    LimparEntreCasos({&sim});
    // The successful reset emptied the view, so it is filled again. The state set here also serves
    // the cases at the end, which expect to find it unchanged.
    Sujar();
    // The fault is tied to function 5, the only one a reset uses. The view may be cleared only
    // after the device has confirmed, or it would hide alarms that are still held.
    sim.DefinirFalha(Falha::Excecao, 4, -1, 5);
    dialogos_.EsperarMensagem();
    V()->SpeedButtonResetClick();
    ASSERT_EQ(dialogos_.Mostrados().size(), 1);
    EXPECT_EQ(dialogos_.Mostrados()[0].texto, QStringLiteral("Falha na comunicação!\n\nContador não foi zerado."));
    EXPECT_EQ(dialogos_.Mostrados()[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos_.Mostrados()[0].icone, plataforma::Icone::Erro);
    EXPECT_GE(dialogos_.Bips(), 1);
    EXPECT_TRUE(V()->CheckBoxALM2[3]->isChecked());
    EXPECT_EQ(V()->EditStatusRL1->text(), QStringLiteral("12"));
    sim.LimparFalha();

    // Another model, no device selected, or the read-only level: nothing goes out.
    struct Caso {
        const char* nome;
        int modelo;
        int endereco;
        uint8_t restrito;
    };
    const Caso casos[] = {{"modelo 148", 148, kUnidade, 0},
                          {"seleção cancelada", 152, -1, 0},
                          {"difusão", 152, 0, 0},
                          {"acesso restrito", 152, kUnidade, 1}};
    // Model, address and access level are set in each pass, so nothing carries over from the case
    // before. Address 0, the broadcast, is refused like -1. The handler is called directly and
    // must stay silent, with no frame and no message.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        LimparEntreCasos({&sim});
        teste::Atual()->Modelo = c.modelo;
        teste::Atual()->Endereco = c.endereco;
        AcessoRestrito = c.restrito;
        V()->SpeedButtonResetClick();
        EXPECT_EQ(sim.QuantidadeRequisicoes(), 0);
        EXPECT_TRUE(dialogos_.Mostrados().isEmpty());
        EXPECT_TRUE(V()->CheckBoxALM2[3]->isChecked());
    }
    // The last case leaves the restricted level set, and the button state is checked on showing
    // under it. A case without restriction added at the end of the table would break this check.
    V()->show();
    EXPECT_FALSE(V()->SpeedButtonReset->isEnabled());
}

} // namespace
