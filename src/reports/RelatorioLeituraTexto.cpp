// The reading report as a text file: a copy of what the reading window shows, in fixed-width
// columns ("%10s" right-aligned, "%-5s" left-aligned, never cut), the AC sections split by ";".
#include "reports/RelatorioLeitura.h"

#include "core/DispositivoAtual.h"
#include "core/Exportacao.h"
#include "core/RegrasModelo.h"
#include "core/Requisicoes.h"
#include "deviceview/LeiturasVisao.h"
#include "platform/Dialogos.h"
#include "platform/Tempo.h"
#include "reading/PomekLer.h"
#include "reports/TelaLeitura.h"

#include <QDateTime>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>

namespace {

using namespace relatorio_leitura;

// The value ends at a fixed column and its unit starts at one: "60.0" with "Hz" gives six blanks,
// "60.0", a space and "Hz" filled up to five characters. A longer text pushes the rest of its line
// to the right.
constexpr const char* kUm = "%s; %10s %-5s\n";
constexpr const char* kQuatro = "%s; %10s %-5s; %10s %-5s; %10s %-5s; %10s %-5s\n";
// Without the ";" a value with its unit takes 17 characters (1 + 10 + 1 + 5), against 18 in
// kQuatro. The heading lines space their last columns by the same 17 or 18, so a changed width has
// to be changed there too.
constexpr const char* kUmDC = "%s %10s %-5s\n";
constexpr const char* kQuatroDC = "%s %10s %-5s %10s %-5s %10s %-5s %10s %-5s\n";

QString U(const char* texto) { return QString::fromUtf8(texto); }

// Builds one report by appending to texto_, which nothing clears, so an object serves for a single
// call of Montar; LinhasTextoLeitura makes a new one each time. The private base supplies T,
// Visivel and AbaVisivel to the section methods, and Alarmes can still pass *this as a Tela
// because that conversion happens inside the class.
class RelatorioTexto : Tela {
public:
    explicit RelatorioTexto(TFormPomekLer* j) : Tela(j), j_(j) {}

    QStringList Montar();

private:
    // The file's text is written with explicit "\n" line ends, as the formats carry them.
    void L(const char* formato, std::initializer_list<QString> argumentos = {}) {
        texto_ += LinhaFormatada(U(formato), argumentos);
    }
    void Branco() { texto_ += u'\n'; }
    void Um(const char* rotulo, const char* edit, const char* unidade) {
        // T gives an empty text for a name it cannot find, so a misspelt control name shows up as
        // a blank field in an otherwise complete line, not as an error.
        L(kUm, {U(rotulo), T(U(edit)), T(U(unidade))});
    }
    // `Edit<prefixo>n` with `Label<prefixo>n` for n = 0 to 3 (no units: five blanks).
    void Quatro(const char* rotulo, const QString& prefixo, bool semUnidade = false) {
        // With semUnidade the u entries stay empty and "%-5s" pads them to five blanks, which
        // keeps the following values in their columns. Index 0 is the three-phase value and 1 to 3
        // are the phases: "UFN" reads EditUFN0 to EditUFN3 and LabelUFN0 to LabelUFN3.
        QString v[4], u[4];
        for (int n = 0; n < 4; ++n) {
            v[n] = T(QStringLiteral("Edit%1%2").arg(prefixo).arg(n));
            if (!semUnidade)
                u[n] = T(QStringLiteral("Label%1%2").arg(prefixo).arg(n));
        }
        L(kQuatro, {U(rotulo), v[0], u[0], v[1], u[1], v[2], u[2], v[3], u[3]});
    }
    void TitulosDC() { L("%19s%12s%17s%17s\n", {U("Total"), U("L1"), U("L2"), U("L3")}); }
    void GrupoDC(const char* rotulo, const NomesDC& n) {
        // NomesDC alternates edit and unit label, the same order as the fields of the format.
        L(kQuatroDC, {U(rotulo), T(n[0]), T(n[1]), T(n[2]), T(n[3]), T(n[4]), T(n[5]), T(n[6]), T(n[7])});
    }

