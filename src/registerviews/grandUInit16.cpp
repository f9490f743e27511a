/*
 * Configures the shared 16-bit view for offset words: the registers lie 400 lower, so 38703 is
 * read at 38303, and power factor has two decimals.
 */
#include "registerviews/grandUInit16.h"

#include "registerviews/MinMaxVisoes.h"

plataforma::Instancia<TFormUint16> FormUint16;

TFormUint16::TFormUint16(QWidget* parent)
    : TFormVisaoInt16({.codificacao = Codificacao::Deslocada,
                       .deslocamento = -400,
                       .casasFatorPotencia = 2,
                       .legendaCriacao = QStringLiteral("Leitura - Inteiro Não Sinalizado"),
                       .legendaAoMostrar = QStringLiteral("Leitura - Inteiro não sinalizado"),
                       .nomeDesligado = "BOT_DESLIGADO_UInt16",
                       .nomeLigado = "BOT_LIGADO_UInt16"},
                      "FormUint16", parent) {}

TFormUint16::~TFormUint16() = default;

// Called by Passada through the base class, inside the polling loop.
void TFormUint16::LerMinMax() { LeMinMaxUint16(this); }

#include "moc_grandUInit16.cpp"
