#include "prodist/LeituraProdist.h"

TFormLeituraProdist* FormLeituraProdist = nullptr;

TFormLeituraProdist::TFormLeituraProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraProdist"));
}

TFormLeituraProdist::~TFormLeituraProdist() = default;

#include "moc_LeituraProdist.cpp"
