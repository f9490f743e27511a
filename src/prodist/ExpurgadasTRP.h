// The ten-minute periods a device expurged from a week's statistics, read before a TRP
// download merges them among the readings by time, and the question that offers them.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;
class TFormLeituraProdist;

inline constexpr int kMaxExpurgadasTRP = 240;

struct TExpurgadaTRP {
    QString DataExpurgada;
    QString HoraExpurgada;
    uint32_t TempoExpurgada = 0;        // seconds, the order of the merge
    std::optional<uint32_t> ChaveExpurgada;   // month-day-hour-minute key (ChaveEstampaMM)
    float TensaoExpurgada[3] = {};
    float MinimoExpurgada[3] = {};      // the value blocks of the week models only
    float MaximoExpurgada[3] = {};
};

// Entries 0 to the week's count - 1 are the periods of the last reading.
extern TExpurgadaTRP ExpurgadasTRP[kMaxExpurgadasTRP];

// A count the device reports, cut to a table of `limite` entries (with a warning when above it).
int32_t LimitarExpurgadas(QWidget* janela, int32_t quantidade, int32_t limite = kMaxExpurgadasTRP);

// Records of file 65 (week in progress, QtdExpurgadasAndamento records) or file 64 (finished
// week, QtdExpurgadasFinalizada records) at unit `unidade`. Failed records are skipped and the
// reading stops after the fourth; the records read are stored in order from entry 0 and their
// number becomes the week's count. Returns that number. A count above the table is cut with a
// warning over `janela`.
int32_t LerEstampasExpurgadas(bool emAndamento, int32_t unidade, QWidget* janela = nullptr);

// The value blocks (0x64, reference 7) of week slot `semana` of the week models: `quantidade`
// blocks, stored whole and in time order from entry 0; their number becomes the count of the
// week in progress (`emAndamento`) or of the finished week. False, with a count of 0, after a
// fourth failed block.
bool LerBlocosExpurgadas(bool emAndamento, int32_t unidade, int semana, int32_t quantidade);

// Before a week-model download (modo 1 finished week, 0 week in progress): reads the week's
// expurged count and, when there are any, asks whether to include them and reads them.
// The answer is also kept in IncluirExpurgadasTRP.
bool PerguntarIncluirExpurgadas(TFormLeituraProdist* janela, int modo);
