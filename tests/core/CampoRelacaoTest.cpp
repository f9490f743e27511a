// The one rule of the ratio fields (TP, TC) that every change window applies: what a field
// takes, judged on the 32-bit value the meter holds, and what it shows of a meter's value.
#include "core/CampoRelacao.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Both ends of the stated range "0,01 - 9999,99" are taken as the meter holds them
// (9999.990234375 and 0.00999999977); a value beyond them, or one whose two-decimal text would
// not give it back, is refused, and every value taken is shown back as the text it came from.
TEST(CampoRelacao, FaixaDosCamposNoValorQueOMedidorGuarda) {
    teste::LocaleFixo br(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        double valor;
        bool aceita;
        const char* mostrado;   // TextoRelacao of the 32-bit value ("" nothing)
    };
    const Caso casos[] = {
        {9999.99, true, "9999,99"},
        {double(9999.99f), true, "9999,99"},
        {9999.98, true, "9999,98"},
        {9999.991, false, ""},
        {10000, false, ""},
        {0.01, true, "0,01"},
        {double(0.01f), true, "0,01"},
        {0.001, false, ""},
        {0.0004, false, ""},
        {0.009, false, ""},
        {0, false, "0,00"},
        {-1, false, ""},
        {2.345, false, ""},
        {1, true, "1,00"},
        {100.25, true, "100,25"},
        {std::numeric_limits<double>::quiet_NaN(), false, ""},
        {std::numeric_limits<double>::infinity(), false, ""},
        {1e39, false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(RelacaoAceita(c.valor), c.aceita);
        EXPECT_EQ(TextoRelacao(c.valor).toStdString(), c.mostrado);
        if (c.aceita) {
            // Shown back as it was written: the text gives the same 32-bit value again.
            bool ok = false;
            const double lido = QLocale().toDouble(TextoRelacao(static_cast<float>(c.valor)), &ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(static_cast<float>(lido), static_cast<float>(c.valor));
        }
    }
}

} // namespace
