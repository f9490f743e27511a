/*
 * Runs the dialog that shows an analyser's settings for editing. The constructor builds the
 * widgets once; each modal opening then resets the state, reads the device in one call and fills
 * the tabs stage by stage, stopping at the first stage that failed. Only a complete reading
 * records the starting values and enables the write buttons. Timer1 serves both the PC clock
 * display and the notice that closes the window after a failed reading, with LeituraNGOk deciding
 * which. Closing by any route goes through done, which clears the fields for the next opening and
 * brings the main window back.
 */
#include "programming/alteraNG.h"

#include "core/Cadastro.h"
#include "core/CampoRelacao.h"
#include "core/Conexao.h"
#include "core/DataModule.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"
#include "platform/Eventos.h"
#include "platform/Tabela.h"
#include "platform/Tempo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

plataforma::Instancia<TFormAlterarNG> FormAlterarNG;

using namespace alteracao_ng;
using plataforma::Controle;

namespace {

// Texts with accents are stored as UTF-8 and must come through here; reading them as Latin-1 would
// turn each accented letter into two characters.
QString T(const char* s) { return QString::fromUtf8(s); }

// Creates the field into the caller's member and limits its length. The name matters beyond this
// call: ValorAtual finds fields by it, so it must match the entry in kTextosGuardados for a
// recorded field.
QLineEdit* Edicao(QWidget* pai, QLineEdit*& membro, const char* nome, int maximo) {
    Controle(pai, membro, nome);
    membro->setMaxLength(maximo);
    return membro;
}

QGroupBox* Grupo(QWidget* pai, QGroupBox*& membro, const char* nome, const QString& titulo) {
    Controle(pai, membro, nome);
    membro->setTitle(titulo);
    return membro;
}

// Two or three choices side by side, exclusive among themselves only.
QWidget* Opcoes(QWidget* pai, std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, const char*>>> b) {
    // Qt makes auto-exclusive radio buttons exclusive among the children of one parent, so each
    // row of choices gets a widget of its own. Placed directly in the events box, choosing 60 Hz
    // would uncheck the chosen voltage unit.
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Each pair carries the address of a member pointer, so the button created here is stored in
    // the dialog and stays reachable by its member after the call.
    for (const auto& [membro, nomeTexto] : b)
        l->addWidget(Controle(w, *membro, nomeTexto.first, T(nomeTexto.second)));
    l->addStretch();
    return w;
}

using plataforma::CorCampo;
using plataforma::Habilitados;
using plataforma::Visiveis;

// An auto-exclusive button cannot be unchecked directly.
void Desmarcar(QRadioButton* b) {
    // With exclusivity off the button accepts being unchecked and its siblings are not touched. It
    // is switched on again afterwards, or the group would let two choices be checked at the next
    // opening.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

// The first button checked when `ligado`, the second otherwise.
void Marcar(QRadioButton* se, QRadioButton* senao, bool ligado) { (ligado ? se : senao)->setChecked(true); }

// Checks the button of the unit a converted value came out in. Manter checks nothing, so the unit
// chosen before stays.
void MarcarUnidade(QRadioButton* v, QRadioButton* kv, QRadioButton* mv, Unidade u) {
    switch (u) {
    case Unidade::V: v->setChecked(true); break;
    case Unidade::kV: kv->setChecked(true); break;
    case Unidade::MV: mv->setChecked(true); break;
    case Unidade::Manter: break;
    }
}

// Object names of the edits whose starting text is recorded. They must equal the names given in
// CriarControles: a name that finds no widget is recorded as an empty value, without any error.
// EditDescricaoTAG is not listed because it is recorded only when the device has shown a tag.
const char* const kTextosGuardados[] = {
    "EditFC", "EditTP", "EditTC", "EditKE", "EditTI", "EditTensaoff", "EditTensaofn", "EditCorrente",
    "EditPotencias", "MaskEditDipThreshold", "MaskEditDipHisterese", "MaskEditSwellThreshold",
    "MaskEditSwellHisterese", "MaskEditIntThreshold", "MaskEditIntHisterese", "MaskEditContraste",
    "MaskEditTensaoNominal", "MaskEditAdequadaSup", "MaskEditAdequadaInf", "MaskEditCriticaSup",
    "MaskEditCriticaInf"};
// These are recorded by item index, not by text, so the order in which CriarControles adds the
// items is part of the recorded value.
const char* const kCombosGuardados[] = {"ComboBoxTL", "ComboAgre", "ComboPST", "ComboBoxHarmCorrente",
                                        "ComboBoxHarmTensao", "ComboBoxTempoRetorno"};

// The radio groups the window records, each in the order its first checked button is looked
// for; the key of a group is "G:" and its first button's name.
QList<QList<QRadioButton*>> Grupos(const TFormAlterarNG* j) {
    // The order inside each list carries meaning. The first button names the key, and the last one
    // is what ValorAtual answers when none is checked, so swapping two buttons changes both. The
    // lists hold pointers to the dialog's own buttons and are usable only after CriarControles.
    return {{j->RadioButton120_60, j->RadioButton230_60},
            {j->RadioButtonGrupo, j->RadioButtonSubgrupo},
            {j->RadioButton50Hz, j->RadioButton60Hz},
            {j->RadioButtonTDeslizante, j->RadioButtonTFixa},
            {j->RadioButtonVolt, j->RadioButtonkiloVolt, j->RadioButtonMegaVolt},
            {j->RadioButtonTAEventosCircular, j->RadioButtonTAEventosLinear},
            {j->RadioButtonV_AdequadaSup, j->RadioButtonkV_AdequadaSup, j->RadioButtonMV_AdequadaSup},
            {j->RadioButtonV_AdequadaInf, j->RadioButtonkV_AdequadaInf, j->RadioButtonMV_AdequadaInf},
            {j->RadioButtonV_CriticaSup, j->RadioButtonkV_CriticaSup, j->RadioButtonMV_CriticaSup},
            {j->RadioButtonV_CriticaInf, j->RadioButtonkV_CriticaInf, j->RadioButtonMV_CriticaInf},
            {j->RadioButtonExpurgTRPSim, j->RadioButtonExpurgTRPNao},
            {j->RadioButtonExpurgTRPTempSim, j->RadioButtonExpurgTRPTempNao},
            {j->RadioButtonTRPCircular, j->RadioButtonTRPLinear},
            {j->RadioButtonExpurgTRPInterrupLongaSim, j->RadioButtonExpurgTRPInterrupLongaNao}};
}

} // namespace

// Gives the digits of a masked event field without the comma: "90,00" becomes "9000". It starts
// from displayText because that keeps the "_" of an unfilled place, so "9_,00" gives "9_00", while
// text() would drop the blank and hide which place is missing.
QString TextoEventoNG(const QLineEdit* campo) {
    QString t = campo->displayText();
    t.remove(QLatin1Char(','));
    return t;
}

// ---- Creation ------------------------------------------------------------------------------

TFormAlterarNG::TFormAlterarNG(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAlterarNG"));
    setWindowTitle(QStringLiteral("Alterar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The controls must exist before FormCreate, which writes to them through their members. The
    // size is fixed last, since labels such as LabelFC get their text only in FormCreate and the
    // size hint depends on it.
    CriarControles();
    FormCreate();
    setFixedSize(sizeHint());
}

TFormAlterarNG::~TFormAlterarNG() = default;

// Builds the tabs and buttons and connects them. Widgets get a parent, so Qt deletes them with the
// dialog. The signals are connected at the end, after the first values are set, so that no slot
// runs while part of the window is still unbuilt.
void TFormAlterarNG::CriarControles() {
    auto* raiz = new QVBoxLayout(this);

    // Header.
    Controle(this, PanelHeader, "PanelHeader");
    PanelHeader->setFrameShape(QFrame::StyledPanel);
    auto* cabecalho = new QHBoxLayout(PanelHeader);
    // Header fields only show what identifies the device, so they are both disabled and read-only;
    // their texts come from FormShow.
    const auto campoCabecalho = [&](QLabel*& rotulo, const char* nomeRotulo, const char* texto, QLineEdit*& edit,
                                    const char* nome, int maximo) {
        cabecalho->addWidget(Controle(PanelHeader, rotulo, nomeRotulo, T(texto)));
        cabecalho->addWidget(Edicao(PanelHeader, edit, nome, maximo));
        edit->setEnabled(false);
        edit->setReadOnly(true);
    };
    campoCabecalho(LabelModelo, "LabelModelo", "Modelo", EditModelo, "EditModelo", 32);
    EditModelo->setMinimumWidth(140);
    campoCabecalho(LabelSerie, "LabelSerie", "Série", EditNSerie, "EditNSerie", 9);
    campoCabecalho(LabelFirmware, "LabelFirmware", "Firmware", EditFirmware, "EditFirmware", 8);
    raiz->addWidget(PanelHeader);

    Controle(this, PageControl1, "PageControl1");
    raiz->addWidget(PageControl1);
    Controle(PageControl1, TabSheetConfigsGerais, "TabSheetConfigsGerais");
    Controle(PageControl1, TabSheetQualidadeEnergia, "TabSheetQualidadeEnergia");
    Controle(PageControl1, TabSheetRelogio, "TabSheetRelogio");
    PageControl1->addTab(TabSheetConfigsGerais, T("Configurações gerais"));
    PageControl1->addTab(TabSheetQualidadeEnergia, T("Qualidade de energia"));
    PageControl1->addTab(TabSheetRelogio, T("Relógio"));

    // ---- General settings.
    {
        QWidget* a = TabSheetConfigsGerais;
        auto* g = new QGridLayout(a);
        g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        int linha = 0;
        // Adds one labelled field and moves `linha` on by one. `linha` is captured by reference
        // and shared with the rows laid out by hand between the calls; those must advance it
        // themselves, or the next field lands on top of them.
        const auto campo = [&](QLabel*& rotulo, const char* nomeRotulo, QLineEdit*& edit, const char* nome, int maximo,
                               const char* dica = nullptr) {
            g->addWidget(Controle(a, rotulo, nomeRotulo), linha, 0);
            g->addWidget(Edicao(a, edit, nome, maximo), linha, 1);
            edit->setFixedWidth(180);
            if (dica)
                g->addWidget(new QLabel(T(dica), a), linha, 2);
            ++linha;
        };
        campo(LabelEnderecoModbus, "LabelEnderecoModbus", EditEnd, "EditEnd", 15);
        LabelEnderecoModbus->setText(T("Endereço Modbus"));
        campo(LabelDescricao, "LabelDescricao", EditDescr, "EditDescr", 19);
        campo(LabelFC, "LabelFC", EditFC, "EditFC", 7);
        campo(LabelTP, "LabelTP", EditTP, "EditTP", 7, "(0,01 - 9999,99)");
        campo(LabelTC, "LabelTC", EditTC, "EditTC", 7, "(0,01 - 9999,99)");
        campo(LabelKE, "LabelKE", EditKE, "EditKE", 5, "(0 - 65535)");
        g->addWidget(Controle(a, LabelTL, "LabelTL"), linha, 0);
        g->addWidget(Controle(a, ComboBoxTL, "ComboBoxTL"), linha, 1, 1, 2);
        // FormShow looks up the item for the device's connection type in this same list, so the
        // combo must hold exactly these items in this order for the index to match.
        ComboBoxTL->addItems(ItensTipoLigacao());
        ComboBoxTL->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        g->setColumnStretch(3, 1);
        ++linha;
        campo(LabelTI, "LabelTI", EditTI, "EditTI", 2, "(0 - 60)");
        g->addWidget(Controle(a, LabelCorrente, "LabelCorrente"), linha, 0);
        g->addWidget(Controle(a, CheckBoxInverter, "CheckBoxInverter"), linha, 1);
        ++linha;
        campo(LabelDescricaoTAG, "LabelDescricaoTAG", EditDescricaoTAG, "EditDescricaoTAG", 16);
        LabelDescricaoTAG->setText(T("Descrição TAG:"));
        g->addWidget(Controle(a, LabelEndereco, "LabelEndereco"), linha, 0);
        g->addWidget(Edicao(a, EditIP, "EditIP", 15), linha, 1);
        EditIP->setFixedWidth(180);
        EditIP->setToolTip(T("Endereço IP no cadastro do dispositivo."));
        g->addWidget(Controle(a, BitBtnAlteraIP, "BitBtnAlteraIP", T("Cadastro")), linha, 2);
        ++linha;
        g->addWidget(Controle(a, Label16, "Label16", T("Display")), linha, 0);
        g->addWidget(Controle(a, Label14, "Label14", T("Retornar Para Tela Inicial")), linha, 1);
        g->addWidget(Controle(a, ComboBoxTempoRetorno, "ComboBoxTempoRetorno"), linha, 2);
        ComboBoxTempoRetorno->addItems({T("Sim"), T("Não")});
        ComboBoxTempoRetorno->setToolTip(T("Configura o retorno para a tela de abertura na IHM após 3 minutos."));
        ++linha;
        g->addWidget(Controle(a, Label17, "Label17", T("Contraste")), linha, 0);
        Controle(a, CSpinButtonContraste, "CSpinButtonContraste");
        auto* spin = new QHBoxLayout(CSpinButtonContraste);
        spin->setContentsMargins(0, 0, 0, 0);
        spin->addWidget(Edicao(CSpinButtonContraste, MaskEditContraste, "MaskEditContraste", 3));
        // The contrast cannot be typed: the two arrow buttons change it, and they compute the next
        // value from the text shown here. The starting "0" gives them a number to work from before
        // a reading has filled the field.
        MaskEditContraste->setEnabled(false);
        MaskEditContraste->setText(QStringLiteral("0"));
        MaskEditContraste->setFixedWidth(50);
        spin->addWidget(Controle(CSpinButtonContraste, BotaoContrasteAbaixo, "BotaoContrasteAbaixo"));
        spin->addWidget(Controle(CSpinButtonContraste, BotaoContrasteAcima, "BotaoContrasteAcima"));
        BotaoContrasteAbaixo->setArrowType(Qt::DownArrow);
        BotaoContrasteAcima->setArrowType(Qt::UpArrow);
        spin->addWidget(Controle(CSpinButtonContraste, Label15, "Label15", QStringLiteral("%")));
        spin->addStretch();
        g->addWidget(CSpinButtonContraste, linha, 1, 1, 2);
        // Hidden at first; FormShow shows the contrast row for the models whose power quality
        // settings are extended.
        Visiveis({Label17, CSpinButtonContraste}, false);
        // These fields pass their key presses through eventFilter, where Enter moves the focus on
        // to the next control.
        for (QLineEdit* e : {EditEnd, EditDescr, EditFC, EditTP, EditTC, EditKE, EditTI, EditIP})
            e->installEventFilter(this);
    }

    // ---- Power quality.
    {
        QWidget* a = TabSheetQualidadeEnergia;
        auto* g = new QGridLayout(a);
        g->setAlignment(Qt::AlignTop | Qt::AlignLeft);

        // Events.
        Grupo(a, GroupBoxEventos, "GroupBoxEventos", T("Eventos"));
        auto* ge = new QGridLayout(GroupBoxEventos);
        QWidget* e = GroupBoxEventos;
        ge->addWidget(new QLabel(T("Tensão Nominal"), e), 0, 0);
        ge->addWidget(Edicao(e, MaskEditTensaoNominal, "MaskEditTensaoNominal", 7), 0, 1);
        ge->addWidget(Opcoes(e, {{&RadioButtonVolt, {"RadioButtonVolt", "V"}},
                                 {&RadioButtonkiloVolt, {"RadioButtonkiloVolt", "kV"}},
                                 {&RadioButtonMegaVolt, {"RadioButtonMegaVolt", "MV"}}}),
                      0, 2, 1, 2);
        ge->addWidget(new QLabel(T("Tensão de Referência"), e), 1, 0);
        ge->addWidget(Opcoes(e, {{&RadioButtonTFixa, {"RadioButtonTFixa", "Fixa"}},
                                 {&RadioButtonTDeslizante, {"RadioButtonTDeslizante", "Deslizante"}}}),
                      1, 1, 1, 3);
        ge->addWidget(new QLabel(T("Frequência Nominal"), e), 2, 0);
        ge->addWidget(Opcoes(e, {{&RadioButton60Hz, {"RadioButton60Hz", "60 Hz"}},
                                 {&RadioButton50Hz, {"RadioButton50Hz", "50 Hz"}}}),
                      2, 1, 1, 3);
        ge->addWidget(new QLabel(T("Limite (%)"), e), 3, 1);
        ge->addWidget(new QLabel(T("Histerese (%)"), e), 3, 2);
        // Adds one event row with its limit and hysteresis. Six characters hold a limit such as
        // 110,00 and five a hysteresis such as 02,00, the comma counted in both.
        const auto evento = [&](int linha, const char* titulo, QLineEdit*& limite, const char* nomeLimite,
                                QLineEdit*& histerese, const char* nomeHisterese) {
            ge->addWidget(new QLabel(T(titulo), e), linha, 0);
            ge->addWidget(Edicao(e, limite, nomeLimite, 6), linha, 1);
            ge->addWidget(Edicao(e, histerese, nomeHisterese, 5), linha, 2);
            limite->setFixedWidth(70);
            histerese->setFixedWidth(70);
        };
        evento(4, " Interrupção ", MaskEditIntThreshold, "MaskEditIntThreshold", MaskEditIntHisterese,
               "MaskEditIntHisterese");
        evento(5, " Elevação", MaskEditSwellThreshold, "MaskEditSwellThreshold", MaskEditSwellHisterese,
               "MaskEditSwellHisterese");
        evento(6, "Afundamento", MaskEditDipThreshold, "MaskEditDipThreshold", MaskEditDipHisterese,
               "MaskEditDipHisterese");
        ge->addWidget(new QLabel(T("Tipo de Armazenamento"), e), 7, 0);
        ge->addWidget(Opcoes(e, {{&RadioButtonTAEventosCircular, {"RadioButtonTAEventosCircular", "Circular"}},
                                 {&RadioButtonTAEventosLinear, {"RadioButtonTAEventosLinear", "Linear"}}}),
                      7, 1, 1, 3);
        MaskEditTensaoNominal->setFixedWidth(70);
        RadioButtonVolt->setChecked(true);
        RadioButton60Hz->setChecked(true);
        g->addWidget(GroupBoxEventos, 0, 0);

        // PRODIST.
        Grupo(a, GroupBoxProdist, "GroupBoxProdist", T("Prodist"));
        auto* gp = new QGridLayout(GroupBoxProdist);
        gp->setAlignment(Qt::AlignTop);
        QWidget* p = GroupBoxProdist;
        // One voltage limit with its own unit buttons. Every limit keeps a separate unit, because
        // the readings are converted one by one and may come out in different units.
        const auto limite = [&](int linha, const char* titulo, QLineEdit*& edit, const char* nome, QRadioButton*& v,
                                const char* nv, QRadioButton*& kv, const char* nkv, QRadioButton*& mv,
                                const char* nmv) {
            gp->addWidget(new QLabel(T(titulo), p), linha, 0);
            gp->addWidget(Edicao(p, edit, nome, 7), linha, 1);
            edit->setFixedWidth(70);
            gp->addWidget(Opcoes(p, {{&v, {nv, "V"}}, {&kv, {nkv, "kV"}}, {&mv, {nmv, "MV"}}}), linha, 2);
        };
        gp->addWidget(new QLabel(T(" Limites para Tensão Adequada"), p), 0, 0, 1, 3);
        limite(1, "Limite Superior:", MaskEditAdequadaSup, "MaskEditAdequadaSup", RadioButtonV_AdequadaSup,
               "RadioButtonV_AdequadaSup", RadioButtonkV_AdequadaSup, "RadioButtonkV_AdequadaSup",
               RadioButtonMV_AdequadaSup, "RadioButtonMV_AdequadaSup");
        limite(2, "Limite Inferior:", MaskEditAdequadaInf, "MaskEditAdequadaInf", RadioButtonV_AdequadaInf,
               "RadioButtonV_AdequadaInf", RadioButtonkV_AdequadaInf, "RadioButtonkV_AdequadaInf",
               RadioButtonMV_AdequadaInf, "RadioButtonMV_AdequadaInf");
        gp->addWidget(new QLabel(T(" Limites para Tensão Precária"), p), 3, 0, 1, 3);
        limite(4, "Limite Superior:", MaskEditCriticaSup, "MaskEditCriticaSup", RadioButtonV_CriticaSup,
               "RadioButtonV_CriticaSup", RadioButtonkV_CriticaSup, "RadioButtonkV_CriticaSup",
               RadioButtonMV_CriticaSup, "RadioButtonMV_CriticaSup");
        limite(5, "Limite Inferior:", MaskEditCriticaInf, "MaskEditCriticaInf", RadioButtonV_CriticaInf,
               "RadioButtonV_CriticaInf", RadioButtonkV_CriticaInf, "RadioButtonkV_CriticaInf",
               RadioButtonMV_CriticaInf, "RadioButtonMV_CriticaInf");
        RadioButtonV_AdequadaInf->setChecked(true);
        RadioButtonV_CriticaInf->setChecked(true);
        // The TRP options in a grid of their own below the limits.
        auto* opcoesTrp = new QWidget(p);
        auto* gtrp = new QGridLayout(opcoesTrp);
        gtrp->setContentsMargins(0, 0, 0, 0);
        gp->addWidget(opcoesTrp, 6, 0, 1, 3);
        // Each TRP choice sits in a group box of its own, which also serves as the buttons' parent
        // and so keeps the four Sim/Não and Circular/Linear pairs exclusive independently of each
        // other.
        const auto trp = [&](int linha, int coluna, QGroupBox*& grupo, const char* nome, const char* titulo,
                             QRadioButton*& a1, const char* n1, const char* t1, QRadioButton*& a2, const char* n2,
                             const char* t2) {
            Grupo(opcoesTrp, grupo, nome, T(titulo));
            // The title decides the width: the choices are narrower.
            grupo->setMinimumWidth(grupo->fontMetrics().horizontalAdvance(T(titulo)) + 24);
            auto* l = new QHBoxLayout(grupo);
            l->addWidget(Controle(grupo, a1, n1, T(t1)));
            l->addWidget(Controle(grupo, a2, n2, T(t2)));
            gtrp->addWidget(grupo, linha, coluna);
        };
        trp(0, 0, GroupBoxExpurgTRP, "GroupBoxExpurgTRP", " Expurgar TRP Eventos Momentâneos", RadioButtonExpurgTRPSim,
            "RadioButtonExpurgTRPSim", "Sim", RadioButtonExpurgTRPNao, "RadioButtonExpurgTRPNao", "Não");
        trp(0, 1, GroupBoxModoTRP, "GroupBoxModoTRP", " Modo de Armazenamento da TRP", RadioButtonTRPCircular,
            "RadioButtonTRPCircular", "Circular", RadioButtonTRPLinear, "RadioButtonTRPLinear", "Linear");
        trp(1, 0, GroupBoxExpurgTRPTemp, "GroupBoxExpurgTRPTemp", " Expurgar TRP Eventos Temporários",
            RadioButtonExpurgTRPTempSim, "RadioButtonExpurgTRPTempSim", "Sim", RadioButtonExpurgTRPTempNao,
            "RadioButtonExpurgTRPTempNao", "Não");
        trp(1, 1, GroupBoxExpurgTRPInterrupLonga, "GroupBoxExpurgTRPInterrupLonga",
            " Expurgar TRP Interrupções Longas", RadioButtonExpurgTRPInterrupLongaSim,
            "RadioButtonExpurgTRPInterrupLongaSim", "Sim", RadioButtonExpurgTRPInterrupLongaNao,
            "RadioButtonExpurgTRPInterrupLongaNao", "Não");
        g->addWidget(GroupBoxProdist, 0, 1, 2, 1);

        // Full scale.
        Grupo(a, GroupBoxFE, "GroupBoxFE", T("Fundo de Escala"));
        auto* gf = new QGridLayout(GroupBoxFE);
        const auto fe = [&](int linha, const char* titulo, QLineEdit*& edit, const char* nome, const char* unidade) {
            gf->addWidget(new QLabel(T(titulo), GroupBoxFE), linha, 0);
            gf->addWidget(Edicao(GroupBoxFE, edit, nome, 10), linha, 1);
            edit->setFixedWidth(80);
            gf->addWidget(new QLabel(T(unidade), GroupBoxFE), linha, 2);
        };
        fe(0, "FE Tensão F-F:", EditTensaoff, "EditTensaoff", "V");
        fe(1, "FE Tensão F-N:", EditTensaofn, "EditTensaofn", "V");
        fe(2, "FE Corrente:", EditCorrente, "EditCorrente", "A");
        fe(3, "FE Potências:", EditPotencias, "EditPotencias", "kW / kVAr");
        g->addWidget(GroupBoxFE, 1, 0);

        // The right-hand column.
        auto* coluna = new QWidget(a);
        auto* c = new QVBoxLayout(coluna);
        c->setContentsMargins(0, 0, 0, 0);
        const QStringList percentis{QStringLiteral("P95"), QStringLiteral("P96"), QStringLiteral("P97"),
                                    QStringLiteral("P98"), QStringLiteral("P99")};
        Grupo(coluna, GroupBoxPercentil, "GroupBoxPercentil", T("Percentil"));
        auto* gpc = new QGridLayout(GroupBoxPercentil);
        gpc->addWidget(new QLabel(T("Agregações"), GroupBoxPercentil), 0, 0);
        gpc->addWidget(Controle(GroupBoxPercentil, ComboAgre, "ComboAgre"), 0, 1);
        ComboAgre->addItems(percentis);
        // The PST pair has a box of its own so that FormShow can disable it together with the
        // flicker group. It is a child of the percentile box, so disabling that one disables the
        // PST choice too.
        Controle(GroupBoxPercentil, GroupBoxPST, "GroupBoxPST");
        auto* pst = new QHBoxLayout(GroupBoxPST);
        pst->setContentsMargins(0, 0, 0, 0);
        pst->addWidget(new QLabel(T("PST"), GroupBoxPST));
        pst->addWidget(Controle(GroupBoxPST, ComboPST, "ComboPST"));
        ComboPST->addItems(percentis);
        gpc->addWidget(GroupBoxPST, 1, 0, 1, 2);
        c->addWidget(GroupBoxPercentil);

        Grupo(coluna, GroupBoxFlicker, "GroupBoxFlicker", T("Flicker - Valores Nominais"));
        auto* fl = new QHBoxLayout(GroupBoxFlicker);
        fl->addWidget(Controle(GroupBoxFlicker, RadioButton120_60, "RadioButton120_60", T("120V/60Hz")));
        fl->addWidget(Controle(GroupBoxFlicker, RadioButton230_60, "RadioButton230_60", T("230V/60Hz")));
        c->addWidget(GroupBoxFlicker);

        Grupo(coluna, GroupBoxHarm, "GroupBoxHarm", T("Harmônicas"));
        auto* gh = new QGridLayout(GroupBoxHarm);
        gh->addWidget(new QLabel(T("Corrente"), GroupBoxHarm), 0, 0);
        gh->addWidget(Controle(GroupBoxHarm, ComboBoxHarmCorrente, "ComboBoxHarmCorrente"), 0, 1);
        ComboBoxHarmCorrente->addItems({T("Porcentagem(%)"), T("Absoluto(A)")});
        gh->addWidget(new QLabel(T("Tensão"), GroupBoxHarm), 1, 0);
        gh->addWidget(Controle(GroupBoxHarm, ComboBoxHarmTensao, "ComboBoxHarmTensao"), 1, 1);
        ComboBoxHarmTensao->addItems({T("Porcentagem(%)"), T("Absoluto(V)")});
        c->addWidget(GroupBoxHarm);

        Grupo(coluna, GroupBoxAgrupamentoTHD, "GroupBoxAgrupamentoTHD", T("Agrupamento dos THDs"));
        auto* gt = new QHBoxLayout(GroupBoxAgrupamentoTHD);
        gt->addWidget(Controle(GroupBoxAgrupamentoTHD, RadioButtonGrupo, "RadioButtonGrupo", T("Grupo")));
        gt->addWidget(Controle(GroupBoxAgrupamentoTHD, RadioButtonSubgrupo, "RadioButtonSubgrupo", T("Subgrupo")));
        c->addWidget(GroupBoxAgrupamentoTHD);

        Grupo(coluna, GroupBoxCampanhaMedicao, "GroupBoxCampanhaMedicao", T("Campanha de Medicao"));
        auto* gc = new QGridLayout(GroupBoxCampanhaMedicao);
        QWidget* cm = GroupBoxCampanhaMedicao;
        gc->addWidget(Controle(cm, RadioButtonCampanhaAgora, "RadioButtonCampanhaAgora", T("Agora")), 0, 0);
        gc->addWidget(Controle(cm, RadioButtonCampanhaData, "RadioButtonCampanhaData", T("Data")), 0, 1);
        gc->addWidget(Controle(cm, DateTimePickerCampanha, "DateTimePickerCampanha"), 0, 2, 1, 3);
        DateTimePickerCampanha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        gc->addWidget(Controle(cm, LabelCampanhaHora, "LabelCampanhaHora", T("Hora")), 1, 0);
        gc->addWidget(Edicao(cm, EditCampanhaHora, "EditCampanhaHora", 2), 1, 1);
        gc->addWidget(Controle(cm, LabelCampanhaMinuto, "LabelCampanhaMinuto", T("Minuto")), 1, 2);
        // Only the tens digit of the minute is typed. The fixed "0" label to its right completes
        // it, so a 3 here reads as minute 30.
        gc->addWidget(Edicao(cm, EditCampanhaMinuto, "EditCampanhaMinuto", 1), 1, 3);
        gc->addWidget(Controle(cm, LabelCampanhaMinutoZero, "LabelCampanhaMinutoZero", QStringLiteral("0")), 1, 4);
        EditCampanhaHora->setFixedWidth(40);
        EditCampanhaMinuto->setFixedWidth(30);
        RadioButtonCampanhaAgora->setChecked(true);
        // The start's controls keep their room while hidden, so showing them moves nothing.
        for (QWidget* w : {static_cast<QWidget*>(DateTimePickerCampanha), static_cast<QWidget*>(LabelCampanhaHora),
                           static_cast<QWidget*>(EditCampanhaHora), static_cast<QWidget*>(LabelCampanhaMinuto),
                           static_cast<QWidget*>(EditCampanhaMinuto), static_cast<QWidget*>(LabelCampanhaMinutoZero)}) {
            QSizePolicy politica = w->sizePolicy();
            politica.setRetainSizeWhenHidden(true);
            w->setSizePolicy(politica);
        }
        Visiveis({DateTimePickerCampanha, LabelCampanhaHora, EditCampanhaHora, LabelCampanhaMinuto,
                  EditCampanhaMinuto, LabelCampanhaMinutoZero},
                 false);
        c->addWidget(GroupBoxCampanhaMedicao);
        c->addStretch();
        g->addWidget(coluna, 0, 2, 2, 1);
    }

    // ---- Clock.
    {
        QWidget* a = TabSheetRelogio;
        auto* g = new QGridLayout(a);
        g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        g->addWidget(Controle(a, RadioButtonManual, "RadioButtonManual", T("Manual")), 0, 0);
        g->addWidget(Controle(a, RadioButtonPC, "RadioButtonPC", T("PC")), 0, 1);
        g->addWidget(Controle(a, LabelData, "LabelData", T("Data: ")), 1, 0);
        g->addWidget(Controle(a, DateTimePickerData, "DateTimePickerData"), 1, 1);
        g->addWidget(Controle(a, LabelHora, "LabelHora", T("Hora:")), 2, 0);
        g->addWidget(Controle(a, DateTimePickerHora, "DateTimePickerHora"), 2, 1);
        DateTimePickerData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        DateTimePickerHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        // PC time is the starting choice. The pickers are disabled with it, because each Timer1
        // tick overwrites both of them.
        RadioButtonPC->setChecked(true);
        Habilitados({DateTimePickerData, DateTimePickerHora, LabelData, LabelHora}, false);
    }

    // Buttons.
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Controle(this, BitBtnAlterar, "BitBtnAlterar"));
    botoes->addWidget(
        Controle(this, BitBtnAlterareReinicia, "BitBtnAlterareReinicia", T("Alterar e Iniciar Campanha de Medição")));
    botoes->addWidget(Controle(this, BitBtnCancelar, "BitBtnCancelar"));
    raiz->addLayout(botoes);
    // In a QDialog push buttons are auto-default, so Enter pressed in a field could click one of
    // them. Turning this off keeps Enter from starting a write or closing the window.
    for (QPushButton* b : {BitBtnAlterar, BitBtnAlterareReinicia, BitBtnCancelar, BitBtnAlteraIP})
        b->setAutoDefault(false);

    Controle(this, Timer1, "Timer1");
    // Timer1 is only prepared here; FormShow starts it. The interval is in milliseconds, so a
    // failed reading is reported practically as soon as the event loop runs again.
    Timer1->setInterval(1);

    connect(Timer1, &QTimer::timeout, this, &TFormAlterarNG::TimerTimer);
    // Cancelling is connected directly, not through AposRequisicao as the writes are, so it is not
    // made to wait for a request in progress.
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormAlterarNG::BitBtnCancelarClick);
    // The writes wait for a request in progress (the status poll's), for this device.
    connect(BitBtnAlterar, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormAlterarNG::BitBtnAlterarClick, BitBtnAlterar));
    connect(BitBtnAlterareReinicia, &QPushButton::clicked, this,
            AposRequisicao(this, &TFormAlterarNG::BitBtnAlterareReiniciaClick, BitBtnAlterareReinicia));
    connect(BitBtnAlteraIP, &QPushButton::clicked, this, &TFormAlterarNG::BitBtnAlteraIPClick);
    // clicked comes from the operator and not from setChecked. Code that switches the clock source
    // itself must therefore call the handler too, as FormClose does.
    connect(RadioButtonManual, &QRadioButton::clicked, this, &TFormAlterarNG::RadioButtonManualClick);
    connect(RadioButtonPC, &QRadioButton::clicked, this, &TFormAlterarNG::RadioButtonPCClick);
    connect(RadioButtonCampanhaAgora, &QRadioButton::clicked, this, &TFormAlterarNG::RadioButtonCampanhaAgoraClick);
    connect(RadioButtonCampanhaData, &QRadioButton::clicked, this, &TFormAlterarNG::RadioButtonCampanhaDataClick);
    connect(BotaoContrasteAcima, &QToolButton::clicked, this, &TFormAlterarNG::CSpinButtonContrasteUpClick);
    connect(BotaoContrasteAbaixo, &QToolButton::clicked, this, &TFormAlterarNG::CSpinButtonContrasteDownClick);
    // textChanged also fires when the program sets the text, so the values FormShow fills in pass
    // through Reparar just as typed ones do.
    connect(MaskEditTensaoNominal, &QLineEdit::textChanged, this, &TFormAlterarNG::MaskEditTensaoNominalChange);
    connect(MaskEditAdequadaSup, &QLineEdit::textChanged, this, &TFormAlterarNG::MaskEditAdequadaSupChange);
    connect(MaskEditAdequadaInf, &QLineEdit::textChanged, this, &TFormAlterarNG::MaskEditAdequadaInfChange);
    connect(MaskEditCriticaSup, &QLineEdit::textChanged, this, &TFormAlterarNG::MaskEditCriticaSupChange);
    connect(MaskEditCriticaInf, &QLineEdit::textChanged, this, &TFormAlterarNG::MaskEditCriticaInfChange);
}

