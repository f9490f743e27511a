// The analysers' parameter window: the checks before a write, the power-quality writes, the
// write pass of "Alterar", the memory erasures, the campaign restart and "Cadastro".
#include "programming/alteraNG.h"

#include "core/Cadastro.h"
#include "core/CampoRelacao.h"
#include "core/Clock.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Geral.h"
#include "core/IdentificacaoDispositivo.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "programming/ConferenciaIP.h"
#include "programming/EscritaAlteraNG.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include <cstring>
#include <optional>

using namespace alteracao_ng;

namespace {

// Upper bound of the loop in ConfirmarSerie. It waits only between attempts, so three attempts
// make at most two waits.
constexpr int kTentativasSerie = 3;
const char* const kMsgDesconectado = "Dispositivo desconectado, verifique alimentação ou comunicação!";

QString T(const char* s) { return QString::fromUtf8(s); }

// Null while there is no data module. Callers test the pointer before they look up or read a row.
plataforma::TTabela* Medidor() { return DataModule1 ? DataModule1->Tablemedidor : nullptr; }

// The unit id of the device talked to: the one a press writes, else the current one.
uint8_t UnidadeModbus() { return static_cast<uint8_t>(DispositivoEmConversa().Endereco); }

void Mensagem(TFormAlterarNG* j, const char* titulo, const QString& texto, plataforma::Icone icone) {
    plataforma::Mensagem(j, QString::fromUtf8(titulo), texto, icone);
}

// A field refused: beep, the message, the focus on the field.
bool Recusar(TFormAlterarNG* j, const QString& texto, QWidget* campo) {
    // The focus moves after the message is dismissed, so the operator lands on the refused field.
    // The result is always false, which lets a check end with "return Recusar(...)". The cursor is
    // not touched here: a caller that set the wait cursor must restore it.
    plataforma::Bip();
    Mensagem(j, "Atenção", texto, plataforma::Icone::Erro);
    campo->setFocus();
    return false;
}

// A request failed: normal cursor and the result's message.
bool Falhou(int32_t resultado) {
    // The cursor goes back to normal before the message, which waits for the operator. The
    // constant false lets writers end with "return Falhou(r)" or "r == kFeito || Falhou(r)".
    plataforma::CursorEspera(false);
    MostrarErro(resultado);
    return false;
}

// A decimal field rewritten with the system's separator, then read.
std::optional<double> Normalizado(QLineEdit* e) {
    // The field keeps the rewritten text even when it then fails to read, so a caller changes what
    // the operator sees just by checking.
    e->setText(NormalizarDecimal(e->text()));
    return alteracao::DecimalDigitado(e->text());
}

Unidade UnidadeDe(const QRadioButton* kv, const QRadioButton* mv) {
    // Volts is what remains when neither button is checked, so a group with no choice at all
    // counts as volts.
    if (kv->isChecked())
        return Unidade::kV;
    if (mv->isChecked())
        return Unidade::MV;
    return Unidade::V;
}

// A pair's choice: nothing when neither button is checked (the bit then stays as read).
std::optional<bool> Escolha(const QRadioButton* se, const QRadioButton* senao) {
    if (se->isChecked())
        return true;
    if (senao->isChecked())
        return false;
    return std::nullopt;
}

// An empty choice leaves the byte alone. This is what lets several settings share one
// configuration byte without a blank radio pair resetting its bit.
void Bit(uint8_t& byte, int bit, std::optional<bool> ligado) {
    if (ligado)
        DefinirBit(byte, bit, *ligado);
}

// One PRODIST voltage limit: where it is typed, how its unit is chosen and which register pair
// takes it. `umaTentativa` selects ReqEscreverRegisters for the write instead of
// EscreverRegisters.
struct Limite {
    QLineEdit* campo;
    QRadioButton* kv;
    QRadioButton* mv;
    const char* grupo;   // key of its unit group
    int registro;
    bool umaTentativa;
};

// In the order they are checked: adequate upper and lower, precarious upper and lower.
std::array<Limite, 4> Limites(TFormAlterarNG* j) {
    // The order is a contract: ValidarLimitesTensaoNG takes positions 0 to 3 as adequate upper,
    // adequate lower, precarious upper and precarious lower. The registers do not ascend in that
    // order, so sorting the entries by register would swap the limits in the check.
    return {{{j->MaskEditAdequadaSup, j->RadioButtonkV_AdequadaSup, j->RadioButtonMV_AdequadaSup,
              "G:RadioButtonV_AdequadaSup", 42033, true},
             {j->MaskEditAdequadaInf, j->RadioButtonkV_AdequadaInf, j->RadioButtonMV_AdequadaInf,
              "G:RadioButtonV_AdequadaInf", 42031, false},
             {j->MaskEditCriticaSup, j->RadioButtonkV_CriticaSup, j->RadioButtonMV_CriticaSup,
              "G:RadioButtonV_CriticaSup", 42037, false},
             {j->MaskEditCriticaInf, j->RadioButtonkV_CriticaInf, j->RadioButtonMV_CriticaInf,
              "G:RadioButtonV_CriticaInf", 42035, true}}};
}

// One of the single-bit settings of 40007.
bool GravarBitsConfiguracao(const std::function<void(uint8_t&, uint8_t&)>& alterar) {
    // A failed read gives false with no message from here, because GravarQualidadeEnergia shows
    // the step's own message after any false. Other failures show the result's message first.
    bool leituraFalhou = false;
    const int32_t r = AlterarConfiguracao(UnidadeModbus(), 40007, alterar, false, &leituraFalhou);
    if (r == kFeito)
        return true;
    if (!leituraFalhou)
        MostrarErro(r);
    return false;
}

} // namespace

// ---- Checks --------------------------------------------------------------------------------

