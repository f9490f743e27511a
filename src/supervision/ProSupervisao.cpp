#include "supervision/ProSupervisao.h"

TFormProg_Supervisao* FormProg_Supervisao = nullptr;

TFormProg_Supervisao::TFormProg_Supervisao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormProg_Supervisao"));
}

TFormProg_Supervisao::~TFormProg_Supervisao() = default;

#include "moc_ProSupervisao.cpp"
