/*
 * Builds a fixed-size dialog with one group box per module command and fills a box's edits from
 * the registers read after the command. The constructor gives the edits object names, and the
 * Mostrar methods rebuild the same names to find them, so both sides must format them alike. A top
 * button brings one box into view; its LER button enters LerComando, which hands
 * ExecutarQuandoLivre a job that writes the coil, reads the block and passes it to the command's
 * Mostrar method once complete. Closing the dialog sets the shared EstadoLeitura to kLeituraSair
 * and shows the main window.
 */
#include "motor/DravikSocNovosCMDs.h"

#include "core/DispositivoAtual.h"
#include "core/Password.h"
#include "core/Principal.h"
#include "core/Requisicoes.h"
#include "core/Selecao.h"
#include "motor/ComandosDravik.h"
#include "platform/Controles.h"
#include "platform/Dialogos.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <vector>

plataforma::Instancia<TFormDravikSocNovos_CMD> FormDravikSocNovos_CMD;

namespace {

using plataforma::Controle;
using namespace dravik;

// Puts n in place of %1 and then appends the suffix: format EditPSDI%1 with 3 and _87 gives
// EditPSDI3_87. It names the edits of commands 86, 87 and 89 at creation and builds the same names
// when they are looked up.
QString Nome(const char* formato, int n, const QString& sufixo = {}) {
    return QString::fromLatin1(formato).arg(n) + sufixo;
}

QLabel* Texto(QWidget* pai, const QString& texto, int x, int y, int largura = 40) {
    auto* r = new QLabel(texto, pai);
    r->setGeometry(x, y, largura, 21);
    return r;
}

// The callers drop the returned pointer, so the object name is the only way back to an edit. It
// has to be unique within the dialog, because Campo returns a single match.
QLineEdit* Edit(QWidget* pai, const QString& nome, int x, int y, int largura, bool habilitado) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setGeometry(x, y, largura, 21);
    // Fields the program fills from a reading only.
    e->setEnabled(habilitado);
    return e;
}

QGroupBox* Grupo(QWidget* pai, const char* nome, const QString& titulo, QRect geometria) {
    auto* g = Controle<QGroupBox>(pai, nome);
    g->setTitle(titulo);
    g->setGeometry(geometria);
    return g;
}

// The "LER" and "FECHAR" buttons of a command's group box.
void BotoesGrupo(QGroupBox* g, const char* ler, const char* fechar, QPushButton*& botaoLer, QPushButton*& botaoFechar) {
    // Both buttons go back through references, so one pair of variables in CriarControles serves
    // the six boxes in turn. FormShow recognises the first button by its SpeedButtonLER_ name, so
    // a new box must keep that prefix.
    botaoLer = Controle<QPushButton>(g, ler, QStringLiteral("LER"));
    botaoLer->setGeometry(8, 20, 81, 25);
    botaoFechar = Controle<QPushButton>(g, fechar, QStringLiteral("FECHAR"));
    botaoFechar->setGeometry(96, 20, 81, 25);
}

// Three columns of sixteen numbered edits: intervals, mean and standard values.
void ColunasPSD(QGroupBox* g, const char* grupos[3], const QString& sufixo) {
    const QString titulos[3] = {QStringLiteral(" D PHASE PSD INTERVAL "), QStringLiteral(" D PHASE PSD MEAN VALUE "),
                                QStringLiteral(" D PHASE PSD STD VALUE ")};
    const char* formatos[3] = {"EditPSDI%1", "EditPSDM%1", "EditPSDS%1"};
    for (int c = 0; c < 3; ++c) {
        // Columns are 168 wide at a step of 174, so they start at 8, 182 and 356. The last one
        // ends at 524, inside the 537 of the command's box.
        QGroupBox* coluna = Grupo(g, grupos[c], titulos[c], {8 + 174 * c, 52, 168, 444});
        for (int i = 1; i <= 16; ++i) {
            // Row 16 lands at y = 20 + 26 * 15 = 410 and ends at 431, which still fits the
            // column's height of 444.
            const int y = 20 + 26 * (i - 1);
            Texto(coluna, QStringLiteral("%1:").arg(i), 10, y, 26);
            Edit(coluna, Nome(formatos[c], i, sufixo), 40, y, 118, true);
        }
    }
}

