/*
 * Edits the types of three digital inputs and stores them in the current device's configuration
 * record. GravarEntradasDigitais serves this window and the counter-preset window, and takes the
 * types from this one whenever it exists.
 */
#include "closing/TipoEDP.h"

#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

plataforma::Instancia<TFormTipoEDP> FormTipoEDP;

namespace {
QSpinBox* SpinTipo(QWidget* pai, const char* nome) {
    auto* s = new QSpinBox(pai);
    s->setObjectName(QLatin1String(nome));
    s->setRange(0, 255); // stored in one byte per input
    return s;
}
} // namespace

// A refused call returns before anything changes: nothing is stored, the loop goes on and the
// window stays open.
void GravarEntradasDigitais(QDialog* janela, bool avisar) {
    if (AcessoRestrito)
        return;
    // EnderecoAtual indexes stDisp directly, so it must lie from 0 to kRegistrosDispCfg - 1.
    if (EnderecoAtual < 0 || EnderecoAtual >= kRegistrosDispCfg)
        return;
    // Works on a copy of the whole record, so the fields not edited here are stored again
    // unchanged.
    RegistroDispositivo registro = stDisp[EnderecoAtual];
    // The types are the ones on screen.
    if (FormTipoEDP) {
        // The spin boxes are limited to 0 to 255, so the cast loses nothing. Without the type
        // window the stored types are kept.
        registro.TipoEDP1 = static_cast<uint8_t>(FormTipoEDP->CSpinEditEDP1->value());
        registro.TipoEDP2 = static_cast<uint8_t>(FormTipoEDP->CSpinEditEDP2->value());
        registro.TipoEDP3 = static_cast<uint8_t>(FormTipoEDP->CSpinEditEDP3->value());
    }
    GravarDispCfg(registro, EnderecoAtual);
    if (avisar)
        AvisarAlteracaoDisp(registro, EnderecoAtual);
    EstadoLeitura = kLeituraSair;
    if (janela)
        janela->close();
}

TFormTipoEDP::TFormTipoEDP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTipoEDP"));
    CSpinEditEDP1 = SpinTipo(this, "CSpinEditEDP1");
    CSpinEditEDP2 = SpinTipo(this, "CSpinEditEDP2");
    CSpinEditEDP3 = SpinTipo(this, "CSpinEditEDP3");
    BitBtnAlterar = new QPushButton(QStringLiteral("&Alterar"), this);
    BitBtnAlterar->setObjectName(QStringLiteral("BitBtnAlterar"));
    auto* linha = new QHBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(CSpinEditEDP1), static_cast<QWidget*>(CSpinEditEDP2),
                       static_cast<QWidget*>(CSpinEditEDP3), static_cast<QWidget*>(BitBtnAlterar)})
        linha->addWidget(w);
    // It writes to the device: after a request in progress, for this device.
    connect(BitBtnAlterar, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormTipoEDP::BitBtnAlterarClick, BitBtnAlterar));
}

TFormTipoEDP::~TFormTipoEDP() = default;

void TFormTipoEDP::BitBtnAlterarClick() { GravarEntradasDigitais(this, false); }

#include "moc_TipoEDP.cpp"
