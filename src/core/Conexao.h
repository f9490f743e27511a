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
    QTimer* TimeoutDOREZ = nullptr;      // bounds each wait; off outside a wait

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

// Discards input left from earlier replies, then sends the frame. Bytes accepted by the
// socket; 0 when it is not connected; -1 on a send error.
int32_t EnviarQuadro(const QByteArray& quadro);
// Waits for the whole reply (or an abort) with the time-out timer armed for `nominalMs`,
// processing events meanwhile.
void AguardarResposta(int nominalMs);

// End of one connect attempt: shows "Conectado" (request timer stopped) or "Desconectado"
// in the status panel; true when the socket is connected.
bool ConcluirTentativaConexao();

// Processes events until `pronto` holds or `limiteMs` has passed; never spins.
void EsperarAte(const std::function<bool()>& pronto, int limiteMs);
// Reads one whole reply straight from the socket, processing no events, for at most the
// current time-out. Bytes read into `destino`, or -2 when none came whole.
int32_t LerRespostaDireta(uint8_t* destino, int capacidade);
