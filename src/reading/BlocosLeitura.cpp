/*
 * Fills parts of the reading window and carries out the operator's pending commands. The inputs
 * and outputs are laid out from the model, version, firmware and access level, while the partial
 * consumption is read in two requests and shown by quantity. A command waits as a flag in
 * PedidosTelaLeitura: TomarPedido consumes it and checks access, EscreverPedido sends the coil and
 * ErroPedidoLeitura reports a failure. The functions work on the globals of the current device, so
 * these must describe the connected meter before any call.
 */
#include "reading/BlocosLeitura.h"

#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "platform/Dialogos.h"
#include "reading/LacoClassico.h"
#include "reading/PomekLer.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cstring>

void ConfiguraEntradasSaidas(TFormPomekLer* j) {
    if (!j)
        return;
    uint8_t ponto[16] = {};
    // Item 0 means the model has no such parameter, so nothing is read and the calculation also
    // receives zero.
    if (const int item = ItemConfiguracaoPonto(ModeloAtual))
        // A failed read leaves the buffer at zero: both groups stay usable, nothing is shown.
        LerParametroPorSerie(static_cast<uint32_t>(NSerieAtual), static_cast<uint8_t>(item), 2, ponto, sizeof ponto);
    const PreparoEntradasSaidas p =
        CalcularEntradasSaidas(ModeloAtual, VersaoAtual, FirmwareAtual, AcessoRestrito != 0, ponto[0]);
    // Controls are looked up by object name. A name not found gives null, which every cast below
    // passes through, so the entry is skipped. Group boxes need a branch of their own because
    // their text is a title.
    for (auto it = p.textos.cbegin(); it != p.textos.cend(); ++it) {
        QObject* c = j->findChild<QObject*>(it.key());
        if (auto* g = qobject_cast<QGroupBox*>(c))
            g->setTitle(it.value());
        else if (auto* r = qobject_cast<QLabel*>(c))
            r->setText(it.value());
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            b->setText(it.value());
    }
    for (auto it = p.visiveis.cbegin(); it != p.visiveis.cend(); ++it)
        if (auto* w = j->findChild<QWidget*>(it.key()))
            w->setVisible(it.value());
    for (auto it = p.habilitados.cbegin(); it != p.habilitados.cend(); ++it)
        if (auto* w = j->findChild<QWidget*>(it.key()))
            w->setEnabled(it.value());
    // Clears the states, counts and pulses so that values from an earlier reading do not stay
    // under the new layout.
    for (QLineEdit* e : {j->EditSD1Estado, j->EditSD2Estado, j->EditEDP1Estado, j->EditEDP2Estado, j->EditEDP3Estado,
                         j->EditEDP1Cont, j->EditEDP2Cont, j->EditEDP3Cont, j->EditEDP1Pulso, j->EditEDP2Pulso,
                         j->EditEDP3Pulso})
        e->clear();
}

// Each row ties a request flag to the number and value to send, the field and text to show, and
// the suffix and phrase of the error. Switching an output on and off shares one number, 31 or 32,
// and differs only in the 1 or 0.
const PedidoSaida kPedidosSaidas[7] = {
    {&PedidosLeitura::ZerarEDP1, 21, 1, &TFormPomekLer::EditEDP1Cont, "0", 1, "ao tentar zerar contador EDP"},
    {&PedidosLeitura::ZerarEDP2, 22, 1, &TFormPomekLer::EditEDP2Cont, "0", 2, "ao tentar zerar contador EDP"},
    {&PedidosLeitura::ZerarEDP3, 23, 1, &TFormPomekLer::EditEDP3Cont, "0", 3, "ao tentar zerar contador EDP"},
    {&PedidosLeitura::LigarSD1, 31, 1, &TFormPomekLer::EditSD1Estado, "LIGADA", 1, "ao tentar ligar a saída digital"},
    {&PedidosLeitura::DesligarSD1, 31, 0, &TFormPomekLer::EditSD1Estado, "DESLIGADA", 1,
     "ao tentar desligar saída digital"},
    {&PedidosLeitura::LigarSD2, 32, 1, &TFormPomekLer::EditSD2Estado, "LIGADA", 2, "ao tentar ligar a saída digital"},
    {&PedidosLeitura::DesligarSD2, 32, 0, &TFormPomekLer::EditSD2Estado, "DESLIGADA", 2,
     "ao tentar desligar saída digital"},
};

// Separates switching an output from zeroing a counter, which is the distinction TomarPedido needs
// under restricted access.
bool PedidoDeSaida(uint8_t PedidosLeitura::*pedido) {
    return pedido == &PedidosLeitura::LigarSD1 || pedido == &PedidosLeitura::DesligarSD1 ||
           pedido == &PedidosLeitura::LigarSD2 || pedido == &PedidosLeitura::DesligarSD2;
}

bool TomarPedido(uint8_t PedidosLeitura::*pedido) {
    if (PedidosTelaLeitura.*pedido != 1)
        return false;
    // Cleared before the access check, so a refused request is dropped instead of waiting for a
    // later cycle. With restricted access, ZerarEDP1 is consumed and gives false, while LigarSD1
    // gives true.
    PedidosTelaLeitura.*pedido = 0;
    return AcessoRestrito == 0 || PedidoDeSaida(pedido);
}

