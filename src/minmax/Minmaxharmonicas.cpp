/*
 * Builds the harmonic minima and maxima dialog in code: two columns, minima on the left, with six
 * groups of six cells in each, 72 cells in all. The cells are held in no member, so code outside
 * the constructor has to find them by object name, made of quantity, order and side; changing a
 * name breaks that lookup. The reset button is enabled or disabled at each showing, and its click
 * hands the work to ZerarMinMaxNG.
 */
#include "minmax/Minmaxharmonicas.h"

#include "core/Password.h"
#include "minmax/MinMaxNG.h"
#include "platform/Controles.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

plataforma::Instancia<TFormMinMax_Harm> FormMinMax_Harm;

TFormMinMax_Harm::TFormMinMax_Harm(QWidget* parent) : QDialog(parent) {
    PrepararJanelaMinMaxNG(this, "FormMinMax_Harm", QStringLiteral("Mínimos e Máximos das Harmônicas"), 10, 676, 446);
    const QFont fonte = font();
    const char* const grandezas[] = {"U1", "U2", "U3", "I1", "I2", "I3"};
    for (int lado = 0; lado < 2; ++lado) {
        const bool maximos = lado == 1;
        auto* coluna = plataforma::Controle<QGroupBox>(this, maximos ? "GroupBox7" : "GroupBoxMin_NG");
        coluna->setTitle(maximos ? QStringLiteral("Máximos") : QStringLiteral("Mínimos"));
        QFont negrito = coluna->font();
        negrito.setBold(true);
        coluna->setFont(negrito);
        coluna->setGeometry(maximos ? 346 : 10, 8, 320, 368);
        for (int g = 0; g < 6; ++g) {
            auto* grupo = new QGroupBox(QStringLiteral("Harmônicas ") + QString::fromLatin1(grandezas[g]), coluna);
            // The minima groups are GroupBox1 to GroupBox6. The maxima add 7 and run from
            // GroupBox8 to GroupBox13, because GroupBox7 is already the name of their own column.
            grupo->setObjectName(QStringLiteral("GroupBox%1").arg(g + 1 + (maximos ? 7 : 0)));
            QFont normal = fonte;
            normal.setBold(false);   // only the two columns' captions are bold
            grupo->setFont(normal);
            // Three groups to a row: g = 4 (I2) falls in column 1 of row 1, so x = 110 and y =
            // 191.
            grupo->setGeometry(6 + 104 * (g % 3), 18 + 173 * (g / 3), 99, 169);
            for (int h = 2; h <= 7; ++h) {
                // For U1, order 2 and the minima this gives U1H2Min, hence the cell
                // EditHarmU1H2Min and its label LabelHarmU1H2Min.
                const QString sufixo = QStringLiteral("%1H%2%3")
                                           .arg(QString::fromLatin1(grandezas[g]))
                                           .arg(h)
                                           .arg(maximos ? QStringLiteral("Max") : QStringLiteral("Min"));
                const int y = 20 + 24 * (h - 2);
                auto* rotulo = new QLabel(QStringLiteral("H%1:").arg(h), grupo);
                rotulo->setObjectName(QStringLiteral("LabelHarm") + sufixo);
                rotulo->setGeometry(6, y + 3, 24, 15);
                auto* edit = new QLineEdit(grupo);
                edit->setObjectName(QStringLiteral("EditHarm") + sufixo);
                // Display only.
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
                edit->setGeometry(30, y, 63, 21);
            }
        }
    }
    SpeedButtonZerar = plataforma::Controle<QToolButton>(this, "SpeedButtonZerar", QStringLiteral("Zerar MinMax"));
    SpeedButtonZerar->setGeometry(230, 392, 97, 28);
    SpeedButtonFechar = plataforma::Controle<QToolButton>(this, "SpeedButtonFechar", QStringLiteral("Fechar"));
    SpeedButtonFechar->setGeometry(349, 392, 97, 28);
    connect(SpeedButtonZerar, &QToolButton::clicked, this, &TFormMinMax_Harm::SpeedButtonZerarClick);
    connect(SpeedButtonFechar, &QToolButton::clicked, this, &TFormMinMax_Harm::SpeedButtonFecharClick);
}

TFormMinMax_Harm::~TFormMinMax_Harm() = default;

void TFormMinMax_Harm::showEvent(QShowEvent* evento) {
    // Read at each showing, so a change of AcessoRestrito while the window is open reaches the
    // button at the next showing.
    SpeedButtonZerar->setEnabled(AcessoRestrito == 0);
    QDialog::showEvent(evento);
}

void TFormMinMax_Harm::SpeedButtonZerarClick() { ZerarMinMaxNG(this, SpeedButtonZerar); }

void TFormMinMax_Harm::SpeedButtonFecharClick() { close(); }

#include "moc_Minmaxharmonicas.cpp"
