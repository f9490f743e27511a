/*
 * Keeps what a group of simulated Ethernet interfaces would say over UDP and picks the reply by
 * the bytes of each request. Requests arrive through the handler made by Tratador(), on whatever
 * thread calls it, while a test changes the same lists and records from its own; one mutex
 * therefore covers every access to them.
 */
#include "support/InterfacesUdp.h"

#include <QHostAddress>
#include <QMutexLocker>

namespace teste {

namespace {

// Removes as many bytes as it inserts, so a field written inside a record leaves the record's
// length and the later offsets as they were.
void Escrever(QByteArray& b, int pos, const QByteArray& dados) { b.replace(pos, dados.size(), dados); }

QByteArray Endereco(const QString& texto) {
    const quint32 a = QHostAddress(texto).toIPv4Address();
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(a >> (24 - 8 * i));
    return b;
}

QByteArray Mac(const QString& texto) { return QByteArray::fromHex(texto.toLatin1().replace(':', "").replace('-', "")); }

} // namespace

QByteArray InterfaceUdp::Resposta() const {
    QByteArray b(76, '\0');
    b[0] = char(0x00);
    b[3] = char(0xF7);
    // Eight hex digits make exactly four bytes, most significant first: serial 1234 is 4d2, padded
    // to 000004d2, sent as 00 00 04 D2.
    const QByteArray s = QByteArray::fromHex(QByteArray::number(serie, 16).rightJustified(8, '0'));
    Escrever(b, 4, s);
    b[8] = char(modelo);
    b[10] = char(dhcp);
    Escrever(b, 15, Endereco(mascara));
    Escrever(b, 19, Endereco(gateway));
    b[23] = char(unidade);
    Escrever(b, 24, Mac(mac));
    Escrever(b, 58, Endereco(ipConfigurado));
    Escrever(b, 70, Mac(mac2));
    if (tamanho <= b.size())
        return b.left(tamanho);
    return b + QByteArray(tamanho - b.size(), '\0');
}

QByteArray RegistroSetup(const QString& ip, uint8_t bitsHost, const QString& gateway) {
    QByteArray b(124, '\0');
    b[3] = char(0xF9);
    Escrever(b, 4, Endereco(ip));
    b[10] = char(bitsHost);
    Escrever(b, 16, Endereco(gateway));
    for (int i = 20; i < b.size(); ++i)
        b[i] = char(i);   // the rest of the record, which a set-IP sends back untouched
    return b;
}

void InterfacesUdp::Adicionar(const InterfaceUdp& i) {
    QMutexLocker trava(&mutex_);
    interfaces_ << i;
}

void InterfacesUdp::Limpar() {
    QMutexLocker trava(&mutex_);
    interfaces_.clear();
    setup_.clear();
    // Back to the default acknowledgement; an empty one would mean that a set-IP gets no answer.
    programacao_ = QByteArray::fromHex("000000FB");
}

void InterfacesUdp::DefinirSetup(const QByteArray& registro) {
    QMutexLocker trava(&mutex_);
    setup_ = registro;
}

void InterfacesUdp::DefinirRespostaProgramacao(const QByteArray& resposta) {
    QMutexLocker trava(&mutex_);
    programacao_ = resposta;
}

QList<QByteArray> InterfacesUdp::Responder(const QByteArray& d) {
    QMutexLocker trava(&mutex_);
    // Discovery and set-up requests must match whole; a set-IP is known by its first four bytes
    // alone, as more may follow them.
    const QByteArray cabecalho = d.left(4);
    if (d == QByteArray::fromHex("000000F6")) {
        QList<QByteArray> respostas;
        for (const InterfaceUdp& i : interfaces_)
            respostas << i.Resposta();
        return respostas;
    }
    if (d == QByteArray::fromHex("000100F8"))
        return setup_.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{setup_};
    if (cabecalho == QByteArray::fromHex("000000FD"))
        return programacao_.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{programacao_};
    return {};
}

RespondedorUdp::Tratador InterfacesUdp::Tratador() {
    // The handler keeps a pointer to this object, which must outlive the responder that calls it.
    return [this](const QByteArray& d) { return Responder(d); };
}

} // namespace teste
