// The parameter window's "Alterar": the checks of every field, the confirmation that the
// device behind the connection is the one shown, the general writes, the register row and
// the apply command.
#include "programming/alteraOld.h"

#include "core/Cadastro.h"
#include "core/CampoRelacao.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/EscritaConfirmada.h"
#include "core/Geral.h"
#include "core/IdentificacaoDispositivo.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "devices/Adicionar.h"
#include "deviceview/EstadoDispositivo.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"
#include "programming/ConferenciaIP.h"
#include "programming/RegrasAlteraOld.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>

#include <optional>
#include <tuple>

namespace {

constexpr int kCoilAplicar = 6;
constexpr int kTentativasSerie = 3;

plataforma::TTabela* Medidor() { return DataModule1 ? DataModule1->Tablemedidor : nullptr; }

bool Perguntar(TFormAlteraOld* j, const QString& texto) {
    return plataforma::Mensagem(j, QStringLiteral("Atenção"), texto, plataforma::Icone::Aviso,
                                plataforma::BotaoSim | plataforma::BotaoNao) == plataforma::BotaoSim;
}

void Avisar(TFormAlteraOld* j, const QString& caption, const QString& texto, plataforma::Icone icone) {
    plataforma::Mensagem(j, caption, texto, icone);
}

std::optional<int64_t> Inteiro(const QString& texto) {
    bool ok = false;
    const qlonglong v = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

// The values a press takes from the window, all checked before anything is sent.
struct Valores {
    int endereco = 0;
    float fc = 0, tp = 0, tc = 0;
    int ke = 0, tl = 0, ti = 0;
};

// A decimal field as the press takes it: rewritten in the locale's notation, then converted;
// nothing when it is no number (`invalido` shown) or its 32-bit value is not `aceito`
// (`foraDaFaixa`).
std::optional<float> Decimal(TFormAlteraOld* j, QLineEdit* edit, bool (*aceito)(double), const QString& invalido,
                             const QString& foraDaFaixa) {
    edit->setText(NormalizarDecimal(edit->text()));
    const std::optional<double> v = alteracao::DecimalDigitado(edit->text());
    if (!v) {
        AvisarCampoInvalido(j, invalido, edit);
        return std::nullopt;
    }
    const float f = static_cast<float>(*v);
    if (!aceito(f)) {
        AvisarCampoInvalido(j, foraDaFaixa, edit);
        return std::nullopt;
    }
    edit->setText(TextoDecimal(f, 2));
    return f;
}

bool ModeloSemFio(int modelo, int firmware) {
    return (modelo == 176 && firmware >= 64) || (modelo >= 243 && modelo <= 250);
}

// Checks 1 to 8: confirmations and the fields of the topic tabs.
bool ConferirOpcoes(TFormAlteraOld* j) {
    const int modelo = ModeloAtual, firmware = FirmwareAtual;
    if (!j->CSpinEditAlarmeTimer->isHidden()) {
        const int atraso = j->CSpinEditAlarmeTimer->value();
        if (atraso > (j->rbDelayMinutos->isChecked() ? 1092 : 65535)) {
            Avisar(j, QStringLiteral("Atenção"),
                   QStringLiteral("Delay do alarme de curva de carga acima do limte!\n\n0-65535 Segundos ou 0-1092 "
                                  "Minutos!"),
                   plataforma::Icone::Aviso);
            return false;
        }
    }
    // A change of the IoT configuration may make the device erase what it has stored.
    const std::optional<QString> apagar =
        alteracao::PerguntaApagarDados(modelo, firmware, RecursosDispositivo[recurso::kMemoriaMassa] != 0,
                                       j->PlataformaIotHabilitada != 0, ConfiguracaoIotAlterada(j));
    if (apagar && !Perguntar(j, *apagar))
        return false;
    if (ModeloSemFio(modelo, firmware) && (j->ComboBoxComunicacao->currentIndex() == 1 ||
                                           j->ComboBoxComunicacao->currentIndex() == 2) &&
        j->ComunicacaoLida == 0 &&
        !Perguntar(j, QStringLiteral("Atenção! Caso o medidor esteja conectado via Wi-Fi, alterar a comunicação sem "
                                     "fio para bluetooth ou desabilitado pode ocasionar a perda de conexão com o "
                                     "Fendro, deseja prosseguir?")))
        return false;
    if (((modelo == 242 && firmware >= 25) || modelo == 247) && j->ComboBoxComunicacao->currentIndex() != 0 &&
        j->ComboBoxComunicacao->currentIndex() != 3 &&
        !Perguntar(j, QStringLiteral("Atenção, alterar a comunicação sem fio fará o medidor perder a conexão com o "
                                     "software, deseja prosseguir com a alteração?")))
        return false;
    if (((modelo == 242 && firmware >= 20) || ModeloSemFio(modelo, firmware)) &&
        (j->EditSSID->text() != j->SsidLido || j->EditSenha->text() != j->SenhaWifiLida)) {
        if (!Perguntar(j, QStringLiteral("Atenção! Caso o medidor esteja conectado via Wi-Fi, alterar SSID ou Senha "
                                         "pode ocasionar a perda de conexão do dispositivo com o software, deseja "
                                         "prosseguir?")))
            return false;
        j->SsidSenhaAlterados = 1;
    }
    if (!j->ComboBoxPF1->isHidden() && !j->ComboBoxPF1->isEnabled()) {
        Avisar(j, QStringLiteral("Atenção"),
               QStringLiteral("Termine a configuração da sequência de ponto flutuante para prosseguir!"),
               plataforma::Icone::Aviso);
        return false;
    }
    if (!j->EditThreshold->isHidden()) {
        const std::optional<double> limite = alteracao::DecimalDigitado(NormalizarDecimal(j->EditThreshold->text()));
        if (!limite || *limite < 0.01 || *limite > 9999.99) {
            Avisar(j, QStringLiteral("Erro"), QStringLiteral("Threshold do horímetro está fora do range - 0,01 a 9999,99"),
                   plataforma::Icone::Erro);
            j->BitBtnAlterar->setEnabled(true);
            plataforma::CursorEspera(false);
            j->EditThreshold->setFocus();
            return false;
        }
    }
    // LoRa keys, link check and port: refused here rather than half-way through the writes.
    if (modelo == 176 && RecursosDispositivo[recurso::kLora] && AbaVisivel(j->TabSheetLora) && !ConferirCamposLora(j))
        return false;
    const bool alarmes = ((modelo == 243 || modelo == 248) && firmware >= 21) ||
                         ((modelo == 246 || modelo == 250) && firmware >= 14) ||
                         ((modelo == 245 || modelo == 249) && firmware >= 13) || (modelo == 244 && firmware >= 17);
    if (alarmes) {
        const int g1 = j->ComboBoxG1->currentIndex(), g2 = j->ComboBoxG2->currentIndex(),
                  g3 = j->ComboBoxG3->currentIndex();
        const auto repetida = [](int a, int b) { return a == b && a > 0; };
        if (repetida(g1, g2) || repetida(g1, g3) || repetida(g2, g3)) {
            Avisar(j, QStringLiteral("Erro"), QStringLiteral("Grandeza repetida na aba Curva de carga"),
                   plataforma::Icone::Erro);
            j->BitBtnAlterar->setEnabled(true);
            plataforma::CursorEspera(false);
            j->PageControl1->setCurrentWidget(j->TabSheetAlarmes);
            return false;
        }
    }
    return true;
}

// Checks 10 to 17 and the address: the general fields, into `v`. The register row supplies
// what a disabled field does not.
bool ConferirCampos(TFormAlteraOld* j, const cadastro::LinhaMedidor& linha, Valores& v) {
    const int modelo = ModeloAtual, versao = VersaoAtual;
    const std::optional<int64_t> endereco = Inteiro(j->EditEnd->text());
    if (!endereco || !alteracao::EnderecoUnidadeValido(*endereco)) {
        AvisarCampoInvalido(j, QStringLiteral("Endereço inválido!"), j->EditEnd);
        return false;
    }
    v.endereco = static_cast<int>(*endereco);
    if (!ConferirIPCadastro(j, j->EditIP->text(), linha.NSerie)) {
        j->BitBtnAlterar->setEnabled(true);
        return false;
    }
    v.fc = FCAtual;
    v.tp = TPAtual;
    v.tc = TCAtual;
    if (j->EditFC->isEnabled()) {
        const auto fc = Decimal(
            j, j->EditFC, [](double f) { return f >= 0 && f <= 9999.75; }, QStringLiteral("Fator de consumo inválido!"),
            QStringLiteral("FC inválido!"));
        if (!fc)
            return false;
        v.fc = *fc;
    }
    for (auto [edit, valor, lido, nome] : {std::tuple{j->EditTP, &v.tp, &j->TPLido, "TP"},
                                           std::tuple{j->EditTC, &v.tc, &j->TCLido, "TC"}}) {
        if (!edit->isEnabled())
            continue;
        // Shown empty because the meter's own value could not be: no fault of the operator's,
        // who is asked to type one.
        if (edit->text().isEmpty() && lido->isEmpty()) {
            AvisarCampoInvalido(j, PedidoRelacaoNaoMostrada(QLatin1String(nome)), edit);
            return false;
        }
        const QString invalido = QLatin1String(nome) + QStringLiteral(" inválido!");
        const auto relacao = Decimal(j, edit, RelacaoAceita, invalido, invalido);
        if (!relacao)
            return false;
        *valor = *relacao;
    }
    if (j->EditKE->isEnabled()) {
        const std::optional<int64_t> ke = Inteiro(j->EditKE->text());
        if (!ke || !alteracao::KEValido(modelo, *ke, v.tp, v.tc)) {
            AvisarCampoInvalido(j, QStringLiteral("KE inválido!"), j->EditKE);
            return false;
        }
        v.ke = static_cast<int>(*ke);
        j->EditKE->setText(QString::number(v.ke));
    } else {
        v.ke = static_cast<int>(linha.KE);
    }
    if (j->ComboBoxTL->isEnabled()) {
        const std::optional<int64_t> tl = Inteiro(j->ComboBoxTL->currentText().left(2));
        if (!tl || !alteracao::TLPermitido(static_cast<int>(*tl), modelo, versao)) {
            j->BitBtnAlterar->setEnabled(true);
            Avisar(j, QStringLiteral("Atenção"), QStringLiteral("TL inválido!"), plataforma::Icone::Erro);
            return false;
        }
        v.tl = static_cast<int>(*tl);
    } else {
        v.tl = static_cast<int>(linha.TL);
    }
    if (j->EditTI->isEnabled()) {
        const std::optional<int64_t> ti = Inteiro(j->EditTI->text());
        if (!ti || *ti < 0 || *ti > 60) {
            AvisarCampoInvalido(j, QStringLiteral("TI inválido!"), j->EditTI);
            return false;
        }
        v.ti = static_cast<int>(*ti);
        j->EditTI->setText(QString::number(v.ti));
    } else {
        v.ti = static_cast<int>(linha.TI);
    }
    if ((modelo == 176 || (ModeloSerie242(modelo) && modelo != 247)) && AbaVisivel(j->TabSheetMqtt) &&
        !Inteiro(j->CSpinEditInterv->text())) {
        plataforma::Bip();
        j->CSpinEditInterv->setFocus();
        j->BitBtnAlterar->setEnabled(true);
        return false;
    }
    // The Ethernet addresses go into the register as numbers.
    if (AbaVisivel(j->TabSheetEthernet)) {
        for (int i = 1; i <= 12; ++i) {
            if (!Inteiro(j->Edit[size_t(i)]->text())) {
                AvisarCampoInvalido(j, QStringLiteral("Valor não é um inteiro válido!"), j->Edit[size_t(i)]);
                return false;
            }
        }
    }
    return true;
}

QString Endereco(TFormAlteraOld* j, int primeiro) {
    QStringList partes;
    for (int i = primeiro; i < primeiro + 4; ++i)
        partes << QString::number(Inteiro(j->Edit[size_t(i)]->text()).value_or(0));
    return partes.join(QLatin1Char('.'));
}

// The device on the line is the one whose serial number the window shows (`d`, the device the
// press writes, as registered). On a refusal or a silent device the operator has been told
// and the press ends.
bool ConfirmarDispositivo(const cadastro::LinhaMedidor& linha, Dispositivo& d) {
    int32_t resultado = kSemResposta;
    for (int tentativa = 0; tentativa < kTentativasSerie; ++tentativa) {
        if (linha.EndModbus != d.EnderecoCadastro) {
            ReqDefinirEnderecoPorSerie(static_cast<uint32_t>(d.NSerie), static_cast<uint8_t>(d.EnderecoCadastro));
            d.Endereco = d.EnderecoCadastro;
            ReconectarSocket();
        }
        cadastro::LocalizarSerie(Medidor(), d.NSerie);
        d.IP = cadastro::LerLinha(Medidor()).IPClient;
        if (!SocketAtivo())
            ConectarDispositivo();
        int32_t serie = 0;
        resultado = LerSerieNaUnidade(static_cast<uint8_t>(d.EnderecoCadastro), serie);
        if (resultado > 0) {
            if (serie == d.NSerie)
                return true;
            AvisarSerieInvalida(nullptr);
            return false;
        }
        plataforma::Esperar(AtrasoReconexao);
        DesconectarDispositivo();
    }
    plataforma::CursorEspera(false);
    // A reply that carried nothing is no reply: the press never ends unexplained.
    MostrarErro(resultado < 0 ? resultado : kSemResposta);
    return false;
}

} // namespace

void AvisarCampoInvalido(TFormAlteraOld* j, const QString& texto, QWidget* controle) {
    j->BitBtnAlterar->setEnabled(true);
    plataforma::Bip();
    plataforma::Mensagem(j, QStringLiteral("Atenção"), texto, plataforma::Icone::Erro);
    controle->setFocus();
}

bool ConferirIPCadastro(TFormAlteraOld* j, const QString& ip, int nserie) {
    return ConferirIPCadastro(j, j->EditIP, ip, nserie);
}

int CodigoOrdemFloat(TFormAlteraOld*, const QString& texto) { return alteracao::CodigoOrdemFloat(texto); }

bool GravarOrdemFloat(TFormAlteraOld* j) {
    const int modelo = DispositivoEmConversa().Modelo;
    const auto bytes = alteracao::BytesOrdemFloat(
        modelo, {CodigoOrdemFloat(j, j->ComboBoxPF1->currentText()), CodigoOrdemFloat(j, j->ComboBoxPF2->currentText()),
                 CodigoOrdemFloat(j, j->ComboBoxPF3->currentText()), CodigoOrdemFloat(j, j->ComboBoxPF4->currentText())});
    return EscreverRegisters(UnidadeCadastroAlteraOld(), alteracao::RegistroOrdemFloatGravacao(modelo), 1, bytes.data()) ==
           kFeito;
}

uint8_t UnidadeAlteraOld() { return static_cast<uint8_t>(DispositivoEmConversa().Endereco); }
uint8_t UnidadeCadastroAlteraOld() { return static_cast<uint8_t>(DispositivoEmConversa().EnderecoCadastro); }

namespace {

// A press followed a new address of its interface: from now on its device is there.
void TomarEnderecoSeguido() {
    TFormAlteraOld* j = FormAlteraOld.Existente();
    if (j && j->Gravando && !j->EnderecoSeguido.isEmpty())
        j->Gravando->IP = j->EnderecoSeguido;
}

} // namespace

int32_t ReconectarGravacao() {
    TomarEnderecoSeguido();
    return ReconectarSocket();
}

void ConectarGravacao() {
    TomarEnderecoSeguido();
    ConectarDispositivo();
}

void TFormAlteraOld::BitBtnAlterarClick() {
    // Writes to the device and the register: never at the read-only level, and only with the
    // settings of this device read at this showing.
    if (AcessoRestrito || !LeituraInicialOk || LeituraOk == 0)
        return;
    // The register's name of the device, before anything is asked.
    if (!DescricaoPreenchida(EditDescr->text())) {
        AvisarCampoInvalido(this, PedidoDescricao(), EditDescr);
        return;
    }
    if (!ConferirOpcoes(this) || !ConferirDebounce(this))
        return;
    plataforma::TTabela* tabela = Medidor();
    BitBtnAlterar->setEnabled(false);
    const int nserie = TextoParaInt(EditNSerie->text());
    if (!tabela || !cadastro::LocalizarSerie(tabela, nserie)) {
        BitBtnAlterar->setEnabled(true);
        return;
    }
    const cadastro::LinhaMedidor linha = cadastro::LerLinha(tabela);
    Valores v;
    if (!ConferirCampos(this, linha, v))
        return;
    // Every field passed: the press writes them to the device the window shows, which
    // takes them, with what the device confirms, only once the register row has them.
    Dispositivo d = DispositivoAtual();
    d.NSerie = nserie;
    d.EnderecoCadastro = v.endereco;
    d.FC = v.fc;
    d.TP = v.tp;
    d.TC = v.tc;
    d.KE = v.ke;
    d.TipoLigacao = v.tl;
    d.TI = v.ti;
    d.IP = linha.IPClient;
    EnderecoSeguido.clear();
    Gravando = &d;
    const auto fimGravacao = qScopeGuard([this] { Gravando = nullptr; });
    const ConversaCom conversa(d);

    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    if (!ConfirmarDispositivo(linha, d))
        return;
    const EscritaConfirmada escrita(this);
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    uint8_t identidade[16] = {};
    uint8_t unidade = 0;
    const int32_t id = LerIdentificacaoPorSerie(static_cast<uint32_t>(d.NSerie), identidade, sizeof identidade, unidade);
    if (id < 1) {
        plataforma::CursorEspera(false);
        // A device that answers without its identification is told as one that does not answer.
        MostrarErro(id < 0 ? id : kSemResposta);
        return;
    }
    // Only a reply that says what the device is, from the device whose serial was just
    // confirmed, decides what is written and where.
    if (!IdentificacaoReconhecida(id, identidade)) {
        AvisarIdentificacaoInvalida(this);
        return;
    }
    if (unidade != d.EnderecoCadastro && !SerieConfirmadaNaUnidade(this, unidade, d.NSerie))
        return;
    d.Modelo = identidade[0];
    d.Versao = identidade[1];
    d.EnderecoCadastro = unidade;

    // General settings, each register only when its field changed.
    const uint8_t u = static_cast<uint8_t>(d.EnderecoCadastro);
    if (d.Modelo == 68) {
        for (auto [valor, edit] : {std::pair{&d.TP, EditTP}, std::pair{&d.TC, EditTC}}) {
            if (*valor > 9999.75f)
                *valor = 9999.75f;
            else if (*valor == 0)
                *valor = 0.01f;
            edit->setText(TextoDecimal(*valor, 2));
        }
    }
    const auto bloco = alteracao::BlocoRelacoes(d.TP, d.TC, d.KE, d.TipoLigacao, d.TI);
    struct Escrita {
        bool mudou;
        int registro, quantidade, inicio;
    };
    const Escrita escritas[] = {
        {EditTP->text() != TPLido, 40001, 2, 0},
        {EditTC->text() != TCLido, 40003, 2, 4},
        {EditKE->text() != KELido, 40005, 1, 8},
        {ComboBoxTL->currentText() != TLLido || EditTI->text() != TILido, 40006, 1, 10},
    };
    for (const Escrita& e : escritas) {
        if (!e.mudou)
            continue;
        const int32_t r = EscreverRegisters(u, e.registro, e.quantidade, bloco.data() + e.inicio);
        if (r != kFeito) {
            plataforma::CursorEspera(false);
            MostrarErro(r);
            return;
        }
    }
    if (!GravarOrdemFloat(this)) {
        plataforma::CursorEspera(false);
        Avisar(this, QStringLiteral("Atenção"), QStringLiteral("Erro ao configurar Sequência do ponto flutuante!"),
               plataforma::Icone::Aviso);
        return;
    }
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    cadastro::LocalizarSerie(tabela, d.NSerie);
    d.IP = cadastro::LerLinha(tabela).IPClient;
    if (!SocketAtivo())
        ConectarDispositivo();
    if (VelocidadeSerialAlterada || FormatoSerialAlterado)
        GravarSerial(this);
    if (!GravarSequenciaFamilia(this))
        return;

    // The settings row keeps the address registered before this press; the device's row
    // takes what was written.
    const bool ethernet = AbaVisivel(TabSheetEthernet);
    cadastro::AlteracaoConf conf;
    conf.UltimoIPSelecionado = EnderecoSeguido.isEmpty() ? d.IP : EnderecoSeguido;
    cadastro::GravarConf(this, conf);
    cadastro::LocalizarSerie(tabela, d.NSerie);
    cadastro::AlteracaoMedidor a;
    a.IPClient = EditIP->text();
    if (ethernet) {
        a.MSRClient = Endereco(this, 5);
        a.GateWayClient = Endereco(this, 9);
    }
    a.Descricao = EditDescr->text();
    a.Status1 = 1;
    a.Status2 = 0;
    a.Modelo = d.Modelo;
    a.Versao = d.Versao;
    a.Firmware = d.Firmware;
    a.IA = d.IA;
    a.EndModbus = d.EnderecoCadastro;
    a.TP = d.TP;
    a.TC = d.TC;
    a.KE = d.KE;
    a.TL = d.TipoLigacao;
    a.TI = d.TI;
    a.Config1 = 0;
    a.Config2 = 0;
    const bool registrado = cadastro::Gravar(this, tabela, a, cadastro::CursorApos::NSerieAtual);

    // The device applies the new settings.
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    if (DhcpWifiLido == 1 && ComboBoxDHCP->currentIndex() == 0)
        DhcpLigadoNaGravacao = 1;
    if (!(d.Modelo == 176 && d.Firmware >= 62)) {
        EscreverCoil(u, kCoilAplicar, 1);
        if (!SsidSenhaAlterados && !DhcpLigadoNaGravacao)
            ReconectarGravacao();
    }
    // The device as its register row now describes it becomes current (under the address
    // the row took); a row that could not be written leaves the device as it was known.
    if (registrado) {
        Dispositivo gravado = d;
        gravado.IP = *a.IPClient;
        gravado.Descricao = *a.Descricao;
        gravado.Recursos[recurso::kSntp] = SntpHabilitado;
        TornarAtual(gravado);
    }
    if (ModeloFamiliaTavik(d.Modelo))
        principal::MostrarParametros();
    EnderecoAdicionar = 0;
    plataforma::CursorEspera(false);
    plataforma::Bip();
    Avisar(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"), plataforma::Icone::Aviso);
    EstadoLeitura = kLeituraSair;
    close();
}
