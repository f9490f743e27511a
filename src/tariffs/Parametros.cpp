#include "tariffs/Parametros.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

TFormParametros* FormParametros = nullptr;

namespace {
template <class T>
T* Controle(QWidget* pai, const char* nome, const QString& texto = {}) {
    auto* c = new T(pai);
    c->setObjectName(QLatin1String(nome));
    if (!texto.isEmpty())
        c->setText(texto);
    return c;
}
} // namespace

TFormParametros::TFormParametros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    auto E = [this](const char* nome) { return Controle<QLineEdit>(this, nome); };
    EditU = E("EditU");
    EditI = E("EditI");
    EditP = E("EditP");
    RadioButtonFN = Controle<QRadioButton>(this, "RadioButtonFN", QStringLiteral("F/N"));
    RadioButtonFF = Controle<QRadioButton>(this, "RadioButtonFF", QStringLiteral("F/F"));
    EditRetF = E("EditRetF");
    EditRetS = E("EditRetS");
    CheckBoxSobU = Controle<QCheckBox>(this, "CheckBoxSobU", QStringLiteral("Sobretensão"));
    CheckBoxSubU = Controle<QCheckBox>(this, "CheckBoxSubU", QStringLiteral("Subtensão"));
    CheckBoxSobF = Controle<QCheckBox>(this, "CheckBoxSobF", QStringLiteral("Sobrefreqüência"));
    CheckBoxSubF = Controle<QCheckBox>(this, "CheckBoxSubF", QStringLiteral("Subfreqüência"));
    CheckBoxSobI = Controle<QCheckBox>(this, "CheckBoxSobI", QStringLiteral("Sobrecorrente"));
    CheckBoxSobC = Controle<QCheckBox>(this, "CheckBoxSobC", QStringLiteral("Sobrecarga"));
    EditSobUHis = E("EditSobUHis");
    EditSubUHis = E("EditSubUHis");
    EditSobFHis = E("EditSobFHis");
    EditSubFHis = E("EditSubFHis");
    EditSobIHis = E("EditSobIHis");
    EditSobCHis = E("EditSobCHis");
    EditSobU1 = E("EditSobU1");
    EditSobU1Ret = E("EditSobU1Ret");
    EditSubU1 = E("EditSubU1");
    EditSubU1Ret = E("EditSubU1Ret");
    EditSobF1 = E("EditSobF1");
    EditSobF1Ret = E("EditSobF1Ret");
    EditSubF1 = E("EditSubF1");
    EditSubF1Ret = E("EditSubF1Ret");
    EditSobI1 = E("EditSobI1");
    EditSobI1Ret = E("EditSobI1Ret");
    EditSobC1 = E("EditSobC1");
    EditSobC1Ret = E("EditSobC1Ret");
    EditSobU2 = E("EditSobU2");
    EditSobU2Ret = E("EditSobU2Ret");
    EditSubU2 = E("EditSubU2");
    EditSubU2Ret = E("EditSubU2Ret");
    EditSobF2 = E("EditSobF2");
    EditSobF2Ret = E("EditSobF2Ret");
    EditSubF2 = E("EditSubF2");
    EditSubF2Ret = E("EditSubF2Ret");
    EditSobI2 = E("EditSobI2");
    EditSobI2Ret = E("EditSobI2Ret");
    EditSobC2 = E("EditSobC2");
    EditSobC2Ret = E("EditSobC2Ret");
}

TFormParametros::~TFormParametros() = default;

#include "moc_Parametros.cpp"
