#include "tariffs/Parametros.h"

#include "platform/Controles.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TFormParametros* FormParametros = nullptr;

using plataforma::Controle;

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
    GroupBoxAlarme2 = new QGroupBox(this);
    GroupBoxAlarme2->setObjectName(QStringLiteral("GroupBoxAlarme2"));
    GroupBoxAlarme2->setTitle(QStringLiteral("Alarme 2"));
    auto* grade = new QGridLayout(GroupBoxAlarme2);
    LabelRetardo2 = Controle<QLabel>(GroupBoxAlarme2, "LabelRetardo2", QStringLiteral("Retardo"));
    grade->addWidget(LabelRetardo2, 0, 3);
    struct Linha {
        QLabel*& rotulo;
        const char* nomeRotulo;
        const char* texto;
        const char* unidade;
        QLineEdit*& limite;
        const char* nomeLimite;
        QLineEdit*& retardo;
        const char* nomeRetardo;
    };
    const Linha linhas[] = {
        {LabelSobU2, "LabelSobU2", "Sobretensão", "%", EditSobU2, "EditSobU2", EditSobU2Ret, "EditSobU2Ret"},
        {LabelSubU2, "LabelSubU2", "Subtensão", "%", EditSubU2, "EditSubU2", EditSubU2Ret, "EditSubU2Ret"},
        {LabelSobF2, "LabelSobF2", "Sobrefreqüência", "Hz", EditSobF2, "EditSobF2", EditSobF2Ret, "EditSobF2Ret"},
        {LabelSubF2, "LabelSubF2", "Subfreqüência", "Hz", EditSubF2, "EditSubF2", EditSubF2Ret, "EditSubF2Ret"},
        {LabelSobI2, "LabelSobI2", "Sobrecorrente", "%", EditSobI2, "EditSobI2", EditSobI2Ret, "EditSobI2Ret"},
        {LabelSobC2, "LabelSobC2", "Sobrecarga", "%", EditSobC2, "EditSobC2", EditSobC2Ret, "EditSobC2Ret"},
    };
    int i = 0;
    for (const Linha& l : linhas) {
        l.rotulo = Controle<QLabel>(GroupBoxAlarme2, l.nomeRotulo, QString::fromUtf8(l.texto));
        l.limite = Controle<QLineEdit>(GroupBoxAlarme2, l.nomeLimite);
        LabelUnidade2[i] = Controle<QLabel>(GroupBoxAlarme2, "LabelUnidade2", QString::fromUtf8(l.unidade));
        LabelUnidade2[i]->setObjectName(QStringLiteral("LabelUnidade2_%1").arg(i + 1));
        l.retardo = Controle<QLineEdit>(GroupBoxAlarme2, l.nomeRetardo);
        LabelUnidadeRetardo2[i] = Controle<QLabel>(GroupBoxAlarme2, "LabelUnidadeRetardo2", QStringLiteral("s"));
        LabelUnidadeRetardo2[i]->setObjectName(QStringLiteral("LabelUnidadeRetardo2_%1").arg(i + 1));
        grade->addWidget(l.rotulo, i + 1, 0);
        grade->addWidget(l.limite, i + 1, 1);
        grade->addWidget(LabelUnidade2[i], i + 1, 2);
        grade->addWidget(l.retardo, i + 1, 3);
        grade->addWidget(LabelUnidadeRetardo2[i], i + 1, 4);
        ++i;
    }
}

TFormParametros::~TFormParametros() = default;

void HabilitarCamposParametros(TFormParametros* janela, bool habilitar) {
    if (!janela)
        return;
    janela->GroupBoxAlarme2->setEnabled(habilitar);
    for (QLabel* l : {janela->LabelRetardo2, janela->LabelSobU2, janela->LabelSubU2, janela->LabelSobF2,
                      janela->LabelSubF2, janela->LabelSobI2, janela->LabelSobC2})
        l->setEnabled(habilitar);
    for (int i = 0; i < 6; ++i) {
        janela->LabelUnidade2[i]->setEnabled(habilitar);
        janela->LabelUnidadeRetardo2[i]->setEnabled(habilitar);
    }
    if (!habilitar) {
        for (QLineEdit* e : {janela->EditSobU2, janela->EditSobU2Ret, janela->EditSubU2, janela->EditSubU2Ret,
                             janela->EditSobF2, janela->EditSobF2Ret, janela->EditSubF2, janela->EditSubF2Ret,
                             janela->EditSobI2, janela->EditSobI2Ret, janela->EditSobC2, janela->EditSobC2Ret})
            e->clear();
    }
}

#include "moc_Parametros.cpp"
