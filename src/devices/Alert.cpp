/*
 * Tells the operator that the meter's firmware is newer than the software supports. The entry
 * point compares model and firmware and, when needed, runs the window modally. The constructor
 * lays out the full window, and each show then reduces it to the two messages and the button.
 */
#include "devices/Alert.h"

#include "core/Modelos.h"
#include "platform/Dialogos.h"

#include <QLabel>
#include <QPushButton>

plataforma::Instancia<TFormAlert> FormAlert;

namespace {
constexpr int kLargura = 420;
constexpr int kAlturaMostrada = 163;
constexpr int kTopoBotao = 96;

QLabel* Texto(QWidget* pai, const char* nome, const QString& texto, int topo, int altura) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // Leaves a margin of 10 on both sides: 420 - 20 gives a text width of 400.
    l->setGeometry(10, topo, kLargura - 20, altura);
    return l;
}
} // namespace

TFormAlert::TFormAlert(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlert"));
    setWindowTitle(QStringLiteral("Atenção"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    Label1 = Texto(this, "Label1",
                   QStringLiteral("A versão do firmware do medidor é mais recente que a suportada pelo software. "
                                  "Podem existir incompatibilidades nas leituras e configurações."),
                   8, 48);
    Label2 = Texto(this, "Label2",
                   QStringLiteral("Por favor, consulte o suporte para saber mais sobre as atualizações do software."),
                   58, 32);
    LabelSuporte = Texto(this, "LabelSuporte", QString(), 96, 18);
    LabelSite = Texto(this, "LabelSite", QString(), 116, 18);
    LabelEmail = Texto(this, "LabelEmail", QString(), 136, 18);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Centred by integer division: (420 - 75) / 2 = 172. The top of 170 lies below the last
    // contact label, which ends at 136 + 18 = 154.
    Button1->setGeometry((kLargura - 75) / 2, 170, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFormAlert::Button1Click);
    setFixedSize(kLargura, 205);
}

TFormAlert::~TFormAlert() = default;

void TFormAlert::showEvent(QShowEvent* evento) {
    // Runs before the base handler so that the reduced layout is set first.
    FormShow();
    QDialog::showEvent(evento);
}

// Uses fixed values, so repeated shows give the same layout. With the contact labels hidden, the
// button takes their place at 96, just under Label2, which ends at 58 + 32 = 90; it ends at 121,
// inside the height of 163.
void TFormAlert::FormShow() {
    for (QLabel* l : {LabelSuporte, LabelSite, LabelEmail})
        l->hide();
    setFixedSize(kLargura, kAlturaMostrada);
    Button1->move(Button1->x(), kTopoBotao);
}

void TFormAlert::Button1Click() { close(); }

void VerificarVersaoFirmware(int32_t modelo, int32_t firmware) {
    // The window instance is tested too, so without one nothing is shown and the caller simply
    // continues.
    if (FirmwareMaisRecente(modelo, firmware) && FormAlert)
        plataforma::MostrarModal(FormAlert);
}

#include "moc_Alert.cpp"
