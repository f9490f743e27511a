#include "grouping/SelReg_THDHarmonicos.h"

#include "platform/Controles.h"

#include <QCheckBox>
#include <QGridLayout>

TFormSelReg_THDHarmonicos* FormSelReg_THDHarmonicos = nullptr;

TFormSelReg_THDHarmonicos::TFormSelReg_THDHarmonicos(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSelReg_THDHarmonicos"));
    setWindowTitle(QStringLiteral("Seleção de Registros para Leitura"));
    auto* g = new QGridLayout(this);
    int i = 0;
#define XEL_CAIXA(n, t) g->addWidget(plataforma::Controle(this, n, #n, QStringLiteral(t)), i % 9, i / 9), ++i;
    XEL_CAIXAS_SELREG(XEL_CAIXA)
#undef XEL_CAIXA
    g->addWidget(plataforma::Controle(this, CheckBoxMarcarTodos, "CheckBoxMarcarTodos", QStringLiteral("Marcar todos")),
                 9, 0);
}

TFormSelReg_THDHarmonicos::~TFormSelReg_THDHarmonicos() = default;

#include "moc_SelReg_THDHarmonicos.cpp"