// A heading with an edit under it (and a unit label beside the edit when named).
void CampoComTitulo(QWidget* pai, const QString& titulo, const QString& prefixo, const QString& edit, int x, int y,
                    bool habilitado, const QString& unidade = {}, const QString& textoUnidade = {}) {
    Texto(pai, titulo, x, y, 170);
    // The edit starts at x unless a prefix label needs the room. For P1 at x = 10 the label sits
    // at 10, the edit at 42 and the unit at 142.
    int xe = x;
    if (!prefixo.isEmpty()) {
        Texto(pai, prefixo, x, y + 20, 30);
        xe += 32;
    }
    Edit(pai, edit, xe, y + 20, 96, habilitado);
    if (!unidade.isEmpty()) {
        auto* u = Texto(pai, textoUnidade, xe + 100, y + 20, 30);
        // The unit label is named so that its text can be replaced later, as MostrarCmd88 does
        // through Rotulo.
        u->setObjectName(unidade);
    }
}

// Lays out the boxes of both 8A and 8B. The prefix keeps their edits apart: field 5 is Edit5 in
// the first and Edit8B_5 in the second.
void GrupoCmd8A(QGroupBox* g, const QString& prefixo, const char* grupos[3]) {
    auto e = [&](int n) { return prefixo + QString::number(n); };
    Texto(g, QStringLiteral("SIGNATURE"), 16, 58, 90);
    Texto(g, QStringLiteral("Dec"), 110, 58, 30);
    Edit(g, e(1), 140, 56, 110, false);
    Texto(g, QStringLiteral("Hex"), 266, 58, 30);
    Edit(g, e(2), 296, 56, 110, false);
    // The number beside a title is the field's place in the decoded texts plus one, so
    // MostrarAssinatura puts texto[11] into RESERVED, number 12. Rows can be moved on screen
    // freely as long as each title keeps its number.
    const struct {
        const char* titulo;
        int edit;
        bool hz;
    } colunas[3][5] = {{{"INITIAL FREQUENCY", 5, true},
                        {"MEAN FREQUENCY", 6, true},
                        {"INITIAL POWER FACTOR", 3, false},
                        {"INITIAL GAIN", 4, false},
                        {"RESERVED", 12, false}},
                       {{"ITERATIONS", 7, false},
                        {"CLUSTER NUMBER", 8, false},
                        {"PSD LENGTH", 9, false},
                        {"PSD ITERATIONS", 10, false},
                        {"LEARN COMPLETE", 11, false}},
                       {{"MEAN RESIDUAL 1", 13, false},
                        {"MEAN RESIDUAL 2", 14, false},
                        {"STD RESIDUAL 1", 15, false},
                        {"STD RESIDUAL 2", 16, false},
                        {nullptr, 0, false}}};
    for (int c = 0; c < 3; ++c) {
        QGroupBox* coluna = Grupo(g, grupos[c], {}, {8 + 192 * c, 92, 186, 296});
        // The third column has four fields; its null title ends the loop before the fifth entry is
        // used.
        for (int i = 0; i < 5 && colunas[c][i].titulo; ++i) {
            const auto& f = colunas[c][i];
            // The unit label's name comes from the field number and not from the prefix, so the 8A
            // and 8B boxes each hold a LabelHz5 and a LabelHz6. A lookup of one must start from
            // its group box, not from the dialog.
            CampoComTitulo(coluna, QString::fromLatin1(f.titulo), {}, e(f.edit), 10, 12 + 56 * i, false,
                           f.hz ? QStringLiteral("LabelHz%1").arg(f.edit) : QString(), QStringLiteral("Hz"));
        }
    }
}

} // namespace