void TFormAlterarNG::FormCreate() {
    LabelSerie->setText(T("Série"));
    LabelEndereco->setText(T("Endereço IP"));
    LabelDescricao->setText(T("Descrição"));
    LabelFC->setText(QStringLiteral("FC"));
    LabelTP->setText(QStringLiteral("TP"));
    LabelTC->setText(QStringLiteral("TC"));
    LabelKE->setText(QStringLiteral("KE"));
    LabelTL->setText(QStringLiteral("TL"));
    LabelTI->setText(QStringLiteral("TI"));
    BitBtnAlterar->setText(QStringLiteral("Alterar"));
    BitBtnCancelar->setText(QStringLiteral("Cancelar"));
    LabelCorrente->setText(QStringLiteral("Corrente"));
    CheckBoxInverter->setText(QStringLiteral("Inverter"));
    // Each event field gets its default text, then its mask: the comma is shown, not typed.
    const struct {
        QLineEdit* campo;
        const char* texto;
        const char* mascara;
    } eventos[] = {{MaskEditDipThreshold, "9000", "99,99;_"},   {MaskEditIntThreshold, "1000", "99,99;_"},
                   {MaskEditSwellThreshold, "11000", "999,99;_"}, {MaskEditDipHisterese, "0200", "99,99;_"},
                   {MaskEditSwellHisterese, "0200", "99,99;_"},  {MaskEditIntHisterese, "0200", "99,99;_"}};
    for (const auto& e : eventos) {
        e.campo->setText(QString::fromLatin1(e.texto));
        e.campo->setInputMask(QString::fromLatin1(e.mascara));
        // Set again with the mask in place, so that the digits fall around its comma: "11000"
        // under 999,99 shows 110,00 and "0200" under 99,99 shows 02,00.
        e.campo->setText(QString::fromLatin1(e.texto));
    }
    AtualizarBotoes();
}

