#include "minmax/Minimosmaximostrp.h"

#include "platform/Controles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

plataforma::Instancia<TFormMinimosMaximosTRP> FormMinimosMaximosTRP;

TFormMinimosMaximosTRP::TFormMinimosMaximosTRP(QWidget* parent) : QDialog(parent) {
    using plataforma::Controle;
    setObjectName(QStringLiteral("FormMinimosMaximosTRP"));
    Controle(this, ButtonFinalizadas, "ButtonFinalizadas", QStringLiteral("Leitura Finalizada"))
        ->setGeometry(24, 8, 105, 25);
    Controle(this, ButtonAndamento, "ButtonAndamento", QStringLiteral("Leitura Andamento"))
        ->setGeometry(136, 8, 113, 25);

    Controle(this, StatusBar1, "StatusBar1")->setGeometry(0, 441, 854, 19);
    auto* barra = new QHBoxLayout(StatusBar1);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(2);
    const int larguras[3] = {250, 130, 50};
    for (int p = 0; p < 3; ++p) {
        paineis_[p] = Controle<QLabel>(StatusBar1, ("PainelStatus" + QByteArray::number(p)).constData());
        paineis_[p]->setFrameShape(QFrame::Panel);
        paineis_[p]->setFrameShadow(QFrame::Sunken);
        paineis_[p]->setMinimumWidth(larguras[p]);
        barra->addWidget(paineis_[p], p == 2 ? 1 : 0);
    }

    TimerMinMaxTRP = new QTimer(this);
    TimerMinMaxTRP->setObjectName(QStringLiteral("TimerMinMaxTRP"));
    TimerMinMaxTRP->setInterval(1000);
}

TFormMinimosMaximosTRP::~TFormMinimosMaximosTRP() = default;

QString TFormMinimosMaximosTRP::PainelStatus(int painel) const {
    return painel >= 0 && painel < 3 ? paineis_[painel]->text() : QString();
}

void TFormMinimosMaximosTRP::DefinirPainelStatus(int painel, const QString& texto) {
    if (painel >= 0 && painel < 3)
        paineis_[painel]->setText(texto);
}

#include "moc_Minimosmaximostrp.cpp"