TFormDravikSocNovos_CMD::TFormDravikSocNovos_CMD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormDravikSocNovos_CMD"));
    setWindowTitle(QStringLiteral("DravikSoc Novos Comandos"));
    // CustomizeWindowHint switches off the default title bar buttons, so just the hints listed
    // here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Large enough for the biggest boxes placed at 8, 48: the widest ends at 8 + 665 = 673 and the
    // tallest at 48 + 505 = 553.
    setFixedSize(680, 557);
    CriarControles();
}

TFormDravikSocNovos_CMD::~TFormDravikSocNovos_CMD() = default;

// Runs once, from the constructor. The box sizes given here are repeated in MostrarGrupo, which
// applies them again at each opening, so a changed size has to be entered in both places.
void TFormDravikSocNovos_CMD::CriarControles() {
    PanelBotoes = Controle<QFrame>(this, "PanelBotoes");
    PanelBotoes->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelBotoes->setGeometry(0, 0, 680, 41);
    // Pointers to members let one loop create the buttons, fill the fields of the class and
    // connect the clicks. A new command button needs its row here besides its declaration.
    const struct {
        QPushButton* TFormDravikSocNovos_CMD::*botao;
        const char* nome;
        const char* texto;
        int esquerda, largura;
        void (TFormDravikSocNovos_CMD::*clique)();
    } botoes[] = {
        {&TFormDravikSocNovos_CMD::SpeedButtonCMD86, "SpeedButtonCMD86", "CMD0x86", 8, 65,
         &TFormDravikSocNovos_CMD::SpeedButtonCMD86Click},
        {&TFormDravikSocNovos_CMD::SpeedButtonCMD87, "SpeedButtonCMD87", "CMD0x87", 72, 65,
         &TFormDravikSocNovos_CMD::SpeedButtonCMD87Click},
        {&TFormDravikSocNovos_CMD::SpeedButtonCMD88, "SpeedButtonCMD88", "CMD0x88", 136, 65,
         &TFormDravikSocNovos_CMD::SpeedButtonCMD88Click},
        {&TFormDravikSocNovos_CMD::SpeedButtonCMD89, "SpeedButtonCMD89", "CMD0x89", 200, 65,
         &TFormDravikSocNovos_CMD::SpeedButtonCMD89Click},
        {&TFormDravikSocNovos_CMD::SpeedButtonCMD8A, "SpeedButtonCMD8A", "CMD0x8A", 264, 65,
         &TFormDravikSocNovos_CMD::SpeedButtonCMD8AClick},
        {&TFormDravikSocNovos_CMD::SpeedButtonCMD8B, "SpeedButtonCMD8B", "CMD0x8B", 328, 65,
         &TFormDravikSocNovos_CMD::SpeedButtonCMD8BClick},
        {&TFormDravikSocNovos_CMD::SpeedButtonFechar, "SpeedButtonFechar", "FECHAR", 576, 81,
         &TFormDravikSocNovos_CMD::SpeedButtonFecharClick},
    };
    for (const auto& b : botoes) {
        QPushButton* botao = Controle<QPushButton>(PanelBotoes, this->*b.botao, b.nome, QString::fromLatin1(b.texto));
        botao->setGeometry(b.esquerda, 5, b.largura, 28);
        // The method pointer is copied into the lambda because the table is local and gone by the
        // time a button is clicked.
        connect(botao, &QPushButton::clicked, this, [this, c = b.clique] { (this->*c)(); });
    }

    QPushButton* ler = nullptr;
    QPushButton* fechar = nullptr;
    // Captures ler and fechar by reference, so it connects the pair that the latest BotoesGrupo
    // call left there. It must run after that call and before the next box's, or the clicks would
    // go to another command. The inner lambdas copy the method pointers, since they outlive this
    // function.
    auto ligar = [&](void (TFormDravikSocNovos_CMD::*aoLer)(), void (TFormDravikSocNovos_CMD::*aoFechar)()) {
        connect(ler, &QPushButton::clicked, this, [this, aoLer] { (this->*aoLer)(); });
        connect(fechar, &QPushButton::clicked, this, [this, aoFechar] { (this->*aoFechar)(); });
    };

    GroupBoxCMD86 = Grupo(this, "GroupBoxCMD86", QStringLiteral(" COMANDO 86"), {8, 48, 537, 505});
    BotoesGrupo(GroupBoxCMD86, "SpeedButtonLER_CMD86", "SpeedButtonFECHAR_CMD86", ler, fechar);
    ligar(&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD86Click, &TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD86Click);
    const char* grupos86[3] = {"GroupBox7", "GroupBox11", "GroupBox12"};
    ColunasPSD(GroupBoxCMD86, grupos86, {});

    GroupBoxCMD87 = Grupo(this, "GroupBoxCMD87", QStringLiteral(" COMANDO 87"), {8, 48, 537, 505});
    BotoesGrupo(GroupBoxCMD87, "SpeedButtonLER_CMD87", "SpeedButtonFECHAR_CMD87", ler, fechar);
    ligar(&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD87Click, &TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD87Click);
    const char* grupos87[3] = {"GroupBox13", "GroupBox14", "GroupBox15"};
    // Without the suffix these edits would have the names of the command 86 edits, and Campo could
    // not tell the two boxes apart. MostrarPSD87 passes the same suffix.
    ColunasPSD(GroupBoxCMD87, grupos87, QStringLiteral("_87"));

    GroupBoxCMD88 = Grupo(this, "GroupBoxCMD88", QStringLiteral(" COMANDO 88"), {8, 48, 641, 289});
    BotoesGrupo(GroupBoxCMD88, "SpeedButtonLER_CMD88", "SpeedButtonFECHAR_CMD88", ler, fechar);
    ligar(&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD88Click, &TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD88Click);
    {
        // Four rows of headings: voltages, currents, frequency to gain, reserved.
        const struct {
            // The number p names the edit and selects the decoded value, so the place on screen is
            // independent of the order in the block: FREQUENCY is P5 yet opens the third row.
            const char* titulo;
            int p;
        } linhas[4][4] = {{{"VOLTAGE BALANCE", 1}, {"VOLTAGE RMS 1", 2}, {"VOLTAGE RMS 2", 3}, {"VOLTAGE RMS 3", 4}},
                          {{"CURRENT BALANCE", 6}, {"CURRENT RMS 1", 7}, {"CURRENT RMS 2", 8}, {"CURRENT RMS 3", 9}},
                          {{"FREQUENCY", 5}, {"ACTIVE POWER", 10}, {"POWER FACTOR", 12}, {"GAIN", 13}},
                          {{"RESERVED", 11}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}}};
        for (int l = 0; l < 4; ++l)
            for (int c = 0; c < 4 && linhas[l][c].titulo; ++c) {
                const int p = linhas[l][c].p;
                // P11 to P13 get no unit label, which is why MostrarCmd88 stops its labels at ten.
                // The unit argument is still evaluated for them, so UnidadeCmd88 is called with
                // indexes from 0 to 12.
                CampoComTitulo(GroupBoxCMD88, QString::fromLatin1(linhas[l][c].titulo), QStringLiteral("P%1:").arg(p),
                               QStringLiteral("EditP%1").arg(p), 10 + 157 * c, 52 + 56 * l, false,
                               p <= 10 ? QStringLiteral("Label_P%1").arg(p) : QString(), UnidadeCmd88(p - 1));
            }
    }

    GroupBoxCMD89 = Grupo(this, "GroupBoxCMD89", QStringLiteral(" COMANDO 89"), {8, 48, 665, 305});
    BotoesGrupo(GroupBoxCMD89, "SpeedButtonLER_CMD89", "SpeedButtonFECHAR_CMD89", ler, fechar);
    ligar(&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD89Click, &TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD89Click);
    {
        QGroupBox* eletricos =
            Grupo(GroupBoxCMD89, "GroupBoxElectricalParm", QStringLiteral("Electrical Parameters"), {8, 52, 150, 244});
        for (int i = 1; i <= 8; ++i) {
            Texto(eletricos, QStringLiteral("e%1:").arg(i), 10, 20 + 27 * (i - 1), 30);
            Edit(eletricos, Nome("Edit_e%1", i), 44, 20 + 27 * (i - 1), 96, true);
        }
        QGroupBox* mecanicos =
            Grupo(GroupBoxCMD89, "GroupBox1", QStringLiteral("Mechanical Parameters"), {164, 52, 290, 244});
        for (int i = 1; i <= 15; ++i) {
            // Eight rows on the left and seven on the right: m8 stays at x = 10, while m9 moves to
            // x = 150 and, as (9 - 1) % 8 is 0, back to the top row.
            const int x = i <= 8 ? 10 : 150;
            const int y = 20 + 27 * ((i - 1) % 8);
            Texto(mecanicos, QStringLiteral("m%1:").arg(i), x, y, 34);
            Edit(mecanicos, Nome("Edit_m%1", i), x + 38, y, 96, true);
        }
        QGroupBox* status = Grupo(GroupBoxCMD89, "GroupBox2", QStringLiteral("Motor Status"), {460, 52, 195, 130});
        for (int i = 1; i <= 4; ++i) {
            Texto(status, QStringLiteral("P%1:").arg(i), 10, 20 + 26 * (i - 1), 30);
            Edit(status, Nome("EditMSP%1", i), 44, 20 + 26 * (i - 1), 96, true);
        }
        QGroupBox* erro =
            Grupo(GroupBoxCMD89, "GroupBox3", QStringLiteral("Modeling Error Parameter"), {460, 188, 195, 108});
        Texto(erro, QStringLiteral("D:"), 10, 24, 30);
        Edit(erro, QStringLiteral("EditMEP1"), 44, 24, 96, true);
        Texto(erro, QStringLiteral("Q:"), 10, 52, 30);
        Edit(erro, QStringLiteral("EditMEP2"), 44, 52, 96, true);
    }

    GroupBoxCMD8A = Grupo(this, "GroupBoxCMD8A", QStringLiteral(" COMANDO 8A"), {8, 48, 593, 401});
    BotoesGrupo(GroupBoxCMD8A, "SpeedButtonLER_CMD8A", "SpeedButtonFECHAR_CMD8A", ler, fechar);
    ligar(&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD8AClick, &TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD8AClick);
    const char* grupos8A[3] = {"GroupBox4", "GroupBox5", "GroupBox6"};
    GrupoCmd8A(GroupBoxCMD8A, QStringLiteral("Edit"), grupos8A);

    GroupBoxCMD8B = Grupo(this, "GroupBoxCMD8B", QStringLiteral(" COMANDO 8B"), {8, 48, 593, 401});
    BotoesGrupo(GroupBoxCMD8B, "SpeedButtonLER_CMD8B", "SpeedButtonFECHAR_CMD8B", ler, fechar);
    ligar(&TFormDravikSocNovos_CMD::SpeedButtonLER_CMD8BClick, &TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD8BClick);
    const char* grupos8B[3] = {"GroupBox8", "GroupBox9", "GroupBox10"};
    GrupoCmd8A(GroupBoxCMD8B, QStringLiteral("Edit8B_"), grupos8B);

    // The boxes lie over one another at the same position, so they stay hidden until a top button
    // picks one.
    for (QGroupBox* g : {GroupBoxCMD86, GroupBoxCMD87, GroupBoxCMD88, GroupBoxCMD89, GroupBoxCMD8A, GroupBoxCMD8B})
        g->hide();
}

