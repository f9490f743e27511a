// What both reading reports (printed and text) take from the screen: the texts and the
// visibility of the reading window's controls, the model sets their sections are chosen by,
// and model 68's alarm settings gathered from the reading window, the alarms window and the
// device.
#pragma once

#include <QString>

#include <array>

class QWidget;
class TFormPomekLer;

namespace relatorio_leitura {

// The reading window as the reports copy it.
class Tela {
public:
    explicit Tela(TFormPomekLer* janela) : j_(janela) {}

    // The text of the window's edit or label `nome` as displayed; empty when there is none.
    QString T(const QString& nome) const;
    // The control's own visibility flag.
    bool Visivel(const QString& nome) const;
    bool AbaVisivel(QWidget* aba) const;
    TFormPomekLer* Janela() const { return j_; }

private:
    TFormPomekLer* j_;
};

// The classic three-phase models, 144 to 152.
bool Classico(int modelo);
// 176 and the newer AC family (242, 243, 245 to 250).
bool NovoAC(int modelo);
bool NovoACSem176(int modelo);
// The models and variants that measure the neutral current.
bool ImprimeNeutro(int modelo, int versao, int firmware);

// ---- The DC meter (model 244): a total and three channels -------------------------------

// The controls of one line: the total's edit and unit label, then those of channels 1 to 3.
using NomesDC = std::array<QString, 8>;
// A group named as the energy, charge and demand tabs name them: `Edit<g>`, `LabelUni<g>`,
// `Edit<g>1`, `LabelUni<g>1` … (the total may be named apart, as the current demand's is).
NomesDC NomesGrupoDC(const char* total, const char* canais);
// The instantaneous current ('I') or power ('P') with the suffix of the tab it is on ("",
// "min", "max"): `Edit<g>DC`, `LabelUniDC<g>`, `Edit<g>1DC`, `LabelUni<g>1DC` ….
NomesDC NomesInstantaneoDC(char grandeza, const QString& sufixo);

struct LinhaDC {
    const char* rotulo;
    const char* total;
    const char* canais;
};
// The energy lines, then the sections that follow them: charges, demands, maximum demands.
extern const std::array<LinhaDC, 4> kEnergiasDC;
struct SecaoDC {
    const char* titulo;
    std::array<LinhaDC, 4> linhas;
};
extern const std::array<SecaoDC, 3> kSecoesDC;

// ---- Model 68 ------------------------------------------------------------------------

// The six supervised conditions of model 68, in report order: caption, unit and the name
// part of their controls ("SobU": CheckBoxSobU, EditSobUHis, EditSobU1, EditSobU1Ret, …).
struct CondicaoAlarme {
    const char* rotulo;
    const char* unidade;
    const char* nome;
};
constexpr int kCondicoesAlarme = 6;
extern const std::array<CondicaoAlarme, kCondicoesAlarme> kCondicoes;

// What the alarm sections of model 68 write.
struct AlarmesModelo68 {
    QString supervisao;   // "F/N", "F/F" or empty, from the reading window's lamps
    QString nominalU, nominalI, nominalP, retardoF, retardoS;
    struct Linha {
        QString estado;   // "Ativado" / "Desativado", from the reading window
        QString histerese;
        QString limite[2], retardo[2];
        QString flag[2];  // "FL" when the box of FormAlarmes is ticked
    };
    std::array<Linha, kCondicoesAlarme> linhas;
};
// Gathers them: the lamps and the states first, then the device's alarm parameters read
// silently into FormParametros (a failed read leaves its fields empty), then the flags. A
// sub-model without the second alarm reads none of its values: its fields are emptied first
// so that nothing from another device is taken for this one.
AlarmesModelo68 ColetarAlarmes68(const Tela& tela);

} // namespace relatorio_leitura
