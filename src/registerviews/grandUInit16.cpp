#include "registerviews/grandUInit16.h"

TFormUint16* FormUint16 = nullptr;

TFormUint16::TFormUint16(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormUint16"));
}

TFormUint16::~TFormUint16() = default;

#include "moc_grandUInit16.cpp"
