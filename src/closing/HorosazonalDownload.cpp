#include "closing/HorosazonalDownload.h"

TFormHorosazonalDownload* FormHorosazonalDownload = nullptr;

TFormHorosazonalDownload::TFormHorosazonalDownload(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormHorosazonalDownload"));
}

TFormHorosazonalDownload::~TFormHorosazonalDownload() = default;

#include "moc_HorosazonalDownload.cpp"
