#include "programming/alteraNG.h"

TFormAlterarNG* FormAlterarNG = nullptr;

TFormAlterarNG::TFormAlterarNG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlterarNG"));
}

TFormAlterarNG::~TFormAlterarNG() = default;

#include "moc_alteraNG.cpp"