// The search goes down through nested group boxes. It gives null for an unknown name, and the
// Mostrar methods use the result without a test, so each name they build needs an edit made in
// CriarControles.
QLineEdit* TFormDravikSocNovos_CMD::Campo(const QString& nome) const { return findChild<QLineEdit*>(nome); }

QLabel* TFormDravikSocNovos_CMD::Rotulo(const QString& nome) const { return findChild<QLabel*>(nome); }

void TFormDravikSocNovos_CMD::showEvent(QShowEvent* evento) {
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would hide the box the operator has open.
    if (!evento->spontaneous())
        FormShow();
    QDialog::showEvent(evento);
}

void TFormDravikSocNovos_CMD::closeEvent(QCloseEvent* evento) {
    FormClose();
    QDialog::closeEvent(evento);
}

// Each opening starts with no box in view. The login is looked at here, so a change of login shows
// on the buttons at the next opening; LerComando tests it again at the click.
void TFormDravikSocNovos_CMD::FormShow() {
    for (QGroupBox* g : {GroupBoxCMD86, GroupBoxCMD87, GroupBoxCMD88, GroupBoxCMD89, GroupBoxCMD8A, GroupBoxCMD8B}) {
        g->hide();
        // The module's commands are the administrator's: greyed for every other login.
        for (QPushButton* b : g->findChildren<QPushButton*>())
            if (b->objectName().startsWith(QLatin1String("SpeedButtonLER_")))
                b->setEnabled(LoginNormal == 0);
    }
}

