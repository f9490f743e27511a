/*
 * Builds the text of a reading report from what the reading window shows and passes it to the
 * print form. LigarImpressaoLeitura hangs the print action on the window; when it fires,
 * ImprimirRelatorioLeitura refills the memo with LinhasRelatorioLeitura and starts the output.
 * Relatorio chooses the sections by model, version and connection value and appends them to one
 * list in printed order. Control names are put together from prefixes, sides and numbers, so a
 * control renamed in the window must be renamed here too. Columns line up through the padding done
 * by LinhaFormatada.
 */
#include "reports/RelatorioLeitura.h"

#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "platform/Tempo.h"
#include "reading/BlocosLeitura.h"
#include "reading/PomekLer.h"
#include "reports/TelaLeitura.h"
#include "reports/imprime.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

// A small printf that knows only %s, %Ns, %-Ns and %%. Widths count QChars, not UTF-8 bytes, so
// accented labels stay aligned. A width is a minimum: longer text is kept whole and pushes the
// rest of the line right. "%s %12s %-5s" with "F....:", "60,00" and "Hz" gives the label, a space,
// seven spaces and "60,00", a space, then "Hz" and three spaces. Missing arguments print as empty
// text and surplus ones are ignored.
QString LinhaFormatada(QStringView formato, std::initializer_list<QString> argumentos) {
    QString linha;
    auto arg = argumentos.begin();
    for (qsizetype i = 0; i < formato.size(); ++i) {
        const QChar c = formato[i];
        if (c != u'%' || i + 1 >= formato.size()) {
            linha += c;
            continue;
        }
        if (formato[i + 1] == u'%') {
            linha += u'%';
            ++i;
            continue;
        }
        qsizetype k = i + 1;
        const bool esquerda = formato[k] == u'-';
        if (esquerda)
            ++k;
        int largura = 0;
        while (k < formato.size() && formato[k].isDigit())
            largura = largura * 10 + formato[k++].digitValue();
        // Not a text field after all: only the % is copied and i stays on it, so the following
        // characters come out as ordinary text and no argument is used up.
        if (k >= formato.size() || formato[k] != u's') {
            linha += c;
            continue;
        }
        const QString texto = arg != argumentos.end() ? *arg++ : QString();
        linha += esquerda ? texto.leftJustified(largura) : texto.rightJustified(largura);
        // Leaves i on the 's'; the loop's own step then moves past it.
        i = k;
    }
    return linha;
}

namespace {

using namespace relatorio_leitura;

// With six-character labels the values of kQuatro end at columns 19, 39, 59 and 79. The Extremos
// formats widen the third value by two, which moves the ends to 19, 39, 61 and 81. Headings and
// hand-written rows elsewhere are spaced to suit, so a width changed here has to be followed
// there.
constexpr const char* kUmValor = "%s %12s %-5s";
constexpr const char* kQuatro = "%s %12s %-5s %13s %-5s %13s %-5s %13s %-5s";
constexpr const char* kTres = "%s %12s %-5s %13s %-5s %13s %-5s";
constexpr const char* kQuatroExtremos = "%s %12s %-5s %13s %-5s %15s %-5s %13s %-5s";
constexpr const char* kTresExtremos = "%s %12s %-5s %13s %-5s %15s %-5s";

// Good for one report: Montar appends to linhas_ without clearing it, so a second call on the same
// object would repeat everything.
class Relatorio : Tela {
public:
    explicit Relatorio(TFormPomekLer* j) : Tela(j), j_(j) {}

