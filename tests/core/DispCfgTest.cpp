/*
 * Checks how a device record is saved to disp.cfg, a table of 256 records of 172 bytes that is
 * written whole. The tests save through GravarDispCfg or through the buttons of two windows, then
 * read the file back and compare bytes at fixed offsets. The button path works on shared globals:
 * the current device's Endereco picks the record, AcessoRestrito can block the write, and
 * EstadoLeitura tells whether the loop ends. The path is relative, so the file lies in the current
 * directory.
 */
#include "closing/PresetContador.h"
#include "closing/TipoEDP.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Selecao.h"
#include "support/DispositivoTeste.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

#include <cstring>

class DispCfg : public teste::TesteAmbiente {
protected:
    void TearDown() override {
        // Deleting null is harmless for tests that never create the form. The global is cleared
        // afterwards so that the next test does not find a dangling pointer.
        delete FormTipoEDP;
        FormTipoEDP = nullptr;
        TesteAmbiente::TearDown();
    }
    // A missing file reads as empty, so callers check the size before indexing into the data.
    static QByteArray Ler() {
        QFile f(QStringLiteral("disp.cfg"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(DispCfg, GravaATabelaInteiraComORegistroNoSeuLugar) {
    RegistroDispositivo r{};
    r.TipoEDP1 = 3;
    r.TipoEDP2 = 250;
    r.TipoEDP3 = 7;
    r.NSerie = 1234567;
    r.Modelo = 146;
    r.Versao = 19;
    r.TP = 2.5f;
    r.Firmware = 31;
    r.CodigoCanalMM[0] = 77;   // not taken from the caller
    std::memcpy(r.Descricao, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30);   // 30 characters
    GravarDispCfg(r, 5);

    const QByteArray dados = Ler();
    ASSERT_EQ(dados.size(), 44032);
    // Record 5 takes bytes 860 to 1031; everything around it must be zero.
    const int base = 172 * 5;
    for (int i = 0; i < dados.size(); ++i) {
        if (i < base || i >= base + 172) {
            ASSERT_EQ(dados[i], 0) << "byte " << i;
        }
    }
    const auto u8 = [&](int off) { return uint8_t(dados[base + off]); };
    const auto i32 = [&](int off) {
        // The top byte is made unsigned before the shift, since 0x80 or more shifted by 24 does
        // not fit a signed int.
        return int32_t(u8(off) | u8(off + 1) << 8 | u8(off + 2) << 16 | uint32_t(u8(off + 3)) << 24);
    };
    // The caller left Usado at zero, so the 1 comes from the save itself.
    EXPECT_EQ(u8(0x00), 1);
    EXPECT_EQ(i32(0x04), 1234567);
    EXPECT_EQ(i32(0x08), 146);
    EXPECT_EQ(i32(0x0C), 19);
    EXPECT_EQ(i32(0x20), 0x40200000);   // 2.5f, little-endian
    EXPECT_EQ(dados.mid(base + 0x2C, 30), QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    EXPECT_EQ(u8(0x4A), 0);
    EXPECT_EQ(u8(0x5A), 3);
    EXPECT_EQ(u8(0x5B), 250);
    EXPECT_EQ(u8(0x82), 7);
    EXPECT_EQ(i32(0x5C), 31);
    EXPECT_EQ(i32(0x84), 0);
}

TEST_F(DispCfg, ArquivoMaiorMantemACaudaEFalhaDeArquivoAvisa) {
    QFile f(QStringLiteral("disp.cfg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(44032 + 4, 'x'));
    f.close();
    RegistroDispositivo r{};
    r.NSerie = 1;
    GravarDispCfg(r, 0);
    const QByteArray dados = Ler();
    ASSERT_EQ(dados.size(), 44036);
    EXPECT_EQ(dados.right(4), QByteArray("xxxx"));
    EXPECT_EQ(dados[172], 0);   // record 1 now written from the (zero) table

    // A folder in the file's place: the file cannot be opened.
    ASSERT_TRUE(QFile::remove(QStringLiteral("disp.cfg")));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("disp.cfg")));
    // The expectation is set before the call that raises the message, because the message has to
    // be answered during that call.
    dialogos_.EsperarMensagem(plataforma::BotaoOk, QStringLiteral("Erro de arquivo!"));
    r.NSerie = 2;
    GravarDispCfg(r, 1);
    EXPECT_EQ(stDisp[1].NSerie, 0);   // the table is unchanged too
    EXPECT_EQ(dialogos_.Mostrados().last().titulo, QStringLiteral("Aviso"));
    // Outside the table: nothing at all.
    GravarDispCfg(r, 256);
    // Valid indexes run from 0 to 255. A folder still stands in the file's place, so a call that
    // went on to open it would raise a message nobody expects here.
    GravarDispCfg(r, -1);
}

TEST_F(DispCfg, BotoesDasEntradasDigitaisGravamORegistroAtualEEncerramOLaco) {
    FormTipoEDP = new TFormTipoEDP();
    FormTipoEDP->CSpinEditEDP1->setValue(2);
    FormTipoEDP->CSpinEditEDP2->setValue(4);
    FormTipoEDP->CSpinEditEDP3->setValue(6);
    TFormPresetContador preset;
    stDisp[12].Usado = 1;
    stDisp[12].NSerie = 7654321;

    struct Caso {
        const char* nome;
        std::function<void()> clicar;
    };
    for (const Caso& c : {Caso{"tipo", [] { FormTipoEDP->BitBtnAlterar->click(); }},
                          Caso{"preset", [&] { preset.BitBtnAlterar->click(); }}}) {
        SCOPED_TRACE(c.nome);
        // Each case starts without the file, so the second button cannot pass on what the first
        // one wrote. EstadoLeitura is also set again, because a successful click leaves it at
        // kLeituraSair.
        QFile::remove(QStringLiteral("disp.cfg"));
        teste::Atual()->Endereco = 12;
        EstadoLeitura = kLeituraSelecionar;

        // The read-only level writes nothing and stays in the loop.
        AcessoRestrito = 1;
        c.clicar();
        EXPECT_FALSE(QFile::exists(QStringLiteral("disp.cfg")));
        EXPECT_EQ(EstadoLeitura, kLeituraSelecionar);
        AcessoRestrito = 0;

        // No device (cancelled selection): nothing indexed, nothing written.
        teste::Atual()->Endereco = -1;
        c.clicar();
        EXPECT_FALSE(QFile::exists(QStringLiteral("disp.cfg")));

        teste::Atual()->Endereco = 12;
        c.clicar();
        const QByteArray dados = Ler();
        ASSERT_EQ(dados.size(), 44032);
        const int base = 172 * 12;
        EXPECT_EQ(uint8_t(dados[base]), 1);
        // 7654321 is 0x0074CBB1, stored low byte first. The explicit length keeps the final zero
        // byte in the comparison.
        EXPECT_EQ(dados.mid(base + 4, 4), QByteArray("\xB1\xCB\x74\x00", 4));   // 7654321
        EXPECT_EQ(uint8_t(dados[base + 0x5A]), 2);
        EXPECT_EQ(uint8_t(dados[base + 0x5B]), 4);
        EXPECT_EQ(uint8_t(dados[base + 0x82]), 6);
        EXPECT_EQ(EstadoLeitura, kLeituraSair);
    }
}