bool ValidarCamposGeraisNG(TFormAlterarNG* j) {
    plataforma::TTabela* t = Medidor();
    // Without a table the values come from a default-built row, so the code below needs no second
    // test for null.
    const cadastro::LinhaMedidor linha = t ? cadastro::LerLinha(t) : cadastro::LinhaMedidor{};
    Dispositivo& d = j->Gravado;
    // KE is taken from the register row, not from EditKE. It still travels in the ratio block that
    // GravarGerais sends.
    d.KE = static_cast<int32_t>(linha.KE);
    // Both ratios pass through the same checks, and `valor` points straight into Gravado. A
    // disabled field is skipped, so Gravado keeps the ratio copied from Mostrado.
    for (auto [edit, valor, nome, naoMostrado] : {std::tuple{j->EditTP, &d.TP, "TP", j->TPNaoMostrado},
                                                  std::tuple{j->EditTC, &d.TC, "TC", j->TCNaoMostrado}}) {
        if (!edit->isEnabled())
            continue;
        // An empty field that the opening could not fill gets a request for the ratio. Without
        // this case it would reach RelacaoValida and be reported like a typing mistake.
        if (naoMostrado && edit->text().isEmpty())
            return Recusar(j, PedidoRelacaoNaoMostrada(QLatin1String(nome)), edit);
        const std::optional<double> v = RelacaoValida(edit->text());
        if (!v)
            return Recusar(j, QLatin1String(nome) + T(" inválido!"), edit);
        *valor = static_cast<float>(*v);
        // The field is rewritten from the float just stored, so the operator sees the value that
        // will be sent rather than the text typed.
        edit->setText(TextoDecimal(*valor, 2));
    }
    if (j->ComboBoxTL->isEnabled()) {
        bool ok = false;
        // The connection type is the number in the first two characters of the item. A text that
        // starts with "02" gives 2, and the rest of the item is ignored.
        const int tl = j->ComboBoxTL->currentText().left(2).toInt(&ok);
        if (!ok || !TLValido(tl))
            return Recusar(j, T("TL inválido!"), j->ComboBoxTL);
        d.TipoLigacao = tl;
    }
    if (j->EditTI->isEnabled()) {
        const std::optional<int> ti = TIValido(j->EditTI->text());
        if (!ti)
            return Recusar(j, T("TI inválido!"), j->EditTI);
        d.TI = *ti;
        j->EditTI->setText(QString::number(*ti));
    } else {
        // Unlike TP, TC and the connection type, a disabled TI replaces the value copied from
        // Mostrado with the one in the register row.
        d.TI = static_cast<int32_t>(linha.TI);
    }
    return true;
}

bool ValidarQualidadeEnergiaNG(TFormAlterarNG* j) {
    // The full-scale fields are checked only when this opening showed them, which is also the
    // condition for writing them later.
    if (j->FundoEscalaVisivelNG) {
        for (QLineEdit* e : {j->EditTensaoff, j->EditTensaofn, j->EditCorrente, j->EditPotencias}) {
            const std::optional<double> v = Normalizado(e);
            if (!v) {
                Mensagem(j, "Aviso", T("Verifique os Valores do Fundo de Escala!"), plataforma::Icone::Aviso);
                return false;
            }
            e->setText(TextoDecimal(*v, 2));
        }
    }
    // Here the nominal voltage only has to be readable. The call must come before
    // ValidarLimitesTensaoNG, which reads the same field again, without normalising it, to compare
    // it with the limits.
    if (!Normalizado(j->MaskEditTensaoNominal))
        return Recusar(j, T("Valor inválido!"), j->MaskEditTensaoNominal);
    for (QLineEdit* e : {j->MaskEditDipThreshold, j->MaskEditDipHisterese, j->MaskEditSwellThreshold,
                         j->MaskEditSwellHisterese, j->MaskEditIntThreshold}) {
        const std::optional<int> v = EventoValido(TextoEventoNG(e));
        if (!v)
            return Recusar(j, T("Valor inválido!"), e);
        // The swell threshold has a rule beyond the common event range, so it is the only one of
        // these fields tested twice.
        if (e == j->MaskEditSwellThreshold && !ElevacaoValida(*v))
            return Recusar(j, T(kMsgElevacao), e);
    }
    if (!ValidarLimitesTensaoNG(j)) {
        // Messages about inconsistent limits or nominal voltage make no sound of their own, so the
        // beep is given here.
        plataforma::Bip();
        return false;
    }
    if (!EventoValido(TextoEventoNG(j->MaskEditIntHisterese)))
        return Recusar(j, T("Valor inválido!"), j->MaskEditIntHisterese);
    return true;
}

// Checks the four limits against each other and then the nominal voltage against the adequate
// pair. It reads the fields only, and stores nothing in Gravado.
bool ValidarLimitesTensaoNG(TFormAlterarNG* j) {
    double v[4] = {};
    const auto limites = Limites(j);
    for (size_t i = 0; i < limites.size(); ++i) {
        const std::optional<double> n = alteracao::DecimalDigitado(limites[i].campo->text());
        if (!n) {
            Recusar(j, T("Valor inválido!"), limites[i].campo);
            plataforma::CursorEspera(false);
            return false;
        }
        // All limits are brought to volts before they are compared, since each one has its own
        // unit group. With 0.22 in kV and 220 in V, both become 220.
        v[i] = *n * FatorUnidade(UnidadeDe(limites[i].kv, limites[i].mv));
    }
    const double as = v[0], ai = v[1], ps = v[2], pi = v[3];
    const QStringList mensagens = MensagensLimites(as, ai, ps, pi);
    // Each inconsistency found is shown in turn, not just the first. No field takes the focus,
    // because a conflict involves more than one of them.
    for (const QString& m : mensagens)
        Mensagem(j, "Atenção", m, plataforma::Icone::Erro);
    if (!mensagens.isEmpty())
        return false;
    const std::optional<double> nominal = alteracao::DecimalDigitado(j->MaskEditTensaoNominal->text());
    if (!nominal)
        return Recusar(j, T("Tensão nominal inválida"), j->MaskEditTensaoNominal);
    const double nv = *nominal * FatorUnidade(UnidadeDe(j->RadioButtonkiloVolt, j->RadioButtonMegaVolt));
    // The nominal voltage is compared only with the adequate limits; the precarious ones play no
    // part. All three values are in volts by now.
    if (!NominalDentro(nv, as, ai)) {
        Mensagem(j, "Atenção", T(kMsgNominalInconsistente), plataforma::Icone::Erro);
        return false;
    }
    return true;
}

// ---- Power-quality writes ------------------------------------------------------------------

