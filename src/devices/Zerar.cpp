#include "devices/Zerar.h"

#include <QCheckBox>
#include <QVBoxLayout>

TFormZerarUm* FormZerarUm = nullptr;

TFormZerarUm::TFormZerarUm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormZerarUm"));
    auto* layout = new QVBoxLayout(this);
    const auto Caixa = [&](QCheckBox*& membro, const char* nome) {
        membro = new QCheckBox(this);
        membro->setObjectName(QString::fromLatin1(nome));
        layout->addWidget(membro);
    };
    Caixa(CheckBoxDA, "CheckBoxDA");
    Caixa(CheckBoxDS, "CheckBoxDS");
    Caixa(CheckBoxEAPos, "CheckBoxEAPos");
    Caixa(CheckBoxEANeg, "CheckBoxEANeg");
    Caixa(CheckBoxERPos, "CheckBoxERPos");
    Caixa(CheckBoxERNeg, "CheckBoxERNeg");
    Caixa(CheckBoxMax, "CheckBoxMax");
    Caixa(CheckBoxMDA, "CheckBoxMDA");
    Caixa(CheckBoxMDS, "CheckBoxMDS");
}

TFormZerarUm::~TFormZerarUm() = default;

#include "moc_Zerar.cpp"
