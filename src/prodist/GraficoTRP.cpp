#include "prodist/GraficoTRP.h"

plataforma::Instancia<TFormGraficoTRP> FormGraficoTRP;

TFormGraficoTRP::TFormGraficoTRP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormGraficoTRP"));
}

TFormGraficoTRP::~TFormGraficoTRP() = default;

#include "moc_GraficoTRP.cpp"
