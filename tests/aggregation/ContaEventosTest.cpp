// The per-row event counts of a week reading: the events of the reading's lists that fall in
// the ten minutes ending at the row's time stamp, by duration class.

#include "aggregation/JanelaAgregacaoTeste.h"

#include "aggregation/ContaEventosIntervalo.h"
#include "aggregation/EstadoAgregacao.h"
#include "core/DispositivoAtual.h"
#include "core/Geral.h"
#include "platform/Grade.h"
#include "support/DispositivoTeste.h"

namespace teste_agregacao {
namespace {

// Fills the global event lists by hand and checks how events are counted for one row, first
// through the function that returns the three totals, then through the one that writes them into
// the grid. Test data goes from Evento literals through Listas into the shared lists and their
// counters, which both functions under test work from. The grid test also depends on the device
// version, the current row and the current row's time, so these must be set before each call.
enum Lista { kAfundamento, kElevacao, kInterrupcao };

struct Evento {
    Lista lista;
    const char* data;
    const char* hora;
    const char* classe;
};

class ContaEventos : public JanelaAgregacao {
protected:
    // The base SetUp runs first because janela_ belongs to the base class. With 310 columns the
    // last index is 309, so a block of three starting at 307 just fits; four rows leave row 1 as
    // an untouched neighbour of rows 2 and 3.
    void SetUp() override {
        JanelaAgregacao::SetUp();
        teste::Atual()->Modelo = 161;
        teste::Atual()->Versao = 51;
        janela_->StringGrid_MM->SetColCount(310);
        janela_->StringGrid_MM->SetRowCount(4);
    }

    // The lists hold exactly `eventos`, in order within each kind.
    static void Listas(std::initializer_list<Evento> eventos) {
        // The counters run interruptions, swells, sags, the reverse of Lista, so kAfundamento uses
        // n[2]. Only the counters are reset: entries from an earlier call stay in the arrays
        // beyond them.
        int32_t* n = EstadoMemoriaAgregacao.ContadoresEventos;
        std::fill(n, n + 3, 0);
        for (const Evento& e : eventos) {
            // Generic because the lists hold different entry types that share these three text
            // fields; the other fields keep their values.
            const auto preencher = [&e](auto& entrada) {
                entrada.DataInicio = QString::fromLatin1(e.data);
                entrada.HoraInicio = QString::fromLatin1(e.hora);
                entrada.ClasseDuracao = QString::fromLatin1(e.classe);
            };
            switch (e.lista) {
            case kAfundamento: preencher(EventosAfundamento[n[2]++]); break;
            case kElevacao: preencher(EventosElevacao[n[1]++]); break;
            case kInterrupcao: preencher(EventosInterrupcao[n[0]++]); break;
            }
        }
    }
    // The arguments go year, month, day, and the year is its last two digits: "14/05/2024" passes
    // "24", "05", "14".
    static int64_t Tempo(const char* data, const char* hora) {
        const QString d = QString::fromLatin1(data), h = QString::fromLatin1(hora);
        return DataParaTempo(QStringView(d).mid(8, 2), QStringView(d).mid(3, 2), QStringView(d).left(2),
                             QStringView(h).left(2), QStringView(h).mid(3, 2), QStringView(h).mid(6, 2));
    }
    // Joins three neighbouring cells with single spaces, so three empty cells give two spaces, not
    // an empty string.
    QString Celulas(int primeira, int linha) const {
        const TStringGrid* g = janela_->StringGrid_MM;
        return g->Cells(primeira, linha) + u' ' + g->Cells(primeira + 1, linha) + u' ' + g->Cells(primeira + 2, linha);
    }