// Called from closeEvent, so it serves the FECHAR button, which calls close(), as well as the
// title bar's close button.
void TFormDravikSocNovos_CMD::FormClose() {
    EstadoLeitura = kLeituraSair;
    principal::Mostrar();
}

void TFormDravikSocNovos_CMD::SpeedButtonFecharClick() { close(); }

void TFormDravikSocNovos_CMD::MostrarGrupo(QGroupBox* grupo) {
    const struct {
        QGroupBox* g;
        int largura, altura;
    } tamanhos[] = {{GroupBoxCMD86, 537, 505}, {GroupBoxCMD87, 537, 505}, {GroupBoxCMD88, 641, 289},
                    {GroupBoxCMD89, 665, 305}, {GroupBoxCMD8A, 593, 401}, {GroupBoxCMD8B, 593, 401}};
    // Shows one box and hides the other five. The geometry has to be set before showing because
    // FecharGrupo shrinks a box: command 88 goes from 89 x 25 back to 641 x 289.
    for (const auto& t : tamanhos) {
        if (t.g == grupo) {
            t.g->setGeometry(8, 48, t.largura, t.altura);
            t.g->show();
        } else {
            t.g->hide();
        }
    }
}

// Leaves the texts in the edits, so a box opened again shows its last reading until a new LER
// replaces them.
void TFormDravikSocNovos_CMD::FecharGrupo(QGroupBox* grupo) {
    grupo->setGeometry(8, 48, 89, 25);
    grupo->hide();
}

