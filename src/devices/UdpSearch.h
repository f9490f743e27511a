// Network discovery of the devices' Ethernet interfaces over UDP (port 30718): the datagrams,
// the worker thread that owns the one UDP socket of a window, and the values the windows
// share with it. The windows command the thread with queued signals and get its answers the
// same way; the thread's table of interfaces is guarded by a mutex.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class QWidget;

// ---- Datagrams -------------------------------------------------------------------------------

constexpr int kTamanhoRespostaBusca = 76;   // a longer datagram is no discovery reply
constexpr int kTamanhoSetup = 124;          // set-up record, and the module's set-IP datagram
constexpr int kTamanhoSetIpDispositivo = 23;
constexpr int kTamanhoIpSetupByMac = 20;
constexpr int kTamanhoEnvioUdp = 127;
constexpr int kMaxDispositivosUdp = 254;
constexpr uint8_t kFormatoSetIpModulo = 0xAA;       // EnvioUdp[126]
constexpr uint8_t kFormatoSetIpDispositivo = 0x55;

QByteArray PedidoBusca();   // 00 00 00 F6
QByteArray PedidoSetup();   // 00 01 00 F8
// The module's set-IP: the first 124 bytes of `envio` (its set-up record with the new values)
// headed 00 00 00 FD.
QByteArray MontarSetIpModulo(const QByteArray& envio);
// The own interface's set-IP: the first 23 bytes of `envio` headed 00 00 00 FD.
QByteArray MontarSetIpDispositivo(const QByteArray& envio);
// 00 00 00 FC "IP-SETUP" 00 00, the fifth and sixth MAC bytes, the new address.
QByteArray MontarIpSetupByMac(uint8_t mac5, uint8_t mac6, const std::array<uint8_t, 4>& ip);
// A reply to a set-IP: at most 4 bytes and 00 00 00 FB.
bool ConfirmacaoProgramacao(const QByteArray& resposta);

// Four address bytes (first octet first) as dotted decimal, and back; false for a text that
// is no dotted-quad address.
QString TextoIP(const uint8_t* b);
bool BytesIP(const QString& texto, std::array<uint8_t, 4>& b);

// ---- Mask lists ------------------------------------------------------------------------------

// Class 0 (A), 1 (B), 2 (C): the masks from the class's own prefix (8, 16, 24) up to /32.
QStringList Mascaras(int classe);
// Host bits of entry `indice` of the class's list; -1 outside it.
int BitsHost(int classe, int indice);
// Entry of class C for a module's host-bit count (8 → "255.255.255.0"); -1 above 8.
int IndiceMascaraClasseC(int bitsHost);

// ---- One discovered interface ----------------------------------------------------------------

struct UdpDeviceRecord {
    std::array<uint8_t, kTamanhoRespostaBusca> resposta{};   // the reply's first 76 bytes
    QHostAddress remetente;                                  // the interface that sent it
    quint16 portaRemetente = 0;

    QString MacText() const;             // bytes 24-29 as "00:20:4A:12:AB:CD"
    QString SenderIpText() const;
    uint8_t ModbusAddress() const { return resposta[23]; }
    std::array<uint8_t, 4> SenderIp() const;
    std::array<uint8_t, 4> Gateway() const;   // bytes 19-22
    std::array<uint8_t, 4> Mask() const;      // bytes 15-18
    uint8_t DhcpFlag() const { return resposta[10]; }
    uint32_t SerialNumber() const;       // bytes 4-7, big-endian
    uint8_t ModelCode() const { return resposta[8]; }
    QString ConfiguredIpText() const;    // bytes 58-61
    QString SecondMacText() const;       // bytes 70-75
    // The same interface, as the windows tie a grid row to its record.
    bool MesmaInterface(const UdpDeviceRecord& outro) const;
};

// MAC prefixes of the serial-to-Ethernet modules in front of older meters.
bool MacDeModulo(const QString& mac);

// ---- Values shared by the windows (GUI thread only) ------------------------------------------

