/*
 * Configures the shared 16-bit view for signed words, with no register offset because the field
 * map already uses this view's numbering.
 */
#include "registerviews/grandInit16.h"

#include "registerviews/MinMaxVisoes.h"

plataforma::Instancia<TFormInt16> FormInt16;

TFormInt16::TFormInt16(QWidget* parent)
    : TFormVisaoInt16({.codificacao = Codificacao::Sinalizada,
                       .deslocamento = 0,
                       .casasFatorPotencia = 3,
                       .legendaCriacao = QStringLiteral("Leitura - Inteiro Sinalizado"),
                       .legendaAoMostrar = QStringLiteral("Leitura - Inteiro sinalizado"),
                       .nomeDesligado = "BOT_DESLIGADO_Int16",
                       .nomeLigado = "BOT_LIGADO_Int16"},
                      "FormInt16", parent) {}

TFormInt16::~TFormInt16() = default;

// Called by Passada through the base class, so it runs inside the polling loop.
void TFormInt16::LerMinMax() { LeMinMaxInt16(this); }

#include "moc_grandInit16.cpp"
