#include "aggregation/LeituraConcessionaria.h"

#include "aggregation/StatusAgregacao.h"
#include "platform/BarraStatus.h"
#include "platform/Controles.h"
#include "platform/Estado.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

plataforma::Instancia<TFormLeituraConcessionaria> FormLeituraConcessionaria;
uint8_t ConcessionariaAtiva = 0;
QString PrefixoConcessionaria;

namespace {
plataforma::RegistroReset reset([] {
    ConcessionariaAtiva = 0;
    PrefixoConcessionaria.clear();
});
} // namespace

TFormLeituraConcessionaria::TFormLeituraConcessionaria(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormLeituraConcessionaria"));
    setWindowTitle(QStringLiteral("Leitura Concessionária"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(479, 143);

    CriarGrupoSemanas(this, 8, 4, GroupBoxSemanas, CheckBoxSemana, CheckBoxAllSemanas);

    Controle(this, LerFinalizadas, "LerFinalizadas", QStringLiteral("Ler 1008 Leituras"))
        ->setGeometry(216, 12, 120, 25);
    LerFinalizadas->setToolTip(QStringLiteral("Exportar leituras do(s) período(s) finalizado(s)"));
    Controle(this, ButtonPararLeitura, "ButtonPararLeitura", QStringLiteral("Parar Leitura"))
        ->setGeometry(344, 12, 120, 25);
    ButtonPararLeitura->setEnabled(false);
    Controle(this, CheckBoxExpurgados, "CheckBoxExpurgados",
             QStringLiteral("Incluir na leitura os períodos de 10min expurgados"))
        ->setGeometry(205, 52, 274, 40);
    // The caption is longer than the room beside the weeks box.
    QFont menor = CheckBoxExpurgados->font();
    menor.setPointSizeF(menor.pointSizeF() * 0.75);
    CheckBoxExpurgados->setFont(menor);

    CriarBarraStatusAgregacao(this, StatusBar_MM);
    StatusBar_MM->setGeometry(0, height() - StatusBar_MM->height(), width(), StatusBar_MM->height());
    FormCreate();
}

TFormLeituraConcessionaria::~TFormLeituraConcessionaria() = default;

void TFormLeituraConcessionaria::FormCreate() {
    StatusBar_MM->SetGaugeProgresso(0);
    StatusBar_MM->SetPainelGaugeDesenhado(true);
    StatusBar_MM->SetGaugeVisivel(true);
}

void HabilitarSemanasFinalizadas(TFormLeituraConcessionaria* janela, int n) {
    if (janela)
        HabilitarCaixasSemanas(janela->CheckBoxSemana, n);
}

#include "moc_LeituraConcessionaria.cpp"