    teste::FusoFixo fuso_{"BRT3"};
};

TEST_F(ContaEventos, JanelaDeDezMinutosPorClasse) {
    const int64_t registro = Tempo("14/05/2024", "13:40:00");
    // The event lists are views of arrays that live as long as casos only because Caso is an
    // aggregate initialised in place; a constructor taking the list would leave them dangling.
    struct Caso {
        const char* nome;
        std::initializer_list<Evento> eventos;
        int m, t, l;
    };
    // Both ends of the window count: for 13:40:00, 13:30:00 is in and 13:29:59 is out. Class names
    // must match exactly, including case.
    const Caso casos[] = {
        {"nenhum", {}, 0, 0, 0},
        {"na hora do registro", {{kAfundamento, "14/05/2024", "13:40:00", "momentaneo"}}, 1, 0, 0},
        {"um segundo depois", {{kAfundamento, "14/05/2024", "13:40:01", "momentaneo"}}, 0, 0, 0},
        {"600 s antes", {{kElevacao, "14/05/2024", "13:30:00", "longaDuracao"}}, 0, 0, 1},
        {"601 s antes", {{kElevacao, "14/05/2024", "13:29:59", "longaDuracao"}}, 0, 0, 0},
        {"outro dia", {{kInterrupcao, "13/05/2024", "13:35:00", "temporario"}}, 0, 0, 0},
        {"as três listas somam",
         {{kAfundamento, "14/05/2024", "13:35:00", "temporario"},
          {kInterrupcao, "14/05/2024", "13:31:10", "temporario"},
          {kElevacao, "14/05/2024", "13:39:59", "momentaneo"},
          {kInterrupcao, "14/05/2024", "13:32:00", "longaDuracao"}},
         1, 2, 1},
        {"classe vazia ou outra",
         {{kAfundamento, "14/05/2024", "13:35:00", ""},
          {kElevacao, "14/05/2024", "13:35:00", "Temporario"},
          {kInterrupcao, "14/05/2024", "13:35:00", "x"}},
         0, 0, 0},
        // An entry whose stamp was refused has no time in any window.
        {"sem data", {{kAfundamento, "", "", "momentaneo"}}, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        Listas(c.eventos);
        const ContagemEventos n = ContarEventosIntervalo(registro);
        EXPECT_EQ(n.momentaneos, c.m) << c.nome;
        EXPECT_EQ(n.temporarios, c.t) << c.nome;
        EXPECT_EQ(n.longaDuracao, c.l) << c.nome;
    }

    // Only the entries below each count are the reading's: what lies beyond is an earlier one.
    Listas({{kAfundamento, "14/05/2024", "13:35:00", "temporario"}});
    // This entry lies in the window with a counted class, so a scan running past the counter of 1
    // would return 2.
    EventosAfundamento[1].DataInicio = QStringLiteral("14/05/2024");
    EventosAfundamento[1].HoraInicio = QStringLiteral("13:36:00");
    EventosAfundamento[1].ClasseDuracao = QStringLiteral("temporario");
    EXPECT_EQ(ContarEventosIntervalo(registro).temporarios, 1);
    // A row without a time stamp counts nothing.
    EXPECT_EQ(ContarEventosIntervalo(-1).temporarios, 0);
}

TEST_F(ContaEventos, UltimasColunasDaLinha) {
    Listas({{kAfundamento, "14/05/2024", "13:35:00", "temporario"},
            {kInterrupcao, "14/05/2024", "13:38:00", "temporario"},
            {kElevacao, "14/05/2024", "13:38:00", "longaDuracao"}});
    TEstadoMemoriaAgregacao& e = EstadoMemoriaAgregacao;
    e.TempoRegistroAtual = static_cast<int32_t>(Tempo("14/05/2024", "13:40:00"));
    // Version 50 writes its three totals from column 150 and version 51 from column 307.
    for (const auto& [versao, primeira] : {std::pair{50, 150}, std::pair{51, 307}}) {
        teste::Atual()->Versao = versao;
        e.LinhaGrade = 2;
        ContaEventosIntervalo(janela_);
        EXPECT_EQ(Celulas(primeira, 2), QStringLiteral("0,00 2,00 1,00")) << versao;
        // A row with no event in its window gets zeros.
        e.LinhaGrade = 3;
        // Moves the window to 14:30:00 to 14:40:00, past every event; the hour is taken off again
        // so the next version starts from 13:40:00.
        e.TempoRegistroAtual += 3600;
        ContaEventosIntervalo(janela_);
        EXPECT_EQ(Celulas(primeira, 3), QStringLiteral("0,00 0,00 0,00")) << versao;
        e.TempoRegistroAtual -= 3600;
        // The other rows are left alone.
        EXPECT_EQ(Celulas(primeira, 1), QStringLiteral("  ")) << versao;
    }
    // Row 2 was written once per version, and the second pass left the first one's columns in
    // place.
    EXPECT_EQ(janela_->StringGrid_MM->Cells(307, 2), QStringLiteral("0,00"));
    EXPECT_EQ(janela_->StringGrid_MM->Cells(150, 2), QStringLiteral("0,00"));

    // Version 51, row 3 and 13:40:00 still apply here, so this call replaces that row's zeros, now
    // with a decimal point.
    teste::LocaleFixo c(QLocale::c());
    ContaEventosIntervalo(janela_);
    EXPECT_EQ(Celulas(307, 3), QStringLiteral("0.00 2.00 1.00"));
}

} // namespace
} // namespace teste_agregacao
