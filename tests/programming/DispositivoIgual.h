// Whole devices compared field by field, the fields that differ named in the failure.
#pragma once

#include "core/DispositivoAtual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

namespace teste {

inline ::testing::AssertionResult MesmoDispositivo(const Dispositivo& obtido, const Dispositivo& esperado) {
    if (obtido == esperado)
        return ::testing::AssertionSuccess();
    std::ostringstream diferencas;
    const auto campo = [&diferencas](const char* nome, const auto& a, const auto& b) {
        if (!(a == b))
            diferencas << ' ' << nome << ": " << a << " em vez de " << b << ';';
    };
    const auto texto = [&diferencas](const char* nome, const QString& a, const QString& b) {
        if (a != b)
            diferencas << ' ' << nome << ": \"" << a.toStdString() << "\" em vez de \"" << b.toStdString() << "\";";
    };
    const auto lista = [&diferencas](const char* nome, const auto& a, const auto& b) {
        if (!std::equal(std::begin(a), std::end(a), std::begin(b)))
            diferencas << ' ' << nome << " diferentes;";
    };
    campo("Modelo", obtido.Modelo, esperado.Modelo);
    campo("Versao", obtido.Versao, esperado.Versao);
    campo("Firmware", obtido.Firmware, esperado.Firmware);
    campo("NSerie", obtido.NSerie, esperado.NSerie);
    texto("IP", obtido.IP, esperado.IP);
    texto("Descricao", obtido.Descricao, esperado.Descricao);
    campo("Endereco", obtido.Endereco, esperado.Endereco);
    campo("EnderecoCadastro", obtido.EnderecoCadastro, esperado.EnderecoCadastro);
    campo("IA", obtido.IA, esperado.IA);
    campo("Gravacao", int(obtido.Gravacao), int(esperado.Gravacao));
    lista("CanaisMM", obtido.CanaisMM, esperado.CanaisMM);
    lista("CanaisMMNG", obtido.CanaisMMNG, esperado.CanaisMMNG);
    campo("TP", obtido.TP, esperado.TP);
    campo("TC", obtido.TC, esperado.TC);
    campo("KE", obtido.KE, esperado.KE);
    campo("TI", obtido.TI, esperado.TI);
    campo("TipoLigacao", obtido.TipoLigacao, esperado.TipoLigacao);
    campo("FC", obtido.FC, esperado.FC);
    lista("Recursos", obtido.Recursos, esperado.Recursos);
    return ::testing::AssertionFailure() << "dispositivos diferentes:" << diferencas.str();
}

} // namespace teste
