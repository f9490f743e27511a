#include "devices/TestarTodos.h"

TFormTestarTodos* FormTestarTodos = nullptr;

TFormTestarTodos::TFormTestarTodos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTestarTodos"));
}

TFormTestarTodos::~TFormTestarTodos() = default;

#include "moc_TestarTodos.cpp"