// ---- Opening -------------------------------------------------------------------------------

void TFormAlterarNG::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Running FormShow for it would read the device again and overwrite what the
    // operator has typed.
    if (!evento->spontaneous() && isModal())
        FormShow();
}

// Derives the state of the buttons from LeituraCompleta, Ocupada and AcessoRestrito. Nothing
// watches those flags, so code that changes one must call this afterwards. The two write buttons
// need a complete reading; "Cadastro" does not.
void TFormAlterarNG::AtualizarBotoes() {
    const bool escrever = LeituraCompleta && !Ocupada;
    BitBtnAlterar->setEnabled(escrever);
    BitBtnAlterareReinicia->setEnabled(escrever);
    // The register is not changed at the read-only level: "Cadastro" is greyed there.
    BitBtnAlteraIP->setEnabled(!Ocupada && !AcessoRestrito);
}

// Opens the window on the current device. One call reads the device, and the steps after it show
// the results in reading order, each checking that its stage was reached. A return before the end
// leaves LeituraCompleta false, and with it the write buttons disabled, whatever has been filled
// in so far.
void TFormAlterarNG::FormShow() {
    // 1.
    Timer1->start();
    // Must be set before ProcessarEventos runs below. Timer1 is already started, and a tick
    // handled there with the 0 left by an earlier failed opening would report a disconnection and
    // close the window.
    LeituraNGOk = 1;
    ReiniciandoCampanha = 0;
    LeituraCompleta = false;
    Ocupada = false;
    AdicionarAoFechar = false;
    AtualizarBotoes();
    ValoresIniciaisNG.clear();
    plataforma::CursorEspera(false);
    plataforma::ProcessarEventos();

    // 2, 13: the device as registered.
    const auto identificar = [this] {
        plataforma::TextoDoInicio(EditDescr, DescricaoAtual);
        EditNSerie->setText(QString::asprintf("%.7d", NSerieAtual));
        EditIP->setText(IPAtual);
    };
    identificar();
    // The device it shows is addressed at the unit id of its register row.
    Mostrado = DispositivoAtual();
    // The table may be missing or closed; the address that DispositivoAtual gave is then kept.
    if (DataModule1 && DataModule1->Tablemedidor && DataModule1->Tablemedidor->Active())
        Mostrado.Endereco = cadastro::LerLinha(DataModule1->Tablemedidor).EndModbus;
    // Both copies start equal and are made equal again once the ratios are read, so neither is
    // left with values from another device.
    Gravado = Mostrado;
    EditEnd->setText(QString::number(Mostrado.Endereco));

    // 3: nothing is read without a connection; the window stays open unread.
    if (!SocketAtivo()) {
        principal::DefinirPainelStatus(1, QStringLiteral("Desconectado"));
        // LeituraNGOk is still 1 on this path, so the timer goes on showing the PC time and does
        // not close the window. The write buttons stay disabled because LeituraCompleta is false.
        return;
    }

    // 4-7.
    const int modelo = ModeloAtual, versao = VersaoAtual;
    // This one flag decides both which groups are shown below and which bits of 40007 are put into
    // them later; the two uses must agree, or hidden controls would be filled or shown ones left
    // unset.
    const bool estendido = ModeloQualidadeEstendida(modelo, versao);
    PageControl1->setCurrentWidget(TabSheetConfigsGerais);
    FlickerHabilitadoNG = FlickerHabilitado(modelo);
    Habilitados({GroupBoxFlicker, GroupBoxPST}, FlickerHabilitadoNG);
    Visiveis({GroupBoxExpurgTRP, GroupBoxModoTRP, GroupBoxExpurgTRPTemp, GroupBoxExpurgTRPInterrupLonga}, estendido);
    // Hidden again at each opening, as an earlier device may have shown a tag.
    // GuardarValoresIniciaisNG goes by this state when it decides whether to record the field.
    Visiveis({LabelDescricaoTAG, EditDescricaoTAG}, false);
    FundoEscalaVisivelNG = FundoEscalaVisivel(modelo, versao);
    GroupBoxFE->setVisible(FundoEscalaVisivelNG);
    PercentilHabilitadoNG = PercentilHabilitado(modelo, versao);
    GroupBoxPercentil->setEnabled(PercentilHabilitadoNG);
    Visiveis({GroupBoxHarm, Label17, CSpinButtonContraste, Label16, Label14, ComboBoxTempoRetorno,
              GroupBoxCampanhaMedicao},
             estendido);

    // The whole reading happens in this call. `falha` names the stage at which it stopped, and the
    // values of the stages before that one are still used.
    const LeituraAnalisador l = LerAnalisador(static_cast<uint8_t>(Mostrado.Endereco), modelo, versao, FirmwareAtual);
    // Tells whether stage `e` was completed. It compares enumerators, so EtapaLeitura must keep
    // the order of the reading: with a failure at FundoEscala, Percentil counts as read and
    // FundoEscala does not. Nenhuma is tested by itself because it stands for success, not for a
    // place in that order.
    const auto lido = [&l](EtapaLeitura e) { return l.falha == EtapaLeitura::Nenhuma || l.falha > e; };
    // Does not close the window itself. With LeituraNGOk at 0 the next Timer1 tick calls
    // AvisarDesconexaoNG, which shows the notice and closes after FormShow has returned.
    const auto parar = [this] {
        LeituraNGOk = 0;
        plataforma::CursorEspera(false);
    };

    // 8: the settings of 40007.
    if (!lido(EtapaLeitura::Configuracao))
        return parar();
    const Bits40007& b = l.bits;
    Marcar(RadioButton60Hz, RadioButton50Hz, b.freq60);
    Marcar(RadioButtonTDeslizante, RadioButtonTFixa, b.deslizante);
    // For other models this group is left as it is. When neither button is checked, ValorAtual
    // records the last one of the group, RadioButton230_60, as its starting value.
    if (modelo == 161)
        Marcar(RadioButton230_60, RadioButton120_60, b.flicker230);
    if (estendido) {
        Marcar(RadioButtonExpurgTRPSim, RadioButtonExpurgTRPNao, b.expurgaMomentaneos);
        Marcar(RadioButtonTRPLinear, RadioButtonTRPCircular, b.trpLinear);
        Marcar(RadioButtonExpurgTRPTempSim, RadioButtonExpurgTRPTempNao, b.expurgaTemporarios);
        Marcar(RadioButtonExpurgTRPInterrupLongaSim, RadioButtonExpurgTRPInterrupLongaNao, b.expurgaInterrupLonga);
        ComboBoxHarmCorrente->setCurrentIndex(b.harmCorrenteAbsoluta ? 1 : 0);
        ComboBoxHarmTensao->setCurrentIndex(b.harmTensaoAbsoluta ? 1 : 0);
        // "Sim" is item 0 here, so a set bit selects index 0, the reverse of the two harmonics
        // combos above, where a set bit selects item 1.
        ComboBoxTempoRetorno->setCurrentIndex(b.retornoTela ? 0 : 1);
    }
    Marcar(RadioButtonTAEventosLinear, RadioButtonTAEventosCircular, b.eventosLinear);
    Marcar(RadioButtonGrupo, RadioButtonSubgrupo, b.agrupamentoGrupo);

    // 9: percentiles.
    if (!lido(EtapaLeitura::Percentil))
        return parar();
    // Passing the stage does not mean that there was something to read: a device may complete it
    // without percentiles, and the combos are then left alone.
    if (l.percentilLido) {
        ComboAgre->setCurrentIndex(l.itemAgregacao);
        ComboPST->setCurrentIndex(l.itemPst);
    }

    // 10: full scale.
    if (!lido(EtapaLeitura::FundoEscala))
        return parar();
    if (l.fundoEscalaLido) {
        EditCorrente->setText(TextoDecimal(l.corrente, 2));
        EditTensaoff->setText(TextoDecimal(l.tensaoFF, 2));
        // The device value is in watts while the field is labelled kW / kVAr, so 75000 is shown as
        // 75.
        EditPotencias->setText(TextoDecimal(l.potenciaW * 0.001, 2));
        EditTensaofn->setText(TextoDecimal(l.tensaoFN, 2));
    }

    // 11-12.
    if ((modelo == 160 || modelo == 161) && !LerQualidadeEnergiaNG(this, l))
        return parar();
    if (RadioButtonPC->isChecked())
        Timer1->start();
    if (!LerLimitesTensaoNG(this, l))
        return parar();

    // 13-16: header and field states.
    identificar();
    EditModelo->setText(TextoModelo(versao));
    EditFirmware->setText(!l.firmware.isEmpty() ? l.firmware : principal::TextoVersao());
    LabelFC->setEnabled(false);
    EditFC->setEnabled(false);
    CorCampo(EditFC, false);
    for (QLineEdit* e : {EditTP, EditTC}) {
        e->setEnabled(true);
        CorCampo(e, true);
    }
    // Must come after the loop above, which enables EditTC for every model. This call has the last
    // word on TC and TI, so in the opposite order TC would stay editable where it should not.
    const bool tcTi = !CamposTCTIDesabilitados(modelo, versao);
    Habilitados({LabelTC, EditTC, LabelTI, EditTI}, tcTi);
    CorCampo(EditTI, true);
    // KE is disabled for every model, so its field stays empty further down. The value read is
    // kept in Mostrado.KE.
    Habilitados({LabelKE, EditKE}, false);
    Habilitados({LabelTL, ComboBoxTL}, true);
    CorCampo(ComboBoxTL, true);
    CheckBoxInverter->setChecked(false);
    Habilitados({CheckBoxInverter, LabelCorrente}, false);
    EditFC->clear();

    // 17-18: ratios and connection type.
    ResultadoNG = l.falha == EtapaLeitura::Relacoes ? l.resultado : 6;
    if (!lido(EtapaLeitura::Relacoes))
        return parar();
    // Kept with the device shown: a press writes what a disabled field does not give.
    Mostrado.TP = l.tp;
    Mostrado.TC = l.tc;
    Mostrado.KE = l.ke;
    Mostrado.TipoLigacao = l.tl;
    Mostrado.TI = l.ti;
    // The ratios have just been added to Mostrado, so Gravado is copied again to hold the same
    // values as the device.
    Gravado = Mostrado;
    // A ratio whose text would not give the device's value back is not shown rounded: its
    // field stays empty and a press asks for one.
    EditTP->setText(EditTP->isEnabled() ? TextoRelacao(Mostrado.TP) : QString());
    EditTC->setText(EditTC->isEnabled() ? TextoRelacao(Mostrado.TC) : QString());
    // An empty field can mean that it is disabled or that its value has no exact text. The flag is
    // true only in the second case, which the text alone could not tell apart later.
    TPNaoMostrado = EditTP->isEnabled() && EditTP->text().isEmpty();
    TCNaoMostrado = EditTC->isEnabled() && EditTC->text().isEmpty();
    EditKE->setText(EditKE->isEnabled() ? QString::number(Mostrado.KE) : QString());
    EditTI->setText(EditTI->isEnabled() ? QString::number(Mostrado.TI) : QString());
    ComboBoxTL->setCurrentIndex(ItemTipoLigacao(ItensTipoLigacao(), Mostrado.TipoLigacao));

    // 19-20: contrast and tag.
    if (!lido(EtapaLeitura::Contraste)) {
        // Replaces the 6 stored above, which was right only for the ratio stage, with the code of
        // the contrast failure.
        ResultadoNG = l.resultado;
        return parar();
    }
    if (l.contrasteLido) {
        ContrasteAlto = l.contrasteAlto;
        MaskEditContraste->setText(QString::number(l.contraste));
    }
    if (!lido(EtapaLeitura::Tag))
        return parar();
    if (l.tagLida) {
        // Shown before the starting values are recorded below; while still hidden, the tag would
        // be left out of them.
        Visiveis({LabelDescricaoTAG, EditDescricaoTAG}, true);
        EditDescricaoTAG->setText(l.tag);
    }

    // 21-22.
    GuardarValoresIniciaisNG(this);
    LeituraCompleta = true;
    AtualizarBotoes();
    // Reached only after a complete reading. FormClose calls Mostrar at every closing, so the
    // early returns above need no counterpart.
    principal::Ocultar();
}

