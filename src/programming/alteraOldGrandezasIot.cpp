// The parameter window's IoT quantities: the publication interval and the quantity list read
// from the device, the two sorted lists and their buttons, the cloud preset and its toggle,
// the change test and the writes.
#include "programming/alteraOld.h"

#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tempo.h"
#include "programming/RegrasIot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <vector>

namespace {

constexpr int kCoilAplicar = 80;
// Time given to the device after the apply coil: 4 seconds for Lumbra, which then reconnects, and
// 6 seconds for the other write path, which does not.
constexpr int kEsperaLumbraMs = 4000;
constexpr int kEsperaACMs = 6000;

uint8_t Unidade() { return UnidadeAlteraOld(); }

// The layout gives the interval register, the first list register, the number of entries and the
// byte order. Reads and writes both take it from here, so they address the same registers.
alteracao::ListaIot Leiaute() { return alteracao::LeiauteListaIot(ModeloAtual, VersaoAtual, FirmwareAtual); }

bool NotaLora() { return ModeloAtual == 176 && RecursosDispositivo[recurso::kLora]; }

void AtualizarContador(TFormAlteraOld* j) {
    AtualizarContadorSelecionadas(j->LabelSel, j->ListBoxGrandSelecionadas->count(), j->MaximoGrandezasIot);
}

// Moves entry `linha` of one list to the other (both sorted).
void Mover(QListWidget* de, int linha, QListWidget* para) {
    // takeItem hands the entry over to the caller and addItem gives it to the other list, so it
    // must not be deleted here. A row that does not exist gives null and nothing moves.
    if (QListWidgetItem* item = de->takeItem(linha))
        para->addItem(item);
}

// Moves the entry with exactly that text from the available list; absent entries are skipped.
void MoverTexto(TFormAlteraOld* j, const QString& texto) {
    const auto achados = j->ListBoxGrandDisponiveis->findItems(texto, Qt::MatchExactly);
    if (!achados.isEmpty())
        Mover(j->ListBoxGrandDisponiveis, j->ListBoxGrandDisponiveis->row(achados.first()), j->ListBoxGrandSelecionadas);
}

// The codes come in the order the list shows them, which is sorted and may differ from the order
// stored on the device. Comparisons must therefore use lists obtained through this function.
std::vector<int> CodigosSelecionados(TFormAlteraOld* j) {
    std::vector<int> c;
    for (int i = 0; i < j->ListBoxGrandSelecionadas->count(); ++i)
        c.push_back(alteracao::CodigoEntradaIot(j->ListBoxGrandSelecionadas->item(i)->text()));
    return c;
}

// The reading common to the four families; `tavik` adds the keep-connection flag.
bool PreencherGrandezasIot(TFormAlteraOld* j, bool tavik) {
    const int modelo = ModeloAtual, versao = VersaoAtual, firmware = FirmwareAtual;
    // Model 176 holds 20 entries with version 3 or from firmware 64 on, otherwise 10. Tavik below
    // firmware 25 holds 10, and the rest follow the general rule.
    if (modelo == 176)
        j->MaximoGrandezasIot = versao == 3 || firmware >= 64 ? 20 : 10;
    else if (tavik && firmware < 25)
        j->MaximoGrandezasIot = 10;
    else
        DefinirMaximoGrandezasIot(j);
    const alteracao::ListaIot l = Leiaute();
    uint8_t b[2] = {};
    if (LerHoldingRegisters(Unidade(), l.intervalo, 1, b, sizeof b) < 1)
        return false;
    const int intervalo = alteracao::CodigosListaIot(b, 1, l.baixoPrimeiro).front();
    if (modelo == 176) {
        j->LabelSegs->setText(alteracao::IntervaloEmMinutos(versao, firmware) ? QStringLiteral("minuto(s)")
                                                                              : QStringLiteral("segundo(s)"));
        // The value read is shown as it is, below the field's minimum too.
        if (intervalo < j->CSpinEditInterv->minimum())
            j->CSpinEditInterv->setMinimum(intervalo);
    } else {
        j->LabelSegs->setText(QStringLiteral("minuto(s)"));
        j->CSpinEditInterv->setMinimum(0);
    }
    j->CSpinEditInterv->setValue(intervalo);
    j->IntervaloIotLido = intervalo;

    // The list, in requests that must each bring every register asked.
    std::vector<std::pair<int, int>> pedidos;
    // The older layout reads all its entries in one request and model 176 reads up to its limit in
    // one. The other models have the list split into several requests where the rule asks for it.
    if (l.baixoPrimeiro)
        pedidos = {{l.primeiro, l.entradas}};
    else if (modelo == 176)
        pedidos = {{l.primeiro, j->MaximoGrandezasIot}};
    else
        pedidos = alteracao::RequisicoesListaIot(l.primeiro, j->MaximoGrandezasIot);
    std::vector<int> codigos;
    for (auto [registro, n] : pedidos) {
        // The buffer holds 20 registers, so no single request may ask for more than that.
        uint8_t d[40] = {};
        if (LerHoldingRegisters(Unidade(), registro, n, d, sizeof d) != n)
            return false;
        const auto parte = alteracao::CodigosListaIot(d, n, l.baixoPrimeiro);
        codigos.insert(codigos.end(), parte.begin(), parte.end());
    }

    // The lists are emptied after the last request has succeeded, so a failed list read leaves the
    // entries on screen as they were.
    j->ListBoxGrandDisponiveis->clear();
    j->ListBoxGrandSelecionadas->clear();
    j->ListBoxGrandDisponiveis->addItems(
        alteracao::CatalogoIot(modelo, versao, firmware, RecursosDispositivo[recurso::kMultitarifacao],
                               RecursosDispositivo[recurso::kConsumoParcial]));
    // The first empty entry ends the list, and codes past the limit are ignored.
    for (size_t i = 0; i < codigos.size() && int(i) < j->MaximoGrandezasIot; ++i) {
        if (codigos[i] == alteracao::kSemEntrada)
            break;
        // A code the catalogue lacks is dropped without notice.
        for (int linha = 0; linha < j->ListBoxGrandDisponiveis->count(); ++linha) {
            if (alteracao::CodigoEntradaIot(j->ListBoxGrandDisponiveis->item(linha)->text()) == codigos[i]) {
                Mover(j->ListBoxGrandDisponiveis, linha, j->ListBoxGrandSelecionadas);
                // The move shifts the rows, so the search must stop here. A code repeated in the
                // device's list finds no entry the second time and is dropped as well.
                break;
            }
        }
    }
    // The baseline is taken from the list as shown, not from the raw codes. Sorting, unknown codes
    // and repeated ones therefore do not look like a change made by the operator: device codes 9,
    // 4, 9 count as two entries.
    const std::vector<int> lidos = CodigosSelecionados(j);
    j->GrandezasIotLidas.fill(0);
    std::copy_n(lidos.begin(), std::min(lidos.size(), j->GrandezasIotLidas.size()), j->GrandezasIotLidas.begin());
    j->NumGrandezasIotLidas = static_cast<int32_t>(lidos.size());
    AtualizarContador(j);
    if (tavik) {
        if (LerHoldingRegisters(Unidade(), 40007, 1, b, sizeof b) != 1)
            return false;
        // Bit 0x04 of the high byte works in reverse: set unchecks the box. This read comes last,
        // so its failure returns false with the lists already filled.
        j->CheckBoxManterConexao->setChecked(!(b[0] & 0x04));
    }
    return true;
}

// The device takes the new list or interval once coil 80 is on.
void Aplicar(int espera, bool reconectar) {
    // The coil goes to the registered unit, while the list and interval go to Unidade(). The wait
    // must come before reconnecting, to give the device time to take the settings.
    EscreverCoil(UnidadeCadastroAlteraOld(), kCoilAplicar, 1);
    plataforma::Esperar(espera);
    if (reconectar)
        ReconectarGravacao();
}

// The interval when it changed (`escrito` tells); a failure tells the operator. False then.
bool GravarIntervalo(TFormAlteraOld* j, bool& escrito) {
    // `escrito` reports that the interval differs, and it is set before the write is tried. An
    // unchanged interval needs no request and returns true.
    escrito = IntervaloIotAlterado(j);
    if (!escrito)
        return true;
    const int32_t r = EscreverIntervaloIot(j);
    if (r == kFeito)
        return true;
    plataforma::CursorEspera(false);
    MostrarErro(r);
    plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("Erro ao gravar o intervalo de comunicação!"),
                         plataforma::Icone::Aviso);
    return false;
}

} // namespace

