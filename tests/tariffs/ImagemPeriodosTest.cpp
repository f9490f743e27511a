// The tariff-period image: how the window's contents become register bytes, the decoding the
// window fills from, the write blocks and the programming file's image.
#include "tariffs/ImagemPeriodos.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Each field gets a different value, so a byte written to the wrong place shows up. Month index m
// holds day m + 10 at m:2m:3m, so December (m = 11) is day 21 at 11:22:33. The tariff times are
// left switched on by default, which the first test relies on.
ConteudoPeriodos Exemplo() {
    ConteudoPeriodos c;
    c.ponta = QTime(17, 30, 0);
    c.fpi = QTime(0, 0, 0);
    c.fpc = QTime(6, 30, 15);
    c.diaGeral = 0;
    c.horaGeral = QTime(23, 59, 58);
    for (int m = 0; m < kMeses; ++m) {
        c.diaMes[m] = m + 10;
        c.horaMes[m] = QTime(m, 2 * m, 3 * m);
    }
    c.datasSemDistincao[1] = QDate(2024, 3, 5);
    c.feriados[0] = QDate(2026, 12, 25);
    c.feriados[29] = QDate(1999, 11, 2);
    return c;
}

TEST(ImagemPeriodos, CamposNosSeusBytes) {
    // Each field takes four bytes. The general closing is at 16 and month n at 16 + 4n, so
    // December is at 64. Date index i is at 68 + 4i and holiday index i at 88 + 4i, which puts
    // holiday 30 (index 29) at 88 + 116 = 204.
    const ImagemPeriodosBytes img = MontarImagemPeriodos(Exemplo());
    // FPI first, then peak, then FPC, each with a zero fourth byte.
    const uint8_t horarios[12] = {0x00, 0x00, 0x00, 0, 0x17, 0x30, 0x00, 0, 0x06, 0x30, 0x15, 0};
    EXPECT_TRUE(std::equal(horarios, horarios + 12, img.begin()));
    for (int b = 12; b < 16; ++b)
        EXPECT_EQ(img[b], 0) << b;
    const uint8_t geral[4] = {0x00, 0x23, 0x59, 0x58};
    EXPECT_TRUE(std::equal(geral, geral + 4, img.begin() + 16));
    // December: day 21, 11:22:33.
    const uint8_t dezembro[4] = {0x21, 0x11, 0x22, 0x33};
    EXPECT_TRUE(std::equal(dezembro, dezembro + 4, img.begin() + 64));
    const uint8_t dsd2[4] = {0x05, 0x03, 0x24, 0};
    EXPECT_TRUE(std::equal(dsd2, dsd2 + 4, img.begin() + 72));
    const uint8_t feriado1[4] = {0x25, 0x12, 0x26, 0};
    EXPECT_TRUE(std::equal(feriado1, feriado1 + 4, img.begin() + 88));
    // 1999 keeps only its two digits.
    const uint8_t feriado30[4] = {0x02, 0x11, 0x99, 0};
    EXPECT_TRUE(std::equal(feriado30, feriado30 + 4, img.begin() + 204));
    // Empty dates are four zero bytes.
    for (int b : {68, 76, 80, 84, 92, 200})
        EXPECT_EQ(img[b] | img[b + 1] | img[b + 2] | img[b + 3], 0) << b;
}