// Shows the nominal voltage and the event limits from a reading already made; it does not talk to
// the device. It returns false after reporting a failed stage, and FormShow then stops. Every path
// out switches the wait cursor off again.
bool LerQualidadeEnergiaNG(TFormAlterarNG* j, const LeituraAnalisador& l) {
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    if (l.falha == EtapaLeitura::TensaoNominal) {
        plataforma::CursorEspera(false);
        MostrarErro(l.resultado);
        return false;
    }
    // The nominal voltage is shown before the event stage is checked, because it was read first
    // and is valid even when the event limits failed.
    const TextoTensao nominal = TextoTensaoNominal(l.tensaoNominal);
    MarcarUnidade(j->RadioButtonVolt, j->RadioButtonkiloVolt, j->RadioButtonMegaVolt, nominal.unidade);
    j->MaskEditTensaoNominal->setText(nominal.texto);
    if (l.falha == EtapaLeitura::Eventos) {
        plataforma::CursorEspera(false);
        MostrarErro(l.resultado);
        return false;
    }
    // The order must match that of `eventos` in the reading, as the two are paired by index: limit
    // then hysteresis, for dip, swell and interruption.
    QLineEdit* const campos[] = {j->MaskEditDipThreshold, j->MaskEditDipHisterese, j->MaskEditSwellThreshold,
                                 j->MaskEditSwellHisterese, j->MaskEditIntThreshold, j->MaskEditIntHisterese};
    // The second argument is true only for the swell limit, whose mask 999,99 has one more place
    // before the comma than the masks of the other five.
    for (int i = 0; i < 6; ++i)
        campos[i]->setText(TextoPercentual(l.eventos[size_t(i)], campos[i] == j->MaskEditSwellThreshold));
    plataforma::CursorEspera(false);
    return true;
}