bool GravarAgrupamentoTHDNG(TFormAlterarNG* j) {
    const auto grupo = Escolha(j->RadioButtonGrupo, j->RadioButtonSubgrupo);
    // Group sets bit 0 of the first byte and subgroup clears it. With group chosen, a byte read as
    // 0x80 becomes 0x81, so the flicker bit in the same byte survives.
    return GravarBitsConfiguracao([&](uint8_t& b0, uint8_t&) { Bit(b0, 0, grupo); });
}

bool GravarHarmonicasNG(TFormAlterarNG* j) {
    // The first item clears the bit and any other index sets it. That includes -1, which a combo
    // box returns when nothing is selected.
    const bool corrente = j->ComboBoxHarmCorrente->currentIndex() != 0;
    const bool tensao = j->ComboBoxHarmTensao->currentIndex() != 0;
    return GravarBitsConfiguracao([&](uint8_t&, uint8_t& b1) {
        DefinirBit(b1, 1, corrente);
        DefinirBit(b1, 2, tensao);
    });
}

bool GravarRetornoIHMNG(TFormAlterarNG* j) {
    // The sense is the reverse of the harmonic combos: the first item sets the bit. Any other
    // index, -1 included, clears it.
    const bool retorno = j->ComboBoxTempoRetorno->currentIndex() == 0;
    return GravarBitsConfiguracao([&](uint8_t&, uint8_t& b1) { DefinirBit(b1, 0, retorno); });
}

bool GravarFlickerNG(TFormAlterarNG* j) {
    // The 230 option sets bit 7 and the 120 option clears it.
    const auto v230 = Escolha(j->RadioButton230_60, j->RadioButton120_60);
    bool leituraFalhou = false;
    const int32_t r = AlterarConfiguracao(
        UnidadeModbus(), 40007, [&](uint8_t& b0, uint8_t&) { Bit(b0, 7, v230); }, false, &leituraFalhou);
    if (r == kFeito)
        return true;
    // A failed read gets a message of its own here, unlike in GravarBitsConfiguracao. In both
    // cases the step's message from GravarQualidadeEnergia follows.
    if (leituraFalhou)
        Mensagem(j, "Aviso", T("Erro ao Configurar Flicker!"), plataforma::Icone::Informacao);
    else
        MostrarErro(r);
    return false;
}

bool GravarPercentilNG(TFormAlterarNG* j) {
    const int32_t r = GravarPercentil(UnidadeModbus(), j->ComboAgre->currentIndex(), j->ComboPST->currentIndex(),
                                      j->FlickerHabilitadoNG != 0);
    // Falhou runs only when the result is not kFeito. As it returns false, the whole expression is
    // the success flag.
    return r == kFeito || Falhou(r);
}

bool GravarFundoEscalaNG(TFormAlterarNG* j) {
    float v[4] = {};
    QLineEdit* const campos[] = {j->EditTensaoff, j->EditTensaofn, j->EditCorrente, j->EditPotencias};
    for (int i = 0; i < 4; ++i) {
        // All four fields must be readable before the request is built. A change in one of them
        // sends all four, so a bad value in an unchanged field also stops the write.
        const std::optional<double> n = Normalizado(campos[i]);
        if (!n) {
            Mensagem(j, "Aviso", T("Verifique os Valores do Fundo de Escala!"), plataforma::Icone::Aviso);
            return false;
        }
        campos[i]->setText(TextoDecimal(*n, 2));
        v[i] = static_cast<float>(*n);
    }
    // The writer does not take the values in screen order. The arguments are current,
    // phase-to-phase voltage, powers and phase-to-neutral voltage, so `v` cannot be passed
    // straight through.
    const int32_t r = GravarFundoEscala(UnidadeModbus(), v[2], v[0], v[3], v[1]);
    if (r != kFeito) {
        MostrarErro(r);
        return false;
    }
    return true;
}

// Runs in every pass, because it also sets the device clock. Apart from the clock, each value is
// sent only if it differs from what the opening recorded. It stops at the first failure, and
// values already sent stay in the device.
bool GravarEventosNG(TFormAlterarNG* j) {
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    const int modelo = ModeloAtual, versao = VersaoAtual;
    // The unit group counts as a change too: the device gets volts, so 220 with the unit moved
    // from V to kV is another value although the digits are the same.
    if (j->Mudou(QStringLiteral("G:RadioButtonVolt")) || j->Mudou(QStringLiteral("MaskEditTensaoNominal"))) {
        const std::optional<double> n = Normalizado(j->MaskEditTensaoNominal);
        if (!n) {
            Recusar(j, T("Valor inválido!"), j->MaskEditTensaoNominal);
            // Recusar leaves the cursor as it is, so the wait cursor set at the start is removed
            // here.
            plataforma::CursorEspera(false);
            return false;
        }
        const float volts = TensaoEmVolts(*n, UnidadeDe(j->RadioButtonkiloVolt, j->RadioButtonMegaVolt));
        const int32_t r = GravarFloatVerificado(UnidadeModbus(), RegistroBanco(40008, modelo, versao), volts);
        if (r != kFeito)
            return Falhou(r);
    }
    // The device clock, in every pass.
    QDate data = plataforma::AgoraPC().date();
    QTime hora = plataforma::AgoraPC().time();
    // The PC's date and time are the default. They are replaced only when the operator chose to
    // set the clock by hand.
    if (j->RadioButtonManual->isChecked()) {
        data = j->DateTimePickerData->date();
        hora = j->DateTimePickerHora->time();
    }
    if (const int32_t r = GravarRelogioNG(UnidadeModbus(), data, hora); r != kFeito)
        return Falhou(r);
    // Each value is a float that fills two registers, which is why the addresses advance by two.
    const std::pair<QLineEdit*, int> eventos[] = {
        {j->MaskEditDipThreshold, 42011},   {j->MaskEditDipHisterese, 42013}, {j->MaskEditSwellThreshold, 42015},
        {j->MaskEditSwellHisterese, 42017}, {j->MaskEditIntThreshold, 42019}, {j->MaskEditIntHisterese, 42021}};
    for (const auto& [campo, registro] : eventos) {
        // The object name serves as the key of the recorded values. A field renamed without
        // renaming its entry would no longer be compared with its own initial value.
        if (!j->Mudou(campo->objectName()))
            continue;
        const std::optional<int> v = EventoValido(TextoEventoNG(campo));
        if (!v || (campo == j->MaskEditSwellThreshold && !ElevacaoValida(*v))) {
            Recusar(j, v ? T(kMsgElevacao) : T("Valor inválido!"), campo);
            plataforma::CursorEspera(false);
            return false;
        }
        // EventoValido works on the digits without the mask's comma, so the integer has to be
        // turned back into a percentage before it is sent.
        if (const int32_t r = GravarFloatVerificado(UnidadeModbus(), registro, EventoEmPercentual(*v)); r != kFeito)
            return Falhou(r);
    }
    // With the frequency and the window type unchanged, the configuration register is neither read
    // nor written, and the step ends as a success.
    if (!j->Mudou(QStringLiteral("G:RadioButton50Hz")) && !j->Mudou(QStringLiteral("G:RadioButtonTDeslizante"))) {
        plataforma::Bip();
        return true;
    }
    const auto freq60 = Escolha(j->RadioButton60Hz, j->RadioButton50Hz);
    const auto deslizante = Escolha(j->RadioButtonTDeslizante, j->RadioButtonTFixa);
    // Both settings go in one change of the register. Choosing 60 Hz and the sliding window sets
    // bits 1 and 3, so a first byte of 0x00 becomes 0x0A; 50 Hz and the fixed window clear them.
    const int32_t r = AlterarConfiguracao(
        UnidadeModbus(), RegistroBanco(40007, modelo, versao),
        [&](uint8_t& b0, uint8_t&) {
            Bit(b0, 1, freq60);
            Bit(b0, 3, deslizante);
        },
        true);
    if (r != kFeito)
        return Falhou(r);
    plataforma::Bip();
    return true;
}