bool PreencherGrandezasIotLumbra(TFormAlteraOld* j) { return PreencherGrandezasIot(j, false); }
bool PreencherGrandezasIotTavik(TFormAlteraOld* j) { return PreencherGrandezasIot(j, true); }
bool PreencherGrandezasIotCA(TFormAlteraOld* j) { return PreencherGrandezasIot(j, false); }
bool PreencherGrandezasIotDC(TFormAlteraOld* j) { return PreencherGrandezasIot(j, false); }

void DefinirMaximoGrandezasIot(TFormAlteraOld* j) {
    // The limit also depends on the choice in ComboBoxDR, so it can change while the window is
    // open.
    j->MaximoGrandezasIot =
        alteracao::MaximoGrandezasIot(ModeloAtual, FirmwareAtual, InterfaceComunicacao, j->ComboBoxDR->currentIndex());
}

void AtualizarContadorSelecionadas(QLabel* rotulo, int quantidade, int maximo) {
    rotulo->setText(alteracao::TextoContadorIot(quantidade, maximo, NotaLora()));
}

// ---- List buttons ---------------------------------------------------------------------------------

void TFormAlteraOld::BitBtnAdicionarClick() {
    // The limit is worked out again at each press, because the choices it depends on may have
    // changed since the reading. A full list ignores the press without a message.
    DefinirMaximoGrandezasIot(this);
    if (ListBoxGrandSelecionadas->count() >= MaximoGrandezasIot)
        return;
    const int i = ListBoxGrandDisponiveis->currentRow();
    if (i < 0 || i >= ListBoxGrandDisponiveis->count())
        return;
    Mover(ListBoxGrandDisponiveis, i, ListBoxGrandSelecionadas);
    // Keeps the selection at the same row so that repeated presses add successive entries. After
    // taking row 4 of five entries, row 3 is selected; after the last entry the result is -1, no
    // selection.
    ListBoxGrandDisponiveis->setCurrentRow(std::min(i, ListBoxGrandDisponiveis->count() - 1));
    ListBoxGrandSelecionadas->setCurrentRow(ListBoxGrandSelecionadas->count() - 1);
    AtualizarContador(this);
}

