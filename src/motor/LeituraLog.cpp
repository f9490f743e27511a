#include "motor/LeituraLog.h"

TFormLeituraLog* FormLeituraLog = nullptr;

TFormLeituraLog::TFormLeituraLog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraLog"));
}

TFormLeituraLog::~TFormLeituraLog() = default;

#include "moc_LeituraLog.cpp"
