#include "devices/Zerartodos.h"

TFormZerarTodos* FormZerarTodos = nullptr;

TFormZerarTodos::TFormZerarTodos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarTodos"));
}

TFormZerarTodos::~TFormZerarTodos() = default;

#include "moc_Zerartodos.cpp"
