#include "core/AlteraSenha.h"

TFormAlteraSenha* FormAlteraSenha = nullptr;

TFormAlteraSenha::TFormAlteraSenha(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlteraSenha"));
}

TFormAlteraSenha::~TFormAlteraSenha() = default;

#include "moc_AlteraSenha.cpp"
