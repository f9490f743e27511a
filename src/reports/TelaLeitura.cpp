/*
 * Finds the reading window's controls by composed object names and turns them into texts and
 * visibility flags for the reports. The model predicates choose the sections, and the tables with
 * the NomesDC builders supply the names for model 244, which the reports then pass to Tela::T. For
 * model 68, ColetarAlarmes68 joins three windows and a device read, and its order matters: the
 * fields of FormParametros are valid only after LerParametrosAlarmes has run.
 */
#include "reports/TelaLeitura.h"

#include "core/DispositivoAtual.h"
#include "core/Emulador.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "devices/Alarmes.h"
#include "deviceview/ParametrosAlarmes.h"
#include "reading/PomekLer.h"
#include "tariffs/Parametros.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace relatorio_leitura {

// The search goes through all nested children, edits before labels, so an edit wins if both carry
// the name.
QString Tela::T(const QString& nome) const {
    if (const auto* e = j_->findChild<QLineEdit*>(nome))
        return e->text();
    if (const auto* l = j_->findChild<QLabel*>(nome))
        return l->text();
    return {};
}

// isHidden is the control's own flag: a control on a tab that is not in front still counts as
// visible, which isVisible would deny.
bool Tela::Visivel(const QString& nome) const {
    const auto* w = j_->findChild<QWidget*>(nome);
    return w && !w->isHidden();
}

// A page that is not in PageControl1 has index -1 and counts as not visible.
bool Tela::AbaVisivel(QWidget* aba) const { return j_->PageControl1->isTabVisible(j_->PageControl1->indexOf(aba)); }

bool Classico(int m) { return m >= 144 && m <= 152; }
// 244 is missing from the range because it is the DC meter, with sections of its own.
bool NovoAC(int m) { return m == 176 || m == 242 || m == 243 || (m >= 245 && m <= 250); }
bool NovoACSem176(int m) { return NovoAC(m) && m != 176; }

// 145 and 146 depend on the variant: version 18 qualifies with any firmware, version 255 from
// firmware 30 on, so 255 with 29 is refused.
bool ImprimeNeutro(int m, int v, int fw) {
    return m == 176 || m == 147 || m == 148 || (Em(m, {145, 146}) && (v == 18 || (v == 255 && fw >= 30))) ||
           (m == 152 && v == 255);
}

// Channel k fills places 2k and 2k + 1, after the total in 0 and 1. ("DIT", "DI") gives EditDIT,
// LabelUniDIT, EditDI1, LabelUniDI1 and so on up to LabelUniDI3 in place 7.
NomesDC NomesGrupoDC(const char* total, const char* canais) {
    const QString t = QString::fromLatin1(total), c = QString::fromLatin1(canais);
    NomesDC n;
    n[0] = QStringLiteral("Edit") + t;
    n[1] = QStringLiteral("LabelUni") + t;
    for (int k = 1; k <= 3; ++k) {
        n[size_t(2 * k)] = QStringLiteral("Edit%1%2").arg(c).arg(k);
        n[size_t(2 * k + 1)] = QStringLiteral("LabelUni%1%2").arg(c).arg(k);
    }
    return n;
}

// The channel number stands before "DC" and the suffix comes last: 'I' with "min" gives
// EditIDCmin, LabelUniDCImin, EditI1DCmin and LabelUniI1DCmin.
NomesDC NomesInstantaneoDC(char grandeza, const QString& sufixo) {
    const QString g = QString(QLatin1Char(grandeza));
    NomesDC n;
    n[0] = QStringLiteral("Edit%1DC").arg(g) + sufixo;
    n[1] = QStringLiteral("LabelUniDC%1").arg(g) + sufixo;
    for (int k = 1; k <= 3; ++k) {
        n[size_t(2 * k)] = QStringLiteral("Edit%1%2DC").arg(g).arg(k) + sufixo;
        n[size_t(2 * k + 1)] = QStringLiteral("LabelUni%1%2DC").arg(g).arg(k) + sufixo;
    }
    return n;
}

const std::array<LinhaDC, 4> kEnergiasDC = {{
    {"E....:", "E", "E"},
    {"E-...:", "EE", "EE"},
    {"Et...:", "ET", "ET"},
    {"Er...:", "ER", "ER"},
}};