void TFormAlteraOld::BitBtnRemoverClick() {
    const int i = ListBoxGrandSelecionadas->currentRow();
    if (i < 0 || i >= ListBoxGrandSelecionadas->count())
        return;
    Mover(ListBoxGrandSelecionadas, i, ListBoxGrandDisponiveis);
    ListBoxGrandSelecionadas->setCurrentRow(std::min(i, ListBoxGrandSelecionadas->count() - 1));
    AtualizarContador(this);
}

void TFormAlteraOld::BitBtnRemoverTodosClick() {
    // Row 0 is taken until none is left, since each move shifts the others up. The preset and the
    // restore also call this to return each entry to the available list.
    while (ListBoxGrandSelecionadas->count() > 0)
        Mover(ListBoxGrandSelecionadas, 0, ListBoxGrandDisponiveis);
    AtualizarContador(this);
}

// ---- Cloud preset and the configured values ---------------------------------------------------

void AplicarPadraoTelixCloud(TFormAlteraOld* j) {
    j->ComboBoxSelecaoBroker->setEnabled(false);
    j->CSpinEditInterv->setMinimum(5);
    j->CSpinEditInterv->setValue(15);
    // Selects entry 3 when the broker list is long enough, otherwise none.
    j->ComboBoxSelecaoBroker->setCurrentIndex(3 < j->ComboBoxSelecaoBroker->count() ? 3 : -1);
    j->EditURL->setText(HostTelixCloud());
    j->EditPorta->setText(QStringLiteral("8883"));
    for (QCheckBox* c : {j->CheckBoxManterConexao, j->CheckBoxTLS, j->cbHoraCheia})
        c->setChecked(true);
    // The defaults this device's catalogue offers, no more than its list holds (more would be
    // a change the device cannot take, seen at every press). A catalogue with none of them
    // keeps the list as read rather than empty the device's list.
    const QStringList padrao = alteracao::SelecaoPadraoIot(RecursosDispositivo[recurso::kLora]);
    // Both lists are searched, because a default the operator already has selected is no longer
    // among the available ones.
    const bool oferecido = std::any_of(padrao.begin(), padrao.end(), [j](const QString& texto) {
        return !j->ListBoxGrandDisponiveis->findItems(texto, Qt::MatchExactly).isEmpty() ||
               !j->ListBoxGrandSelecionadas->findItems(texto, Qt::MatchExactly).isEmpty();
    });
    if (oferecido) {
        // The selection must be emptied first: MoverTexto looks only in the available list, so a
        // default still selected would not be found there.
        j->BitBtnRemoverTodosClick();
        plataforma::ProcessarEventos();
        for (const QString& texto : padrao) {
            // A limit of 0 is taken as no limit here.
            if (j->MaximoGrandezasIot > 0 && j->ListBoxGrandSelecionadas->count() >= j->MaximoGrandezasIot)
                break;
            MoverTexto(j, texto);
        }
    }
    AtualizarContador(j);
}

