#include "prodist/LeituraProdist.h"

#include <QGridLayout>
#include <QLabel>

TFormLeituraProdist* FormLeituraProdist = nullptr;

TFormLeituraProdist::TFormLeituraProdist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormLeituraProdist"));

    // One row per indicator, one column per phase.
    auto* grade = new QGridLayout(this);
    const struct {
        QLabel** membros[3];
        const char* nomes[3];
    } linhas[] = {
        {{&LabelDRP_U1_1008, &LabelDRP_U2_1008, &LabelDRP_U3_1008},
         {"LabelDRP_U1_1008", "LabelDRP_U2_1008", "LabelDRP_U3_1008"}},
        {{&LabelDRC_U1_1008, &LabelDRC_U2_1008, &LabelDRC_U3_1008},
         {"LabelDRC_U1_1008", "LabelDRC_U2_1008", "LabelDRC_U3_1008"}},
        {{&LabelDRP_U1_Andamento, &LabelDRP_U2_Andamento, &LabelDRP_U3_Andamento},
         {"LabelDRP_U1_Andamento", "LabelDRP_U2_Andamento", "LabelDRP_U3_Andamento"}},
        {{&LabelDRC_U1_Andamento, &LabelDRC_U2_Andamento, &LabelDRC_U3_Andamento},
         {"LabelDRC_U1_Andamento", "LabelDRC_U2_Andamento", "LabelDRC_U3_Andamento"}},
        {{&LabelIMT_U1, &LabelIMT_U2, &LabelIMT_U3}, {"LabelIMT_U1", "LabelIMT_U2", "LabelIMT_U3"}},
        {{&LabelITT_U1, &LabelITT_U2, &LabelITT_U3}, {"LabelITT_U1", "LabelITT_U2", "LabelITT_U3"}},
        {{&LabelILT_U1, &LabelILT_U2, &LabelILT_U3}, {"LabelILT_U1", "LabelILT_U2", "LabelILT_U3"}},
    };
    int linha = 0;
    for (const auto& l : linhas) {
        for (int fase = 0; fase < 3; ++fase) {
            QLabel* rotulo = new QLabel(this);
            rotulo->setObjectName(QString::fromLatin1(l.nomes[fase]));
            *l.membros[fase] = rotulo;
            grade->addWidget(rotulo, linha, fase);
        }
        ++linha;
    }
}

TFormLeituraProdist::~TFormLeituraProdist() = default;

#include "moc_LeituraProdist.cpp"
