#include "grouping/AgrupAgreg.h"

#include "core/Emulador.h"
#include "platform/Controles.h"
#include "platform/Estado.h"
#include "platform/Grade.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

TFormAgrupAgreg* FormAgrupAgreg = nullptr;
uint8_t ReiniciarAgrupAgreg = 0;
uint8_t LerAgrupAgreg = 0;

namespace {

plataforma::RegistroReset reset([] {
    ReiniciarAgrupAgreg = 0;
    LerAgrupAgreg = 0;
});

bool GradeHorario(const QString& nome) { return nome.contains(QLatin1String("Horario")); }

} // namespace

TFormAgrupAgreg::TFormAgrupAgreg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormAgrupAgreg"));
    setWindowTitle(QStringLiteral("Agrupamentos e Agregações"));
    auto* raiz = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    raiz->setMenuBar(menus);
    QMenu* qualidade = menus->addMenu(QStringLiteral("&Qualidade de Energia"));
    mnuLer_QEnergia = qualidade->addAction(QStringLiteral("&Exibir"));
    mnuLer_QEnergia->setObjectName(QStringLiteral("mnuLer_QEnergia"));
    mnuLer_QEnergia->setCheckable(true);
    QMenu* thd = menus->addMenu(QStringLiteral("THD´s - Agrupamentos e Agregações"));

    auto* abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("PageControlAgrupAgreg"));
    raiz->addWidget(abas);
    QWidget* pagina = nullptr;
    QHBoxLayout* linha = nullptr;
    // Each value grid opens a page; its time grid stands beside it.
    const auto grade = [&](TStringGrid*& membro, const char* nome) {
        const QString n = QString::fromLatin1(nome);
        if (!GradeHorario(n) || !pagina) {
            pagina = new QWidget(abas);
            linha = new QHBoxLayout(pagina);
            abas->addTab(pagina, n.mid(int(qstrlen("StringGrid"))));
        }
        plataforma::Controle(pagina, membro, nome);
        linha->addWidget(membro);
    };
#define XEL_GRADE(n) grade(n, #n);
    XEL_GRADES_AGRUPAGREG(XEL_GRADE)
#undef XEL_GRADE
    for (TStringGrid* g : findChildren<TStringGrid*>()) {
        // A harmonic grid holds 40 values in two halves of 20 rows; the others up to 7 rows.
        const bool harmonicos = g->objectName().contains(QLatin1String("1_40")) ||
                                g->objectName().contains(QLatin1String("AgrupHarmo")) ||
                                g->objectName().contains(QLatin1String("A10_THD"));
        g->SetRowCount(harmonicos ? 21 : 8);
        g->SetColCount(harmonicos ? 8 : GradeHorario(g->objectName()) ? 3 : 4);
        g->SetFixedCols(0);
    }

    auto* agregacao = new QWidget(this);
    auto* la = new QHBoxLayout(agregacao);
    int vista = 0;
    const auto vistaAgregacao = [&](QAction*& menu, const char* nomeMenu, TShape*& forma, const char* nomeForma) {
        static const char* const periodos[] = {"150/180 Ciclos", "10 Minutos", "2 Horas"};
        menu = thd->addAction(QStringLiteral("Fase %1U - %2").arg(vista % 3 + 1).arg(QLatin1String(periodos[vista / 3])));
        menu->setObjectName(QString::fromLatin1(nomeMenu));
        menu->setCheckable(true);
        plataforma::Controle(agregacao, forma, nomeForma);
        forma->DefinirCor(coremulador::kLima);
        forma->setFixedSize(16, 16);
        forma->hide();
        la->addWidget(forma);
        ++vista;
    };
#define XEL_VISTA(menu, forma) vistaAgregacao(menu, #menu, forma, #forma);
    XEL_VISTAS_AGREGACAO(XEL_VISTA)
#undef XEL_VISTA
    QLineEdit** horas[] = {&EditAgreg10mU1, &EditAgreg10mU2, &EditAgreg10mU3};
    for (int k = 0; k < 3; ++k) {
        const QByteArray nome = "EditAgreg10mU" + QByteArray::number(k + 1);
        QLineEdit* e = plataforma::Controle(agregacao, *horas[k], nome.constData());
        e->setReadOnly(true);
        e->setMaximumWidth(90);
        la->addWidget(e);
    }
    la->addStretch(1);
    raiz->addWidget(agregacao);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("StatusBar2"));
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kPaineisStatusBar2; ++i) {
        paineis_[i] = new QLabel(barra);
        paineis_[i]->setFrameShape(QFrame::Panel);
        paineis_[i]->setFrameShadow(QFrame::Sunken);
        paineis_[i]->setMinimumWidth(i == 5 ? 130 : 24);
        lb->addWidget(paineis_[i], i == kPaineisStatusBar2 - 1 ? 1 : 0);
    }
    raiz->addWidget(barra);
    resize(900, 600);
}

TFormAgrupAgreg::~TFormAgrupAgreg() = default;

QString TFormAgrupAgreg::PainelStatusBar2(int painel) const {
    return painel >= 0 && painel < kPaineisStatusBar2 ? paineis_[painel]->text() : QString();
}

void TFormAgrupAgreg::DefinirPainelStatusBar2(int painel, const QString& texto) {
    if (painel >= 0 && painel < kPaineisStatusBar2)
        paineis_[painel]->setText(texto);
}

namespace {

// Empties the cells below the title row and right of the name column.
void LimparValores(TStringGrid* g) {
    for (int l = 1; l < g->RowCount(); ++l)
        for (int c = 1; c < g->ColCount(); ++c)
            if (!(g->ColCount() == 8 && c == 4 && !GradeHorario(g->objectName())))   // second name column
                g->SetCells(c, l, QString());
}

} // namespace

void TFormAgrupAgreg::mnuReiniciar_QEnergiaClick() {
    LimparValores(StringGridQEnergia);
    LimparValores(StringGridQEnergiaHorario);
    ReiniciarAgrupAgreg = 1;
}

void TFormAgrupAgreg::mnuReiniciar_THDeHarmonicosClick() {
    for (TStringGrid* g : findChildren<TStringGrid*>())
        if (g != StringGridQEnergia && g != StringGridQEnergiaHorario)
            LimparValores(g);
    for (QLineEdit* e : {EditAgreg10mU1, EditAgreg10mU2, EditAgreg10mU3})
        e->clear();
    ReiniciarAgrupAgreg = 1;
}

#include "moc_AgrupAgreg.cpp"