void RestaurarConfiguracaoIot(TFormAlteraOld* j) {
    const leiturasiot& l = j->LeiturasIot;
    j->ComboBoxSelecaoBroker->setCurrentIndex(l.broker);
    j->CSpinEditInterv->setValue(l.intervalo);
    j->EditDescricaoIOT->setText(l.descricao);
    j->EditDispositivo->setText(l.usuario);
    j->EditToken->setText(l.token);
    j->CheckBoxManterConexao->setChecked(l.manterConexao);
    j->CheckBoxTLS->setChecked(l.tls);
    j->cbHoraCheia->setChecked(l.horaCheia);
    // The stored quantities are texts, moved one by one after the selection is emptied. The count
    // is bounded by the array's size too, and a text missing from the available list is skipped.
    j->BitBtnRemoverTodosClick();
    plataforma::ProcessarEventos();
    for (int i = 0; i < l.quantidadeGrandezas && i < int(l.grandezas.size()); ++i)
        MoverTexto(j, l.grandezas[size_t(i)]);
    AtualizarContador(j);
}

// The button's text names what the next press will do, not what is on screen. ExibindoConfigurados
// is 1 while the configured values are shown.
void TFormAlteraOld::bExibirLeiturasClick() {
    if (ExibindoConfigurados) {
        AplicarPadraoTelixCloud(this);
        bExibirLeituras->setText(QStringLiteral("Exibir configurados"));
        ExibindoConfigurados = 0;
    } else {
        RestaurarConfiguracaoIot(this);
        bExibirLeituras->setText(QStringLiteral("Padrão Telix Cloud"));
        ExibindoConfigurados = 1;
    }
}

// ---- Change test and writes -----------------------------------------------------------------------

bool IntervaloIotAlterado(TFormAlteraOld* j) { return j->CSpinEditInterv->value() != j->IntervaloIotLido; }

