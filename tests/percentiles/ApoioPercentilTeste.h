// What the percentile and flicker tests share: the bytes they put into the simulator's
// registers, the requests it got in a comparable form, and the files the exports wrote.
#pragma once

#include "support/Simulador.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cstring>

namespace teste {

// A float32 as the devices send it: least significant byte first.
inline QByteArray BytesFloat(float v) {
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// "f<function>:<protocol address>x<count>" for each request.
inline QStringList NomesRequisicoes(const QList<RequisicaoRegistrada>& rs) {
    QStringList l;
    for (const auto& r : rs)
        l << QStringLiteral("f%1:%2x%3").arg(r.funcao).arg(r.endereco).arg(r.quantidade);
    return l;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace teste
