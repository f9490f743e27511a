#include "tariffs/LeituraMultiTarifacao.h"

TFormLeituraMultiTarifacao* FormLeituraMultiTarifacao = nullptr;

TFormLeituraMultiTarifacao::TFormLeituraMultiTarifacao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraMultiTarifacao"));
}

TFormLeituraMultiTarifacao::~TFormLeituraMultiTarifacao() = default;

#include "moc_LeituraMultiTarifacao.cpp"
