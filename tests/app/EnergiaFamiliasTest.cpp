// "Ler Energia" over one device of every family of the example maps (tools/mapas/), all in
// one register: each box shows the energies the map gives that device, taken where the
// device's own reading window takes them.
#include "app/MapasServidosTeste.h"

#include "devices/LerEnergia.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <map>

namespace {

using teste::DispositivoDeMapa;

class EnergiaFamilias : public teste::MapasServidosTeste {};

struct Caso {
    DispositivoDeMapa dispositivo;
    // The box's energies by label, as "value unit"; a label the device does not keep is absent.
    std::map<QString, QString> energias;
};

// "EA+ 15234,500 kWh   EA-    0,000 kWh  " and the like: label, value and unit of each energy.
std::map<QString, QString> Energias(const QString& quadro) {
    std::map<QString, QString> e;
    static const QRegularExpression item(QStringLiteral("(E[AR][+-])\\s+(\\S+)\\s+(\\S+)"));
    for (const QString& linha : quadro.split(QLatin1Char('\n')).mid(2))
        for (auto it = item.globalMatch(linha); it.hasNext();) {
            const auto m = it.next();
            e[m.captured(1)] = m.captured(2) + QLatin1Char(' ') + m.captured(3);
        }
    return e;
}

std::string Texto(const std::map<QString, QString>& e) {
    QStringList t;
    for (const auto& [rotulo, valor] : e)
        t << rotulo + QLatin1Char('=') + valor;
    return t.join(QStringLiteral(", ")).toStdString();
}

TEST_F(EnergiaFamilias, CadaQuadroMostraAsEnergiasDoMapa) {
    const auto Quatro = [](const char* eaMais, const char* erMais, const char* eaMenos, const char* erMenos) {
        return std::map<QString, QString>{{QStringLiteral("EA+"), QString::fromUtf8(eaMais) + QStringLiteral(" kWh")},
                                          {QStringLiteral("ER+"), QString::fromUtf8(erMais) + QStringLiteral(" kVArh")},
                                          {QStringLiteral("EA-"), QString::fromUtf8(eaMenos) + QStringLiteral(" kWh")},
                                          {QStringLiteral("ER-"), QString::fromUtf8(erMenos) + QStringLiteral(" kVArh")}};
    };
    const std::vector<Caso> casos = {
        {{"medidor-148.txt", 0, "12345"}, Quatro("15234,500", "3126,250", "0,000", "82,500")},
        {{"medidor-145-146.txt", 0, "14518"}, Quatro("8450,750", "1520,500", "0,000", "12,250")},
        {{"medidor-145-146.txt", 1, "14616"}, Quatro("12870,500", "2240,250", "5,500", "30,750")},
        {{"supervisao-152.txt", 0, "15201"}, Quatro("18540,250", "4210,500", "0,000", "120,750")},
        // The generator-set meter keeps EA+ only; the digital-input meter EA+ and ER+, its
        // input counters after them.
        {{"gmg-68.txt", 0, "6801"}, {{QStringLiteral("EA+"), QStringLiteral("3450,500 kWh")}}},
        {{"entradas-96.txt", 0, "9601"},
         {{QStringLiteral("EA+"), QStringLiteral("2210,250 kWh")}, {QStringLiteral("ER+"), QStringLiteral("415,500 kVArh")}}},
        {{"analisador-161.txt", 0, "22161"}, Quatro("15234,500", "3126,250", "0,000", "82,500")},
        {{"analisador-161.txt", 1, "16060"}, Quatro("9876,250", "2104,500", "0,000", "12,750")},
        {{"lumbra-176.txt", 0, "17676"}, Quatro("8754,250", "1520,750", "0,000", "82,500")},
        {{"xelor-242.txt", 0, "24242"}, Quatro("15234,500", "3126,250", "0,000", "82,500")},
        {{"xelor-242.txt", 1, "24747"}, Quatro("2210,750", "402,500", "0,000", "0,000")},
        {{"lumbra-ac.txt", 0, "24301"}, Quatro("5120,500", "870,250", "0,000", "15,500")},
        {{"lumbra-ac.txt", 1, "24501"}, Quatro("5220,500", "870,250", "0,000", "15,500")},
        {{"lumbra-ac.txt", 2, "24601"}, Quatro("5320,500", "870,250", "0,000", "15,500")},
        {{"lumbra-ac.txt", 3, "24801"}, Quatro("5420,500", "870,250", "0,000", "15,500")},
        {{"lumbra-ac.txt", 4, "24901"}, Quatro("5520,500", "870,250", "0,000", "15,500")},
        {{"lumbra-ac.txt", 5, "25001"}, Quatro("5620,500", "870,250", "0,000", "15,500")},
        // The DC meter: imported and exported energy, no reactive one.
        {{"lumbra-dc-244.txt", 0, "24424"},
         {{QStringLiteral("EA+"), QStringLiteral("3521,500 kWh")}, {QStringLiteral("EA-"), QStringLiteral("0,000 kWh")}}},
    };
    std::vector<DispositivoDeMapa> dispositivos;
    for (const Caso& c : casos)
        dispositivos.push_back(c.dispositivo);
    ASSERT_NO_FATAL_FAILURE(ServirEAdicionar(dispositivos));

    const int ultimo = int(casos.size());
    LigarAte(FormMain->BitBtnLerEnergia, FormLerEnergia->BitBtnFechar, [] { return FormLerEnergia->isVisible(); },
             [ultimo] { return !FormLerEnergia->Memo(ultimo)->toPlainText().isEmpty(); });
    Fotografar(FormLerEnergia);
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.dispositivo.serie);
        const QString quadro = FormLerEnergia->Memo(int(i) + 1)->toPlainText();
        EXPECT_EQ(quadro.section(QLatin1Char('\n'), 0, 0), simuladores_[i]->Endereco());
        EXPECT_EQ(Texto(Energias(quadro)), Texto(c.energias)) << qPrintable(quadro);
        // One line per kind of energy the device keeps, and nothing else.
        const bool reativas = c.energias.count(QStringLiteral("ER+")) > 0;
        EXPECT_EQ(quadro.count(QLatin1Char('\n')), reativas ? 3 : 2) << qPrintable(quadro);
    }
}

} // namespace
