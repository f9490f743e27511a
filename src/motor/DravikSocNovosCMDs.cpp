#include "motor/DravikSocNovosCMDs.h"

TFormDravikSocNovos_CMD* FormDravikSocNovos_CMD = nullptr;

TFormDravikSocNovos_CMD::TFormDravikSocNovos_CMD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravikSocNovos_CMD"));
}

TFormDravikSocNovos_CMD::~TFormDravikSocNovos_CMD() = default;

#include "moc_DravikSocNovosCMDs.cpp"
