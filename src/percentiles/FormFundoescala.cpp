/*
 * Edits four floating-point settings of the current device through a small dialog. Each showing by
 * the program starts a read that fills the fields, and the same read can be asked for again.
 * Programming checks all four fields first, writes the values in two halves, reads part of them
 * back and sets a coil only when the comparison holds. Reading and writing share one array order,
 * so decoding and encoding must stay mirror images. The two handlers also share ocupada_, through
 * which one refuses to start while the other runs.
 */
#include "percentiles/FormFundoescala.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "percentiles/SequenciaJanela.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

plataforma::Instancia<TFormFundoDeEscala> FormFundoDeEscala;

using plataforma::Controle;

namespace {

constexpr int kRegistroInicial = 40061;
// Each float takes two registers, so the third value starts at 40061 + 4 = 40065.
constexpr int kRegistroSegundaEscrita = 40065;
constexpr int kCoilAplicar = 6;
constexpr int kPausaEntreEscritas = 1000;
constexpr int kPausaAntesDaConferencia = 400;
// Three floats of four bytes each, read back as 12 / 2 = 6 registers.
constexpr int kBytesConferidos = 12;   // the phase voltage is not compared
constexpr double kWPorkW = 1000.0;

// This is the register order and the index into ValoresFundoEscala, not the order of the fields on
// screen. Reordering it would send values to the wrong registers.
enum Valor { kCorrente, kTensaoFF, kPotencia, kTensaoFN };

} // namespace

// The caller must supply at least 16 bytes. Value i starts at offset 4 * i, so the power, at index
// 2, comes from bytes 8 to 11.
ValoresFundoEscala DecodificarFundoEscala(const uint8_t* bytes) {
    ValoresFundoEscala v{};
    for (int i = 0; i < 4; ++i)
        v[i] = LerFloat(bytes + 4 * i);
    return v;
}