    QStringList Montar();

private:
    void Linha(const char* formato, std::initializer_list<QString> argumentos) {
        linhas_ << LinhaFormatada(QString::fromUtf8(formato), argumentos);
    }
    // The two leading line breaks become two blank lines above the heading when a memo entry is
    // split at its CRs.
    void Titulo(const char* texto) { linhas_ << QStringLiteral("\r\n\r\n") + QString::fromUtf8(texto); }
    // `edit` and `unidade` are control names, not texts; T turns them into what is printed.
    void Um(const char* rotulo, const QString& edit, const QString& unidade) {
        Linha(kUmValor, {QString::fromUtf8(rotulo), T(edit), T(unidade)});
    }
    // Values `Edit<prefixo><n>` with their units `Label<prefixo><n>` for n from `de` to `ate`.
    void Colunas(const char* formato, const char* rotulo, const QString& prefixo, int de, int ate,
                 bool semUnidade = false) {
        // Room for four columns, so `ate` may exceed `de` by 3 at most. Slots count from `de`: the
        // prefix "UFF" from 1 to 3 puts EditUFF1 in v[0] and EditUFF3 in v[2].
        QString v[4], u[4];
        for (int n = de; n <= ate; ++n) {
            v[n - de] = T(QStringLiteral("Edit%1%2").arg(prefixo).arg(n));
            // Without units the entries stay empty but are still padded, so the values keep their
            // columns.
            if (!semUnidade)
                u[n - de] = T(QStringLiteral("Label%1%2").arg(prefixo).arg(n));
        }
        const QString r = QString::fromUtf8(rotulo);
        // The format has to match the range: four columns pass nine arguments, otherwise seven are
        // passed for three columns.
        if (ate - de == 3)
            Linha(formato, {r, v[0], u[0], v[1], u[1], v[2], u[2], v[3], u[3]});
        else
            Linha(formato, {r, v[0], u[0], v[1], u[1], v[2], u[2]});
    }

    void Abertura();
    void Status();
    void Configuracao();
    void Instantaneos();
    void FaseFase();
    void THDEMaximos();
    void Energias();
    void Demandas();
    void EnergiasFase();
    void MinimosMaximos(const char* lado, const char* titulo);
    void TemperaturaEAnalogicas();
    void EntradasSaidas();
    // The DC meter: a total and three channels.
    void TitulosDC() { Linha("%21s%15s%20s%20s\n", {QStringLiteral("Total"), QStringLiteral("L1"), QStringLiteral("L2"),
                                                     QStringLiteral("L3")}); }
    void GrupoDC(const char* rotulo, const NomesDC& nomes);
    void InstantaneosDC(const QString& sufixo);
    void EnergiasDC();
    void CargasDemandasDC();
    void GeradorEAlarmes();

    // Kept for the questions that need the window itself, such as whether a tab is visible or
    // which controls hold the status lists.
    TFormPomekLer* j_;
    QStringList linhas_;
    // These four values are copied when the object is made, so all sections of a report choose by
    // the same model, version, firmware and connection value.
    const int m_ = ModeloAtual;
    const int v_ = VersaoAtual;
    const int fw_ = FirmwareAtual;
    const int tl_ = TipoLigacao;
};

// The order of the calls is the order on paper. Model 244 takes the DC sections in place of the AC
// ones for instantaneous values and energies; the remaining tests add blocks by model. Some
// sections, such as Demandas, are called for every model and decide inside what to print.
QStringList Relatorio::Montar() {
    Abertura();
    if (AbaVisivel(j_->TabSheetStatus))
        Status();
    Configuracao();
    Titulo("MEDIÇÕES INSTANTÂNEAS");
    if (m_ != 244) {
        Instantaneos();
    } else {
        // The three passes differ only in the suffix added to the control names: none for the
        // present values, then "min" and "max".
        InstantaneosDC({});
        Titulo("INSTANTÂNEAS - MÍNIMOS");
        InstantaneosDC(QStringLiteral("min"));
        Titulo("INSTANTÂNEAS - MÁXIMOS");
        InstantaneosDC(QStringLiteral("max"));
    }
    if (NovoAC(m_) && Em(tl_, {0, 48}))
        FaseFase();
    if (Classico(m_) || m_ == 176)
        THDEMaximos();
    Titulo("ENERGIAS");
    if (m_ != 244) {
        Energias();
    } else {
        EnergiasDC();
        CargasDemandasDC();
    }
    Demandas();
    if (NovoACSem176(m_))
        EnergiasFase();
    if (NovoAC(m_)) {
        MinimosMaximos("Min", "MÍNIMOS");
        MinimosMaximos("Max", "MÁXIMOS");
    }
    if (m_ == 176)
        TemperaturaEAnalogicas();
    if (m_ == 96)
        EntradasSaidas();
    if (m_ == 68)
        GeradorEAlarmes();
    return linhas_;
}

// The status tab decides where errors appear: when it is visible Montar prints its lists in a
// section of their own, and when it is not the error text goes at the end of the IP address line.
void Relatorio::Abertura() {
    const QString software = LinhaFormatada(u"%s %s %s", {QStringLiteral("Xelorread TCP/IP"), QStringLiteral("Versão"),
                                                           QStringLiteral("1.99")});
    const QDateTime agora = plataforma::AgoraPC();
    Linha("%s %-25s %34s %s", {QStringLiteral("Software...:"), software, QStringLiteral("Data..:"),
                               agora.date().toString(QStringLiteral("dd/MM/yy"))});
    Linha("%s %-25s %34s %s", {QStringLiteral("Código.....:"), T(QStringLiteral("EditModelo")), QStringLiteral("Hora..:"),
                               plataforma::AgoraPC().time().toString(QStringLiteral("hh:mm:ss"))});
    Linha("%s %-6s", {QStringLiteral("Série......:"), T(QStringLiteral("EditNSerie"))});
    if (AbaVisivel(j_->TabSheetStatus))
        Linha("%s %-6s", {QStringLiteral("Endereço IP:"), T(QStringLiteral("EditEnd"))});
    else
        Linha("%s %-6s %55s %s", {QStringLiteral("Endereço IP:"), T(QStringLiteral("EditEnd")), QStringLiteral("Estado:"),
                                  T(QStringLiteral("LabelCodErro"))});
    // If no tag can be had the line is still printed, with nothing after its caption.
    if (m_ == 161 && v_ == 48)
        Linha("%s %-6s", {QStringLiteral("Descrição TAG:"), LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString())});
    Linha("%s %-6s", {QStringLiteral("Descrição..:"), T(QStringLiteral("EditDescr"))});
    Linha("%s %-6s", {QStringLiteral("Versão.....:"), T(QStringLiteral("EditVersao"))});
}