bool GravarProdistNG(TFormAlterarNG* j) {
    for (const Limite& l : Limites(j)) {
        // A limit is sent when either its number or its unit changed, since both decide the
        // voltage in volts.
        if (!j->Mudou(l.campo->objectName()) && !j->Mudou(QString::fromLatin1(l.grupo)))
            continue;
        const std::optional<double> n = Normalizado(l.campo);
        if (!n)
            return Recusar(j, T("Valor inválido!"), l.campo);
        uint8_t b[4];
        // The four bytes of the float fill the two registers named in the request.
        alteracao::FloatLSB(TensaoEmVolts(*n, UnidadeDe(l.kv, l.mv)), b);
        const int32_t r = l.umaTentativa ? ReqEscreverRegisters(UnidadeModbus(), l.registro, 2, b)
                                         : EscreverRegisters(UnidadeModbus(), l.registro, 2, b);
        // A failure ends the step at once. Limits sent in earlier turns of the loop stay in the
        // device.
        if (r != kFeito)
            return Falhou(r);
        // The device gets 100 ms after each limit before the next request.
        plataforma::Esperar(100);
    }
    // One key stands for each radio pair, named after one of its buttons. A change in any pair
    // causes all five bits to be set again from the screen.
    const char* const opcoes[] = {"G:RadioButtonExpurgTRPSim", "G:RadioButtonExpurgTRPTempSim",
                                  "G:RadioButtonTRPCircular", "G:RadioButtonExpurgTRPInterrupLongaSim",
                                  "G:RadioButtonTAEventosCircular"};
    bool mudou = false;
    for (const char* o : opcoes)
        mudou = mudou || j->Mudou(QString::fromLatin1(o));
    if (!mudou) {
        plataforma::Bip();
        return true;
    }
    // In each of these pairs the first button named is the one that sets the bit: "Sim" for the
    // exclusions, linear for the two memory modes.
    const auto momentaneos = Escolha(j->RadioButtonExpurgTRPSim, j->RadioButtonExpurgTRPNao);
    const auto trpLinear = Escolha(j->RadioButtonTRPLinear, j->RadioButtonTRPCircular);
    const auto eventosLinear = Escolha(j->RadioButtonTAEventosLinear, j->RadioButtonTAEventosCircular);
    const auto temporarios = Escolha(j->RadioButtonExpurgTRPTempSim, j->RadioButtonExpurgTRPTempNao);
    const auto longas = Escolha(j->RadioButtonExpurgTRPInterrupLongaSim, j->RadioButtonExpurgTRPInterrupLongaNao);
    bool leituraFalhou = false;
    // The five choices are spread over both bytes of the register. With every exclusion on and
    // both memories linear, the first byte gains 0x10 + 0x20 + 0x40 = 0x70 and the second gains
    // 0x08 + 0x10 = 0x18.
    const int32_t r = AlterarConfiguracao(
        UnidadeModbus(), RegistroBanco(40007, ModeloAtual, VersaoAtual),
        [&](uint8_t& b0, uint8_t& b1) {
            Bit(b0, 4, momentaneos);
            Bit(b0, 5, trpLinear);
            Bit(b0, 6, eventosLinear);
            Bit(b1, 3, temporarios);
            Bit(b1, 4, longas);
        },
        true, &leituraFalhou);
    // Tested before `r`, so that a failed read names the register to the operator instead of
    // ending in the general error message.
    if (leituraFalhou) {
        plataforma::Bip();
        Mensagem(j, "Atenção", T("Falha na leitura do registro de configuração (Holding Register 40.007)!"),
                 plataforma::Icone::Aviso);
        return false;
    }
    if (r != kFeito)
        return Falhou(r);
    plataforma::Bip();
    return true;
}

// ---- Memory erasures -----------------------------------------------------------------------

void ApagarMemoriaAgregacaoNG(TFormAlterarNG* j) {
    // The wait cursor stays on after a success, because both callers go on with further device
    // work. On failure it is removed before the message. No result is returned, so the callers
    // continue either way.
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    if (EscreverCoil(UnidadeModbus(), 107, 1) != kFeito) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        Mensagem(j, "Atenção", T(kMsgDesconectado), plataforma::Icone::Erro);
        return;
    }
    plataforma::Bip();
    principal::DefinirPainelStatus(0, QString());
}

