#include "deviceview/Relacoes.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Main.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "programming/alteraOld.h"
#include "reading/PomekLer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

namespace {

QString Numero2(float valor) {
    QLocale local;
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(static_cast<double>(valor), 'f', 2);
}

// Reads `quantidade` registers from `registro` into `bloco`; the result of the request.
int32_t Ler(int registro, int quantidade, uint8_t* bloco, int capacidade) {
    if (EnderecoCadastro < 0 || EnderecoCadastro > 255)
        return kSemResposta;
    return LerHoldingRegisters(static_cast<uint8_t>(EnderecoCadastro), registro, quantidade, bloco, capacidade);
}

int RegistrosDoModelo(int modelo) {
    switch (modelo) {
    case 146:
    case 150: return 8;
    case 149:
    case 151:
    case 176: return 7;
    default: return modelo >= 242 && modelo <= 250 ? 7 : 6;
    }
}

} // namespace

bool LerRelacoesTransformacao(TFormMain* janela) {
    if (!janela)
        return false;
    uint8_t bloco[256] = {};
    int32_t r;
    if (ModeloAtual == 148) {
        r = Ler(40001, 4, bloco, sizeof bloco);
        // The second read carries KE, TL and TI: without it they are unknown, and zeros shown
        // in their place would be programmed back by a later save.
        if (r == 4) {
            uint8_t segundo[256] = {};
            const int registro = VersaoAtual == 20 ? 41001 : 40001;
            r = Ler(registro, 6, segundo, sizeof segundo);
            if (r == 6)
                std::copy(segundo, segundo + 12, bloco);
        } else if (r >= 0) {
            r = kSemResposta;
        }
    } else {
        const int quantidade = RegistrosDoModelo(ModeloAtual);
        r = Ler(40001 + DeslocamentoRegistros(ModeloAtual, VersaoAtual), quantidade, bloco, sizeof bloco);
        if (r >= 0 && r != quantidade)
            r = kSemResposta;
    }
    if (r < 0) {
        plataforma::CursorEspera(false);
        MostrarErro(r);
        return false;
    }

    const float tp = LerFloat(bloco);
    const float tc = LerFloat(bloco + 4);
    const int ke = bloco[8] + 256 * bloco[9];
    janela->EditKE->setText(ModeloAtual == 176 ? QString() : QString::number(ke));
    // The panel's change handler puts the leading zero in front of a one-digit type.
    janela->EditTL->setText(QString::number(bloco[10]));
    janela->EditTI->setText(QString::number(bloco[11]));
    janela->EditTPFC->setText(Numero2(tp));
    janela->EditTC->setText(Numero2(tc));
    TipoLigacao = janela->EditTL->text().toInt();

    if (FormPomekLer && FormPomekLer->isVisible()) {
        FormPomekLer->EditTP->setText(janela->EditTPFC->text());
        FormPomekLer->EditTC->setText(janela->EditTC->text());
        FormPomekLer->EditKE->setText(janela->EditKE->text());
        FormPomekLer->EditTL->setText(janela->EditTL->text());
        FormPomekLer->EditTI->setText(janela->EditTI->text());
    }
    if (FormAlteraOld && FormAlteraOld->isVisible()) {
        FormAlteraOld->EditTP->setText(janela->EditTPFC->text());
        FormAlteraOld->EditTC->setText(janela->EditTC->text());
        FormAlteraOld->EditKE->setText(janela->EditKE->text());
        FormAlteraOld->EditTI->setText(janela->EditTI->text());
        // The items begin with the two-digit code; no match leaves the last one selected.
        QComboBox* lista = FormAlteraOld->ComboBoxTL;
        const QString tl = janela->EditTL->text();
        for (int i = 0; i < lista->count(); ++i) {
            lista->setCurrentIndex(i);
            if (lista->currentText().left(2) == tl)
                break;
        }
    }
    return true;
}
