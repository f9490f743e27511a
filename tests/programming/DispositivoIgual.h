// Whole devices compared field by field, the fields that differ named in the failure.
#pragma once

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <tuple>

namespace teste {

// Builds googletest results that name what differs when a procedure leaves the wrong device
// behind. MesmoDispositivo compares two devices and LinhaDoDispositivo compares a register row
// with a device. AtualAntes is made before the procedure runs and keeps the starting device and
// the selection count; Tornou or Igual, called afterwards, first go through MesmoDispositivo and
// then check how far the count moved.
inline ::testing::AssertionResult MesmoDispositivo(const Dispositivo& obtido, const Dispositivo& esperado) {
    // The verdict comes from operator== alone and the fields below only explain it, so a member
    // compared there but not listed here would still fail, with nothing named.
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
    // The length is taken from `a` alone, so `b` must have at least as many elements.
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
    // The cast makes the value print as a number whatever its integral or enum type.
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

// The register row describes `d` in what every change window writes there: the address, the
// description, the ratios, the connection type and TI.
inline ::testing::AssertionResult LinhaDoDispositivo(const cadastro::LinhaMedidor& l, const Dispositivo& d) {
    std::ostringstream diferencas;
    if (l.IPClient != d.IP)
        diferencas << " IPCLIENT " << l.IPClient.toStdString() << ';';
    if (l.Descricao != d.Descricao)
        diferencas << " Descricao " << l.Descricao.toStdString() << ';';
    // Widening to double gives the four tuples one type, which the braced list needs. The
    // comparison is exact, with no tolerance.
    for (auto [nome, linha, dispositivo] : {std::tuple{"TP", l.TP, double(d.TP)}, std::tuple{"TC", l.TC, double(d.TC)},
                                            std::tuple{"TL", l.TL, double(d.TipoLigacao)},
                                            std::tuple{"TI", l.TI, double(d.TI)}})
        if (linha != dispositivo)
            diferencas << ' ' << nome << ' ' << linha << " em vez de " << dispositivo << ';';
    // An empty stream is the verdict here, so a new check must write some text when it finds a
    // difference.
    if (diferencas.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "a linha não descreve o dispositivo:" << diferencas.str();
}

// The current device as a procedure found it, to judge what it left: the same device, or
// `esperado`, counted as a change of device exactly when the identity changed.
class AtualAntes {
public:
    AtualAntes() : antes_(DispositivoAtual()), selecoes_(SelecoesDispositivo()) {}
    const Dispositivo& Antes() const { return antes_; }
    ::testing::AssertionResult Tornou(const Dispositivo& esperado) const {
        ::testing::AssertionResult r = MesmoDispositivo(DispositivoAtual(), esperado);
        if (!r)
            return r;
        // Changes counted since construction, not since the program began.
        const uint64_t mudancas = SelecoesDispositivo() - selecoes_;
        // New ratios on the same identity expect 0 and another identity expects 1. A count that
        // moved by 2, out and back, fails even though the device matches.
        const uint64_t esperadas = esperado.Identidade() == antes_.Identidade() ? 0 : 1;
        if (mudancas != esperadas)
            return ::testing::AssertionFailure() << mudancas << " mudanças de dispositivo contadas em vez de " << esperadas;
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Igual() const { return Tornou(antes_); }

private:
    // Held by value, since a reference would follow the current device and hide the change.
    Dispositivo antes_;
    uint64_t selecoes_;
};

} // namespace teste