int32_t EscreverPedido(int unidade, int coil, int ligar) {
    // Has to be a named local: it lives until the function returns and so covers the write,
    // whereas an unnamed temporary would end before it.
    const ComandoDoOperador comando;
    return EscreverCoil(static_cast<uint8_t>(unidade), coil, ligar);
}

void ErroPedidoLeitura(TFormPomekLer* j, int codigo, const QString& acao, int sufixo) {
    // Code 5 with suffix 3 reads "Erro: 5 ao tentar zerar o consumo-3".
    AvisarResultadoComando(j, QStringLiteral("Erro"), QStringLiteral("Erro: %1 %2-%3").arg(codigo).arg(acao).arg(sufixo),
                           plataforma::Icone::Erro);
}

bool LeConsumoParcial(TFormPomekLer* j) {
    j->DefinirPainelStatus(0, QStringLiteral("Lendo consumo parcial"));
    uint8_t codigos[16] = {};
    // The codes say what each of the three values measures, so they are needed first; if they
    // fail, the fields keep their earlier contents.
    if (LerHoldingRegisters(static_cast<uint8_t>(EnderecoAtual), 45002, 3, codigos, sizeof codigos) <= 0)
        return false;
    QLineEdit* const edits[] = {j->EditConsumoParcial1, j->EditConsumoParcial2, j->EditConsumoParcial3};
    QLabel* const nomes[] = {j->LabelG1Consumo, j->LabelG2Consumo, j->LabelG3Consumo};
    QLabel* const unidades[] = {j->LabelUnitG1Consumo, j->LabelUnitG2Consumo, j->LabelUnitG3Consumo};
    uint8_t valores[32] = {};
    if (LerInputRegisters(static_cast<uint8_t>(EnderecoAtual), 36001, 6, valores, sizeof valores) <= 0) {
        for (QLineEdit* e : edits)
            e->setText(QStringLiteral("Erro leitura"));
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // A code takes two bytes and a value four: for i = 1 they start at codigos + 2 and valores
        // + 4.
        const GrandezaConsumo g = FormatarGrandezaConsumo(LerInt16BE(codigos + 2 * i), LerFloat(valores + 4 * i),
                                                          ModeloAtual);
        // Without a name for the quantity, the label keeps its present text.
        if (g.nome)
            nomes[i]->setText(*g.nome);
        unidades[i]->setText(g.unidade);
        edits[i]->setText(g.valor);
    }
    // The zeroing request is looked at only after a complete reading. It is consumed before the
    // question, so answering no discards it and still counts as a successful reading.
    if (!TomarPedido(&PedidosLeitura::ZerarParciais))
        return true;
    if (plataforma::Mensagem(j, QStringLiteral("Atenção"),
                             QStringLiteral("Os valores de consumo parcial serão zerados, deseja prosseguir?"),
                             plataforma::Icone::Aviso, plataforma::BotaoSim | plataforma::BotaoNao) != plataforma::BotaoSim)
        return true;
    plataforma::CursorEspera(true);
    // The command goes to the registration address, while the readings above use the current one.
    // The fields keep the values just read until the next reading.
    const int32_t r = EscreverPedido(EnderecoCadastro, 110, 1);
    plataforma::CursorEspera(false);
    if (r != kFeito) {
        ErroPedidoLeitura(j, r, QStringLiteral("ao tentar zerar o consumo"), 3);
        return false;
    }
    return true;
}

bool TemResolucaoCentesimal(TFormPomekLer*, uint8_t unidade) {
    const int m = ModeloAtual;
    const int fw = FirmwareAtual;
    const bool tem = (m == 243 && fw >= 37) || (ModeloFamiliaTavik(m) && fw >= 70) ||
                     (Em(m, {246, 250}) && fw >= 27) || (Em(m, {245, 249}) && fw >= 29);
    // Models and firmware outside the list answer no without a request; model 243 at firmware 36,
    // for example, stops here.
    if (!tem)
        return false;
    // The one register is taken as received; the device's word order stays for later reads.
    const int32_t semReordenar = SemReordenar;
    const int32_t ordem[2] = {OrdemFloat[0], OrdemFloat[1]};
    SemReordenar = 85;
    uint8_t b[16] = {};
    const int32_t r = LerInputRegisters(unidade, 33013, 1, b, sizeof b);
    // The three globals are restored before the result is examined, so they return to their
    // earlier values even when the read fails.
    SemReordenar = semReordenar;
    OrdemFloat[0] = ordem[0];
    OrdemFloat[1] = ordem[1];
    // A failed read and any value other than 1 both mean no hundredths resolution.
    return r == 1 && LerInt16BE(b) == 1;
}

void MostrarLinhasStatus(QListWidget* lista, const QStringList& linhas, bool semBits, const QString& vazio) {
    lista->clear();
    // The placeholder goes in first, and linhas is added after it in either case.
    if (semBits)
        lista->addItem(vazio);
    lista->addItems(linhas);
}
