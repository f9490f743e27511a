/*
 * Turns the motor module's raw status bytes into the texts, colours and hex strings that the
 * status window shows. DecodificarStatus is the entry point: it splits the 12-byte block and
 * passes the pieces to the other functions, which are plain lookups without state. Codes outside
 * the tables still get a result, so the caller has no error to handle.
 */
#include "motor/StatusDravik.h"

namespace dravik {

QString TextoModo(int modo) {
    switch (modo) {
    case 1: return QStringLiteral("CHECK");
    case 2: return QStringLiteral("LEARN");
    case 3: return QStringLiteral("IMPROVE");
    case 4: return QStringLiteral("MONITOR");
    case 5: return QStringLiteral("Update");
    default: return QStringLiteral("UNKNOWN");
    }
}

// The first member numbers the lamp to light, and 0 lights none. States 6 and 7 fit in the
// three-bit field and end in the default.
EstadoMotor DescreverEstado(int estado) {
    switch (estado) {
    case 0: return {0, QStringLiteral("No data"), kPreto};
    case 1: return {1, QStringLiteral("Motor OK"), kLima};
    case 2: return {2, QStringLiteral("Watch Line"), kAmarelo};
    case 3: return {3, QStringLiteral("Watch Load"), kAmbar};
    case 4: return {4, QStringLiteral("Perform Maintenance"), kVermelhoEscuro};
    case 5: return {5, QStringLiteral("Stop"), kVermelho};
    default: return {0, QStringLiteral("UNKNOWN"), kPreto};
    }
}

QString TextoComando(uint8_t codigo) {
    switch (codigo) {
    case 0x00: return QStringLiteral("Command: None");
    // These two codes show no command text; TextoResultado has texts for the same values.
    case 0x55:
    case 0x66: return {};
    case 0x81: return QStringLiteral("Command: Send Status");
    case 0x82: return QStringLiteral("Command: Start New Data");
    case 0x83: return QStringLiteral("Command: Start New Update");
    case 0x84: return QStringLiteral("Command: Send Version");
    case 0x85: return QStringLiteral("Command: Send Iterations");
    case 0x86: return QStringLiteral("Command: Clear Error");
    case 0xFF: return QStringLiteral("Command: Comm Error");
    default: return QStringLiteral("Command: Unknown");
    }
}

QString TextoResultado(uint8_t codigo) {
    switch (codigo) {
    case 0: return QStringLiteral("COMM_OK");
    case 1: return QStringLiteral("COMM_ERROR_CMD");
    case 2: return QStringLiteral("COMM_ERROR_LEN");
    case 3: return QStringLiteral("COMM_ERROR_LRC");
    case 4: return QStringLiteral("COMM_ERROR_UNK");
    case 5: return QStringLiteral("COMM_ERROR_BSY");
    case 0x55: return QStringLiteral("STARTING");
    case 0x66: return QStringLiteral("FAIL");
    case 0xFF: return QStringLiteral("COMM_ERROR");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString BytesHex(const uint8_t* bytes, int quantidade) {
    QString s;
    for (int i = 0; i < quantidade; ++i) {
        if (i > 0)
            s += QLatin1Char(' ');
        // Width 2 with a "0" fill keeps the leading zero: 10 becomes "0A".
        s += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return s;
}

// Needs 12 readable bytes. A register's offset is twice its distance from 30207, so 30210 starts
// at byte 6 and 30212 at byte 10. With b[1] = 0x24, the low bits give mode 4 (MONITOR) and the
// upper ones state 2 (Watch Line).
StatusDravik DecodificarStatus(const uint8_t* b) {
    StatusDravik s;
    const uint8_t alto = b[0];
    s.ocupado = alto & 0x02;
    s.ruido = alto & 0x10;
    s.hardware = alto & 0x20;
    s.aplicacao = alto & 0x40;
    s.conexao = alto & 0x80;
    s.modo = Modo(b[1]);
    s.estado = Estado(b[1]);
    s.textoModo = TextoModo(s.modo);
    s.motor = DescreverEstado(s.estado);
    s.bruto30207 = BytesHex(b, 2);
    s.bruto30208 = BytesHex(b + 2, 4);
    s.bruto30210 = BytesHex(b + 6, 4);
    s.bruto30212 = BytesHex(b + 10, 2);
    s.comando = TextoComando(b[10]);
    s.resultado = TextoResultado(b[11]);
    return s;
}

} // namespace dravik
