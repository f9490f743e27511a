#include "tariffs/MultiTarifacao.h"

TFormMultiTarifacao* FormMultiTarifacao = nullptr;

TFormMultiTarifacao::TFormMultiTarifacao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMultiTarifacao"));
}

TFormMultiTarifacao::~TFormMultiTarifacao() = default;

#include "moc_MultiTarifacao.cpp"
