#include "devices/Zerar.h"

TFormZerarUm* FormZerarUm = nullptr;

TFormZerarUm::TFormZerarUm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarUm"));
}

TFormZerarUm::~TFormZerarUm() = default;

#include "moc_Zerar.cpp"
