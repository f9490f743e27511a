/*
 * Turns the choices of the configuration window into the bytes and register values to program, and
 * tells how many quantities a device accepts. The older models get one 12-byte block from
 * ImagemConfigAntiga; the newer families get 16-bit codes from CodigosConfigNova, which
 * BytesRegistros puts in wire order.
 */
#include "massmemory/ConfigMM.h"

#include "core/RegrasModelo.h"

int LimiteGrandezasJanela(int modelo, int versao, int firmware, int limiteGrandezas) {
    if (ModeloStatusDravik(modelo, versao))
        return 9;
    // Tested before the 20-quantity rule, so that a device matching both gets 50.
    if (ModeloCanaisMM50(modelo, firmware))
        return 50;
    if ((modelo == 176 && firmware >= 66) || ModeloLumbraOuDC(modelo) ||
        (ModeloFamiliaTavik(modelo) && firmware >= 60))
        return 20;
    return limiteGrandezas;
}

bool ConfiguracaoMMProgramavel(int modelo, int versao, int firmware) {
    return FamiliaConfigMM(modelo, versao, firmware) != FamiliaCatalogoMM::Antiga || ModeloMemoriaMassaClassica(modelo);
}

bool ModeloStatusDravik(int modelo, int versao) { return modelo == 148 && versao == 1; }

QByteArray ImagemConfigAntiga(int modelo, int versao, int ia, const QList<int>& numeros) {
    // Filling with 255 first leaves the unused slots marked empty. An interval of 900 (0x0384)
    // gives bytes 3 and 132, and the codes follow from byte 2.
    QByteArray b(12, char(0xFF));
    b[0] = char((ia >> 8) & 0xFF);
    b[1] = char(ia & 0xFF);
    int slot = 0;
    // The status code takes the first slot, which leaves nine for `numeros`, the limit
    // LimiteGrandezasJanela gives this model.
    if (ModeloStatusDravik(modelo, versao))
        b[2 + slot++] = char(kCodigoStatusDravik);
    for (int numero : numeros) {
        // Slot 9 is byte 11, the last of the block; further numbers are dropped.
        if (slot >= 10)
            break;
        b[2 + slot++] = char(NumeroParaCodigoMM(modelo, numero) & 0xFF);
    }
    return b;
}

QList<uint16_t> CodigosConfigNova(FamiliaCatalogoMM familia, int modelo, const QList<int>& numeros, int quantidade) {
    QList<uint16_t> codigos(quantidade, 0xFFFF);
    // A list longer than `quantidade` is cut, and a shorter one leaves 0xFFFF in the remaining
    // slots.
    for (int i = 0; i < quantidade && i < numeros.size(); ++i) {
        int codigo = 0;
        if (familia == FamiliaCatalogoMM::AC)
            codigo = NumeroParaCodigoLumbra(numeros[i]);
        else if (familia == FamiliaCatalogoMM::DC)
            codigo = NumeroParaCodigoLumbraDC(numeros[i]);
        else
            codigo = NumeroParaCodigoMM(modelo, numeros[i]);
        codigos[i] = uint16_t(codigo);
    }
    return codigos;
}

QByteArray BytesRegistros(const QList<uint16_t>& registros) {
    QByteArray b;
    b.reserve(registros.size() * 2);
    for (uint16_t r : registros)
        b.append(char(r >> 8)).append(char(r & 0xFF));
    return b;
}

uint8_t ByteGravacaoAntigo(bool linear, int modelo, int versao) {
    uint8_t b = linear ? 1 : 0;
    // Linear storage on this device therefore gives 3, and non-linear gives 2.
    if (modelo == 146 && versao == 18)
        b |= 2;
    return b;
}