void ApagarMemoriaEventosNG(TFormAlterarNG* j) {
    // The progress register depends on the device: model 161 in versions 50 and 51 uses 33905, the
    // others 33911.
    const int progresso = ModeloAtual == 161 && (VersaoAtual == 50 || VersaoAtual == 51) ? 33905 : 33911;
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    if (EscreverCoil(UnidadeModbus(), 100, 1) != kFeito) {
        plataforma::CursorEspera(false);
        plataforma::Bip();
        Mensagem(j, "Atenção", T(kMsgDesconectado), plataforma::Icone::Erro);
        return;
    }
    // The erasure runs inside the device, so its progress is polled. There are at most 21 readings
    // with 200 ms after each, about 4.2 s of waiting. When they run out the routine ends as it
    // does after a finished erasure.
    for (int leitura = 0; leitura < 21; ++leitura) {
        uint8_t b[2] = {};
        // Exactly one register must come back. A negative result and an empty reply both count as
        // a communication error and end the polling.
        if (LerInputRegisters(UnidadeModbus(), progresso, 1, b, sizeof b) != 1) {
            plataforma::Bip();
            Mensagem(j, "Atenção", QStringLiteral("ERRO DE COMUNICAÇÃO"), plataforma::Icone::Aviso);
            plataforma::CursorEspera(false);
            return;
        }
        principal::DefinirPainelStatus(0, T("Apagando Memória de Eventos..."));
        // The second byte of the register carries the progress, and zero means the erasure has
        // finished.
        if (b[1] == 0)
            break;
        plataforma::Esperar(200);
    }
    principal::DefinirPainelStatus(0, QString());
    plataforma::CursorEspera(false);
    plataforma::Bip();
}

// ---- The write pass ------------------------------------------------------------------------