void Relatorio::Status() {
    const struct {
        QListWidget* lista;
        const char* titulo;
    } listas[] = {{j_->ListBoxStatusMedidor, "CÓDIGOS DE ERRO MEDIDOR"}, {j_->ListBoxStatusModulo, "CÓDIGOS DE ERRO MÓDULO"}};
    for (const auto& l : listas) {
        // An empty list prints no heading either.
        if (l.lista->count() == 0)
            continue;
        Titulo(l.titulo);
        for (int i = 0; i < l.lista->count(); ++i)
            Linha("%s", {l.lista->item(i)->text()});
    }
}

void Relatorio::Configuracao() {
    Titulo("PARÂMETROS DE CONFIGURAÇÃO");
    // Each code yields both control names: "TP" tests LabelTP for visibility and prints EditTP. A
    // parameter whose label is hidden is left out altogether.
    for (const char* r : {"TP", "TC", "KE", "TL", "TI"}) {
        const QString nome = QString::fromLatin1(r);
        if (Visivel(QStringLiteral("Label") + nome))
            Linha("%s %12s", {nome + QStringLiteral("...:"), T(QStringLiteral("Edit") + nome)});
    }
}

// Each row runs from control 0 to control 3, so EditUFN0 fills the first column and EditUFN1 to
// EditUFN3 the next three.
void Relatorio::Instantaneos() {
    Colunas(kQuatro, "U....:", QStringLiteral("UFN"), 0, 3);
    Colunas(kQuatro, "I....:", QStringLiteral("I"), 0, 3);
    Colunas(kQuatro, "P....:", QStringLiteral("P"), 0, 3);
    Colunas(kQuatro, "Q....:", QStringLiteral("Q"), 0, 3);
    Colunas(kQuatro, "S....:", QStringLiteral("S"), 0, 3);
    // The last argument says there are no units; otherwise Colunas would ask for LabelPF0 to
    // LabelPF3.
    Colunas(kQuatro, "FP...:", QStringLiteral("PF"), 0, 3, true);
    Um("F....:", QStringLiteral("EditF0"), QStringLiteral("LabelF0"));
    if (ImprimeNeutro(m_, v_, fw_))
        Um("IN...:", QStringLiteral("EditINeutro"), QStringLiteral("LabelINeutro"));
}

