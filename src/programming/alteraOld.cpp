#include "programming/alteraOld.h"

TFormAlteraOld* FormAlteraOld = nullptr;

TFormAlteraOld::TFormAlteraOld(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlteraOld"));
}

TFormAlteraOld::~TFormAlteraOld() = default;

#include "moc_alteraOld.cpp"
