#include "reading/PomekLer.h"

#include "core/Password.h"
#include "core/Principal.h"
#include "core/Selecao.h"
#include "devices/Alarmes.h"
#include "platform/Controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

TFormPomekLer* FormPomekLer = nullptr;

using plataforma::Controle;

TFormPomekLer::TFormPomekLer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPomekLer"));
    SpeedButtonSupervisao = Controle<QToolButton>(this, "SpeedButtonSupervisao", QStringLiteral("&Supervisão"));
    SpeedButtonAgregAgrup = Controle<QToolButton>(this, "SpeedButtonAgregAgrup", QStringLiteral("Agru/Agre"));
    SpeedButtonDelta = Controle<QToolButton>(this, "SpeedButtonDelta", QStringLiteral("&DELTA"));
    SpeedButtonSolar = Controle<QToolButton>(this, "SpeedButtonSolar", QStringLiteral("SOLAR"));
    SpeedButtonSolar->hide();
    // The start counter is for the administrator login only.
    LabelPartidas = Controle<QLabel>(this, "LabelPartidas", QStringLiteral("Partidas"));
    LabelPartidas->hide();
    EditPartidas = Controle<QLineEdit>(this, "EditPartidas");
    EditPartidas->hide();
    LabelKE = Controle<QLabel>(this, "LabelKE", QStringLiteral("KE"));
    EditKE = Controle<QLineEdit>(this, "EditKE");
    EditTP = Controle<QLineEdit>(this, "EditTP");
    EditTC = Controle<QLineEdit>(this, "EditTC");
    EditTL = Controle<QLineEdit>(this, "EditTL");
    EditTI = Controle<QLineEdit>(this, "EditTI");
    BitBtnAlarmes = Controle<QPushButton>(this, "BitBtnAlarmes", QStringLiteral("&Ver"));
    connect(BitBtnAlarmes, &QPushButton::clicked, this, &TFormPomekLer::BitBtnAlarmesClick);
    LabelAl2 = Controle<QLabel>(this, "LabelAl2", QStringLiteral("Al. 2"));
    AssinarLoginAdministrador(this, [this](bool administrador) {
        for (QWidget* w : {static_cast<QWidget*>(LabelPartidas), static_cast<QWidget*>(EditPartidas),
                           static_cast<QWidget*>(SpeedButtonDelta)})
            w->setVisible(administrador);
    });
}

TFormPomekLer::~TFormPomekLer() = default;

void TFormPomekLer::BitBtnAlarmesClick() {
    if (!FormAlarmes)
        return;
    // Over this window, and usable while this window is modal.
    FormAlarmes->winId();
    winId();
    FormAlarmes->windowHandle()->setTransientParent(windowHandle());
    FormAlarmes->show();
    FormAlarmes->raise();
    FormAlarmes->activateWindow();
}

void TFormPomekLer::done(int resultado) {
    // Closing the window without a navigation button leaves the reading loop and brings the
    // main window back.
    if (EstadoLeitura < kLeituraSair)
        EstadoLeitura = kLeituraSair;
    if (FormAlarmes && FormAlarmes->isVisible())
        FormAlarmes->close();
    principal::Mostrar();
    QDialog::done(resultado);
}

#include "moc_PomekLer.cpp"