namespace {

// Interrompida keeps the window open so the operator can correct and try again. The other two
// close it, and only Completa lets the campaign start.
enum class FimPassagem { Interrompida, Completa, Adicionar };

// Everything checked before anything is sent: the fields, the unit id typed and the register
// address. The unit id comes back in `unidade`.
bool ConferirPassagem(TFormAlterarNG* j, int& unidade) {
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    // Every refusal from here on leaves through this helper, because the wait cursor is already
    // on.
    const auto fim = [] {
        plataforma::CursorEspera(false);
        return false;
    };
    if (!DescricaoPreenchida(j->EditDescr->text()) || j->EditDescr->text().size() < 3) {
        Recusar(j, T("Digito no mínimo 3 caracteres para a descrição!"), j->EditDescr);
        return fim();
    }
    // isHidden is used rather than isVisible: a field on a tab that is not in front is not
    // visible, yet it still has to be checked.
    if (ModeloComTag(ModeloAtual, VersaoAtual) && !j->EditDescricaoTAG->isHidden()) {
        const QString tag = j->EditDescricaoTAG->text();
        if (tag.isEmpty() || !TagValida(tag)) {
            j->EditDescricaoTAG->setFocus();
            Mensagem(j, "Atenção",
                     tag.isEmpty() ? T("Digite um valor na Descrição TAG") : T("Caracteres da Descrição TAG inválidos!"),
                     plataforma::Icone::Erro);
            return fim();
        }
    }
    // The campaign restart has already asked its own question, so this one appears only for
    // "Alterar".
    if (!j->ReiniciandoCampanha &&
        plataforma::Mensagem(j, QStringLiteral("Atenção!"),
                             T("Atenção! As alterações realizadas terão impacto na campanha de medição em "
                               "andamento,deseja continuar?"),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
            plataforma::BotaoSim)
        return fim();
    plataforma::ProcessarEventos();
    // A press starts from the device the window shows.
    j->Gravado = j->Mostrado;
    // Set after the copy from Mostrado, which would overwrite it. The register check below and the
    // later row lookups rely on this number.
    j->Gravado.NSerie = TextoParaInt(j->EditNSerie->text());
    if (!ValidarCamposGeraisNG(j)) {
        plataforma::Bip();
        return fim();
    }
    if (!ValidarQualidadeEnergiaNG(j))
        return fim();
    // No unit id outside 1-247 or 255 is ever sent, and no address another device has is
    // stored.
    const std::optional<int> u = UnidadeDigitada(j->EditEnd->text());
    if (!u) {
        Recusar(j, T("Endereço inválido!"), j->EditEnd);
        return fim();
    }
    if (!ConferirIPCadastro(j, j->EditIP, j->EditIP->text(), j->Gravado.NSerie))
        return fim();
    // The caller's variable is changed only when every check has passed.
    unidade = *u;
    return true;
}

// Steps 7 to 14: each writer under its condition, its message when it fails.
bool GravarQualidadeEnergia(TFormAlterarNG* j) {
    // Runs the writers in table order and stops at the first failure. Steps already done are not
    // undone, so the device may hold part of the changes.
    const bool estendido = ModeloQualidadeEstendida(ModeloAtual, VersaoAtual);
    // The conditions are evaluated while the table is built, before any writer runs. Writers that
    // reformat their fields therefore cannot alter which of these steps are taken. The last two
    // are always called because they look for changes themselves.
    const struct {
        bool condicao;
        bool (*gravar)(TFormAlterarNG*);
        const char* mensagem;
    } passos[] = {
        {j->Mudou(QStringLiteral("G:RadioButtonGrupo")), GravarAgrupamentoTHDNG, "Erro ao configurar Agrupamento do THD!"},
        {estendido && (j->Mudou(QStringLiteral("ComboBoxHarmCorrente")) || j->Mudou(QStringLiteral("ComboBoxHarmTensao"))),
         GravarHarmonicasNG, "Erro ao configurar Harmônicas!"},
        {estendido && j->Mudou(QStringLiteral("ComboBoxTempoRetorno")), GravarRetornoIHMNG,
         "Erro ao configurar retorno da IHM!"},
        {j->FlickerHabilitadoNG && j->Mudou(QStringLiteral("G:RadioButton120_60")), GravarFlickerNG,
         "Erro ao configurar o Flicker!"},
        {j->PercentilHabilitadoNG && (j->Mudou(QStringLiteral("ComboAgre")) || j->Mudou(QStringLiteral("ComboPST"))),
         GravarPercentilNG, "Erro ao configurar o Percentil!"},
        {j->FundoEscalaVisivelNG &&
             (j->Mudou(QStringLiteral("EditTensaoff")) || j->Mudou(QStringLiteral("EditTensaofn")) ||
              j->Mudou(QStringLiteral("EditCorrente")) || j->Mudou(QStringLiteral("EditPotencias"))),
         GravarFundoEscalaNG, "Erro ao configurar o Fundo de Escala!"},
        {true, GravarEventosNG, "Erro ao configurar os Eventos!"},
        {true, GravarProdistNG, "Erro ao configurar o Prodist!"},
    };
    for (const auto& p : passos) {
        if (!p.condicao)
            continue;
        if (!p.gravar(j)) {
            // The writer may have returned with the wait cursor still on, so it is removed before
            // the step's message.
            plataforma::CursorEspera(false);
            Mensagem(j, "Atenção", T(p.mensagem), plataforma::Icone::Aviso);
            return false;
        }
    }
    return true;
}

// Step 17: the device of serial number `nserie` takes unit id `u` and answers there with it.
bool ConfirmarSerie(int32_t nserie, int u) {
    int32_t r = kSemResposta;
    for (int tentativa = 1; tentativa <= kTentativasSerie; ++tentativa) {
        // The result of this request is not used. The proof is the serial number read back at the
        // new unit id on the next lines.
        DefinirEnderecoPorSerie(static_cast<uint32_t>(nserie), static_cast<uint8_t>(u));
        int32_t serie = 0;
        r = LerSerieNaUnidade(static_cast<uint8_t>(u), serie);
        if (r > 0) {
            // A reply with another serial number ends the attempts at once: another device holds
            // that unit id, and repeating the request would not change who answered.
            if (serie == nserie)
                return true;
            plataforma::CursorEspera(false);
            plataforma::ProcessarEventos();
            plataforma::Bip();
            plataforma::Mensagem(nullptr, QStringLiteral("Atenção"), T("Número de série inválido!"),
                                 plataforma::Icone::Erro);
            return false;
        }
        // No wait follows the last attempt, since nothing is tried after it.
        if (tentativa < kTentativasSerie)
            plataforma::Esperar(AtrasoReconexao);
    }
    // Only the result of the last attempt reaches the operator.
    return Falhou(r);
}

// Steps 19 to 21 at the confirmed unit id: ratio block, contrast and tag.
bool GravarGerais(TFormAlterarNG* j) {
    const uint8_t u = UnidadeModbus();
    const Dispositivo& d = j->Gravado;
    // The ratios travel as one block, so a change in any of these fields rewrites all six
    // registers.
    const char* const relacoes[] = {"EditFC", "EditTP", "EditTC", "EditKE", "ComboBoxTL", "EditTI"};
    bool mudou = false;
    for (const char* c : relacoes)
        mudou = mudou || j->Mudou(QString::fromLatin1(c));
    if (mudou) {
        const int registro = RegistroRelacoes(d.Modelo, d.Versao, d.Firmware);
        const auto bloco = alteracao::BlocoRelacoes(d.TP, d.TC, d.KE, d.TipoLigacao, d.TI);
        // The write's own result is not used. The block is read back after reconnecting, and that
        // comparison decides.
        EscreverRegisters(u, registro, 6, bloco.data());
        ReconectarSocket();
        uint8_t lido[12] = {};
        const int32_t r = LerHoldingRegisters(u, registro, 6, lido, sizeof lido);
        if (r < 0)
            return Falhou(r);
        // The count is tested before the bytes, because a short reply would leave part of `lido`
        // at zero. Six registers make the 12 bytes compared.
        if (r < 6 || std::memcmp(lido, bloco.data(), sizeof lido) != 0)
            return Falhou(kErroProgramacao);
    }
    if (ModeloQualidadeEstendida(d.Modelo, d.Versao) && j->Mudou(QStringLiteral("MaskEditContraste"))) {
        // Contrast is only the second byte of the register. The first goes back as the opening
        // read it, so the write does not change it.
        const uint8_t b[2] = {j->ContrasteAlto, ByteContraste(TextoParaInt(j->MaskEditContraste->text()))};
        if (const int32_t r = EscreverRegisters(u, 43201, 1, b); r != kFeito)
            return Falhou(r);
        ReconectarSocket();
    }
    if (ModeloComTag(d.Modelo, d.Versao) && !j->EditDescricaoTAG->isHidden()) {
        // The tag is written in every pass, changed or not. Text shorter than 16 characters is
        // followed by zeros, which also wipe the end of a longer earlier tag: "AB" is sent as two
        // letters and 14 zeros.
        uint8_t tag[16] = {};
        const QByteArray texto = j->EditDescricaoTAG->text().toLatin1().left(16);
        std::memcpy(tag, texto.constData(), size_t(texto.size()));
        ReqEscreverRegisters(u, 43301, 8, tag);
        // The device gets one second to store the tag before it is read back. That reading, not
        // the write's result, tells whether it was kept.
        plataforma::Esperar(1000);
        uint8_t lido[16] = {};
        const int32_t r = LerHoldingRegisters(u, 43301, 8, lido, sizeof lido);
        if (r < 0)
            return Falhou(r);
        QString gravada;
        for (uint8_t c : lido)
            if (c != 0)
                gravada += QChar::fromLatin1(char(c));
        // The zeros were dropped while the text was rebuilt, so "AB" with its padding compares
        // equal to "AB". A text longer than 16 characters was cut before sending and cannot match.
        if (gravada != j->EditDescricaoTAG->text()) {
            plataforma::CursorEspera(false);
            Mensagem(j, "Aviso", T("Erro ao gravar a TAG de identificação"), plataforma::Icone::Aviso);
            return false;
        }
    }
    return true;
}

FimPassagem ExecutarPassagem(TFormAlterarNG* j, int u) {
    const EscritaConfirmada escrita(j);
    // These writes go to the unit id the device has now. The move to the id typed comes later, so
    // an interruption here leaves the address unchanged.
    if (!GravarQualidadeEnergia(j))
        return FimPassagem::Interrompida;

    Dispositivo& d = j->Gravado;
    // 16: another, unregistered device answers at the unit id typed.
    if (u != d.Endereco && ExisteDispositivoNoEndereco(static_cast<uint8_t>(u))) {
        plataforma::CursorEspera(false);
        plataforma::ProcessarEventos();
        plataforma::Bip();
        if (plataforma::Mensagem(j, QStringLiteral("Atenção"),
                                 T("Existe um dispositivo na rede configurado com o endereço selecionado, mas que "
                                   "não está cadastrado.\n\nDeseja adicionar este dispositivo?"),
                                 plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
            plataforma::BotaoSim) {
            // Declining leaves the window open at the unit id field. The power-quality writes of
            // this pass have already been made.
            j->EditEnd->setFocus();
            return FimPassagem::Interrompida;
        }
        EnderecoAdicionar = u;
        j->AdicionarAoFechar = true;
        return FimPassagem::Adicionar;
    }

    // 17-18: the device answers at U with its serial number; from here on it is addressed
    // there, and so is its register row.
    if (!ConfirmarSerie(d.NSerie, u))
        return FimPassagem::Interrompida;
    plataforma::TTabela* t = Medidor();
    if (u != d.Endereco) {
        // Taken before the address changes, so that the comparison below is made with the device
        // as the rest of the program still knows it.
        const IdentidadeDispositivo identidade = d.Identidade();
        d.Endereco = d.EnderecoCadastro = u;
        // Only the unit id goes into the row at this point. The ratios, address and description
        // follow at the end of the pass, once the device has accepted them.
        if (t && cadastro::LocalizarSerie(t, d.NSerie)) {
            cadastro::AlteracaoMedidor a;
            a.EndModbus = u;
            // The device answers only at U now, and its row says so: the current device is
            // addressed there too, whatever fails later in the pass.
            if (cadastro::Gravar(j, t, a, cadastro::CursorApos::LinhaGravada) &&
                DispositivoAtual().Identidade() == identidade)
                AtualizarAtual([u](Dispositivo& atual) { atual.Endereco = atual.EnderecoCadastro = u; });
        }
    }
    uint8_t id[16] = {};
    if (const int32_t r = LerSlaveId(UnidadeModbus(), id, sizeof id); r < 0) {
        Falhou(r);
        return FimPassagem::Interrompida;
    } else if (!IdentificacaoReconhecida(r, id)) {
        // Nothing is written on a reply that does not say what the meter is, an empty one
        // included.
        AvisarIdentificacaoInvalida(j);
        return FimPassagem::Interrompida;
    }
    // The device's own reply replaces the model, version and firmware known so far. This must
    // precede GravarGerais, which uses them to choose the ratio register and to decide on contrast
    // and tag.
    d.Modelo = id[0];
    d.Versao = id[1];
    d.Firmware = id[2];

    if (!GravarGerais(j))
        return FimPassagem::Interrompida;

    // 22-24: the device applies the settings; a new connection type or ratio starts the
    // aggregation memory afresh.
    const bool linhaAchada = t && cadastro::LocalizarSerie(t, d.NSerie);
    // The row still holds the old ratios, because it is updated only at the end of the pass.
    // Comparing it with Gravado is how a changed ratio is noticed; moving this read after the
    // update would hide the change.
    const cadastro::LinhaMedidor linha = linhaAchada ? cadastro::LerLinha(t) : cadastro::LinhaMedidor{};
    // A restart has already erased the aggregation memory, so it is left out. The row's ratios are
    // cast to float because Gravado holds floats: 0.1 in double precision would differ from the
    // same 0.1 as a float.
    if (!j->ReiniciandoCampanha && linhaAchada &&
        (d.TP != static_cast<float>(linha.TP) || d.TC != static_cast<float>(linha.TC) ||
         d.TipoLigacao != static_cast<int32_t>(linha.TL))) {
        ApagarMemoriaAgregacaoNG(j);
        // The erasure gets seven seconds before the next coil is written. The connection is then
        // renewed before the pass goes on.
        plataforma::Esperar(7000);
        if (const int32_t r = EscreverCoil(UnidadeModbus(), 6, 1); r != kFeito) {
            Falhou(r);
            return FimPassagem::Interrompida;
        }
        ReconectarSocket();
    }
    // Coil 40 comes first, and coil 53 is written only after it succeeded and the connection was
    // renewed. A failure of either ends the pass before the register row is updated.
    if (const int32_t r = EscreverCoil(UnidadeModbus(), 40, 1); r != kFeito) {
        Falhou(r);
        return FimPassagem::Interrompida;
    }
    ReconectarSocket();
    if (const int32_t r = EscreverCoil(UnidadeModbus(), 53, 1); r != kFeito) {
        Falhou(r);
        return FimPassagem::Interrompida;
    }

    // 25-26: the register row, the main window, the operator.
    plataforma::CursorEspera(true);
    // The row is looked up again by serial number, because the steps in between also use the
    // table. When it is not found, the pass still ends as complete.
    if (t && cadastro::LocalizarSerie(t, TextoParaInt(j->EditNSerie->text()))) {
        cadastro::AlteracaoMedidor a;
        a.IPClient = j->EditIP->text();
        a.Descricao = j->EditDescr->text();
        a.TP = d.TP;
        a.TC = d.TC;
        a.TI = d.TI;
        a.TL = d.TipoLigacao;
        // The device as its register row now describes it becomes current; a row that could
        // not be written leaves the device as it was known.
        if (cadastro::Gravar(j, t, a, cadastro::CursorApos::LinhaGravada)) {
            // A copy is completed with the address and description just stored, so that Gravado
            // itself keeps the values used in this pass.
            Dispositivo gravado = d;
            gravado.IP = *a.IPClient;
            gravado.Descricao = *a.Descricao;
            TornarAtual(gravado);
        }
    }
    plataforma::CursorEspera(false);
    plataforma::ProcessarEventos();
    principal::MostrarParametros();
    plataforma::ProcessarEventos();
    plataforma::Bip();
    Mensagem(j, "Aviso", QStringLiteral("Dispositivo alterado!"), plataforma::Icone::Aviso);
    EstadoLeitura = kLeituraSair;
    return FimPassagem::Completa;
}

// The device-writing buttons act only on a completely read device, never at the read-only
// level, and one at a time.
bool PodeEscrever(const TFormAlterarNG* j) { return !AcessoRestrito && j->LeituraCompleta && !j->Ocupada; }

} // namespace

void TFormAlterarNG::BitBtnAlterarClick() {
    if (!PodeEscrever(this))
        return;
    // Set before the checks, because they process events and open dialogs, during which another
    // click could arrive. PodeEscrever refuses it while this is true.
    Ocupada = true;
    AtualizarBotoes();
    int u = 0;
    FimPassagem fim = FimPassagem::Interrompida;
    if (ConferirPassagem(this, u)) {
        // Its requests go to the device it writes.
        const ConversaCom conversa(Gravado);
        // The conversation object lives only inside this block, so it has ended before the buttons
        // return and the window closes.
        fim = ExecutarPassagem(this, u);
    }
    plataforma::CursorEspera(false);
    Ocupada = false;
    AtualizarBotoes();
    // An interrupted pass keeps the window and its fields for another try.
    if (fim != FimPassagem::Interrompida)
        accept();
}

void TFormAlterarNG::BitBtnAlterareReiniciaClick() {
    if (!PodeEscrever(this))
        return;
    if (plataforma::Mensagem(this, QStringLiteral("Atenção!"),
                             T("Deseja Reiniciar a Campanha de Medição? \nA memória será apagada e os registros "
                               "anteriores serão perdidos."),
                             plataforma::Icone::Pergunta, plataforma::BotaoSim | plataforma::BotaoNao) !=
        plataforma::BotaoSim)
        return;
    // The campaign's start and every field are checked before anything is erased.
    const bool campanha = !GroupBoxCampanhaMedicao->isHidden();
    // A hidden campaign group counts as no date at all, even if its date button is checked, so
    // hidden fields are never validated.
    const bool naData = campanha && RadioButtonCampanhaData->isChecked();
    bool horaOk = false, minutoOk = false;
    const int hora = EditCampanhaHora->text().toInt(&horaOk);
    const int minuto = EditCampanhaMinuto->text().toInt(&minutoOk);
    if (naData) {
        const char* erro = nullptr;
        QLineEdit* campo = EditCampanhaHora;
        // A number out of range is reported against its own field. Unreadable text is tested last
        // and sends the focus to the hour, whichever of the two was wrong. The minute field holds
        // only the tens digit, which is why its range is 0 to 5.
        if (horaOk && (hora > 24 || hora < 0)) {
            erro = "Hora inválida!";
        } else if (minutoOk && (minuto > 5 || minuto < 0)) {
            erro = "Minuto inválido!";
            campo = EditCampanhaMinuto;
        } else if (!horaOk || !minutoOk) {
            erro = "Hora e/ou minuto inválido!";
        }
        if (erro) {
            plataforma::Bip();
            Mensagem(this, "Atenção", T(erro), plataforma::Icone::Erro);
            campo->setFocus();
            return;
        }
    }
    Ocupada = true;
    AtualizarBotoes();
    ReiniciandoCampanha = 1;
    int u = 0;
    FimPassagem fim = FimPassagem::Interrompida;
    // Empty until the checks pass, since nothing may be sent before that. Declared outside the
    // block, both objects last until the function ends and so also cover the campaign's start.
    std::optional<EscritaConfirmada> escrita;
    std::optional<ConversaCom> conversa;
    if (ConferirPassagem(this, u)) {
        // Its requests, the campaign's start included, go to the device it writes.
        conversa.emplace(Gravado);
        escrita.emplace(this);
        // Both memories are erased before the settings are written. ReiniciandoCampanha is still
        // set during the pass, which keeps it from erasing the aggregation memory a second time.
        ApagarMemoriaAgregacaoNG(this);
        plataforma::Esperar(500);
        ApagarMemoriaEventosNG(this);
        fim = ExecutarPassagem(this, u);
    }
    // Cleared whatever the outcome, so that a later "Alterar" in the same window asks its question
    // again.
    ReiniciandoCampanha = 0;
    // The campaign starts only after a complete pass.
    if (fim == FimPassagem::Completa && campanha) {
        if (!naData) {
            // Starting now takes a single coil. A failure is reported but does not keep the window
            // open, because the pass itself was complete.
            if (EscreverCoil(UnidadeModbus(), 108, 1) != kFeito) {
                plataforma::CursorEspera(false);
                plataforma::Bip();
                Mensagem(this, "Atenção", T(kMsgDesconectado), plataforma::Icone::Erro);
            }
        } else {
            const QDate d = DateTimePickerCampanha->date();
            // Day, month, two-digit year, hour, minute and a zero, each in BCD. Reading the hour
            // text as hexadecimal gives BCD directly: "15" becomes 0x15. The minute's tens digit
            // moves to the high half: 3 * 16 = 48 = 0x30, which is minute 30. So 5 March 2024 at
            // 15:30 is sent as 05 03 24 15 30 00.
            const uint8_t inicio[6] = {ParaBCD(d.day()),
                                       ParaBCD(d.month()),
                                       ParaBCD(d.year() % 100),
                                       static_cast<uint8_t>(EditCampanhaHora->text().toInt(nullptr, 16)),
                                       static_cast<uint8_t>(minuto * 16),
                                       0};
            ResultadoNG = EscreverRegisters(UnidadeModbus(), 43101, 3, inicio);
            if (ResultadoNG != kFeito)
                Falhou(ResultadoNG);
            else
                plataforma::Esperar(100);
        }
    }
    plataforma::CursorEspera(false);
    Ocupada = false;
    AtualizarBotoes();
    if (fim != FimPassagem::Interrompida)
        accept();
}

void TFormAlterarNG::BitBtnAlteraIPClick() {
    // Changes the register only: never at the read-only level, and only to a valid address no
    // other device has.
    if (AcessoRestrito || Ocupada)
        return;
    const QString ip = EditIP->text();
    const int nserie = TextoParaInt(EditNSerie->text());
    if (!ConferirIPCadastro(this, EditIP, ip, nserie))
        return;
    plataforma::CursorEspera(true);
    plataforma::TTabela* t = Medidor();
    if (t && cadastro::LocalizarSerie(t, nserie)) {
        cadastro::AlteracaoMedidor a;
        // Only the address is filled in; the other fields of the change are left unset. The device
        // itself receives no request from this button.
        a.IPClient = ip;
        // The device under its new registered address becomes current once the row has it.
        if (cadastro::Gravar(this, t, a, cadastro::CursorApos::NSerieAtual))
            AtualizarAtual([nserie, &ip](Dispositivo& d) {
                d.NSerie = nserie;
                d.IP = ip;
            });
    }
    plataforma::CursorEspera(false);
    plataforma::Bip();
    // The same closing state as after a complete write pass, set before accept() closes the
    // window.
    EstadoLeitura = kLeituraSair;
    accept();
}
