/*
 * Builds a dialog with a single button that stores the digital-input record. The click goes
 * through AposRequisicao and then to GravarEntradasDigitais, which the input-type window uses as
 * well.
 */
#include "closing/PresetContador.h"

#include "closing/TipoEDP.h"
#include "core/Requisicoes.h"

#include <QHBoxLayout>
#include <QPushButton>

plataforma::Instancia<TFormPresetContador> FormPresetContador;

TFormPresetContador::TFormPresetContador(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPresetContador"));
    BitBtnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    BitBtnAlterar->setObjectName(QStringLiteral("BitBtnAlterar"));
    (new QHBoxLayout(this))->addWidget(BitBtnAlterar);
    // It writes to the device: after a request in progress, for this device.
    connect(BitBtnAlterar, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormPresetContador::BitBtnAlterarClick, BitBtnAlterar));
}

TFormPresetContador::~TFormPresetContador() = default;

// Passes true so that other windows hear of the change; a successful store also closes this
// dialog.
void TFormPresetContador::BitBtnAlterarClick() { GravarEntradasDigitais(this, true); }

#include "moc_PresetContador.cpp"