// Shows the four voltage limits from the finished reading. A failed stage is reported here with a
// message of its own and returns false, on which FormShow stops.
bool LerLimitesTensaoNG(TFormAlterarNG* j, const LeituraAnalisador& l) {
    plataforma::CursorEspera(true);
    plataforma::ProcessarEventos();
    if (l.falha == EtapaLeitura::Limites) {
        plataforma::Bip();
        plataforma::Mensagem(j, QStringLiteral("Atenção"),
                             T("Falha na leitura dos limites de Tensão Adequada e Crítica!"), plataforma::Icone::Aviso);
        plataforma::CursorEspera(false);
        return false;
    }
    // TextoLimite splits a value into a number and a unit, and both have to be shown together: the
    // number of a kV value beside a checked V button would read a thousand times too small.
    const auto mostrar = [](QLineEdit* e, QRadioButton* v, QRadioButton* kv, QRadioButton* mv, float valor) {
        const TextoTensao t = TextoLimite(valor);
        MarcarUnidade(v, kv, mv, t.unidade);
        e->setText(t.texto);
    };
    mostrar(j->MaskEditAdequadaSup, j->RadioButtonV_AdequadaSup, j->RadioButtonkV_AdequadaSup,
            j->RadioButtonMV_AdequadaSup, l.adequadaSup);
    mostrar(j->MaskEditAdequadaInf, j->RadioButtonV_AdequadaInf, j->RadioButtonkV_AdequadaInf,
            j->RadioButtonMV_AdequadaInf, l.adequadaInf);
    mostrar(j->MaskEditCriticaSup, j->RadioButtonV_CriticaSup, j->RadioButtonkV_CriticaSup,
            j->RadioButtonMV_CriticaSup, l.criticaSup);
    mostrar(j->MaskEditCriticaInf, j->RadioButtonV_CriticaInf, j->RadioButtonkV_CriticaInf,
            j->RadioButtonMV_CriticaInf, l.criticaInf);
    plataforma::CursorEspera(false);
    return true;
}

