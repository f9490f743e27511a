#include "prodist/GraficoTRP.h"

TFormGraficoTRP* FormGraficoTRP = nullptr;

TFormGraficoTRP::TFormGraficoTRP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGraficoTRP"));
}

TFormGraficoTRP::~TFormGraficoTRP() = default;

#include "moc_GraficoTRP.cpp"