// Compares the counts first and then each position. Both sides come from the sorted list, so
// removing an entry and adding it back is not a change.
bool ListaIotAlterada(TFormAlteraOld* j) {
    const std::vector<int> c = CodigosSelecionados(j);
    if (int(c.size()) != j->NumGrandezasIotLidas)
        return true;
    for (size_t i = 0; i < c.size() && i < j->GrandezasIotLidas.size(); ++i)
        if (c[i] != j->GrandezasIotLidas[i])
            return true;
    return false;
}

bool ConfiguracaoIotAlterada(TFormAlteraOld* j) {
    // ComboBoxTL counts as part of the configuration here, though neither of the write functions
    // below writes it; there it only helps decide whether to apply.
    return j->ComboBoxTL->currentText() != j->TLLido || IntervaloIotAlterado(j) || ListaIotAlterada(j);
}

int32_t EscreverIntervaloIot(TFormAlteraOld* j) {
    const alteracao::ListaIot l = Leiaute();
    const QByteArray b = alteracao::BytesListaIot({j->CSpinEditInterv->value()}, 1, l.baixoPrimeiro);
    return EscreverRegisters(Unidade(), l.intervalo, 1, reinterpret_cast<const uint8_t*>(b.constData()));
}

int32_t EscreverListaIot(TFormAlteraOld* j) {
    const alteracao::ListaIot l = Leiaute();
    // The older layout and model 176 take the whole list in one request.
    const bool umaVez = l.baixoPrimeiro || ModeloAtual == 176;
    // The size comes from the layout or the limit, not from the number of selected entries, so
    // after a shorter selection the registers of the removed entries are written too.
    const int registros = umaVez ? l.entradas : j->MaximoGrandezasIot;
    const QByteArray b = alteracao::BytesListaIot(CodigosSelecionados(j), registros, l.baixoPrimeiro);
    const auto pedidos = umaVez ? std::vector<std::pair<int, int>>{{l.primeiro, registros}}
                                : alteracao::RequisicoesListaIot(l.primeiro, registros);
    int feito = 0;
    for (auto [registro, n] : pedidos) {
        const int32_t r =
            EscreverRegisters(Unidade(), registro, n, reinterpret_cast<const uint8_t*>(b.constData()) + 2 * feito);
        // A failure stops the remaining requests, but the parts already sent stay written on the
        // device.
        if (r != kFeito)
            return r;
        feito += n;
    }
    return kFeito;
}

// Writes the interval, then the list, each only if changed. A failed interval stops before the
// list, and no failure reaches the apply step.
bool GravarGrandezasIotLumbra(TFormAlteraOld* j) {
    bool intervalo = false;
    if (!GravarIntervalo(j, intervalo))
        return false;
    const bool lista = ListaIotAlterada(j);
    if (lista) {
        const int32_t r = EscreverListaIot(j);
        if (r != kFeito) {
            plataforma::CursorEspera(false);
            MostrarErro(r);
            return false;
        }
    }
    // Only version 255 from firmware 39 and version 3 get the apply coil and the reconnection. The
    // other versions finish after the writes.
    if (((VersaoAtual == 255 && FirmwareAtual >= 39) || VersaoAtual == 3) &&
        (lista || intervalo || j->ComboBoxTL->currentText() != j->TLLido))
        Aplicar(kEsperaLumbraMs, true);
    return true;
}

bool GravarGrandezasIot(TFormAlteraOld* j) {
    stDisp[UnidadeAlteraOld()].IntervaloIot = j->CSpinEditInterv->value();
    bool intervalo = false;
    if (!GravarIntervalo(j, intervalo))
        return false;
    const bool lista = ListaIotAlterada(j);
    // The caller learns of a failed list write from the false result alone; unlike the Lumbra
    // function, no error is shown here.
    if (lista && EscreverListaIot(j) != kFeito) {
        plataforma::CursorEspera(false);
        return false;
    }
    // One apply covers interval and list together, so it comes after both writes and is skipped
    // when nothing changed.
    if (lista || intervalo || j->ComboBoxTL->currentText() != j->TLLido)
        Aplicar(kEsperaACMs, false);
    return true;
}
