#include "minmax/Minimosmaximostrp.h"

TFormMinimosMaximosTRP* FormMinimosMaximosTRP = nullptr;

TFormMinimosMaximosTRP::TFormMinimosMaximosTRP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMinimosMaximosTRP"));
}

TFormMinimosMaximosTRP::~TFormMinimosMaximosTRP() = default;

#include "moc_Minimosmaximostrp.cpp"
