/*
 * Copies the current device's model, firmware, serial number, address and description into the
 * main window's fields, after pointing the register's address at that same device.
 */
#include "deviceview/Parametros.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Main.h"
#include "core/Modelos.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

void MostrarParametros() {
    // Every request of the view goes to the current device's unit id.
    EnderecoCadastro = EnderecoAtual;
    TFormMain* janela = FormMain;
    // The address above is already set by now, even when there is no window to fill.
    if (!janela)
        return;
    janela->EditModelo->setText(NomeModelo(true, ModeloAtual));
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    // FirmwareAtual counts tenths, so 23 is shown as 2.3.
    janela->EditVersao->setText(DecimalParaPonto(local.toString(FirmwareAtual / 10.0, 'f', 1)));
    janela->EditSerie->setText(QString::asprintf("%.7d", NSerieAtual));
    janela->EditEndereco->setText(IPAtual);
    janela->EditDescricao->setText(DescricaoAtual);
    janela->LabelTPFC->setText(QStringLiteral("TP"));
}
