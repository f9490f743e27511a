#include "massmemory/EnterFileName.h"

TFormEnterFileName* FormEnterFileName = nullptr;

TFormEnterFileName::TFormEnterFileName(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormEnterFileName"));
}

TFormEnterFileName::~TFormEnterFileName() = default;

#include "moc_EnterFileName.cpp"