// Tariff times count only switched on and pairwise different.
TEST(ImagemPeriodos, HorariosDesligados) {
    struct Caso {
        bool ligado;
        QTime ponta, fpi, fpc;
        bool escritos;
    };
    const QTime a(17, 30), b(0, 0), c(6, 0);
    // One good set, the same set switched off, then each of the three possible equal pairs: peak
    // with FPI, peak with FPC, FPI with FPC. A single equal pair leaves all three times unwritten.
    for (const Caso caso : {Caso{true, a, b, c, true}, Caso{false, a, b, c, false}, Caso{true, a, a, c, false},
                            Caso{true, a, b, a, false}, Caso{true, a, c, c, false}}) {
        ConteudoPeriodos conteudo = Exemplo();
        conteudo.horariosLigados = caso.ligado;
        conteudo.ponta = caso.ponta;
        conteudo.fpi = caso.fpi;
        conteudo.fpc = caso.fpc;
        const ImagemPeriodosBytes img = MontarImagemPeriodos(conteudo);
        // The twelve bytes are judged together because FPI is midnight and its bytes are zero even
        // when written. The peak, 17:30, makes the written case non-zero.
        EXPECT_EQ(std::any_of(img.begin(), img.begin() + 12, [](uint8_t v) { return v != 0; }), caso.escritos)
            << caso.ligado << caso.ponta.toString().toStdString() << caso.fpi.toString().toStdString()
            << caso.fpc.toString().toStdString();
        // The rest of the image does not depend on it.
        const ImagemPeriodosBytes referencia = MontarImagemPeriodos(Exemplo());
        EXPECT_TRUE(std::equal(img.begin() + 12, img.end(), referencia.begin() + 12));
    }
}

TEST(ImagemPeriodos, DiaDeFechamentoSemFormaBCD) {
    ConteudoPeriodos c = Exemplo();
    // -1 means that every closing day can be written as two decimal digits; otherwise the result
    // is the offending day itself.
    EXPECT_EQ(DiaFechamentoSemBCD(c), -1);
    c.diaMes[4] = 99;
    EXPECT_EQ(DiaFechamentoSemBCD(c), -1);
    // 99 is the last day value that fits, as 0x99. ByteFechamentoMes counts months from 1 while
    // diaMes counts from 0, so month 5 is index 4.
    EXPECT_EQ(MontarImagemPeriodos(c)[ByteFechamentoMes(5)], 0x99);
    c.diaMes[4] = 100;
    EXPECT_EQ(DiaFechamentoSemBCD(c), 100);
    // Put back in range so that the general day, 165, is the only one left to report.
    c.diaMes[4] = 1;
    c.diaGeral = 165;
    EXPECT_EQ(DiaFechamentoSemBCD(c), 165);
}

// The blocks cover every image byte but 12-15 exactly once, in register order.
TEST(ImagemPeriodos, BlocosDeEscrita) {
    std::set<int> cobertos;
    int anterior = 0;
    for (const BlocoPeriodos& b : kBlocosPeriodos) {
        EXPECT_GT(b.registro, anterior);
        anterior = b.registro;
        // A register holds two bytes, so a block's place in the image follows from its register
        // number.
        EXPECT_EQ(b.byte, 2 * (b.registro - kRegistroPeriodos));
        EXPECT_LE(b.registros, 6);
        // Starting on a multiple of four and spanning an even number of registers, a block holds
        // whole four-byte fields, so no date or time is split between two writes.
        EXPECT_EQ(b.byte % 4, 0);
        EXPECT_EQ(b.registros % 2, 0);
        for (int k = b.byte; k < b.byte + 2 * b.registros; ++k)
            EXPECT_TRUE(cobertos.insert(k).second) << k;
    }
    EXPECT_EQ(int(cobertos.size()), kBytesPeriodos - 4);
    for (int k = 12; k < 16; ++k)
        EXPECT_EQ(cobertos.count(k), 0u);
}

