#include "prodist/ConfigProdist.h"

TFormConfigProdist* FormConfigProdist = nullptr;

TFormConfigProdist::TFormConfigProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormConfigProdist"));
}

TFormConfigProdist::~TFormConfigProdist() = default;

#include "moc_ConfigProdist.cpp"
