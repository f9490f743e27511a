// The program's one Modbus TCP connection: the client socket, the request time-out timer
// and the connect routines. Widget-free, on the GUI thread; the connection text
// ("Conectado" / "Desconectado") goes to whoever subscribed (the main window's status bar).
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QTcpSocket;
class QTimer;

class TConexao : public QObject {
    Q_OBJECT
public:
    explicit TConexao(QObject* parent = nullptr);
    ~TConexao() override;

    QTcpSocket* ClientSocket = nullptr;
    QTimer* TimeoutDOREZ = nullptr;      // bounds a wait past its first moments; off outside one

    // Nominal time-out of the next wait: 1000 ms until the first time-out, 1300 ms from
    // then on (the file-record read sets 5000 ms for its own wait). Armed scaled.
    int IntervaloTimeout = 1000;

    // Socket events.
    void ClientSocketRead();
    void ClientSocketError();
    // Timer event.
    void TimeoutTCP();

    void MostrarStatus(const QString& texto);

signals:
    void StatusAlterado(const QString& texto);
};

// The connection object (created on first use, owned by the application object).
TConexao& Conexao();

bool SocketAtivo();                 // the client socket is connected
bool ConectadoA(const QString& ip); // connected, and to that address
QString StatusConexao();            // last text shown: "Conectado", "Desconectado" or empty
// Subscribes `aviso` to every connection text ("Conectado" / "Desconectado") for as long
// as `contexto` lives (the main window subscribes its status bar).
QMetaObject::Connection AssinarAvisoConexao(QObject* contexto, std::function<void(const QString&)> aviso);

// (Re)connects the client socket to IPAtual, three passes at most; the caller tests
// SocketAtivo() afterwards.
void ConectarDispositivo();
// Closes and connects again, up to six passes 5000 ms apart (after a device was
// reprogrammed). 0; -2 when refused because another request is waiting.
int32_t ReconectarSocket();
// Closes the socket (kept open for models 242 and 247).
void DesconectarDispositivo();

// ---- Used by the request layer ----------------------------------------------------------

// EnviarQuadro's result when input nobody asked for kept arriving: nothing was sent and the
// request has failed.
constexpr int32_t kLinhaSemSilencio = -2;

// Opens a fresh connection first when an earlier reply may still be on its way, discards
// input left from earlier replies, then sends the frame. Bytes accepted by the socket; 0 when
// it is not connected; -1 on a send error; kLinhaSemSilencio (see LimiteDescarteMs).
int32_t EnviarQuadro(const QByteArray& quadro);
// Waits for the whole reply (or an abort) for at most the time-out `nominalMs` (armed scaled):
// its first few milliseconds on the socket's descriptor alone, reading the reply straight from
// it, then processing events with the time-out timer armed for the rest. Events posted before
// the wait run in it, and the event loop gets a whole pass at least every 10 ms of requests.
void AguardarResposta(int nominalMs);
// For a request that ended without its valid reply (time-out, cut-off or invalid reply,
// stop): the device may still send that reply, and with transaction id 0 nothing tells it
// from the reply to the next request, so the next send goes out on a fresh connection to the
// same device. The waits here call it themselves when no whole reply came.
void RenovarConexaoAntesDoProximoEnvio();
// Longest a send waits, processing events, for a line where input nobody asked for arrived
// to go quiet; past it (or past a few replies' worth of bytes) the send gives up.
int LimiteDescarteMs();

// End of one connect attempt: shows "Conectado" (request timer stopped) or "Desconectado"
// in the status panel; true when the socket is connected.
bool ConcluirTentativaConexao();

// Processes events until `pronto` holds or `limiteMs` has passed; never spins.
void EsperarAte(const std::function<bool()>& pronto, int limiteMs);
// Reads one whole reply straight from the socket, processing no events, for at most the
// current time-out. Bytes read into `destino`, or -2 when none came whole.
int32_t LerRespostaDireta(uint8_t* destino, int capacidade);

// Closes the client socket and waits, processing events, up to 100 steps of `passoMs` for it
// to go down; aborts it if it has not.
void FecharClientSocket(int passoMs);
