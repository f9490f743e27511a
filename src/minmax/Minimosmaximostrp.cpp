#include "minmax/Minimosmaximostrp.h"

plataforma::Instancia<TFormMinimosMaximosTRP> FormMinimosMaximosTRP;

TFormMinimosMaximosTRP::TFormMinimosMaximosTRP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMinimosMaximosTRP"));
}

TFormMinimosMaximosTRP::~TFormMinimosMaximosTRP() = default;

#include "moc_Minimosmaximostrp.cpp"