// Gives a control's present value as text, by key. A key starting with "G:" names a radio group
// and yields the checked button's name: with 60 Hz chosen, "G:RadioButton50Hz" gives
// "RadioButton60Hz". Other keys are object names, giving a combo's index or an edit's text. An
// unknown key gives an empty string.
QString TFormAlterarNG::ValorAtual(const QString& chave) const {
    if (chave.startsWith(QLatin1String("G:"))) {
        for (const auto& grupo : Grupos(this)) {
            if (grupo.first()->objectName() != chave.mid(2))
                continue;
            for (QRadioButton* b : grupo)
                if (b->isChecked())
                    return b->objectName();
            // With no button checked the group's last one stands for it, so a group always has a
            // value to compare.
            return grupo.last()->objectName();
        }
        return {};
    }
    // findChild searches the whole tree below the dialog, so it does not matter on which tab or in
    // which box the control sits.
    if (auto* c = findChild<QComboBox*>(chave))
        return QString::number(c->currentIndex());
    // Masked fields go through TextoEventoNG, so that their value is the bare digits with any
    // unfilled place still marked.
    if (auto* e = findChild<QLineEdit*>(chave))
        return e->inputMask().isEmpty() ? e->text() : TextoEventoNG(e);
    return {};
}

// Takes a fresh snapshot of the recorded controls, dropping the previous one first so that a tag
// recorded for another device cannot linger. Each value comes from ValorAtual, so a later call
// with the same key gives text of the same form to compare with.
void GuardarValoresIniciaisNG(TFormAlterarNG* j) {
    j->ValoresIniciaisNG.clear();
    const auto guardar = [j](const QString& chave) { j->ValoresIniciaisNG.insert(chave, j->ValorAtual(chave)); };
    for (const char* c : kTextosGuardados)
        guardar(QString::fromLatin1(c));
    // isHidden reports an explicit hide only. isVisible would also be false while another tab is
    // in front, and the tag would then go unrecorded.
    if (!j->EditDescricaoTAG->isHidden())
        guardar(QStringLiteral("EditDescricaoTAG"));
    for (const char* c : kCombosGuardados)
        guardar(QString::fromLatin1(c));
    for (const auto& grupo : Grupos(j))
        guardar(QStringLiteral("G:") + grupo.first()->objectName());
}