void TFormDravikSocNovos_CMD::SpeedButtonCMD86Click() { MostrarGrupo(GroupBoxCMD86); }
void TFormDravikSocNovos_CMD::SpeedButtonCMD87Click() { MostrarGrupo(GroupBoxCMD87); }
void TFormDravikSocNovos_CMD::SpeedButtonCMD88Click() { MostrarGrupo(GroupBoxCMD88); }
void TFormDravikSocNovos_CMD::SpeedButtonCMD89Click() { MostrarGrupo(GroupBoxCMD89); }
void TFormDravikSocNovos_CMD::SpeedButtonCMD8AClick() { MostrarGrupo(GroupBoxCMD8A); }
void TFormDravikSocNovos_CMD::SpeedButtonCMD8BClick() { MostrarGrupo(GroupBoxCMD8B); }
void TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD86Click() { FecharGrupo(GroupBoxCMD86); }
void TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD87Click() { FecharGrupo(GroupBoxCMD87); }
void TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD88Click() { FecharGrupo(GroupBoxCMD88); }
void TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD89Click() { FecharGrupo(GroupBoxCMD89); }
void TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD8AClick() { FecharGrupo(GroupBoxCMD8A); }
void TFormDravikSocNovos_CMD::SpeedButtonFECHAR_CMD8BClick() { FecharGrupo(GroupBoxCMD8B); }

