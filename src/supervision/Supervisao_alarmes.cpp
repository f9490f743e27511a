#include "supervision/Supervisao_alarmes.h"

TFormSPV_Alarmes* FormSPV_Alarmes = nullptr;

TFormSPV_Alarmes::TFormSPV_Alarmes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSPV_Alarmes"));
}

TFormSPV_Alarmes::~TFormSPV_Alarmes() = default;

#include "moc_Supervisao_alarmes.cpp"
