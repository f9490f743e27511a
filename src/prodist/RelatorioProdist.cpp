#include "prodist/RelatorioProdist.h"

plataforma::Instancia<TFormRelatorioProdist> FormRelatorioProdist;

TFormRelatorioProdist::TFormRelatorioProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormRelatorioProdist"));
}

TFormRelatorioProdist::~TFormRelatorioProdist() = default;

#include "moc_RelatorioProdist.cpp"