    void Cabecalho();
    void Status();
    void Configuracao();
    void Instantaneos();
    void InstantaneosDC(const QString& sufixo);
    void FaseFase();
    void THDEMaximos();
    void Energias();
    bool Demandas();
    void EnergiasFase();
    void MinimosMaximos(const QString& lado, const char* titulo, bool maximos);
    void TemperaturaEAnalogicas();
    void EntradasSaidas();
    void Gerador();
    void Alarmes();

    // The base class keeps its pointer private, so this second copy is what Status uses to reach
    // the tab and the lists directly.
    TFormPomekLer* j_;
    QString texto_;
    // These four are copied from the current device when the object is built, so Montar and the
    // section methods test one set of values throughout. ColetarAlarmes68 consults VersaoAtual
    // itself.
    const int m_ = ModeloAtual;
    const int v_ = VersaoAtual;
    const int fw_ = FirmwareAtual;
    const int tl_ = TipoLigacao;
};

// The order of the calls is the order of the file. Energias and Demandas do not write the blank
// line that closes them; it is added here, while sections that end with Branco need nothing
// between them.
QStringList RelatorioTexto::Montar() {
    Cabecalho();
    Status();
    Configuracao();
    L("%s\n", {U("MEDIÇÕES INSTANTÂNEAS")});
    if (m_ != 244) {
        Instantaneos();
    } else {
        InstantaneosDC({});
        L("INSTANTÂNEAS - %s\n", {U("MÍNIMOS")});
        InstantaneosDC(QStringLiteral("min"));
        L("INSTANTÂNEAS - %s\n", {U("MÁXIMOS")});
        InstantaneosDC(QStringLiteral("max"));
    }
    if (NovoAC(m_) && Em(tl_, {0, 48}))
        FaseFase();
    // Model 176 is also in NovoAC, so it gets this block as well as the minima and maxima further
    // down; the other NovoAC models get just the latter.
    if (Classico(m_) || m_ == 176)
        THDEMaximos();
    L("%s\n", {U("ENERGIAS")});
    if (m_ != 244) {
        Energias();
    } else {
        TitulosDC();
        for (const LinhaDC& l : kEnergiasDC)
            GrupoDC(l.rotulo, NomesGrupoDC(l.total, l.canais));
    }
    Branco();
    // Stays false for model 244, whose sections below already end with a blank line, and where
    // Demandas writes nothing, as for model 68. An unconditional Branco would leave two blank
    // lines in a row there.
    bool demandas = false;
    if (m_ != 244) {
        demandas = Demandas();
    } else {
        // Charges, demands and maximum demands; the blank line after the demands is the one
        // every demand section gets.
        for (const SecaoDC& s : kSecoesDC) {
            L("%s\n", {U(s.titulo)});
            TitulosDC();
            for (const LinhaDC& l : s.linhas)
                GrupoDC(l.rotulo, NomesGrupoDC(l.total, l.canais));
            Branco();
        }
    }
    if (demandas)
        Branco();
    if (NovoACSem176(m_))
        EnergiasFase();
    if (NovoAC(m_)) {
        MinimosMaximos(QStringLiteral("Min"), "MÍNIMOS", false);
        MinimosMaximos(QStringLiteral("Max"), "MÁXIMOS", true);
    }
    if (m_ == 176)
        TemperaturaEAnalogicas();
    if (m_ == 96)
        EntradasSaidas();
    if (m_ == 68) {
        Gerador();
        if (v_ != 3)
            Alarmes();
    }
    // Splitting "a\nb\n" gives "a", "b" and an empty entry, which is dropped. At most one entry
    // goes, so a blank line written by the last section, as in "a\n\n", stays in the file.
    QStringList linhas = texto_.split(u'\n');
    // The last line end closes the file: no line after it.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void RelatorioTexto::Cabecalho() {
    // Joined into one text first, because the line below has a single field for it.
    const QString software = LinhaFormatada(u"%s %s %s", {U("Xelorread TCP/IP"), U("Versão"), U("1.99")});
    // Date and time come from the computer through AgoraPC, not from a control of the window.
    L("%12s %-23s %30s %-10s\n",
      {U("Software...:"), software, U("Data..:"), plataforma::AgoraPC().date().toString(QStringLiteral("dd/MM/yy"))});
    L("%12s %-23s %30s %-10s\n", {U("Código.....:"), T(U("EditModelo")), U("Hora..:"),
                                  plataforma::AgoraPC().time().toString(QStringLiteral("hh:mm:ss"))});
    L("%12s %-10s\n", {U("Série......:"), T(U("EditNSerie"))});
    L("%12s %-10s\n", {U("Endereço IP:"), T(U("EditEnd"))});
    // The tag is fetched from the device at this moment instead of being copied from the window.
    // When LerEtiqueta returns no value, the line is still written, with an empty field.
    if (m_ == 161 && v_ == 48)
        L("%14s %-8s\n", {U("Descrição TAG:"), LerEtiqueta(ZerosEtiqueta::Omitir).value_or(QString())});
    L("%12s %-10s\n", {U("Descrição..:"), T(U("EditDescr"))});
    L("%12s %-10s\n", {U("Versão.....:"), T(U("EditVersao"))});
    Branco();
}

void RelatorioTexto::Status() {
    // With the status tab hidden, the state is the one text of LabelCodErro; with it visible, the
    // two lists below are written instead.
    const bool aba = AbaVisivel(j_->TabSheetStatus);
    if (!aba)
        L("%s %-10s\n", {U("Estado:"), T(U("LabelCodErro"))});
    Branco();
    if (aba) {
        // The second format opens with "\n", which sets the module's codes apart from the meter's.
        // An empty list gets neither a title nor that blank line.
        const struct {
            QListWidget* lista;
            const char* formato;
            const char* titulo;
        } listas[] = {{j_->ListBoxStatusMedidor, "%s\n", "CÓDIGOS DE ERRO MEDIDOR"},
                      {j_->ListBoxStatusModulo, "\n%s\n", "CÓDIGOS DE ERRO MÓDULO"}};
        for (const auto& l : listas) {
            if (l.lista->count() == 0)
                continue;
            L(l.formato, {U(l.titulo)});
            for (int i = 0; i < l.lista->count(); ++i)
                L("%s\n", {l.lista->item(i)->text()});
        }
    }
    Branco();
}

void RelatorioTexto::Configuracao() {
    L("\n%s\n", {U("PARÂMETROS DE CONFIGURAÇÃO")});
    // The label decides for the pair: when LabelTP is missing or hidden, the TP line is left out,
    // whatever EditTP holds.
    for (const char* r : {"TP", "TC", "KE", "TL", "TI"}) {
        const QString nome = QString::fromLatin1(r);
        if (Visivel(QStringLiteral("Label") + nome))
            L("%s %8s\n", {nome + QStringLiteral("...:"), T(QStringLiteral("Edit") + nome)});
    }
    Branco();
}

void RelatorioTexto::Instantaneos() {
    // The leading ";" stands for the empty caption column, so the heading has four separators like
    // the kQuatro lines and splitting at ";" puts each title over its values.
    L(";%19s;%12s;%17s;%17s\n", {U("Trifásico"), U("L1"), U("L2"), U("L3")});
    Quatro("U....:", QStringLiteral("UFN"));
    Quatro("I....:", QStringLiteral("I"));
    Quatro("P....:", QStringLiteral("P"));
    Quatro("Q....:", QStringLiteral("Q"));
    Quatro("S....:", QStringLiteral("S"));
    Quatro("FP...:", QStringLiteral("PF"), true);
    Um("F....:", "EditF0", "LabelF0");
    // Models outside ImprimeNeutro get no line at all here, rather than one with empty fields.
    if (ImprimeNeutro(m_, v_, fw_))
        Um("IN...:", "EditINeutro", "LabelINeutro");
    Branco();
}

void RelatorioTexto::InstantaneosDC(const QString& s) {
    TitulosDC();
    L(kUmDC, {U("U....:"), T(QStringLiteral("EditUDC") + s), T(QStringLiteral("LabelUniDCU") + s)});
    GrupoDC("I....:", NomesInstantaneoDC('I', s));
    GrupoDC("P....:", NomesInstantaneoDC('P', s));
    L(kUmDC, {U("P-...:"), T(QStringLiteral("EditPNDC") + s), T(QStringLiteral("LabelUniDCPN") + s)});
    Branco();
}

void RelatorioTexto::FaseFase() {
    L("%s\n", {U("FASE-FASE")});
    L(";%16s;%17s;%17s\n", {U("L12"), U("L23"), U("L31")});
    L("%s; %10s %-5s; %10s %-5s; %10s %-5s\n", {U("U....:"), T(U("EditUFF1")), T(U("LabelUFF1")), T(U("EditUFF2")),
                                               T(U("LabelUFF2")), T(U("EditUFF3")), T(U("LabelUFF3"))});
    Branco();
}

void RelatorioTexto::THDEMaximos() {
    // The percent sign goes in as an argument, since a lone "%" written in the format would begin
    // a field.
    const QString pc = QStringLiteral("%");
    for (const char* g : {"U", "I"}) {
        const QString e = QStringLiteral("EditTHD") + QString::fromLatin1(g);
        L("%s; %39s %-5s; %16s %-5s; %16s %-5s\n", {QStringLiteral("THD %1:").arg(QString::fromLatin1(g)), T(e + u'1'), pc,
                                                    T(e + u'2'), pc, T(e + u'3'), pc});
    }
    Branco();
    L("%s\n", {U("MÁXIMO TRIFÁSICO")});
    L("%s; %16s %-5s\n", {U("U MÁX:"), T(U("EditUMax0")), T(U("LabelUMax0"))});
    L("%s; %16s %-5s\n", {U("I MÁX:"), T(U("EditIMax0")), T(U("LabelIMax0"))});
    Branco();
}

void RelatorioTexto::Energias() {
    // Model 68 stops after this line and model 96 after ER+. The remaining models get four lines,
    // and those of NovoACSem176 a fifth, ES.
    Um("EA+..:", "EditEAP", "LabelEAPuni");
    if (m_ == 68)
        return;
    if (m_ == 96) {
        Um("ER+..:", "EditERP", "LabelERPuni");
        return;
    }
    Um("EA-..:", "EditEAN", "LabelEANuni");
    Um("ER+..:", "EditERP", "LabelERPuni");
    Um("ER-..:", "EditERN", "LabelERNuni");
    if (NovoACSem176(m_))
        Um("ES...:", "EditES", "LabelESuni");
}

// True when a line was written.
bool RelatorioTexto::Demandas() {
    // Three levels: 96 and 115 get the two DA lines, the models in ds also the two DS lines, and
    // NovoACSem176 four more. So 115 has two lines, 176 has four, 242 has eight, and 68 has none
    // and returns false before the title is written.
    const bool ds = Em(m_, {116, 128}) || Classico(m_) || NovoAC(m_);
    if (!ds && !Em(m_, {96, 115}))
        return false;
    L("%s\n", {U("DEMANDAS")});
    Um("DA...:", "EditDA", "LabelDAuni");
    Um("MDA..:", "EditDAM", "LabelDAMuni");
    if (ds) {
        Um("DS...:", "EditDS", "LabelDSuni");
        Um("MDS..:", "EditDSM", "LabelDSMuni");
    }
    if (NovoACSem176(m_)) {
        Um("DR...:", "EditDR", "LabelDRuni");
        Um("MDR..:", "EditDRMAX", "LabelDRMAXuni");
        Um("DI...:", "EditDI", "LabelDIuni");
        Um("MDI..:", "EditDIMAX", "LabelDIMAXuni");
    }
    return true;
}

void RelatorioTexto::EnergiasFase() {
    // The connection type decides which phases have a section: 0 and 48 give all three, 1 gives
    // phases 1 and 3, 2 gives phase 1, and other values give none.
    const bool fases[3] = {Em(tl_, {0, 1, 2, 48}), Em(tl_, {0, 48}), Em(tl_, {0, 1, 48})};
    const struct {
        const char *rotulo, *nome;
    } linhas[] = {{"EA%1+.:", "EAP"}, {"ER%1+.:", "ERP"}, {"EA%1-.:", "EAN"}, {"ER%1-.:", "ERN"}, {"ES%1..:", "ES"}};
    for (int f = 1; f <= 3; ++f) {
        if (!fases[f - 1])
            continue;
        L("%s\n", {QStringLiteral("ENERGIAS FASE %1").arg(f)});
        for (const auto& l : linhas) {
            // For phase 2 and "EAP" this reads EditEAP2 and LabelEAP2uni under the caption
            // "EA2+.:". The "%1" in the captions belongs to QString::arg and is replaced before
            // LinhaFormatada receives them as arguments.
            const QString nome = QString::fromLatin1(l.nome) + QString::number(f);
            L(kUm, {QString::fromLatin1(l.rotulo).arg(f), T(QStringLiteral("Edit") + nome),
                    T(QStringLiteral("Label") + nome + QStringLiteral("uni"))});
        }
        Branco();
    }
}

// `l` is the "Min" or "Max" inside the control names, so both sections share this code: "Min" with
// "UFN" makes Quatro read EditMinUFN0 and LabelMinUFN0. It must match the controls' spelling,
// unlike `titulo`, which is just printed.
void RelatorioTexto::MinimosMaximos(const QString& l, const char* titulo, bool maximos) {
    const QString t = U(titulo);
    L("%s\n", {t});
    L("%21s; %11s; %16s; %16s\n", {U("TRIFÁSICO"), U("L12"), U("L23"), U("L31")});
    Quatro("U....:", l + QStringLiteral("UFN"));
    Quatro("I....:", l + QStringLiteral("I"));
    // The neutral line is not tied to ImprimeNeutro here; if the window lacks these controls, its
    // fields come out empty.
    L("%s; %10s %-5s;\n", {U("In...:"), T(QStringLiteral("Edit%1INeutro").arg(l)), T(QStringLiteral("Label%1INeutro").arg(l))});
    Branco();
    L("%s\n", {t + QStringLiteral(" - FASE-FASE")});
    const QString uff = QStringLiteral("Edit%1UFF").arg(l), luff = QStringLiteral("Label%1UFF").arg(l);
    // There is no three-phase value, so the first field is 28 wide: the 10 of a value plus the 18
    // of a skipped column. L12 thus ends at character 36, where the second value of the Quatro
    // lines ends.
    L("%s; %28s %-5s; %10s %-5s; %10s %-5s\n",
      {U("U....:"), T(uff + u'1'), T(luff + u'1'), T(uff + u'2'), T(luff + u'2'), T(uff + u'3'), T(luff + u'3')});
    Branco();
    Quatro("P....:", l + QStringLiteral("P"));
    Quatro("Q....:", l + QStringLiteral("Q"));
    Quatro("S....:", l + QStringLiteral("S"));
    const QString pf = QStringLiteral("Edit%1PF").arg(l);
    // Without units, the widths take up the room those would fill: after a six-character caption
    // the values end at characters 18, 36, 54 and 72, as in the Quatro lines. The minima's line
    // closes with a ";" and the maxima's does not.
    L(maximos ? "%s; %10s %17s  %16s %17s\n" : "%s; %10s %17s  %16s %17s;\n",
      {U("FP...:"), T(pf + u'0'), T(pf + u'1'), T(pf + u'2'), T(pf + u'3')});
    const QString freq = T(QStringLiteral("Edit%1Freq").arg(l)), unidade = T(QStringLiteral("Label%1Freq").arg(l));
    if (maximos)
        L("%7s %9s %3s\n", {U("Freq.:;"), freq, unidade});
    else
        L("%s; %9s %3s\n", {U("Freq.:"), freq, unidade});

    // The THD extremes, when the window shows them: the min/max tab has the THD rows among its
    // other rows, so the first THD edit stands for their group.
    const QString thdU = QStringLiteral("Edit%1THDU").arg(l), thdI = QStringLiteral("Edit%1THDI").arg(l);
    // Both tests are needed: the edit must exist and not be hidden, and it must also hold a text,
    // or the title and the two rows are left out together.
    if (Visivel(thdU + u'1') && !T(thdU + u'1').isEmpty()) {
        Branco();
        L("%s\n", {t + QStringLiteral(" - THD U E I")});
        L(";%32s;%17s;%17s\n", {U("L1"), U("L2"), U("L3")});
        const QString pc = QStringLiteral("%");
        for (const auto& [rotulo, e] : {std::pair{"THD U:", thdU}, std::pair{"THD I:", thdI}})
            L("%s; %26s %-7s; %8s %-7s; %8s %-7s\n", {U(rotulo), T(e + u'1'), pc, T(e + u'2'), pc, T(e + u'3'), pc});
    }
    // The maxima end the section without a blank line.
    if (!maximos)
        Branco();
}

void RelatorioTexto::TemperaturaEAnalogicas() {
    if (Visivel(U("EditTMP"))) {
        L("%s\n", {U("TEMPERATURA")});
        Um("TMP..:", "EditTMP", "LabelCelsus");
        Branco();
    }
    // Independent of the temperature above, which may be missing while this block is written. As
    // this is an early return, anything added after the analogue inputs would depend on GroupBoxEA
    // too.
    if (!Visivel(U("GroupBoxEA")))
        return;
    L("%s\n", {U("ENTRADAS ANALÓGICAS")});
    for (int n = 1; n <= 2; ++n)
        L("%s; %10s %-5s %s\n", {QStringLiteral("EA%1..:").arg(n), T(QStringLiteral("EditEA%1").arg(n)),
                                 T(QStringLiteral("LabelAna%1Uni").arg(n)), T(QStringLiteral("LabelTipoEA%1").arg(n))});
    Branco();
}

void RelatorioTexto::EntradasSaidas() {
    // One call writes two lines, the title and the column headings, because the format holds a
    // "\n" in the middle; Montar separates them later.
    L("%s\n;%13s;%12s\n", {U("ENTRADAS DIGITAIS"), U("Estado"), U("Contador")});
    for (int n = 1; n <= 2; ++n)
        L("%s; %-9s; %s\n", {QStringLiteral("EDP%1.:").arg(n), T(QStringLiteral("EditEDP%1Estado").arg(n)),
                             T(QStringLiteral("EditEDP%1Cont").arg(n))});
    Branco();
    L("%s\n;%13s\n", {U("SAÍDAS DIGITAIS"), U("Estado")});
    for (int n = 1; n <= 2; ++n)
        L("%s; %-9s\n", {QStringLiteral("SD%1..:").arg(n), T(QStringLiteral("EditSD%1Estado").arg(n))});
    Branco();
}

void RelatorioTexto::Gerador() {
    L("%s\n", {U("GMG")});
    // The "h" is part of the format, not read from a label.
    L("%s %5s h\n", {U("Operação:"), T(U("EditHorasGMG"))});
    L("%s %5s\n", {U("Partidas:"), T(U("EditPartidasGMG"))});
    Branco();
}

void RelatorioTexto::Alarmes() {
    // Goes to the device for the alarm parameters, so nominal values, limits and delays are blank
    // after a failed read. Supervision and states are copied from the window and do not depend on
    // it.
    const AlarmesModelo68 a = ColetarAlarmes68(*this);
    L("%s\n", {U("ALARME")});
    L("%s; %5s %-2s; %35s; %5s\n", {U("U Nominal:"), a.nominalU, U("V"), U("Supervisão de rede:"), a.supervisao});
    L("%s; %5s %-2s; %35s; %5s %-2s\n",
      {U("I Nominal:"), a.nominalI, U("A"), U("Freq. de retardo..:"), a.retardoF, U("Hz")});
    L("%s; %5s %-2s; %35s; %5s %-2s\n",
      {U("P Nominal:"), a.nominalP, U("kW"), U("Tempo de retardo..:"), a.retardoS, U("s")});
    Branco();
    // Sub-models 2 and 5 write just index 0 of limite, retardo and flag; the others that get here
    // have the wider table with index 1 as well. Montar has already left out sub-model 3.
    if (Em(v_, {2, 5})) {
        // One alarm output.
        L(";%23s;%14s;%9s;%9s;%4s\n", {U("Estado"), U("Histerese"), U("Alarme1"), U("Retardo"), U("  ")});
        for (int i = 0; i < kCondicoesAlarme; ++i) {
            const AlarmesModelo68::Linha& l = a.linhas[size_t(i)];
            // Hysteresis and limit share the condition's unit, while the delay is in seconds. The
            // index i serves both kCondicoes and a.linhas, so the two must keep the same order.
            const QString unidade = U(kCondicoes[size_t(i)].unidade);
            L("%s; %-10s; %6s %-2s; %6s %-2s; %6s %1s; %2s\n",
              {U(kCondicoes[size_t(i)].rotulo), l.estado, l.histerese, unidade, l.limite[0], unidade, l.retardo[0],
               U("s "), l.flag[0]});
        }
        return;
    }
    L(";%23s;%14s;%9s;%9s;%4s;%9s;%9s;%4s\n",
      {U("Estado"), U("Histerese"), U("Alarme1"), U("Retardo"), U("  "), U("Alarme2"), U("Retardo"), U("  ")});
    for (int i = 0; i < kCondicoesAlarme; ++i) {
        const AlarmesModelo68::Linha& l = a.linhas[size_t(i)];
        const QString unidade = U(kCondicoes[size_t(i)].unidade);
        // An empty flag still takes its two characters, so the second alarm's columns stay in
        // place whether or not the first one shows "FL".
        L("%s; %-10s; %6s %-2s; %6s %-2s; %6s %1s; %2s; %6s %-2s; %6s %1s; %2s\n",
          {U(kCondicoes[size_t(i)].rotulo), l.estado, l.histerese, unidade, l.limite[0], unidade, l.retardo[0], U("s"),
           l.flag[0], l.limite[1], unidade, l.retardo[1], U("s"), l.flag[1]});
    }
}

} // namespace