void Relatorio::FaseFase() {
    Titulo("FASE-FASE");
    // The headings end at columns 17, 37 and 57, two short of the right edge of the values below
    // them, and keep the same step of 20.
    Linha("%17s%20s%20s\n", {QStringLiteral("L12"), QStringLiteral("L23"), QStringLiteral("L31")});
    Colunas(kTres, "U....:", QStringLiteral("UFF"), 1, 3);
}

void Relatorio::THDEMaximos() {
    linhas_ << QStringLiteral("\r\n\r\n");
    // Passed as an argument, where a single % is enough: LinhaFormatada does not scan inserted
    // text for formats.
    const QString pc = QStringLiteral("%");
    for (const char* g : {"U", "I"}) {
        const QString e = QStringLiteral("EditTHD") + QString::fromLatin1(g);
        // The wide first field leaves the first column of the kQuatro rows blank: the values end
        // at columns 38, 57 and 76, close to the 39, 59 and 79 of the numbered columns there.
        Linha("%s %31s %-5s %12s %-5s %12s %-5s",
              {QStringLiteral("THD %1:").arg(QString::fromLatin1(g)), T(e + u'1'), pc, T(e + u'2'), pc, T(e + u'3'), pc});
    }
    Titulo("MÁXIMO TRIFÁSICO");
    Um("U MÁX:", QStringLiteral("EditUMax0"), QStringLiteral("LabelUMax0"));
    Linha("%s %12s %-5s\n", {QStringLiteral("I MÁX:"), T(QStringLiteral("EditIMax0")), T(QStringLiteral("LabelIMax0"))});
}

// Models leave at different points: 68 after EA+, 96 after ER+, and the others go on to all four
// energies. ES follows only for the models NovoACSem176 accepts.
void Relatorio::Energias() {
    Um("EA+..:", QStringLiteral("EditEAP"), QStringLiteral("LabelEAPuni"));
    if (m_ == 68)
        return;
    if (m_ == 96) {
        Um("ER+..:", QStringLiteral("EditERP"), QStringLiteral("LabelERPuni"));
        return;
    }
    Um("EA-..:", QStringLiteral("EditEAN"), QStringLiteral("LabelEANuni"));
    Um("ER+..:", QStringLiteral("EditERP"), QStringLiteral("LabelERPuni"));
    Um("ER-..:", QStringLiteral("EditERN"), QStringLiteral("LabelERNuni"));
    if (NovoACSem176(m_))
        Um("ES...:", QStringLiteral("EditES"), QStringLiteral("LabelESuni"));
}

void Relatorio::Demandas() {
    if (Em(m_, {96, 115, 116, 128}) || Classico(m_)) {
        Titulo("DEMANDAS");
        Um("DA...:", QStringLiteral("EditDA"), QStringLiteral("LabelDAuni"));
        Um("MDA..:", QStringLiteral("EditDAM"), QStringLiteral("LabelDAMuni"));
    }
    // Every model let in here also passes the test above, so these lines fall under the heading
    // printed there. A model added to this test alone would get them without a heading.
    if (Em(m_, {116, 128}) || Classico(m_)) {
        Um("DS...:", QStringLiteral("EditDS"), QStringLiteral("LabelDSuni"));
        Um("MDS..:", QStringLiteral("EditDSM"), QStringLiteral("LabelDSMuni"));
    }
    if (NovoACSem176(m_)) {
        Um("DR...:", QStringLiteral("EditDR"), QStringLiteral("LabelDRuni"));
        Um("MDR..:", QStringLiteral("EditDRMAX"), QStringLiteral("LabelDRMAXuni"));
        Um("DI...:", QStringLiteral("EditDI"), QStringLiteral("LabelDIuni"));
        Um("MDI..:", QStringLiteral("EditDIMAX"), QStringLiteral("LabelDIMAXuni"));
    }
}

