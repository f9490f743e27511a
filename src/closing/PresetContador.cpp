#include "closing/PresetContador.h"

#include "closing/TipoEDP.h"

#include <QHBoxLayout>
#include <QPushButton>

plataforma::Instancia<TFormPresetContador> FormPresetContador;

TFormPresetContador::TFormPresetContador(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPresetContador"));
    BitBtnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    BitBtnAlterar->setObjectName(QStringLiteral("BitBtnAlterar"));
    (new QHBoxLayout(this))->addWidget(BitBtnAlterar);
    connect(BitBtnAlterar, &QPushButton::clicked, this, &TFormPresetContador::BitBtnAlterarClick);
}

TFormPresetContador::~TFormPresetContador() = default;

void TFormPresetContador::BitBtnAlterarClick() { GravarEntradasDigitais(this, true); }

#include "moc_PresetContador.cpp"
