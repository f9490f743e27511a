#include "devices/LerEnergia.h"

#include "core/Cfg.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"

TFormLerEnergia* FormLerEnergia = nullptr;
std::vector<QString> ListaIPsEnergia(kMaxIPsEnergia);
uint32_t TotalDispositivosEnergia = 0;

namespace {
plataforma::RegistroReset reset([] {
    ListaIPsEnergia.assign(kMaxIPsEnergia, QString());
    TotalDispositivosEnergia = 0;
});
} // namespace

bool PreencherListaIPsEnergia(std::vector<int32_t>* modelos) {
    ListaIPsEnergia.assign(kMaxIPsEnergia, QString());
    if (modelos)
        modelos->assign(kMaxIPsEnergia, 0);
    TotalDispositivosEnergia = 0;
    plataforma::TTabela* t = Medidor();
    if (!t || !t->Active())
        return false;
    t->First();
    TotalDispositivosEnergia = static_cast<uint32_t>(t->RecordCount());
    for (int i = 0; !t->Eof() && i < kMaxIPsEnergia; ++i, t->Next()) {
        ListaIPsEnergia[i] = t->FieldByName(QStringLiteral("IPCLIENT")).AsString();
        if (modelos)
            (*modelos)[i] = t->FieldByName(QStringLiteral("Modelo")).AsInteger();
    }
    t->First();
    return true;
}

TFormLerEnergia::TFormLerEnergia(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLerEnergia"));
}

TFormLerEnergia::~TFormLerEnergia() = default;

#include "moc_LerEnergia.cpp"
