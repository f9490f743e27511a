#include "minmax/Minmaxharmonicas.h"

TFormMinMax_Harm* FormMinMax_Harm = nullptr;

TFormMinMax_Harm::TFormMinMax_Harm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormMinMax_Harm"));
}

TFormMinMax_Harm::~TFormMinMax_Harm() = default;

#include "moc_Minmaxharmonicas.cpp"