// ---- Ticks, clock source and cancelling ----------------------------------------------------

void TFormAlterarNG::TimerTimer() {
    if (LeituraNGOk == 0) {
        AvisarDesconexaoNG(this);
        return;
    }
    // One reading of the clock serves both pickers; two readings could fall on either side of
    // midnight and pair the new date with the old time. The time is rebuilt from hour, minute and
    // second, which drops the milliseconds.
    const QDateTime agora = plataforma::AgoraPC();
    DateTimePickerHora->setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    DateTimePickerData->setDate(agora.date());
}

void AvisarDesconexaoNG(TFormAlterarNG* j) {
    // Stopped before the message appears. The message box runs an event loop of its own, and with
    // LeituraNGOk still at 0 each further tick would open another one.
    j->Timer1->stop();
    plataforma::Mensagem(j, QStringLiteral("AVISO"), QStringLiteral("O dispositivo esta desconectado!"),
                         plataforma::Icone::Aviso);
    principal::DefinirPainelStatus(1, QStringLiteral("Desconectado"));
    // Closes in the same way as the operator's cancel, so the cleaning up in FormClose runs here
    // too.
    j->BitBtnCancelarClick();
}

void TFormAlterarNG::BitBtnCancelarClick() {
    Timer1->stop();
    // FormClose, reached through reject and done, sets this code again and can replace it when the
    // device is to be registered.
    EstadoLeitura = kLeituraSair;
    reject();
}

