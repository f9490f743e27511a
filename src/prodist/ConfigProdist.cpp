#include "prodist/ConfigProdist.h"

plataforma::Instancia<TFormConfigProdist> FormConfigProdist;

TFormConfigProdist::TFormConfigProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigProdist"));
}

TFormConfigProdist::~TFormConfigProdist() = default;

#include "moc_ConfigProdist.cpp"
