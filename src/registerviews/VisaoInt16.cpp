/*
 * Polls one device and shows its 16-bit input registers as scaled text. Two tables drive the work:
 * kBlocos lists the reads of a pass and kCampos says which field each register fills.
 * AlternarLeitura seeds a Trabalho with the current device's ratios and hands Passada to the base
 * class's loop; Passada refreshes the ratios, reads the blocks and fills the fields. Controls are
 * found by name, so the names used when they are created and those in the tables must agree. The
 * constructor creates the controls before FormCreate sets their texts, and FormShow resets what
 * depends on the device.
 */
#include "registerviews/VisaoInt16.h"

#include "core/Cadastro.h"
#include "core/Cfg.h"
#include "core/Conexao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "minmax/MinMax.h"
#include "platform/Controles.h"
#include "platform/JanelaAoLado.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>
#include <initializer_list>

namespace {

using plataforma::Controle;

// How a register (or a pair from it) becomes a field's text.
enum class Tipo { Tensao, Corrente, Potencia, FatorPotencia, Frequencia, THD, Neutro, Energia, Contador };

// One displayed field. The register is compared with Bloco::registro before the variant's offset
// is added, so both tables must use the same numbering.
struct CampoMapa {
    int registro;          // signed view's register (the first of a pair)
    const char* edit;
    const char* unidade;   // unit label, or nullptr
    Tipo tipo;
    const char* base;      // base unit; the large unit of an energy
    const char* pequena;   // the small unit of an energy
    GrupoLigacao grupo;
};

// Which devices read a block.
enum class Condicao { Todos, Neutro, Estendido, Modelo150 };

// One read request. The quantity is also the result the read must return to count as successful.
struct Bloco {
    int registro;
    int quantidade;
    Condicao condicao;
    bool manterEmFalha;   // a failed read leaves its fields as they were
};

using G = GrupoLigacao;

// Energia and Contador entries take their register and the next one, so both must lie in the same
// block: the eight registers from 38703 hold the four pairs at 38703, 38705, 38707 and 38709. A
// register that no block covers would never fill its field.
constexpr CampoMapa kCampos[] = {
    {38729, "EditUFN1", "LabelUFN1", Tipo::Tensao, "V", nullptr, G::TensaoL1},
    {38730, "EditUFN2", "LabelUFN2", Tipo::Tensao, "V", nullptr, G::TensaoL2},
    {38731, "EditUFN3", "LabelUFN3", Tipo::Tensao, "V", nullptr, G::TensaoL3},
    {38732, "EditI1", "LabelI1", Tipo::Corrente, "A", nullptr, G::CorrenteL1},
    {38733, "EditI2", "LabelI2", Tipo::Corrente, "A", nullptr, G::CorrenteL2},
    {38734, "EditI3", "LabelI3", Tipo::Corrente, "A", nullptr, G::CorrenteL3},
    {38735, "EditP1", "LabelP1", Tipo::Potencia, "W", nullptr, G::PotenciaL1},
    {38736, "EditP2", "LabelP2", Tipo::Potencia, "W", nullptr, G::PotenciaL2},
    {38737, "EditP3", "LabelP3", Tipo::Potencia, "W", nullptr, G::PotenciaL3},
    {38738, "EditQ1", "LabelQ1", Tipo::Potencia, "VAr", nullptr, G::PotenciaL1},
    {38739, "EditQ2", "LabelQ2", Tipo::Potencia, "VAr", nullptr, G::PotenciaL2},
    {38740, "EditQ3", "LabelQ3", Tipo::Potencia, "VAr", nullptr, G::PotenciaL3},
    {38741, "EditS1", "LabelS1", Tipo::Potencia, "VA", nullptr, G::PotenciaL1},
    {38742, "EditS2", "LabelS2", Tipo::Potencia, "VA", nullptr, G::PotenciaL2},
    {38743, "EditS3", "LabelS3", Tipo::Potencia, "VA", nullptr, G::PotenciaL3},
    {38744, "EditPF1", nullptr, Tipo::FatorPotencia, nullptr, nullptr, G::PotenciaL1},
    {38745, "EditPF2", nullptr, Tipo::FatorPotencia, nullptr, nullptr, G::PotenciaL2},
    {38746, "EditPF3", nullptr, Tipo::FatorPotencia, nullptr, nullptr, G::PotenciaL3},
    {38722, "EditUFN0", "LabelUFN0", Tipo::Tensao, "V", nullptr, G::Trifasico},
    {38723, "EditI0", "LabelI0", Tipo::Corrente, "A", nullptr, G::Trifasico},
    {38724, "EditPF0", nullptr, Tipo::FatorPotencia, nullptr, nullptr, G::Trifasico},
    {38725, "EditS0", "LabelS0", Tipo::Potencia, "VA", nullptr, G::Trifasico},
    {38726, "EditQ0", "LabelQ0", Tipo::Potencia, "VAr", nullptr, G::Trifasico},
    {38727, "EditP0", "LabelP0", Tipo::Potencia, "W", nullptr, G::Trifasico},
    {38728, "EditF0", nullptr, Tipo::Frequencia, nullptr, nullptr, G::Sempre},
    {38758, "EditINeutro0", "LabelINeutro0", Tipo::Neutro, "A", nullptr, G::Neutro},
    {38747, "EditUFF1", "LabelUFF1", Tipo::Tensao, "V", nullptr, G::EntreLinhas},
    {38748, "EditUFF2", "LabelUFF2", Tipo::Tensao, "V", nullptr, G::EntreLinhas},
    {38749, "EditUFF3", "LabelUFF3", Tipo::Tensao, "V", nullptr, G::EntreLinhas},
    {38750, "EditUMax0", "LabelUMax0", Tipo::Tensao, "V", nullptr, G::Sempre},
    {38751, "EditIMax0", "LabelIMax0", Tipo::Corrente, "A", nullptr, G::Sempre},
    {38752, "EditTHDU1", nullptr, Tipo::THD, nullptr, nullptr, G::MenosQuatro},
    {38753, "EditTHDU2", nullptr, Tipo::THD, nullptr, nullptr, G::TensaoL2},
    {38754, "EditTHDU3", nullptr, Tipo::THD, nullptr, nullptr, G::THDTensaoL3},
    {38755, "EditTHDI1", nullptr, Tipo::THD, nullptr, nullptr, G::Sempre},
    {38756, "EditTHDI2", nullptr, Tipo::THD, nullptr, nullptr, G::CorrenteL2},
    {38757, "EditTHDI3", nullptr, Tipo::THD, nullptr, nullptr, G::CorrenteL3},
    {38703, "EditEAP", "LabelEAPuni", Tipo::Energia, "kWh", "Wh", G::Sempre},
    {38705, "EditERP", "LabelERPuni", Tipo::Energia, "kVArh", "VArh", G::Sempre},
    {38707, "EditEAN", "LabelEANuni", Tipo::Energia, "kWh", "Wh", G::Sempre},
    {38709, "EditERN", "LabelERNuni", Tipo::Energia, "kVArh", "VArh", G::Sempre},
    {38713, "EditDAM", "LabelDAMuni", Tipo::Energia, "kW", "W", G::Sempre},
    {38715, "EditDA", "LabelDAuni", Tipo::Energia, "kW", "W", G::Sempre},
    {38717, "EditDSM", "LabelDSMuni", Tipo::Energia, "kVA", "VA", G::Sempre},
    {38719, "EditDS", "LabelDSuni", Tipo::Energia, "kVA", "VA", G::Sempre},
    {38759, "EditEDP1", nullptr, Tipo::Contador, nullptr, nullptr, G::Sempre},
    {38761, "EditEDP2", nullptr, Tipo::Contador, nullptr, nullptr, G::Sempre},
};

// The reads of one pass, in order.
constexpr Bloco kBlocos[] = {
    {38729, 6, Condicao::Todos, false},     {38735, 6, Condicao::Todos, false},
    {38741, 6, Condicao::Todos, false},     {38722, 6, Condicao::Todos, false},
    {38728, 1, Condicao::Todos, false},     {38758, 1, Condicao::Neutro, false},
    {38747, 3, Condicao::Estendido, false}, {38750, 2, Condicao::Estendido, true},
    {38752, 6, Condicao::Estendido, true},  {38703, 8, Condicao::Todos, false},
    {38713, 8, Condicao::Todos, false},     {38759, 4, Condicao::Modelo150, false},
};

// Asked for each block on every pass, against the current device's globals. The final return is
// reached only by a value outside the enumeration.
bool Atende(Condicao c) {
    switch (c) {
    case Condicao::Todos: return true;
    case Condicao::Neutro: return ModeloVisaoNeutro(ModeloAtual, VersaoAtual, FirmwareAtual);
    case Condicao::Estendido: return ModeloVisaoEstendida(ModeloAtual);
    case Condicao::Modelo150: return ModeloAtual == 150;
    }
    return false;
}

// Register k of a reply, high byte first: k = 2 takes bytes 4 and 5, and the bytes 0x12 0x34 give
// 0x1234.
uint16_t Palavra(const uint8_t* r, int k) { return uint16_t((r[2 * k] << 8) | r[2 * k + 1]); }

// Copies the four bytes in the host's own order, so the result is the little-endian value only on
// a little-endian machine. Going through memcpy allows any alignment of p.
float FloatLE(const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

// The cast keeps only the low 8 bits, so Passada calls this only once EnderecoValido has accepted
// the address.
uint8_t Unidade() { return static_cast<uint8_t>(EnderecoCadastro); }

// The unit labels every showing puts back.
void RestaurarUnidades(const TFormVisaoInt16* j) {
    // Passada overwrites these labels with the unit that goes with the scaled value, so an earlier
    // run may have left another unit in them.
    const struct {
        const char* prefixo;
        std::initializer_list<int> indices;
        const char* unidade;
    } grupos[] = {{"LabelUFN", {0, 1, 2, 3}, "V"}, {"LabelUFF", {1, 2, 3}, "V"}, {"LabelI", {0, 1, 2, 3}, "A"},
                  {"LabelP", {0, 1, 2, 3}, "W"},   {"LabelS", {0, 1, 2, 3}, "VA"}, {"LabelQ", {0, 1, 2, 3}, "VAr"}};
    // Prefix and index make the control's name: "LabelUFN" and 0 give "LabelUFN0". The
    // phase-to-phase group starts at 1 because it has no total.
    for (const auto& g : grupos)
        for (int i : g.indices)
            j->Rotulo(QStringLiteral("%1%2").arg(QLatin1String(g.prefixo)).arg(i))->setText(QString::fromLatin1(g.unidade));
    j->Rotulo(QStringLiteral("LabelF0"))->setText(QStringLiteral("Hz"));
    j->Rotulo(QStringLiteral("LabelEAPuni"))->setText(QStringLiteral("kWh"));
    j->Rotulo(QStringLiteral("LabelEANuni"))->setText(QStringLiteral("kWh"));
    j->Rotulo(QStringLiteral("LabelERPuni"))->setText(QStringLiteral("kVArh"));
    j->Rotulo(QStringLiteral("LabelERNuni"))->setText(QStringLiteral("kVArh"));
}

} // namespace

// The working data of one polling run.
struct TFormVisaoInt16::Trabalho {
    // The ratios and connection type start as the stored ones and are replaced when the device
    // answers. A failed read leaves the last known values in use for scaling.
    float tp = 0;
    float tc = 0;
    int tl = 0;
    uint8_t r[256] = {};   // every run starts from a zeroed reply buffer
};

// The base class takes its caption from the parameter because variante_ is not constructed until
// the base is. CriarControles already reads variante_, so it can run only in the body.
TFormVisaoInt16::TFormVisaoInt16(const VarianteVisao16& variante, const char* nome, QWidget* parent)
    : TJanelaVisao(nome, variante.legendaCriacao, parent), variante_(variante) {
    CriarControles();
    FormCreate();
}

TFormVisaoInt16::~TFormVisaoInt16() = default;

// The frame comes first because the check box is placed on its button panel. Both switch pictures
// share one handler, which decides between starting and stopping.
void TFormVisaoInt16::CriarControles() {
    CriarMoldura(variante_.nomeDesligado, variante_.nomeLigado, [this] { AlternarLeitura(); });
    CheckBoxPararErro = Controle<QCheckBox>(Moldura.PanelBotoes, "CheckBoxPararErro");
    CheckBoxPararErro->setGeometry(176, 8, 120, 22);
    SpeedButtonMinMax = Moldura.Botao("SpeedButtonMinMax", QStringLiteral("Min/Max"), 480, 70);
    connect(SpeedButtonMinMax, &QToolButton::clicked, this, [this] { SpeedButtonMinMaxClick(); });
    Montar({CriarMedicao(), CriarTotais()});
}

// The names passed here are the keys by which Passada, FormShow and RestaurarUnidades later find
// the controls, so renaming one means changing it there and in kCampos as well.
QWidget* TFormVisaoInt16::CriarMedicao() {
    GroupBoxMedicao = Controle<QGroupBox>(this, "GroupBoxMedicao");
    QGroupBox* m = GroupBoxMedicao;
    auto* g = new QGridLayout(m);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    // The grid: a caption column, then value and unit for the total and the three phases.
    Cabecalhos(g, m, 0, 0, {"LabelTrifasico", "Label21", "Label22", "Label23"}, {"", "L1 / L12", "L2 / L23", "L3 / L31"});
    Linha(g, m, 1, "LabelUFN", "UFN", 0, 3, true);
    Linha(g, m, 2, "LabelI", "I", 0, 3, true);
    Linha(g, m, 3, "LabelP", "P", 0, 3, true);
    Linha(g, m, 4, "LabelFP", "PF", 0, 3, false);
    Linha(g, m, 5, "LabelS", "S", 0, 3, true);
    Linha(g, m, 6, "LabelQ", "Q", 0, 3, true);
    LinhasEntreFases(g, m, 7, {"L12", "L23", "L31"});
    // Single values stand in their own columns from 10 on, to the right of the total and phase
    // columns.
    Campo(g, m, 1, 10, "LabelF", "EditF0", "LabelF0", "Hz");
    Campo(g, m, 2, 10, "LabelUMax", "EditUMax0", "LabelUMax0", "V");
    Campo(g, m, 3, 10, "LabelIMax", "EditIMax0", "LabelIMax0", "A");
    Campo(g, m, 4, 10, "LabelTMP", "EditTMP", "LabelCelsus", "°C");
    Campo(g, m, 5, 10, "LabelINeutro", "EditINeutro0", "LabelINeutro0", "A");
    return GroupBoxMedicao;
}

QWidget* TFormVisaoInt16::CriarTotais() {
    auto* area = new QWidget(this);
    auto* h = new QHBoxLayout(area);
    h->setContentsMargins(0, 0, 0, 0);
    // Takes the member by reference, so the group box pointer is already set when the Campo calls
    // that follow pass it as parent.
    const auto grupo = [this, h](QGroupBox*& membro, const char* nome) {
        membro = Controle<QGroupBox>(this, nome);
        membro->setFixedHeight(121);
        h->addWidget(membro);
        auto* g = new QGridLayout(membro);
        g->setVerticalSpacing(3);
        return g;
    };
    QGridLayout* e = grupo(GroupBoxEnergia, "GroupBoxEnergia");
    Campo(e, GroupBoxEnergia, 0, 0, "LabelEAP", "EditEAP", "LabelEAPuni", "kWh", 110);
    Campo(e, GroupBoxEnergia, 1, 0, "LabelERP", "EditERP", "LabelERPuni", "kVArh", 110);
    Campo(e, GroupBoxEnergia, 2, 0, "LabelEAN", "EditEAN", "LabelEANuni", "kWh", 110);
    Campo(e, GroupBoxEnergia, 3, 0, "LabelERN", "EditERN", "LabelERNuni", "kVArh", 110);
    QGridLayout* d = grupo(GroupBoxDemanda, "GroupBoxDemanda");
    Campo(d, GroupBoxDemanda, 0, 0, "LabelDA", "EditDA", "LabelDAuni", "kW", 110);
    Campo(d, GroupBoxDemanda, 1, 0, "LabelDAM", "EditDAM", "LabelDAMuni", "kW", 110);
    Campo(d, GroupBoxDemanda, 2, 0, "LabelDS", "EditDS", "LabelDSuni", "kVA", 110);
    Campo(d, GroupBoxDemanda, 3, 0, "LabelDSM", "EditDSM", "LabelDSMuni", "kVA", 110);
    QGridLayout* c = grupo(GroupBoxContadorEDP, "GroupBoxContadorEDP");
    // The counters have no unit label, which matches the null unit in their kCampos entries;
    // Passada then leaves the label step out.
    Campo(c, GroupBoxContadorEDP, 0, 0, "Label1", "EditEDP1", nullptr, "", 110);
    Campo(c, GroupBoxContadorEDP, 1, 0, "Label2", "EditEDP2", nullptr, "", 110);
    // The stretch takes up the spare width and keeps the groups together at the left, also when
    // FormShow hides the counter box.
    h->addStretch(1);
    return area;
}

// Needs the controls of CriarControles, since it uses the pointers directly and finds the captions
// by label name.
void TFormVisaoInt16::FormCreate() {
    Moldura.Legendas();
    CheckBoxPararErro->setText(QStringLiteral("Para Leitura"));
    CheckBoxPararErro->setToolTip(QStringLiteral("Parar a leitura quando houver erro"));
    // Checked from the start, so by default the first failed block ends the run.
    CheckBoxPararErro->setChecked(true);
    GroupBoxMedicao->setTitle(QStringLiteral("Medição"));
    GroupBoxEnergia->setTitle(QStringLiteral("Energia"));
    GroupBoxDemanda->setTitle(QStringLiteral("Demanda"));
    GroupBoxContadorEDP->setTitle(QStringLiteral("Contador EDP "));
    Legendar({{"LabelTrifasico", "Trifásico"}, {"LabelUFN", "U"},      {"LabelUFF", "U"},     {"LabelI", "I"},
              {"LabelP", "P"},                 {"LabelQ", "Q"},        {"LabelS", "S"},       {"LabelFP", "FP"},
              {"LabelF", "F"},                 {"LabelUMax", "U Máx"}, {"LabelIMax", "I Máx"}, {"LabelTMP", "TMP"},
              {"LabelTHDU", "THD U"},          {"LabelTHDI", "THD I"}, {"LabelINeutro", "In:"}, {"LabelEAP", "EA+"},
              {"LabelEAN", "EA-"},             {"LabelERP", "ER+"},    {"LabelERN", "ER-"},   {"LabelDA", "DA"},
              {"LabelDAM", "MDA"},             {"LabelDS", "DS"},      {"LabelDSM", "MDS"},   {"Label1", "EDP-1:"},
              {"Label2", "EDP-2:"}});
}

// Runs on every showing because the current device may have changed since the last one: identity,
// visible fields and units all depend on it.
void TFormVisaoInt16::FormShow() {
    plataforma::TTabela* t = Medidor();
    // The description is read from the table's row only when there is a table and the register is
    // not empty; otherwise it is shown blank.
    MostrarIdentidade(NSerieAtual, IPAtual, t && !RegistroVazio() ? cadastro::LerLinha(t).Descricao : QString());
    setWindowTitle(variante_.legendaAoMostrar);
    // The same test as Condicao::Modelo150, so the box shows exactly for the model whose counter
    // block is read. Change both together.
    GroupBoxContadorEDP->setVisible(ModeloAtual == 150);
    Edit(QStringLiteral("EditEDP1"))->clear();
    Edit(QStringLiteral("EditEDP2"))->clear();
    // The same rule as Condicao::Neutro. It governs the neutral current's three controls and the
    // Min/Max button too.
    const bool neutro = ModeloVisaoNeutro(ModeloAtual, VersaoAtual, FirmwareAtual);
    for (QWidget* w : {static_cast<QWidget*>(Rotulo(QStringLiteral("LabelINeutro"))),
                       static_cast<QWidget*>(Edit(QStringLiteral("EditINeutro0"))),
                       static_cast<QWidget*>(Rotulo(QStringLiteral("LabelINeutro0"))),
                       static_cast<QWidget*>(SpeedButtonMinMax)})
        w->setVisible(neutro);
    RestaurarUnidades(this);
    LimparCampos();
    Moldura.DefinirPainel(1, principal::PainelStatus(1));
}

void TFormVisaoInt16::LimparCampos() {
    // The digital-input counters are emptied only where their box shows.
    LimparEdits({"EditEDP1", "EditEDP2"});
}

// When Ligar returns false the click has done its work, and no second loop is started from here.
void TFormVisaoInt16::AlternarLeitura() {
    if (!Ligar())
        return;
    // The socket is tested again afterwards because selecting the current row can change its
    // state; the abort flag is cleared only with an active socket.
    if (!SocketAtivo())
        principal::SelecionarLinhaAtual();
    if (SocketAtivo())
        AbortarEspera = 0;
    AlinharEnderecoCadastro();
    // The loop body holds a reference to this local, which works because Laco returns only when
    // the run is over.
    Trabalho t;
    t.tp = TPAtual;
    t.tc = TCAtual;
    t.tl = TipoLigacao;
    Laco([this, &t] { return Passada(t); });
}

// Does one complete pass and returns false only after the error stop, true in every other case.
bool TFormVisaoInt16::Passada(Trabalho& t) {
    PiscaLed(true);
    // This offset applies to the holding registers with the ratios. The input registers further
    // down use the variant's offset instead.
    const int d = DeslocamentoRegistros(ModeloAtual, VersaoAtual);
    const bool valido = EnderecoValido(EnderecoCadastro);
    // Four registers are 8 bytes, that is two floats: TP in bytes 0 to 3 and TC in bytes 4 to 7. A
    // failure here does not stop the run, whatever the check box says.
    if (valido && LerHoldingRegisters(Unidade(), 40001 + d, 4, t.r, sizeof t.r) > 0) {
        t.tp = FloatLE(t.r);
        t.tc = FloatLE(t.r + 4);
    }
    // The connection type is taken from the first of the register's two bytes.
    if (valido && LerHoldingRegisters(Unidade(), 40006 + d, 1, t.r, sizeof t.r) > 0)
        t.tl = t.r[0];
    // Storing only on a difference avoids writing the same ratios to the register on each pass.
    if (t.tp != TPAtual || t.tc != TCAtual || t.tl != TipoLigacao) {
        AtualizarAtual([&t](Dispositivo& d) {
            d.TP = t.tp;
            d.TC = t.tc;
            d.TipoLigacao = t.tl;
        });
        // The read-only level changes nothing in the register.
        if (!AcessoRestrito)
            GravarRelacoes();
    }
    // Three blocks share the extended condition; the flag lets only the first one reached set the
    // temperature field, once per pass.
    bool temperatura = false;
    for (const Bloco& b : kBlocos) {
        if (!Atende(b.condicao))
            continue;
        if (b.condicao == Condicao::Estendido && !temperatura) {
            Edit(QStringLiteral("EditTMP"))->setText(TextoDecimal(0, 1));
            temperatura = true;
        }
        // An invalid address sends nothing and counts as no answer, so it takes the same path as a
        // failed read. With an offset of -400, block 38729 is requested at 38329.
        const int32_t r = valido ? LerInputRegisters(Unidade(), b.registro + variante_.deslocamento, b.quantidade,
                                                     t.r, sizeof t.r)
                                 : kSemResposta;
        // A reply with fewer registers than asked for is a failure too, not only an error code.
        if (r != b.quantidade) {
            if (CheckBoxPararErro->isChecked()) {
                PararLeituraComErro(r);
                return false;
            }
            if (b.manterEmFalha)
                continue;
        }
        // Picks the fields whose register lies in this block; k is the position in the reply. In
        // the block at 38735, EditQ3 with 38740 has k = 5, the last of six.
        for (const CampoMapa& c : kCampos) {
            const int k = c.registro - b.registro;
            if (k < 0 || k >= b.quantidade)
                continue;
            QLineEdit* edit = Edit(QString::fromLatin1(c.edit));
            QLabel* unidade = c.unidade ? Rotulo(QString::fromLatin1(c.unidade)) : nullptr;
            if (!MostraNaLigacao(c.grupo, t.tl)) {
                const bool tensaoFase = c.grupo == GrupoLigacao::TensaoL1 || c.grupo == GrupoLigacao::TensaoL2 ||
                                        c.grupo == GrupoLigacao::TensaoL3;
                // Connection type 17 hides the phase voltages by group, yet they are not blanked
                // like the others but go on to the model test below.
                if (!(tensaoFase && t.tl == 17)) {
                    edit->clear();
                    // The label may still show a prefixed unit from an earlier pass. It can be
                    // used without a null test because the only Neutro entry names one.
                    if (c.tipo == Tipo::Neutro)
                        unidade->setText(QStringLiteral("A"));
                    continue;
                }
                // Two-element connection: the phase voltages are known on the extended models only.
                if (!ModeloVisaoEstendida(ModeloAtual)) {
                    edit->setText(TextoDecimal(0, 1));
                    continue;
                }
            }
            const Codificacao cod = variante_.codificacao;
            // Palavra gives the raw 16 bits; the variant's coding decides what number they stand
            // for. The pair types and THD ignore w and decode the reply themselves.
            const double w = PalavraVisao(Palavra(t.r, k), cod);
            TextoGrandeza texto;
            // Voltage scales with TP, line and neutral current with TC, power with both. Scaling
            // uses the ratios in t, which this pass may just have refreshed.
            switch (c.tipo) {
            case Tipo::Tensao: texto = TextoComPrefixo(EscalaTensao(w, t.tp), QLatin1String(c.base)); break;
            case Tipo::Corrente:
                texto = TextoComPrefixo(EscalaCorrente(w, t.tc, ModeloAtual, VersaoAtual), QLatin1String(c.base));
                break;
            case Tipo::Neutro: texto = TextoComPrefixo(EscalaNeutro(w, t.tc), QLatin1String(c.base)); break;
            case Tipo::Potencia:
                texto = TextoComPrefixo(EscalaPotencia(w, t.tp, t.tc, ModeloAtual, VersaoAtual), QLatin1String(c.base));
                break;
            case Tipo::FatorPotencia:
                texto.valor = TextoDecimal(EscalaFatorPotencia(w), variante_.casasFatorPotencia);
                break;
            case Tipo::Frequencia: texto.valor = TextoDecimal(EscalaFrequencia(w), 2); break;
            // THD arrives in tenths: a decoded 25 is shown as 2.5.
            case Tipo::THD: texto.valor = TextoDecimal(float(PalavraTHD(Palavra(t.r, k), cod) * 0.1), 1); break;
            case Tipo::Energia:
                // The value spans two registers: EditERP at 38705 in the block from 38703 has k =
                // 2 and joins words 2 and 3.
                texto = TextoEnergia(float(ParVisao(Palavra(t.r, k), Palavra(t.r, k + 1), cod)),
                                     QLatin1String(c.base), QLatin1String(c.pequena));
                break;
            case Tipo::Contador:
                texto.valor = TextoDecimal(float(ParVisao(Palavra(t.r, k), Palavra(t.r, k + 1), cod)), 2);
                break;
            }
            edit->setText(texto.valor);
            // Types that set only the value leave the unit empty; their entries have no label, so
            // a fixed text such as "Hz" is not wiped.
            if (unidade)
                unidade->setText(texto.unidade);
        }
    }
    // A pass ended by the error stop does not get this far, so the minima and maxima are read only
    // after the block loop has run to its end.
    if (plataforma::Visivel(FormMinMax))
        LerMinMax();
    return true;
}

// Showing the window is enough to start its readings: the next pass finds it visible and calls
// LerMinMax.
void TFormVisaoInt16::SpeedButtonMinMaxClick() { plataforma::MostrarNaFrente(FormMinMax); }

#include "moc_VisaoInt16.cpp"