// Manual entry needs Timer1 stopped, as its next tick would overwrite the date or time being
// typed. Going by isChecked keeps the pickers and the timer in step with the button's real state.
void TFormAlterarNG::RadioButtonManualClick() {
    const bool manual = RadioButtonManual->isChecked();
    Habilitados({DateTimePickerData, DateTimePickerHora, LabelHora, LabelData}, manual);
    if (manual)
        Timer1->stop();
    else
        Timer1->start();
}

// The reverse of the manual handler: the pickers are locked and the timer keeps them at the PC
// time. FormClose calls it directly as well.
void TFormAlterarNG::RadioButtonPCClick() {
    const bool pc = RadioButtonPC->isChecked();
    Habilitados({DateTimePickerData, DateTimePickerHora, LabelHora, LabelData}, !pc);
    if (pc)
        Timer1->start();
    else
        Timer1->stop();
}

// Makes Enter, on the main keys or the keypad, move to the next control. Returning true ends the
// event here, so neither the field nor the dialog acts on the key; all other events go on to
// QDialog.
bool TFormAlterarNG::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(objeto)) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// ---- The operator's editing ----------------------------------------------------------------

void TFormAlterarNG::Reparar(QLineEdit* campo) {
    const QString reparado = RepararNumero(campo->text());
    if (reparado == campo->text())
        return;
    campo->setText(reparado);
    // The focus is moved only if the operator is in this field. Fields filled by FormShow are
    // repaired without taking the focus from wherever it is.
    if (campo->hasFocus()) {
        MaskEditDipThreshold->setFocus();
        campo->setFocus();
    }
}

// Each voltage field has its own slot because textChanged does not say which field sent it; all
// five share the same repair.
void TFormAlterarNG::MaskEditTensaoNominalChange() { Reparar(MaskEditTensaoNominal); }
void TFormAlterarNG::MaskEditAdequadaSupChange() { Reparar(MaskEditAdequadaSup); }
void TFormAlterarNG::MaskEditAdequadaInfChange() { Reparar(MaskEditAdequadaInf); }
void TFormAlterarNG::MaskEditCriticaSupChange() { Reparar(MaskEditCriticaSup); }
void TFormAlterarNG::MaskEditCriticaInfChange() { Reparar(MaskEditCriticaInf); }

// The text on screen is the only copy of the current contrast that is used here. It can be trusted
// to be a number, since the field is disabled and receives its text from the code alone.
void TFormAlterarNG::CSpinButtonContrasteDownClick() {
    MaskEditContraste->setText(QString::number(ContrasteAbaixo(TextoParaInt(MaskEditContraste->text()))));
}

void TFormAlterarNG::CSpinButtonContrasteUpClick() {
    MaskEditContraste->setText(QString::number(ContrasteAcima(TextoParaInt(MaskEditContraste->text()))));
}

// Hides the start date and time, which have no use when the campaign starts at once. The layout
// does not move, as the hidden controls keep their room.
void TFormAlterarNG::RadioButtonCampanhaAgoraClick() {
    if (RadioButtonCampanhaAgora->isChecked())
        Visiveis({DateTimePickerCampanha, LabelCampanhaHora, EditCampanhaHora, LabelCampanhaMinuto,
                  EditCampanhaMinuto, LabelCampanhaMinutoZero},
                 false);
}

void TFormAlterarNG::RadioButtonCampanhaDataClick() {
    if (!RadioButtonCampanhaData->isChecked())
        return;
    Visiveis({DateTimePickerCampanha, LabelCampanhaHora, EditCampanhaHora, LabelCampanhaMinuto, EditCampanhaMinuto,
              LabelCampanhaMinutoZero},
             true);
    // The date goes back to today at each click on this choice, even when it was already selected,
    // so a date picked earlier is replaced. The hour and minute keep their text.
    DateTimePickerCampanha->setDate(plataforma::AgoraPC().date());
}

// ---- Closing -------------------------------------------------------------------------------

void TFormAlterarNG::done(int resultado) {
    FormClose();
    QDialog::done(resultado);
}

// Puts the window back into its unread state, since the same object can be opened again and should
// not show one device's values under another. It also settles the closing code and brings the main
// window forward.
void TFormAlterarNG::FormClose() {
    plataforma::CursorEspera(false);
    plataforma::ProcessarEventos();
    for (QLineEdit* e : {EditTensaoff, EditTensaofn, EditCorrente, EditPotencias})
        e->clear();
    // Index -1 selects no item, so a device without percentiles does not show those of the one
    // before.
    ComboAgre->setCurrentIndex(-1);
    ComboPST->setCurrentIndex(-1);
    // These need Desmarcar because setChecked(false) alone has no effect on the checked button of
    // an exclusive group.
    for (QRadioButton* b :
         {RadioButton120_60, RadioButton230_60, RadioButtonExpurgTRPSim, RadioButtonExpurgTRPNao,
          RadioButtonExpurgTRPTempSim, RadioButtonExpurgTRPTempNao, RadioButtonTRPCircular, RadioButtonTRPLinear,
          RadioButtonExpurgTRPInterrupLongaSim, RadioButtonExpurgTRPInterrupLongaNao, RadioButtonV_AdequadaSup,
          RadioButtonkV_AdequadaSup, RadioButtonMV_AdequadaSup, RadioButtonV_AdequadaInf, RadioButtonkV_AdequadaInf,
          RadioButtonMV_AdequadaInf, RadioButtonV_CriticaSup, RadioButtonkV_CriticaSup, RadioButtonMV_CriticaSup,
          RadioButtonV_CriticaInf, RadioButtonkV_CriticaInf, RadioButtonMV_CriticaInf, RadioButtonManual,
          RadioButtonVolt, RadioButtonkiloVolt, RadioButtonMegaVolt, RadioButtonTDeslizante, RadioButtonTFixa,
          RadioButton50Hz, RadioButton60Hz})
        Desmarcar(b);
    // The manual button has just been unchecked, and PC is checked again for the next opening.
    // setChecked does not emit clicked, so the handler is called by hand to lock the pickers.
    RadioButtonPC->setChecked(true);
    RadioButtonPCClick();
    // Has to follow the handler call above, which starts the timer because PC is checked.
    // Otherwise it would go on ticking behind a closed window.
    Timer1->stop();
    // Cleared together with Ocupada before the buttons are updated, so the next opening begins
    // with the writes disabled until its own reading is complete.
    LeituraCompleta = false;
    Ocupada = false;
    AtualizarBotoes();
    // The main window registers a device only when this opening's write pass asked for it:
    // a code an earlier add left behind (its identification failed, say) ends as any close.
    EstadoLeitura = std::exchange(AdicionarAoFechar, false) ? kLeituraAdicionar : kLeituraSair;
    principal::Mostrar();
    // There may be no main window to bring forward, so the pointer is tested before it is raised
    // and activated.
    if (QWidget* m = principal::Janela()) {
        m->raise();
        m->activateWindow();
    }
}

#include "moc_alteraNG.cpp"
