#include "prodist/RelatorioProdist.h"

TFormRelatorioProdist* FormRelatorioProdist = nullptr;

TFormRelatorioProdist::TFormRelatorioProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormRelatorioProdist"));
}

TFormRelatorioProdist::~TFormRelatorioProdist() = default;

#include "moc_RelatorioProdist.cpp"