void Relatorio::EnergiasFase() {
    // Which phases print for each connection value: 0 and 48 give all three, 1 gives phases 1 and
    // 3, 2 gives phase 1 alone, and other values give none.
    const bool fases[3] = {Em(tl_, {0, 1, 2, 48}), Em(tl_, {0, 48}), Em(tl_, {0, 1, 48})};
    for (int f = 1; f <= 3; ++f) {
        if (!fases[f - 1])
            continue;
        const QByteArray n = QByteArray::number(f);
        // The joined text is a temporary that lives until the call ends, which is enough because
        // Titulo makes its own copy.
        Titulo(("ENERGIAS FASE " + n).constData());
        const struct {
            const char *rotulo, *nome;
        } linhas[] = {{"EA%1+.:", "EAP"}, {"ER%1+.:", "ERP"}, {"EA%1-.:", "EAN"}, {"ER%1-.:", "ERN"}, {"ES%1..:", "ES"}};
        for (const auto& l : linhas) {
            // For phase 2 the first row has the caption "EA2+.:", the value EditEAP2 and the unit
            // LabelEAP2uni. The %1 in the captions is filled by QString::arg before LinhaFormatada
            // sees the text.
            const QString nome = QString::fromLatin1(l.nome) + QString::number(f);
            Um(QString::fromLatin1(l.rotulo).arg(f).toUtf8().constData(), QStringLiteral("Edit") + nome,
               QStringLiteral("Label") + nome + QStringLiteral("uni"));
        }
    }
}

