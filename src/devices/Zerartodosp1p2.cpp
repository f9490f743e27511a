#include "devices/Zerartodosp1p2.h"

TFormZerarTodosP1P2* FormZerarTodosP1P2 = nullptr;

TFormZerarTodosP1P2::TFormZerarTodosP1P2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarTodosP1P2"));
}

TFormZerarTodosP1P2::~TFormZerarTodosP1P2() = default;

#include "moc_Zerartodosp1p2.cpp"
