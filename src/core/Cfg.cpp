#include "core/Cfg.h"

#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Main.h"
#include "platform/Dialogos.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"

#include <cstring>

RegistroDispositivo stDisp[kRegistrosDispCfg];
uint8_t CadastroVazio = 0;

namespace {
plataforma::RegistroReset reset([] {
    std::memset(stDisp, 0, sizeof stDisp);
    CadastroVazio = 0;
});

plataforma::TTabela* Medidor() {
    return DataModule1 && DataModule1->Tablemedidor && DataModule1->Tablemedidor->Active() ? DataModule1->Tablemedidor
                                                                                           : nullptr;
}

void MostrarFalhaTabela(plataforma::TTabela* t) {
    plataforma::Mensagem(nullptr, QStringLiteral("Erro"), t->UltimoErro(), plataforma::Icone::Erro);
}
} // namespace

void VerificarCadastroVazio(bool avisar) {
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty()) {
        CadastroVazio = 1;
        if (avisar) {
            plataforma::Bip();
            plataforma::Mensagem(nullptr, QStringLiteral("Atenção"), QStringLiteral("Nenhum dispositivo foi cadastrado!"),
                                 plataforma::Icone::Aviso);
        }
    } else {
        CadastroVazio = 0;
    }
}

bool SelecionarUltimoDispositivo() {
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return false;
    if (DataModule1->Tableconf && DataModule1->Tableconf->Active()) {
        plataforma::TTabela* conf = DataModule1->Tableconf;
        conf->First();
        IPAtual = conf->FieldByName(QStringLiteral("UltimoIPSelecionado")).AsString();
    }
    t->Locate(QStringLiteral("IPCLIENT"), IPAtual);
    if (FormMain)
        FormMain->CarregarDispositivo();
    return true;
}

void GravarRelacoes() {
    plataforma::TTabela* t = Medidor();
    if (!t || !t->Locate(QStringLiteral("NSerie"), NSerieAtual))
        return;
    t->Edit();
    t->FieldByName(QStringLiteral("TP")).DefinirFloat(TPAtual);
    t->FieldByName(QStringLiteral("TC")).DefinirFloat(TCAtual);
    t->FieldByName(QStringLiteral("KE")).DefinirFloat(KEAtual);
    t->FieldByName(QStringLiteral("TL")).DefinirFloat(TipoLigacao);
    t->FieldByName(QStringLiteral("TI")).DefinirFloat(TIAtual);
    if (!t->Post())
        MostrarFalhaTabela(t);
    t->Refresh();
}

void GravarConfigMM() {
    plataforma::TTabela* t = Medidor();
    if (!t || !t->Locate(QStringLiteral("IPCLIENT"), IPAtual))
        return;
    t->Edit();
    t->FieldByName(QStringLiteral("IA")).DefinirFloat(IAAtual);
    t->FieldByName(QStringLiteral("Gravacao")).DefinirInteiro(GravacaoAtual);
    for (int i = 0; i < 10; ++i)
        t->FieldByName(QStringLiteral("G%1").arg(i + 1)).DefinirInteiro(CanaisMMAtual[i]);
    if (!t->Post())
        MostrarFalhaTabela(t);
    t->Refresh();
}

void AvisarAlteracaoDisp(RegistroDispositivo, int) {}
void AvisarRemocaoDisp(int) {}

void MarcarDispositivoConectado() {
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return;
    if (t->Locate(QStringLiteral("IPCLIENT"), IPAtual)) {
        t->Edit();
        t->FieldByName(QStringLiteral("STATUS1")).DefinirInteiro(1);
        if (!t->Post())
            MostrarFalhaTabela(t);
    }
    t->Close();
    t->Open();
    t->Locate(QStringLiteral("NSerie"), NSerieAtual);
}

void SalvarUltimoIP() {
    if (!DataModule1 || !DataModule1->Tableconf || !DataModule1->Tableconf->Active())
        return;
    plataforma::TTabela* conf = DataModule1->Tableconf;
    conf->First();
    conf->Edit();
    conf->FieldByName(QStringLiteral("UltimoIPSelecionado")).DefinirString(IPAtual);
    if (!conf->Post())
        MostrarFalhaTabela(conf);
}