const std::array<SecaoDC, 3> kSecoesDC = {{
    {"CARGAS", {{{"Ah...:", "AH", "AH"}, {"Ah-..:", "AHE", "AHE"}, {"AhT..:", "AHT", "AHT"}, {"AhR..:", "AHR", "AHR"}}}},
    // The current demand's total is EditDIT: EditDI is the AC demand.
    {"DEMANDAS", {{{"DP...:", "DP", "DP"}, {"DP-..:", "DPE", "DPE"}, {"DI...:", "DIT", "DI"}, {"DI-..:", "DIE", "DIE"}}}},
    {"DEMANDAS MÁXIMAS",
     {{{"MDP..:", "MDP", "MDP"}, {"MDP-.:", "MDPE", "MDPE"}, {"MDI..:", "MDI", "MDI"}, {"MDI-.:", "MDIE", "MDIE"}}}},
}};

// The position here is also the position in AlarmesModelo68::linhas. The `nome` part must match
// control names in the reading window, FormParametros and FormAlarmes alike.
const std::array<CondicaoAlarme, kCondicoesAlarme> kCondicoes = {{
    {"Sobretensão....:", "% ", "SobU"},
    {"Subtensão......:", "% ", "SubU"},
    {"Sobrefreqüência:", "Hz", "SobF"},
    {"Subfreqüência..:", "Hz", "SubF"},
    {"Sobrecorrente..:", "% ", "SobI"},
    {"Sobrecarga.....:", "% ", "SobC"},
}};

namespace {

// A null window or an unknown name gives an empty text, so a form that does not exist leaves
// blanks in the report.
QString TextoEdit(const QWidget* janela, const QString& nome) {
    const auto* e = janela ? janela->findChild<QLineEdit*>(nome) : nullptr;
    return e ? e->text() : QString();
}

bool Marcada(const QWidget* janela, const QString& nome) {
    const auto* c = janela ? janela->findChild<QCheckBox*>(nome) : nullptr;
    return c && c->isChecked();
}

} // namespace

AlarmesModelo68 ColetarAlarmes68(const Tela& tela) {
    TFormPomekLer* j = tela.Janela();
    AlarmesModelo68 a;
    // The F/N lamp is tested first and wins if both are lit; with neither lit, supervisao stays
    // empty.
    if (j->ShapeUFN->Cor() == coremulador::kLima)
        a.supervisao = QStringLiteral("F/N");
    else if (j->ShapeUFF->Cor() == coremulador::kLima)
        a.supervisao = QStringLiteral("F/F");
    for (int i = 0; i < kCondicoesAlarme; ++i)
        a.linhas[size_t(i)].estado = Marcada(j, QStringLiteral("CheckBox") + QString::fromLatin1(kCondicoes[size_t(i)].nome))
                                         ? QStringLiteral("Ativado")
                                         : QStringLiteral("Desativado");

    // The second alarm is read only where it exists: elsewhere its fields would still hold
    // whatever an earlier device left there.
    if (FormParametros && !Em(VersaoAtual, {1, 4}))
        HabilitarCamposParametros(FormParametros, false);
    // Overwrites the fields of FormParametros, so making the report changes what that window
    // holds. The texts below must be taken after this call.
    LerParametrosAlarmes(principal::Janela(), false);

    const QWidget* p = FormParametros;
    a.nominalU = TextoEdit(p, QStringLiteral("EditU"));
    a.nominalI = TextoEdit(p, QStringLiteral("EditI"));
    a.nominalP = TextoEdit(p, QStringLiteral("EditP"));
    a.retardoF = TextoEdit(p, QStringLiteral("EditRetF"));
    a.retardoS = TextoEdit(p, QStringLiteral("EditRetS"));
    for (int i = 0; i < kCondicoesAlarme; ++i) {
        const QString nome = QString::fromLatin1(kCondicoes[size_t(i)].nome);
        AlarmesModelo68::Linha& l = a.linhas[size_t(i)];
        l.histerese = TextoEdit(p, QStringLiteral("Edit%1His").arg(nome));
        for (int n = 0; n < 2; ++n) {
            // The controls count alarms from 1 and the arrays from 0: for "SobU", n = 0 reads
            // EditSobU1, EditSobU1Ret and the box CheckBoxSobU1.
            l.limite[n] = TextoEdit(p, QStringLiteral("Edit%1%2").arg(nome).arg(n + 1));
            l.retardo[n] = TextoEdit(p, QStringLiteral("Edit%1%2Ret").arg(nome).arg(n + 1));
            l.flag[n] = Marcada(FormAlarmes, QStringLiteral("CheckBox%1%2").arg(nome).arg(n + 1)) ? QStringLiteral("FL")
                                                                                                 : QString();
        }
    }
    return a;
}

} // namespace relatorio_leitura
