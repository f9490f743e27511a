#include "programming/alteraOld.h"

#include "platform/Controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TFormAlteraOld* FormAlteraOld = nullptr;

using plataforma::Controle;

TFormAlteraOld::TFormAlteraOld(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlteraOld"));
    EditTP = Controle<QLineEdit>(this, "EditTP");
    EditTC = Controle<QLineEdit>(this, "EditTC");
    EditKE = Controle<QLineEdit>(this, "EditKE");
    EditTI = Controle<QLineEdit>(this, "EditTI");
    ComboBoxTL = Controle<QComboBox>(this, "ComboBoxTL");
    LabelCorrente = Controle<QLabel>(this, "LabelCorrente");
    LabelCorrente->setText(QStringLiteral("Corrente"));
    CheckBoxInverter = Controle<QCheckBox>(this, "CheckBoxInverter");
}

TFormAlteraOld::~TFormAlteraOld() = default;

#include "moc_alteraOld.cpp"
