/*
 * Builds the About window at fixed positions and supplies the program name and version text used
 * in window captions and headers. The constructor creates the controls, then FormCreate fills in
 * the texts, hides the link rows, closes the gap they leave and loads the pictures. The window and
 * the text functions draw on the same two constants, so a new version number is changed in one
 * place.
 */
#include "core/Sobre.h"

#include "core/DispositivoAtual.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

plataforma::Instancia<TFormSobre> FormSobre;

namespace {

const QString kPrograma = QStringLiteral("Xelorread TCP/IP");
const QString kVersao = QStringLiteral("1.99");

// Edition settings: where the maker's page and support mailbox are. The links are hidden in
// this edition, so they are never offered to the operator.
const QString kEnderecoSite = QStringLiteral("https://www.example.com/");
const QString kEmailSuporte = QStringLiteral("suporte@example.com");

// Horizontal positions derive from this width: the 270-wide logo starts at (320 - 270) / 2 = 25,
// and the 75-wide button at 122 after integer division.
constexpr int kLargura = 320;

// The parent given here owns the label and deletes it.
QLabel* Rotulo(QWidget* pai, const char* nome) {
    auto* r = new QLabel(pai);
    r->setObjectName(QString::fromLatin1(nome));
    return r;
}

} // namespace

QString TextoProgramaVersao() { return QStringLiteral("%1 Versão %2").arg(kPrograma, kVersao); }

TFormSobre::TFormSobre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSobre"));
    // It talks to no device.
    SemDispositivo(this);

    ImageLogo = Rotulo(this, "ImageLogo");
    ImageLogo->setGeometry((kLargura - 270) / 2, 8, 270, 90);
    // The picture is stretched to the label's 270 by 90 whatever its own proportions.
    ImageLogo->setScaledContents(true);
    ImageLogo->setAlignment(Qt::AlignCenter);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Sunken);
    Panel2->setGeometry(8, 104, kLargura - 16, 56);
    // Children of Panel2 are placed relative to it: x 10, y 12 here is x 18, y 116 in the window.
    Image1 = Rotulo(Panel2, "Image1");
    Image1->setGeometry(10, 12, 32, 32);
    Image1->setScaledContents(true);
    LabelVersao = Rotulo(Panel2, "LabelVersao");
    // The width is 320 - 16 - 60 = 244, so the label ends at 296 in a panel 304 wide, leaving 8 on
    // the right.
    LabelVersao->setGeometry(52, 8, kLargura - 16 - 60, 40);
    LabelVersao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    LabelVisite = Rotulo(this, "LabelVisite");
    LabelVisite->setGeometry(8, 170, 60, 16);
    LabelSite = Rotulo(this, "LabelSite");
    LabelSite->setGeometry(72, 170, kLargura - 80, 16);
    // The single argument fills both places of %1, the target and the visible text.
    LabelSite->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(kEnderecoSite));
    LabelSite->setOpenExternalLinks(true);
    LabelSuporte = Rotulo(this, "LabelSuporte");
    LabelSuporte->setGeometry(8, 190, 60, 16);
    LabelEmail = Rotulo(this, "LabelEmail");
    LabelEmail->setGeometry(72, 190, kLargura - 80, 16);
    LabelEmail->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(kEmailSuporte));
    LabelEmail->setOpenExternalLinks(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 166, kLargura - 16, 2);

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry((kLargura - 75) / 2, 200, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    setFixedWidth(kLargura);
    // Must come last, because FormCreate uses the labels and the button through their pointers,
    // which are null until created above.
    FormCreate();
}

TFormSobre::~TFormSobre() = default;

void TFormSobre::FormCreate() {
    setWindowTitle(QStringLiteral("Sobre"));
    LabelVersao->setText(QStringLiteral("%1 %2 %3").arg(kPrograma, QStringLiteral("Versão"), kVersao));
    LabelVisite->setText(QStringLiteral("Visite"));
    LabelSuporte->setText(QStringLiteral("Suporte"));

    // Children hidden explicitly stay hidden when the dialog itself is shown.
    for (QLabel* r : {LabelVisite, LabelSite, LabelSuporte, LabelEmail})
        r->hide();
    // With the link rows gone the button moves up from 200 to 175. It then ends at 200, leaving 35
    // below it in the height of 235.
    BitBtn1->move(BitBtn1->x(), 175);
    setFixedHeight(235);

    // Both pictures come from "res" under the current directory. A missing or unreadable
    // file leaves its picture blank: the main window's start-up reports these same files.
    const QDir res(QDir::current().filePath(QStringLiteral("res")));
    Image1->setPixmap(QPixmap(res.filePath(QStringLiteral("Xelorread.ico"))));
    ImageLogo->setPixmap(QPixmap(res.filePath(QStringLiteral("ulvar1.bmp"))));
}

QString TituloVersao(const QString& texto) {
    // All three texts go in one arg call, so a "%1" inside texto is kept as typed rather than
    // replaced. Shorter texts pass whole; an empty one leaves the caption ending in a space.
    return QStringLiteral("%1 v%2 %3").arg(kPrograma, kVersao, texto.left(40));
}

// A null window is ignored, so callers need not test for it.
void MostrarVersao(QWidget* janela, const QString& texto) {
    if (janela)
        janela->setWindowTitle(TituloVersao(texto));
}

#include "moc_Sobre.cpp"
