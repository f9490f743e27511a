#include "devices/Alarmes.h"

TFormAlarmes* FormAlarmes = nullptr;

TFormAlarmes::TFormAlarmes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlarmes"));
}

TFormAlarmes::~TFormAlarmes() = default;

#include "moc_Alarmes.cpp"