QStringList LinhasTextoLeitura(TFormPomekLer* janela) {
    if (!janela)
        return {};
    return RelatorioTexto(janela).Montar();
}

void SalvarRelatorioLeitura(TFormPomekLer* janela) {
    // The action may run later, when the window is already gone; the QPointer is then null and the
    // action ends without a dialog.
    QPointer<TFormPomekLer> j(janela);
    // The save dialog is a window: while the polling loop runs, it comes between two of its requests.
    ExecutarEntreRequisicoes([j] {
        if (!j)
            return;
        // The dialog asks before replacing a file and takes a new name.
        const QString caminho = plataforma::Dialogos().SalvarArquivo(
            j, QString(), CaminhoInicialSalvar(QStringLiteral("leitura")), QStringLiteral("*.txt"), QStringLiteral("txt"));
        // An empty path means that no file was chosen, and nothing is created.
        if (caminho.isEmpty())
            return;
        EscritorExportacao arquivo(Embaralhamento::Nunca, j);
        // Set before Abrir, so that the message is in place for a failure at opening as well as
        // for one while writing.
        arquivo.DefinirMensagemFalha(QStringLiteral("Erro de arquivo!"), QStringLiteral("Erro"));
        if (!arquivo.Abrir(caminho))
            return;
        // The lines are gathered once, after the dialog has closed and the file is open, so the
        // file shows the window as it is then and not as it was when the button was pressed. If
        // the window was destroyed meanwhile, the list is empty.
        for (const QString& linha : LinhasTextoLeitura(j))
            arquivo.EscreverLinha(linha);
        arquivo.Fechar();
    }, janela ? janela->SpeedButtonSalvar : nullptr);
}

void LigarSalvamentoLeitura(TFormPomekLer* janela) {
    if (!janela)
        return;
    QPointer<TFormPomekLer> j(janela);
    // Assigning replaces an earlier function, so linking the same window twice does not save
    // twice. Capturing the QPointer keeps the function from holding a dangling pointer.
    janela->SalvarLeitura = [j] { SalvarRelatorioLeitura(j); };
}