// `lado` goes into the middle of each control name: "Min" leads to EditMinUFN0 and LabelMinUFN0,
// "Max" to EditMaxUFN0 and LabelMaxUFN0. `titulo` is only the printed heading.
void Relatorio::MinimosMaximos(const char* lado, const char* titulo) {
    const QString l = QString::fromLatin1(lado);
    const QString t = QString::fromUtf8(titulo);
    linhas_ << QStringLiteral("\r\n") + t;
    Linha("%22s %14s %21s %19s\n", {QStringLiteral("TRIFÁSICO"), QStringLiteral("L12"), QStringLiteral("L23"),
                                     QStringLiteral("L31")});
    Colunas(kQuatroExtremos, "U....:", l + QStringLiteral("UFN"), 0, 3);
    Colunas(kQuatroExtremos, "I....:", l + QStringLiteral("I"), 0, 3);
    Um("In...:", QStringLiteral("Edit%1INeutro").arg(l), QStringLiteral("Label%1INeutro").arg(l));
    linhas_ << QStringLiteral("\r\n\r\n") + t + QStringLiteral(" - FASE-FASE");
    Colunas(kTresExtremos, "U....:", l + QStringLiteral("UFF"), 1, 3);
    linhas_ << QStringLiteral("\n");
    Linha("%36s%22s%20s\n", {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")});
    Colunas(kQuatroExtremos, "P....:", l + QStringLiteral("P"), 0, 3);
    Colunas(kQuatroExtremos, "Q....:", l + QStringLiteral("Q"), 0, 3);
    Colunas(kQuatroExtremos, "S....:", l + QStringLiteral("S"), 0, 3);
    const QString pf = QStringLiteral("Edit%1PF").arg(l);
    // There are no units here, so the widths take in their space: the values end at columns 19,
    // 39, 61 and 81, exactly as in the kQuatroExtremos rows above.
    Linha("%s %12s %19s %21s %19s", {QStringLiteral("FP...:"), T(pf + u'0'), T(pf + u'1'), T(pf + u'2'), T(pf + u'3')});
    Linha("%s %11s %3s", {QStringLiteral("Freq.:"), T(QStringLiteral("Edit%1Freq").arg(l)),
                          T(QStringLiteral("Label%1Freq").arg(l))});

    // The THD extremes, when the device gives them in hundredths (model 176 always does; each
    // block asks the others again) and the window shows them: the min/max tab has the THD rows
    // among its other rows, so the first THD edit stands for their group.
    const bool centesimal = m_ == 176 || TemResolucaoCentesimal(j_, static_cast<uint8_t>(EnderecoCadastro));
    const QString thdU = QStringLiteral("Edit%1THDU").arg(l), thdI = QStringLiteral("Edit%1THDI").arg(l);
    // Leaves the whole method, so rows that do not depend on THD have to be added above this
    // point.
    if (!centesimal || !Visivel(thdU + u'1') || T(thdU + u'1').isEmpty())
        return;
    linhas_ << QStringLiteral("\r\n\r\n") + t + QStringLiteral(" - THD U E I");
    Linha("%16s%20s%22s\n", {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")});
    const QString pc = QStringLiteral("%");
    Linha("%s %10s   %-5s %11s   %-5s %13s   %-5s\n",
          {QStringLiteral("THD U:"), T(thdU + u'1'), pc, T(thdU + u'2'), pc, T(thdU + u'3'), pc});
    Linha("%s %10s   %-5s %11s   %-5s %13s   %-5s\n\r\n",
          {QStringLiteral("THD I:"), T(thdI + u'1'), pc, T(thdI + u'2'), pc, T(thdI + u'3'), pc});
}

// The two blocks are independent: a hidden temperature does not hold back the analogue inputs. The
// second test can simply return because nothing comes after that block.
void Relatorio::TemperaturaEAnalogicas() {
    if (Visivel(QStringLiteral("EditTMP"))) {
        Titulo("TEMPERATURA");
        Um("TMP..:", QStringLiteral("EditTMP"), QStringLiteral("LabelCelsus"));
    }
    if (!Visivel(QStringLiteral("GroupBoxEA")))
        return;
    Titulo("ENTRADAS ANALÓGICAS");
    for (int n = 1; n <= 2; ++n)
        Linha("%s %12s %-4s %s", {QStringLiteral("EA%1..:").arg(n), T(QStringLiteral("EditEA%1").arg(n)),
                                  T(QStringLiteral("LabelAna%1Uni").arg(n)), T(QStringLiteral("LabelTipoEA%1").arg(n))});
}

void Relatorio::EntradasSaidas() {
    Titulo("ENTRADAS DIGITAIS");
    // The headings are right-aligned so as to start over left-aligned values: "Estado" begins at
    // column 8 and "Contador" at column 18, where the two fields of the rows below begin.
    Linha("%13s%12s", {QStringLiteral("Estado"), QStringLiteral("Contador")});
    for (int n = 1; n <= 2; ++n)
        Linha("%s %-9s %s", {QStringLiteral("EDP%1.:").arg(n), T(QStringLiteral("EditEDP%1Estado").arg(n)),
                             T(QStringLiteral("EditEDP%1Cont").arg(n))});
    Titulo("SAÍDAS DIGITAIS");
    Linha("%13s", {QStringLiteral("Estado")});
    for (int n = 1; n <= 2; ++n)
        Linha("%s %-9s", {QStringLiteral("SD%1..:").arg(n), T(QStringLiteral("EditSD%1Estado").arg(n))});
}

// `n` holds eight control names in pairs, value then unit: first the total, then L1, L2 and L3, in
// the order of the TitulosDC headings.
void Relatorio::GrupoDC(const char* rotulo, const NomesDC& n) {
    Linha(kQuatro, {QString::fromUtf8(rotulo), T(n[0]), T(n[1]), T(n[2]), T(n[3]), T(n[4]), T(n[5]), T(n[6]), T(n[7])});
}

// `s` is appended to every control name, so "min" reads EditUDCmin with the unit LabelUniDCUmin,
// and an empty suffix reads EditUDC.
void Relatorio::InstantaneosDC(const QString& s) {
    TitulosDC();
    Um("U....:", QStringLiteral("EditUDC") + s, QStringLiteral("LabelUniDCU") + s);
    GrupoDC("I....:", NomesInstantaneoDC('I', s));
    GrupoDC("P....:", NomesInstantaneoDC('P', s));
    Um("P-...:", QStringLiteral("EditPNDC") + s, QStringLiteral("LabelUniDCPN") + s);
}

void Relatorio::EnergiasDC() {
    TitulosDC();
    // The rows come from a table: an entry added to kEnergiasDC is printed with no change here.
    for (const LinhaDC& l : kEnergiasDC)
        GrupoDC(l.rotulo, NomesGrupoDC(l.total, l.canais));
}

void Relatorio::CargasDemandasDC() {
    for (const SecaoDC& s : kSecoesDC) {
        Titulo(s.titulo);
        TitulosDC();
        for (const LinhaDC& l : s.linhas)
            GrupoDC(l.rotulo, NomesGrupoDC(l.total, l.canais));
    }
}

void Relatorio::GeradorEAlarmes() {
    Titulo("GMG");
    Linha("%s %9s h", {QStringLiteral("Operação:"), T(QStringLiteral("EditHorasGMG"))});
    Linha("%s %9s", {QStringLiteral("Partidas:"), T(QStringLiteral("EditPartidasGMG"))});
    // Version 3 ends with the hours and starts; the alarm controls are not even collected for it.
    if (v_ == 3)
        return;
    // Relatorio derives from Tela privately, so it can be passed as one only from inside the
    // class.
    const AlarmesModelo68 a = ColetarAlarmes68(*this);
    Titulo("ALARME");
    Linha("%10s %5s %-2s %25s %5s", {QStringLiteral("U Nominal:"), a.nominalU, QStringLiteral("V"),
                                     QStringLiteral("Supervisão de rede:"), a.supervisao});
    Linha("%10s %5s %-2s %25s %5s %-2s", {QStringLiteral("I Nominal:"), a.nominalI, QStringLiteral("A"),
                                          QStringLiteral("Freq. de retardo..:"), a.retardoF, QStringLiteral("Hz")});
    Linha("%10s %5s %-2s %25s %5s %-2s", {QStringLiteral("P Nominal:"), a.nominalP, QStringLiteral("kW"),
                                          QStringLiteral("Tempo de retardo..:"), a.retardoS, QStringLiteral("s")});
    Titulo("HISTERESE");
    // kCondicoes supplies the caption and unit, `a.linhas` the values, both by the same index; the
    // two must keep the same order.
    for (int i = 0; i < kCondicoesAlarme; ++i)
        Linha("%s %6s %-2s", {QString::fromUtf8(kCondicoes[size_t(i)].rotulo), a.linhas[size_t(i)].histerese,
                              QString::fromUtf8(kCondicoes[size_t(i)].unidade)});
    // Versions 1 and 4 print two alarm blocks, the others that get this far print one. `n` then
    // selects the limit, delay and flag of that alarm.
    const int alarmes = Em(v_, {1, 4}) ? 2 : 1;
    for (int n = 0; n < alarmes; ++n) {
        // The line breaks travel inside the first argument, whose field has no width, so they do
        // not upset the padding of the headings.
        Linha("%s %27s %10s\n", {QStringLiteral("\r\n\r\nALARME%1").arg(n + 1), QStringLiteral("Retardo"),
                                 QStringLiteral("Estado")});
        for (int i = 0; i < kCondicoesAlarme; ++i) {
            const AlarmesModelo68::Linha& l = a.linhas[size_t(i)];
            // `estado` is held once per condition and not per alarm, so with two blocks both show
            // the same text.
            Linha("%s %6s %-2s %6s %1s %2s %-10s",
                  {QString::fromUtf8(kCondicoes[size_t(i)].rotulo), l.limite[n], QString::fromUtf8(kCondicoes[size_t(i)].unidade),
                   l.retardo[n], QStringLiteral("s "), l.flag[n], l.estado});
        }
    }
}

} // namespace

// A null window gives an empty list. Each call makes a new Relatorio and so picks up the current
// model and connection values again.
QStringList LinhasRelatorioLeitura(TFormPomekLer* janela) {
    if (!janela)
        return {};
    return Relatorio(janela).Montar();
}

void ImprimirRelatorioLeitura(TFormPomekLer* janela) {
    // The action may run after the window is gone; the QPointer is then null and nothing is
    // printed.
    QPointer<TFormPomekLer> j(janela);
    // The preview is a window: while the polling loop runs, it comes between two of its requests.
    ExecutarEntreRequisicoes([j] {
        if (j && FormImprime) {
            // Cleared first because the lines are appended; the previous report would otherwise be
            // printed ahead of this one. The text is gathered here, when the action runs, and not
            // when the button is pressed.
            FormImprime->QRMemo->clear();
            FormImprime->QRMemo->append(LinhasRelatorioLeitura(j));
            FormImprime->SequenciaSaida(FormImprime->QuickRep2);
        }
        // Outside the test, so it is reset even when the window or the print form no longer
        // exists.
        CtrlPressionado = 0;
    }, janela ? janela->SpeedButtonImprimir : nullptr);
}

void LigarImpressaoLeitura(TFormPomekLer* janela) {
    if (!janela)
        return;
    QPointer<TFormPomekLer> j(janela);
    // The action holds a guarded pointer instead of the raw one. Calling LigarImpressaoLeitura
    // again merely replaces it.
    janela->ImprimirLeitura = [j] { ImprimirRelatorioLeitura(j); };
}