// Each LER handler pairs a command's parameters with the method that decodes its block. The pair
// must match, because the decoder gets a bare pointer with no length or command number to check.
void TFormDravikSocNovos_CMD::SpeedButtonLER_CMD86Click() { LerComando(kCmd86, &TFormDravikSocNovos_CMD::MostrarPSD86); }
void TFormDravikSocNovos_CMD::SpeedButtonLER_CMD87Click() { LerComando(kCmd87, &TFormDravikSocNovos_CMD::MostrarPSD87); }
void TFormDravikSocNovos_CMD::SpeedButtonLER_CMD88Click() { LerComando(kCmd88, &TFormDravikSocNovos_CMD::MostrarCmd88); }
void TFormDravikSocNovos_CMD::SpeedButtonLER_CMD89Click() { LerComando(kCmd89, &TFormDravikSocNovos_CMD::MostrarCmd89); }
void TFormDravikSocNovos_CMD::SpeedButtonLER_CMD8AClick() { LerComando(kCmd8A, &TFormDravikSocNovos_CMD::MostrarCmd8A); }
void TFormDravikSocNovos_CMD::SpeedButtonLER_CMD8BClick() { LerComando(kCmd8B, &TFormDravikSocNovos_CMD::MostrarCmd8B); }

void TFormDravikSocNovos_CMD::LerComando(const ParametrosComando& comando,
                                         void (TFormDravikSocNovos_CMD::*mostrar)(const uint8_t*)) {
    // The module's commands are a factory function.
    if (LoginNormal != 0)
        return;
    // The job can run later than the click, and the window may be gone by then. QPointer turns
    // null when the window is destroyed, which the lambda tests instead of using this.
    QPointer<TFormDravikSocNovos_CMD> janela(this);
    ExecutarQuandoLivre([janela, comando, mostrar] {
        if (!janela)
            return;
        SemReordenar = 85;
        AlinharEnderecoCadastro();
        // Taken after AlinharEnderecoCadastro, so that a change the call makes to the address is
        // included. The cast keeps the low eight bits; the full value is what EnderecoValido tests
        // before anything is sent.
        const uint8_t unidade = static_cast<uint8_t>(EnderecoCadastro);
        // Two bytes per register: a quantidade of 10 gives a buffer of 20 bytes.
        std::vector<uint8_t> bloco(static_cast<size_t>(2 * comando.quantidade));
        bool escrito = false;
        int lidos = 0;
        {
            // The coil and its read go out whole, whatever window the operator leaves meanwhile.
            const ComandoDoOperador emCurso;
            // The && keeps the coil from being written when the address is not valid. That case
            // leaves escrito false and ends in the plain communication error, like a write that
            // failed.
            escrito = EnderecoValido(EnderecoCadastro) && EscreverCoil(unidade, comando.coil, 1) == kFeito;
            if (escrito)
                lidos = LerInputRegisters(unidade, comando.registro, comando.quantidade, bloco.data(),
                                          static_cast<int>(bloco.size()));
        }
        // A short read counts as a failure just like an error code, so a partly filled block does
        // not reach the decoder and the fields keep their earlier texts.
        if (!escrito || lidos != comando.quantidade) {
            // The module took the command when only its read failed: the operator is told so.
            plataforma::CursorEspera(false);
            AvisarResultadoComando(janela, QStringLiteral("Atenção"),
                                   escrito ? QStringLiteral("ERRO DE COMUNICAÇÃO\n\nO comando foi enviado, mas sua "
                                                            "resposta não foi lida.")
                                           : QStringLiteral("ERRO DE COMUNICAÇÃO"),
                                   plataforma::Icone::Erro);
            return;
        }
        // Tested a second time because the window may have been destroyed while the exchange with
        // the module was running.
        if (janela)
            (janela->*mostrar)(bloco.data());
    }, sender());
}

