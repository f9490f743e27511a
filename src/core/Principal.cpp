/*
 * Passes requests from the lower layers to callbacks kept in one shared set, so those layers need
 * no link to the window that fills it. A call whose callback is empty does nothing or returns an
 * empty value, and two of them have a fallback of their own: selecting the row and showing a hint.
 * The rest guards the register's cursor: the scope classes note its position when built and
 * restore it when destroyed, telling the grid before and after.
 */
#include "core/Principal.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/DispositivoAtual.h"
#include "core/Selecao.h"
#include "platform/Estado.h"
#include "platform/Tabela.h"

#include <QDialog>
#include <QString>
#include <QWidget>

namespace principal {
namespace {
Ganchos& Atuais() {
    static Ganchos g;
    return g;
}
std::function<void(const QString&)>& DicaInstalada() {
    static std::function<void(const QString&)> f;
    return f;
}
plataforma::RegistroReset resetDica([] { DicaInstalada() = nullptr; });
// Calling an empty std::function throws std::bad_function_call, so each hook without a result goes
// through this test.
template <typename F, typename... A>
void Chamar(const F& f, const A&... a) {
    if (f)
        f(a...);
}
} // namespace

// Replaces the whole set: a hook left empty in `ganchos` is lost even if an earlier registration
// had filled it.
void Registrar(Ganchos ganchos) { Atuais() = std::move(ganchos); }
void Limpar() {
    Atuais() = Ganchos{};
    DicaInstalada() = nullptr;
}

QWidget* Janela() { return Atuais().Janela ? Atuais().Janela() : nullptr; }
bool Visivel() {
    const QWidget* j = Janela();
    return j && j->isVisible();
}
void Mostrar() { Chamar(Atuais().Mostrar); }
void Fechar() { Chamar(Atuais().Fechar); }
void FocarGrade() { Chamar(Atuais().FocarGrade); }
void CarregarDispositivo() { Chamar(Atuais().CarregarDispositivo); }
bool SelecionarLinhaAtual() {
    // A registered hook has the last word: when it answers false, the fallback below is not tried.
    if (Atuais().SelecionarLinhaAtual)
        return Atuais().SelecionarLinhaAtual();
    // Without a main window the row's device becomes current as registered, unconnected.
    plataforma::TTabela* t = Medidor();
    if (!t || t->IsEmpty())
        return false;
    TornarAtual(DispositivoDaLinha(cadastro::LerLinha(t)));
    return true;
}
void EscolhaDispositivoAberta(bool aberta) { Chamar(Atuais().EscolhaDispositivoAberta, aberta); }
void AtualizarMenusCadastro() { Chamar(Atuais().AtualizarMenusCadastro); }
void MostrarDispositivoSelecionado() { Chamar(Atuais().MostrarDispositivoSelecionado); }
void HabilitarMenus(bool habilitar) { Chamar(Atuais().HabilitarMenus, habilitar); }
void MostrarCadastro(bool mostrar) { Chamar(Atuais().MostrarCadastro, mostrar); }
void AplicarAcessoRestrito() { Chamar(Atuais().AplicarAcessoRestrito); }
void MostrarParametros() { Chamar(Atuais().MostrarParametros); }
void AdicionarPorEndereco(int32_t endereco) { Chamar(Atuais().AdicionarPorEndereco, endereco); }
void DefinirPainelStatus(int painel, const QString& texto) { Chamar(Atuais().DefinirPainelStatus, painel, texto); }
QString PainelStatus(int painel) { return Atuais().PainelStatus ? Atuais().PainelStatus(painel) : QString(); }
QString NomeModelo() { return Atuais().NomeModelo ? Atuais().NomeModelo() : QString(); }
QString VersaoHardware() { return Atuais().VersaoHardware ? Atuais().VersaoHardware() : QString(); }
void IniciarAlertaFirmware() { Chamar(Atuais().IniciarAlertaFirmware); }
void AlterarParametros() { Chamar(Atuais().AlterarParametros); }
void AdicionarManualmente() { Chamar(Atuais().AdicionarManualmente); }
QString TextoIA() { return Atuais().TextoIA ? Atuais().TextoIA() : QString(); }
QString TextoUnidadeIA() { return Atuais().TextoUnidadeIA ? Atuais().TextoUnidadeIA() : QString(); }
bool LerRelacoesTransformacao() {
    return Atuais().LerRelacoesTransformacao && Atuais().LerRelacoesTransformacao();
}
QString TextoVersao() { return Atuais().TextoVersao ? Atuais().TextoVersao() : QString(); }
Cabecalho LerCabecalho() { return Atuais().LerCabecalho ? Atuais().LerCabecalho() : Cabecalho{}; }
QString DicaCanalMM(int slot) { return Atuais().DicaCanalMM ? Atuais().DicaCanalMM(slot) : QString(); }
void DefinirDicaCanalMM(int slot, const QString& dica) { Chamar(Atuais().DefinirDicaCanalMM, slot, dica); }
void MostrarCanaisMM(const std::optional<QString>& intervalo, const std::optional<QString>& unidade, int canais) {
    Chamar(Atuais().MostrarCanaisMM, intervalo, unidade, canais);
}

void OcultarBotaoEventos() { Chamar(Atuais().OcultarBotaoEventos); }
Identidade IdentidadeDispositivo() {
    return Atuais().IdentidadeDispositivo ? Atuais().IdentidadeDispositivo() : Identidade{};
}

void InstalarDica(std::function<void(const QString&)> manipulador) { DicaInstalada() = std::move(manipulador); }
void Dica(const QString& dica) {
    // Exactly one side gets the hint. An empty installed handler tests false here, which is how
    // InstalarDica gives the hints back to the main window.
    if (DicaInstalada())
        DicaInstalada()(dica);
    else
        Chamar(Atuais().MostrarDica, dica);
}

bool Ocultar() {
    QWidget* j = Janela();
    if (!j || !j->isVisible())
        return false;
    j->hide();
    return true;
}

void MostrarOcultando(QDialog* janela) {
    if (!janela)
        return;
    // Connected only when this call hid the window, so one that was already hidden stays hidden
    // afterwards. With Janela() as context, Qt drops the connection if that window is destroyed
    // first.
    if (Ocultar())
        QObject::connect(janela, &QDialog::finished, Janela(), [] { Mostrar(); }, Qt::SingleShotConnection);
    janela->show();
}

CaminhadaPeloCadastro::CaminhadaPeloCadastro() {
    const plataforma::TTabela* t = Medidor();
    // RecNo counts from 1: record 3 gives row 2, and record 0 gives -1, which the destructor takes
    // as no row to return to.
    linhaAnterior_ = t ? t->RecNo() - 1 : -1;
    EscolhaDispositivoAberta(true);
}

CaminhadaPeloCadastro::~CaminhadaPeloCadastro() {
    // The noted row is used only when the current device's row was not found. Both moves come
    // before the closing call below, so the grid shows the final row.
    if (!VoltarALinhaDoAtual() && linhaAnterior_ >= 0)
        if (plataforma::TTabela* t = Medidor())
            t->IrParaLinha(linhaAnterior_);
    EscolhaDispositivoAberta(false);
}

// The member caminhada_ is built before this body runs, so the grid is already held when the row
// is read.
CursorMantido::CursorMantido() {
    plataforma::TTabela* t = Medidor();
    if (t && t->RecNo() > 0)
        serie_ = cadastro::LerLinha(t).NSerie;
}

// This body runs before caminhada_ is destroyed, so the cursor is back before the grid follows it
// again. The row is found by serial number, which still works if its position changed meanwhile.
CursorMantido::~CursorMantido() {
    if (plataforma::TTabela* t = Medidor(); t && serie_)
        cadastro::LocalizarSerie(t, *serie_);
}

bool VoltarALinhaDoAtual() { return cadastro::LocalizarDispositivo(Medidor(), DispositivoAtual().Identidade()); }

} // namespace principal
