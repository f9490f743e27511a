/*
 * Formats rows of fields with printf-like patterns and compares the complete text, so a single
 * missing or extra space shows.
 */
#include "platform/LinhaFixa.h"

#include <gtest/gtest.h>

using plataforma::LinhaFixa;

TEST(LinhaFixa, CamposAlinhadosEmBytes) {
    struct Caso {
        const char* formato;
        std::initializer_list<QString> campos;
        const char* esperado;
    };
    // "%8s" puts five spaces before the three letters of "abc"; text wider than its field is kept
    // whole, a missing field counts as empty, and "%d" or an unfinished "%5" comes out unchanged.
    const Caso casos[] = {
        {"%8s|", {QStringLiteral("abc")}, "     abc|"},
        {"%-5s|", {QStringLiteral("V")}, "V    |"},
        {"%8s|%-5s|", {QString(), QString()}, "        |     |"},
        {"%3s", {QStringLiteral("muito longo")}, "muito longo"},
        {"%s; %s\n", {QStringLiteral("U....:"), QStringLiteral("x")}, "U....:; x\n"},
        // Í and Â are one byte each in the file: they pad like any letter.
        {"%-8s|%10s", {QString::fromUtf8("MÍNIMOS"), QString::fromUtf8("Trifásico")}, "MÍNIMOS | Trifásico"},
        {"%3s|", {QString::fromUtf8("€")}, "  €|"},
        {"100%% %s", {QStringLiteral("ok")}, "100% ok"},
        {"%s %s", {QStringLiteral("só um")}, "só um "},
        {"%d %5", {}, "%d %5"},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(LinhaFixa(QString::fromUtf8(k.formato), k.campos), QString::fromUtf8(k.esperado)) << k.formato;
}