std::array<uint8_t, 16> ImagemFundoEscala(const ValoresFundoEscala& valores) {
    std::array<uint8_t, 16> imagem{};
    for (int i = 0; i < 4; ++i) {
        // Shifting the bit pattern makes the result independent of the host's byte order: 1.0 is
        // 0x3F800000 and becomes 00 00 80 3F.
        const uint32_t bits = std::bit_cast<uint32_t>(valores[i]);
        for (int b = 0; b < 4; ++b)
            imagem[4 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    return imagem;
}

std::optional<float> ConverterValorFundoEscala(const QString& normalizado) {
    bool ok = false;
    // The default locale decides the decimal separator, so the text has to be normalized before
    // this call. An empty text fails the conversion and leaves ok false.
    const double valor = QLocale().toDouble(normalizado.trimmed(), &ok);
    // Infinity, NaN and numbers beyond single precision would program nonsense.
    if (!ok || !std::isfinite(valor) || std::fabs(valor) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(valor);
}

TFormFundoDeEscala::TFormFundoDeEscala(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormFundoDeEscala"));
    setWindowTitle(QStringLiteral("Fundo De Escala"));
    setFixedSize(287, 153);

    // The rows hold references to the member pointers, so the loop below can fill the named fields
    // while creating the widgets.
    struct Linha {
        QLabel*& legenda;
        const char* nomeLegenda;
        const char* textoLegenda;
        QLineEdit*& edit;
        const char* nomeEdit;
        QLabel*& unidade;
        const char* nomeUnidade;
        const char* textoUnidade;
    };
    const Linha linhas[] = {
        {Label1, "Label1", "FE Tensão F-F:", EditTensaoff, "EditTensaoff", Label5, "Label5", "V"},
        {Label2, "Label2", "FE Tensão F-N:", EditTensaofn, "EditTensaofn", Label6, "Label6", "V"},
        {Label3, "Label3", "FE Corrente:", EditCorrente, "EditCorrente", Label7, "Label7", "A"},
        {Label4, "Label4", "FE Pontências:", EditPotencias, "EditPotencias", Label8, "Label8", "kW / kVAr"},
    };
    // With a step of 28 the rows start at 8, 36, 64 and 92, which leaves 120 for the buttons.
    int y = 8;
    for (const Linha& l : linhas) {
        Controle(this, l.legenda, l.nomeLegenda, QString::fromUtf8(l.textoLegenda))->setGeometry(8, y + 2, 100, 20);
        Controle(this, l.edit, l.nomeEdit)->setGeometry(110, y, 90, 22);
        Controle(this, l.unidade, l.nomeUnidade, QString::fromUtf8(l.textoUnidade))->setGeometry(206, y + 2, 76, 20);
        y += 28;
    }
    Controle(this, ButtonLer, "ButtonLer", QStringLiteral("Ler"));
    Controle(this, Button1, "Button1", QStringLiteral("Alterar"));
    ButtonLer->setGeometry(8, 120, 80, 26);
    Button1->setGeometry(96, 120, 80, 26);
    setTabOrder(EditTensaoff, EditTensaofn);
    setTabOrder(EditTensaofn, EditCorrente);
    setTabOrder(EditCorrente, EditPotencias);
    setTabOrder(EditPotencias, Button1);
    setTabOrder(Button1, ButtonLer);
    connect(ButtonLer, &QPushButton::clicked, this, [this] { HandlerQuandoLivre(this, &TFormFundoDeEscala::ButtonLerClick, ButtonLer); });
    connect(Button1, &QPushButton::clicked, this, [this] { HandlerQuandoLivre(this, &TFormFundoDeEscala::Button1Click, Button1); });
}

TFormFundoDeEscala::~TFormFundoDeEscala() = default;

// Serves showEvent directly and each SequenciaJanela as its callback, so the buttons follow
// changes of ocupada_.
void TFormFundoDeEscala::AplicarBotoes() {
    ButtonLer->setEnabled(!ocupada_);
    // Programming restarts the device: never offered at the read-only level.
    Button1->setEnabled(!ocupada_ && !AcessoRestrito);
}

void TFormFundoDeEscala::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The window system also sends show events, such as when a minimized window is restored.
    // Reading then would overwrite what the user has typed.
    if (!evento->spontaneous()) {
        AplicarBotoes();
        ButtonLerClick();
    }
}

void TFormFundoDeEscala::ButtonLerClick() {
    SequenciaJanela sequencia(ocupada_, [this] { AplicarBotoes(); });
    if (sequencia.Recusada())
        return;
    uint8_t unidade = 0;
    uint8_t bytes[16] = {};
    // An invalid address sends no request and takes the same error path as a missing reply.
    const int32_t r = UnidadeValida(EnderecoAtual, unidade) ? LerHoldingRegisters(unidade, kRegistroInicial, 8, bytes, sizeof bytes)
                                                            : kSemResposta;
    // The fields are touched only after all eight registers have arrived, so a failed read leaves
    // their texts as they were.
    if (r != 8) {
        // A reply with fewer registers is no valid reply either.
        MostrarErro(r < 0 ? r : kSemResposta);
        return;
    }
    const ValoresFundoEscala v = DecodificarFundoEscala(bytes);
    EditCorrente->setText(TextoDecimal(v[kCorrente], 2));
    EditTensaoff->setText(TextoDecimal(v[kTensaoFF], 2));
    // The device holds watts and the field shows kilowatts: 150000 becomes 150 with two decimals.
    EditPotencias->setText(TextoDecimal(double(v[kPotencia]) * 0.001, 2));
    EditTensaofn->setText(TextoDecimal(v[kTensaoFN], 2));
}

void TFormFundoDeEscala::Button1Click() {
    // Tested here as well as in AplicarBotoes, because this public handler can be called without
    // the button.
    if (AcessoRestrito)
        return;
    SequenciaJanela sequencia(ocupada_, [this] { AplicarBotoes(); });
    if (sequencia.Recusada())
        return;
    Programar();
}

void TFormFundoDeEscala::Programar() {
    ValoresFundoEscala v{};
    // Pairs each field, in screen order, with its place in the register order. The first field
    // that fails ends the method before anything is sent.
    const std::pair<QLineEdit*, Valor> ordem[] = {
        {EditTensaoff, kTensaoFF}, {EditTensaofn, kTensaoFN}, {EditCorrente, kCorrente}, {EditPotencias, kPotencia}};
    for (const auto& [edit, valor] : ordem) {
        const QString normalizado = NormalizarDecimal(edit->text());
        // Written back before the check, so a rejected field shows the text that was actually
        // tested.
        edit->setText(normalizado);
        const std::optional<float> numero = ConverterValorFundoEscala(normalizado);
        if (!numero) {
            plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Verifique os Valores!"),
                                 plataforma::Icone::Aviso);
            return;
        }
        // The power is typed in kW and kept so in the field; only the value sent is in W, so a
        // second "Alterar" programs the same power again.
        v[valor] = valor == kPotencia ? static_cast<float>(*numero * kWPorkW) : *numero;
        edit->setText(TextoDecimal(*numero, 2));
    }
    const std::array<uint8_t, 16> imagem = ImagemFundoEscala(v);

    uint8_t unidade = 0;
    if (!UnidadeValida(EnderecoAtual, unidade)) {
        MostrarErro(kSemResposta);
        return;
    }
    // Bytes 0 to 7 of the image: the current and the line voltage.
    int32_t r = EscreverRegisters(unidade, kRegistroInicial, 4, imagem.data());
    if (r != kFeito) {
        MostrarErro(r);
        return;
    }
    plataforma::Esperar(kPausaEntreEscritas);
    // Four registers take eight bytes, so offset 8 is where the power and the phase voltage begin.
    r = EscreverRegisters(unidade, kRegistroSegundaEscrita, 4, imagem.data() + 8);
    if (r != kFeito) {
        MostrarErro(r);
        return;
    }
    plataforma::Esperar(kPausaAntesDaConferencia);
    uint8_t lido[kBytesConferidos] = {};
    r = LerHoldingRegisters(unidade, kRegistroInicial, kBytesConferidos / 2, lido, sizeof lido);
    if (r < 0) {
        MostrarErro(r);
        return;
    }
    // Raw bytes are compared, not numbers, so there is no tolerance: 0.0 and -0.0 would count as
    // different.
    if (std::memcmp(lido, imagem.data(), kBytesConferidos) != 0) {
        MostrarErro(kErroProgramacao);
        return;
    }
    // Reached only after both writes succeeded and the comparison matched. The returns above leave
    // the coil unset.
    r = EscreverCoil(unidade, kCoilAplicar, 1);
    if (r != kFeito) {
        MostrarErro(r);
        return;
    }
    plataforma::Mensagem(this, QStringLiteral("Aviso"), QStringLiteral("Dispositivo alterado!"), plataforma::Icone::Aviso);
    EstadoLeitura = 1;
    // Only a completed change closes the window; after an error it stays open with the typed
    // values.
    close();
}

#include "moc_FormFundoescala.cpp"