extern uint8_t PodeBuscarUdp;
extern uint8_t EnvioUdp[kTamanhoEnvioUdp];
extern uint8_t NovoIP[4];
extern uint8_t NovoGateway[4];
extern uint8_t BytesIPRegistro[4];
extern uint8_t ResultadoProgramacao;   // 0xAA acknowledged, 0xBB sent by MAC, 0x55 consumed
extern uint8_t SetupRecebido;
extern int32_t BuscasEnviadas;
extern int32_t IndiceRegistroUdp;      // record of the row chosen in a window's grid
extern QByteArray UltimaResposta;      // the last set-up record or acknowledgement

// ---- The thread ------------------------------------------------------------------------------

class TUdpSearch : public QThread {
    Q_OBJECT
public:
    // Binds its socket (waiting until the bind succeeded or failed) and starts at once; with
    // PodeBuscarUdp at 0 it ends at once. `dono` is the parent of its messages.
    explicit TUdpSearch(QWidget* dono);
    // Stops the thread and waits for it.
    ~TUdpSearch() override;

    // Commands (queued to the thread).
    void Buscar();                                   // discovery request to the broadcast target
    void PedirSetup(const QString& ip);             // empties the table; set-up request to ip
    // Empties the table; sends the set-IP built from `envio` (EnvioUdp) to `destino`.
    void ProgramarIp(const QByteArray& envio, const QHostAddress& destino);
    void EnviarIpSetupByMac(const QByteArray& datagrama);
    void ProgramarIpAlterar(const QByteArray& envio, const QString& ip);   // the table stays

    // Accessors. An index outside the table gives an empty record.
    int NextNewDevice();
    int NumDispositivos() const;
    UdpDeviceRecord Registro(int i) const;
    QString MacText(int i) const { return Registro(i).MacText(); }
    QString SenderIpText(int i) const { return Registro(i).SenderIpText(); }
    void CopySenderIp(int i);
    uint8_t ModbusAddress(int i) const { return Registro(i).ModbusAddress(); }
    void CopyGateway(int i);
    void CopyMask(int i);
    uint8_t DhcpFlag(int i) const { return Registro(i).DhcpFlag(); }
    uint32_t SerialNumber(int i) const { return Registro(i).SerialNumber(); }
    uint8_t ModelCode(int i) const { return Registro(i).ModelCode(); }
    QString ConfiguredIpText(int i) const { return Registro(i).ConfiguredIpText(); }
    QString SecondMacText(int i) const { return Registro(i).SecondMacText(); }

    quint16 PortaLocal() const { return portaLocal_; }   // 0 when nothing was bound

signals:
    void UdpMsgDeviceFound();
    void UdpMsgProgrammed();            // after the reply to ProgramarIpAlterar was handled,
                                        // or when none came within the reply time-out
    void SetupChegou();                 // SetupRecebido is 1, EnvioUdp holds the record
    void ProgramacaoRespondida();       // the set-IP reply was handled (message shown)
    void IpSetupByMacEnviado();         // the broadcast left (ResultadoProgramacao is 0xBB)

    // Internal: from the GUI thread to the socket's thread, and back.
    void Comando(int comando, QByteArray dados, QString destino);
    void EnviadoInterno(int comando);
    void SetupInterno(QByteArray registro);
    void RespostaProgramacaoInterna(int comando, QByteArray resposta);
    void FalhaInterna(QString texto, QString titulo);

protected:
    void run() override;

private:
    struct Trabalho;
    friend struct Trabalho;
    void Esvaziar();
    void AdicionarResposta(const QByteArray& dados, const QHostAddress& remetente, quint16 porta);
    void ProgramacaoNaGui(int comando, const QByteArray& resposta);

    QWidget* dono_;
    bool podeBuscar_;
    QSemaphore pronto_;
    quint16 portaLocal_ = 0;
    std::atomic<int> esperaProgramacaoMs_{0};   // set on the GUI thread with each set-IP

    mutable QMutex trava_;   // guards the table and ProximoNovo
    std::vector<UdpDeviceRecord> dispositivos_;
    int proximoNovo_ = 0;
};

// Waits (processing events) at most about 2 s for SetupRecebido; false when it did not come.
bool EsperarSetupUdp();