void TFormDravikSocNovos_CMD::MostrarPSD86(const uint8_t* b) { MostrarPSD(b, {}); }
void TFormDravikSocNovos_CMD::MostrarPSD87(const uint8_t* b) { MostrarPSD(b, QStringLiteral("_87")); }

// Shared by commands 86 and 87, whose blocks have one layout; the suffix alone decides which box
// is filled. The decoded arrays count from 0 and the edits from 1, so t.media[0] goes to
// EditPSDM1.
void TFormDravikSocNovos_CMD::MostrarPSD(const uint8_t* b, const QString& sufixo) {
    const TextosPSD t = DecodificarPSD(b);
    for (int i = 0; i < 16; ++i)
        Campo(Nome("EditPSDI%1", i + 1, sufixo))->setText(t.intervalo[i]);
    for (int i = 0; i < 16; ++i)
        Campo(Nome("EditPSDM%1", i + 1, sufixo))->setText(t.media[i]);
    for (int i = 0; i < 16; ++i)
        Campo(Nome("EditPSDS%1", i + 1, sufixo))->setText(t.desvio[i]);
}

void TFormDravikSocNovos_CMD::MostrarCmd88(const uint8_t* b) {
    const TextosCmd88 t = DecodificarCmd88(b);
    for (int i = 0; i < 13; ++i) {
        Campo(Nome("EditP%1", i + 1))->setText(t.valor[i]);
        // Unit labels exist for P1 to P10 only, so Rotulo would give null from P11 on.
        if (i < 10)
            Rotulo(Nome("Label_P%1", i + 1))->setText(t.unidade[i]);
    }
}

// The loop limits 8, 15, 4 and 2 repeat the numbers of edits created for the command 89 box and
// must change together with them.
void TFormDravikSocNovos_CMD::MostrarCmd89(const uint8_t* b) {
    const TextosCmd89 t = DecodificarCmd89(b);
    for (int i = 0; i < 8; ++i)
        Campo(Nome("Edit_e%1", i + 1))->setText(t.eletrico[i]);
    for (int i = 0; i < 15; ++i)
        Campo(Nome("Edit_m%1", i + 1))->setText(t.mecanico[i]);
    for (int i = 0; i < 4; ++i)
        Campo(Nome("EditMSP%1", i + 1))->setText(t.status[i]);
    Campo(QStringLiteral("EditMEP1"))->setText(t.erro[0]);
    Campo(QStringLiteral("EditMEP2"))->setText(t.erro[1]);
}

void TFormDravikSocNovos_CMD::MostrarCmd8A(const uint8_t* b) {
    MostrarAssinatura(b, GroupBoxCMD8A, QStringLiteral("Edit"));
}
void TFormDravikSocNovos_CMD::MostrarCmd8B(const uint8_t* b) {
    MostrarAssinatura(b, GroupBoxCMD8B, QStringLiteral("Edit8B_"));
}

// Fills either signature box with the same decoder. The search starts from the given box, and the
// prefix must be the one passed to GrupoCmd8A for it, or findChild returns null.
void TFormDravikSocNovos_CMD::MostrarAssinatura(const uint8_t* b, QGroupBox* grupo, const QString& prefixo) {
    const TextosCmd8A t = DecodificarCmd8A(b);
    // Edit12 (the reserved counter, the block's last registers) comes last.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 12})
        grupo->findChild<QLineEdit*>(prefixo + QString::number(n))->setText(t.texto[n - 1]);
}

#include "moc_DravikSocNovosCMDs.cpp"
