/*
 * Builds a read-only window with six condition boxes for each of two alarms, and closes it on OK
 * or once it loses the focus. The constructor creates the boxes and then has FormCreate put the
 * captions on them. Each show first brings the alarm 2 boxes into line with the reading window,
 * then centres the dialog. Activation changes feed a flag, and a deferred check uses that flag to
 * tell a real loss of focus from a window that has not been active yet.
 */
#include "devices/Alarmes.h"

#include "platform/Controles.h"
#include "reading/PomekLer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

plataforma::Instancia<TFormAlarmes> FormAlarmes;

using plataforma::Controle;

namespace {

// The conditions, in the order of the boxes of each group.
const char* const kCondicoes[] = {"Sobretensão", "Subtensão", "Sobrefreqüência", "Subfreqüência", "Sobrecorrente",
                                  "Sobrecarga"};

} // namespace

TFormAlarmes::TFormAlarmes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlarmes"));
    // Fixed border, no title-bar buttons: the window closes through "&OK" or by losing the
    // focus.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* vertical = new QVBoxLayout(this);
    vertical->setSizeConstraint(QLayout::SetFixedSize);
    auto* grupos = new QHBoxLayout;
    // Fills the member pointers through their addresses. The two lists are walked in step, so they
    // need the same length and order: a shorter name list would be read past its end.
    const auto Grupo = [this, grupos](QGroupBox*& grupo, const char* nome, std::initializer_list<QCheckBox**> caixas,
                                      std::initializer_list<const char*> nomes) {
        grupo = Controle<QGroupBox>(this, nome);
        auto* coluna = new QVBoxLayout(grupo);
        auto nomeCaixa = nomes.begin();
        for (QCheckBox** caixa : caixas) {
            *caixa = Controle<QCheckBox>(grupo, *nomeCaixa++);
            // The text sits left of the box.
            (*caixa)->setLayoutDirection(Qt::RightToLeft);
            coluna->addWidget(*caixa);
        }
        // Nobody changes a box here.
        grupo->setEnabled(false);
        grupos->addWidget(grupo);
    };
    Grupo(GroupBoxAlarme1, "GroupBoxAlarme1",
          {&CheckBoxSobU1, &CheckBoxSubU1, &CheckBoxSobF1, &CheckBoxSubF1, &CheckBoxSobI1, &CheckBoxSobC1},
          {"CheckBoxSobU1", "CheckBoxSubU1", "CheckBoxSobF1", "CheckBoxSubF1", "CheckBoxSobI1", "CheckBoxSobC1"});
    Grupo(GroupBoxAlarme2, "GroupBoxAlarme2",
          {&CheckBoxSobU2, &CheckBoxSubU2, &CheckBoxSobF2, &CheckBoxSubF2, &CheckBoxSobI2, &CheckBoxSobC2},
          {"CheckBoxSobU2", "CheckBoxSubU2", "CheckBoxSobF2", "CheckBoxSubF2", "CheckBoxSobI2", "CheckBoxSobC2"});
    vertical->addLayout(grupos);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BitBtn1 = Controle<QPushButton>(this, "BitBtn1", QStringLiteral("&OK"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAlarmes::BitBtn1Click);
    rodape->addWidget(BitBtn1);
    rodape->addStretch(1);
    vertical->addLayout(rodape);

    // Must come last, since FormCreate dereferences the groups and boxes created above.
    FormCreate();
}

TFormAlarmes::~TFormAlarmes() = default;

void TFormAlarmes::FormCreate() {
    setWindowTitle(QStringLiteral("Alarmes"));
    const QString alarme = QStringLiteral("Alarme");
    GroupBoxAlarme1->setTitle(alarme + QStringLiteral(" 1"));
    GroupBoxAlarme2->setTitle(alarme + QStringLiteral(" 2"));
    QCheckBox* const caixas[] = {CheckBoxSobU1, CheckBoxSubU1, CheckBoxSobF1, CheckBoxSubF1,
                                 CheckBoxSobI1, CheckBoxSobC1, CheckBoxSobU2, CheckBoxSubU2,
                                 CheckBoxSobF2, CheckBoxSubF2, CheckBoxSobI2, CheckBoxSobC2};
    // The array holds the six boxes of alarm 1 and then those of alarm 2, so the remainder picks
    // the condition: index 7, CheckBoxSubU2, gives 7 % 6 = 1, "Subtensão". Reordering either array
    // would mislabel boxes.
    for (int i = 0; i < 12; ++i)
        caixas[i]->setText(QString::fromUtf8(kCondicoes[i % 6]));
}

void TFormAlarmes::FormShow() {
    // Alarm 2 follows the reading window's label of that alarm (its own state, whatever
    // the window around it).
    const bool alarme2 =
        !FormPomekLer || !FormPomekLer->LabelAl2 || FormPomekLer->LabelAl2->isEnabledTo(FormPomekLer);
    // Only a disabled alarm 2 has its marks cleared; otherwise the marks stay as they were.
    // Enabling a box here does not let the operator change it, because its group remains disabled.
    for (QCheckBox* caixa : {CheckBoxSobU2, CheckBoxSubU2, CheckBoxSobF2, CheckBoxSubF2, CheckBoxSobI2, CheckBoxSobC2}) {
        caixa->setEnabled(alarme2);
        if (!alarme2)
            caixa->setChecked(false);
    }
}

void TFormAlarmes::BitBtn1Click() { close(); }

void TFormAlarmes::FormDeactivate() { close(); }

// Clears the flag before the window appears, so a reopened window must become active again before
// losing the focus can close it.
void TFormAlarmes::showEvent(QShowEvent* evento) {
    ativada_ = false;
    FormShow();
    // Centred on the screen.
    adjustSize();
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(evento);
}

// An inactive state seen before the first activation is ignored; otherwise the window could close
// while it is still being shown.
void TFormAlarmes::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            ativada_ = true;
        } else if (ativada_ && isVisible()) {
            // Decided once the activation has settled, outside this event.
            QTimer::singleShot(0, this, &TFormAlarmes::VerificarDesativacao);
        }
    }
    QDialog::changeEvent(evento);
}

// Checks everything again because the state may have changed since the timer was set: the window
// may already be closed, or active again. Dropping the flag before closing makes a second queued
// check return at once.
void TFormAlarmes::VerificarDesativacao() {
    if (!isVisible() || !ativada_ || isActiveWindow())
        return;
    ativada_ = false;
    FormDeactivate();
}

#include "moc_Alarmes.cpp"