TEST(ImagemPeriodos, Decodificacao) {
    struct CasoHora {
        uint8_t b[3];
        bool valida;
        const char* texto;
    };
    // Each byte is decoded as ten times the high digit plus the low one, and only the resulting
    // number is checked. So 0x1A gives 10 + 10 = 20, a valid hour, and 0xFF gives 150 + 15 = 165
    // seconds, which is refused.
    for (const CasoHora c : {CasoHora{{0x23, 0x59, 0x59}, true, "23:59:59"}, CasoHora{{0x24, 0, 0}, false, "24:00:00"},
                             CasoHora{{0x1A, 0, 0}, true, "20:00:00"}, CasoHora{{0, 0x60, 0}, false, "00:60:00"},
                             CasoHora{{0, 0, 0xFF}, false, "00:00:165"}}) {
        const HoraDecodificada h = DecodificarHora(c.b);
        EXPECT_EQ(h.Valida(), c.valida) << c.texto;
        EXPECT_EQ(h.Texto(), QString::fromLatin1(c.texto));
    }
    struct CasoData {
        uint8_t b[3];
        bool vazia, valida;
        QDate data;
    };
    // Three zero bytes are an empty date, which still counts as valid. Two-digit years are read as
    // 20xx: 0x99 comes back as 2099, although the image also writes 1999 as 0x99.
    for (const CasoData c :
         {CasoData{{0, 0, 0}, true, true, {}}, CasoData{{0x29, 0x02, 0x24}, false, true, QDate(2024, 2, 29)},
          CasoData{{0x29, 0x02, 0x23}, false, false, {}}, CasoData{{0x01, 0x01, 0x00}, false, true, QDate(2000, 1, 1)},
          CasoData{{0x00, 0x05, 0x24}, false, false, {}}, CasoData{{0x31, 0x13, 0x24}, false, false, {}},
          CasoData{{0x02, 0x11, 0x99}, false, true, QDate(2099, 11, 2)}}) {
        const DataDecodificada d = DecodificarData(c.b);
        EXPECT_EQ(d.vazia, c.vazia);
        EXPECT_EQ(d.Valida(), c.valida) << d.Texto().toStdString();
        if (c.valida && !c.vazia) {
            EXPECT_EQ(d.Data(), c.data);
        }
    }
    const uint8_t hora[3] = {0x25, 0x10, 0x00};
    const uint8_t data[3] = {0x31, 0x02, 0x24};
    EXPECT_EQ(ErroHoraInvalida(DecodificarHora(hora)), QStringLiteral("\"25:10:00\" não é uma hora válida."));
    EXPECT_EQ(ErroDataInvalida(DecodificarData(data)),
              QStringLiteral("\"31/02/2024\" não é uma data válida."));
}

// The file image drops the bytes that carry no field and keeps the rest in order.
TEST(ImagemPeriodos, ImagemDoArquivo) {
    const ImagemPeriodosBytes img = MontarImagemPeriodos(Exemplo());
    const ArquivoPeriodosBytes arq = ArquivoDePeriodos(img);
    // The three times lose their fourth byte and image bytes 12-15 are dropped, so the general
    // closing follows directly at file byte 9.
    const uint8_t inicio[13] = {0x00, 0x00, 0x00, 0x17, 0x30, 0x00, 0x06, 0x30, 0x15, 0x00, 0x23, 0x59, 0x58};
    EXPECT_TRUE(std::equal(inicio, inicio + 13, arq.begin()));
    // Month m at 9 + 4m, date n at 58 + 3n, holiday n at 73 + 3n.
    EXPECT_EQ(arq[9 + 4 * 12], 0x21);
    EXPECT_EQ(arq[58 + 3 * 2], 0x05);
    EXPECT_EQ(arq[73 + 3 * 1 + 2], 0x26);
    EXPECT_EQ(arq[73 + 3 * 30 + 2], 0x99);
    // The way back can equal the image because the dropped bytes are zero in it.
    EXPECT_EQ(PeriodosDeArquivo(arq), img);
    // Every file byte maps to its own image byte.
    ArquivoPeriodosBytes marcas{};
    // The marks start at 1, so a byte lost on the way would come back as 0 and differ from its
    // mark.
    for (int i = 0; i < kBytesArquivoPeriodos; ++i)
        marcas[i] = uint8_t(i + 1);
    EXPECT_EQ(ArquivoDePeriodos(PeriodosDeArquivo(marcas)), marcas);
}

} // namespace
