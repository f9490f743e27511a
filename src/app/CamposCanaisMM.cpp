/*
 * Builds the channel slots inside the scroll area's content widget, then shows, fills or hides
 * them through the shared CamposCanaisMM array instead of creating them again. The readers at the
 * end pass what they found to MostrarConfiguracaoMM, which changes interval, unit and slot count;
 * PreencherCamposCanaisMM copies the names separately.
 */
#include "app/CamposCanaisMM.h"

#include "app/Main.h"

#include <QLabel>
#include <QLineEdit>

QWidget* CamposCanaisMM[102] = {};

namespace {

QLabel* Rotulo(int slot) { return static_cast<QLabel*>(CamposCanaisMM[51 + slot]); }
QLineEdit* Edit(int slot) { return static_cast<QLineEdit*>(CamposCanaisMM[slot]); }
} // namespace

void CriarCamposCanaisMM(TFormMain* janela) {
    QWidget* painel = janela->ScrollBoxMMConteudo;
    for (int i = 1; i <= 50; ++i) {
        // Five slots per row: slot 7 gives column 1 and row 1, so its label sits at (92, 23) and
        // its edit at (107, 21).
        const int coluna = (i - 1) % 5;
        const int linha = (i - 1) / 5;
        auto* rotulo = new QLabel(QString::number(i), painel);
        rotulo->setObjectName(QStringLiteral("LabelCanalMM%1").arg(i));
        rotulo->move(82 * coluna + 10, 21 * linha + 2);
        rotulo->adjustSize();
        CamposCanaisMM[51 + i] = rotulo;
        auto* edit = new QLineEdit(painel);
        edit->setObjectName(QStringLiteral("EditCanalMM%1").arg(i));
        edit->setEnabled(false);
        edit->setGeometry(rotulo->x() + 15, rotulo->y() - 2, 65, 20);
        edit->setText(QString());
        CamposCanaisMM[i] = edit;
    }
}

void ExibirCamposCanaisMM(TFormMain*, int quantidade) {
    for (int i = 1; i <= 50; ++i) {
        // Entries are null before the panel is created and after the main window is destroyed.
        if (!CamposCanaisMM[i])
            continue;
        Edit(i)->setVisible(i <= quantidade);
        Rotulo(i)->setVisible(i <= quantidade);
    }
}

void PreencherCamposCanaisMM(TFormMain*) {
    for (int i = 1; i <= 50; ++i) {
        if (!CamposCanaisMM[i])
            continue;
        const bool tem = !NomesCanaisMM[i].Nome.isEmpty();
        Rotulo(i)->setToolTip(tem ? NomesCanaisMM[i].Descricao : QString());
        Edit(i)->setText(tem ? NomesCanaisMM[i].Nome : QString());
    }
}

void MostrarConfiguracaoMM(TFormMain* janela, const ConfiguracaoMMLida& lida) {
    if (!janela)
        return;
    // A part the reader did not find leaves what the panel already shows; 0 channels does not hide
    // the slots.
    if (lida.Intervalo)
        janela->EditIA->setText(*lida.Intervalo);
    if (lida.UnidadeTempo)
        janela->LabelTempo->setText(*lida.UnidadeTempo);
    if (lida.Canais > 0)
        ExibirCamposCanaisMM(janela, lida.Canais);
}

void LerConfiguracaoMM() { MostrarConfiguracaoMM(FormMain, LerConfigMM()); }
void LerCanaisMMTavik(TFormMain* janela) { MostrarConfiguracaoMM(janela, LerCanaisTavik()); }
void LerCanaisMMLumbra(TFormMain* janela) { MostrarConfiguracaoMM(janela, LerCanaisLumbra()); }
void LerCanaisMMLumbraDC(TFormMain* janela) { MostrarConfiguracaoMM(janela, LerCanaisLumbraDC()); }
