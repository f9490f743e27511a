/*
 * Builds a dialog of eight read-only error counters, stacked as label and field. The constructor
 * creates the fields from one table and stores them in the members, and Contadores hands them out
 * as an array. The dialog itself writes no values, so the fields stay blank until other code fills
 * them.
 */
#include "motor/DravikSocContadorErro.h"

#include "platform/Controles.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

plataforma::Instancia<TFormDravikSocContadorErro> FormDravikSocContadorErro;

TFormDravikSocContadorErro::TFormDravikSocContadorErro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravikSocContadorErro"));
    setWindowTitle(QStringLiteral("Contadores de erro do DravikSoc"));

    auto* geral = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    geral->addLayout(campos);
    struct Campo {
        // A reference to the member pointer, so creating the control in the loop sets the dialog's
        // own member; a plain pointer would leave that member null.
        QLineEdit*& membro;
        const char* nome;
        const char* rotulo;
        const char* nomeRotulo;
    };
    // The order here is the order of the rows on screen.
    const Campo lista[] = {
        {EditStop, "EditStop", "Paradas:", "LabelStop"},
        {EditWatchLine, "EditWatchLine", "Supervisão de linha:", "LabelWatchLine"},
        {EditWatchLoad, "EditWatchLoad", "Supervisão de carga:", "LabelWatchLoad"},
        {EditPerformMaintenance, "EditPerformMaintenance", "Manutenção necessária:", "LabelPerformMaintenance"},
        {EditNoiseError, "EditNoiseError", "Erros de ruído:", "LabelNoiseError"},
        {EditHardwareError, "EditHardwareError", "Erros de hardware:", "LabelHardwareError"},
        {EditApplicationError, "EditApplicationError", "Erros de aplicação:", "LabelApplicationError"},
        {EditConnectionError, "EditConnectionError", "Erros de conexão:", "LabelConnectionError"},
    };
    for (const Campo& c : lista) {
        plataforma::Controle<QLineEdit>(this, c.membro, c.nome);
        c.membro->setReadOnly(true);
        c.membro->setAlignment(Qt::AlignRight);
        c.membro->setMinimumWidth(100);
        auto* rotulo = plataforma::Controle<QLabel>(this, c.nomeRotulo, QString::fromUtf8(c.rotulo));
        rotulo->setBuddy(c.membro);
        campos->addRow(rotulo, c.membro);
    }
}

TFormDravikSocContadorErro::~TFormDravikSocContadorErro() = default;

// Same order as the table in the constructor. The array carries no names, so position is what
// identifies a counter: index 0 is EditStop and index 7 EditConnectionError. Reordering it would
// put values in the wrong fields for code that fills them by index.
std::array<QLineEdit*, 8> TFormDravikSocContadorErro::Contadores() const {
    return {EditStop,          EditWatchLine,     EditWatchLoad,        EditPerformMaintenance,
            EditNoiseError,    EditHardwareError, EditApplicationError, EditConnectionError};
}

#include "moc_DravikSocContadorErro.cpp"
