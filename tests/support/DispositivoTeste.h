// The current device as a test sets it up: changed field by field, made current whole.
#pragma once

#include "core/DispositivoAtual.h"

#include <ostream>

// What a failed comparison of two devices prints.
inline void PrintTo(const Dispositivo& d, std::ostream* saida) {
    *saida << "{serie " << d.NSerie << ", ip " << d.IP.toStdString() << ", modelo " << d.Modelo << "/" << d.Versao
           << "/" << d.Firmware << ", \"" << d.Descricao.toStdString() << "\", unidade " << d.Endereco << "/"
           << d.EnderecoCadastro << ", TP " << d.TP << ", TC " << d.TC << ", KE " << d.KE << ", TL " << d.TipoLigacao
           << ", TI " << d.TI << ", IA " << d.IA << "}";
}

namespace teste {

// `teste::Atual()->Modelo = 161;` makes the current device, with that field changed, current
// (TornarAtual) at the end of the statement; a named one (`auto d = teste::Atual();`) at the
// end of its scope.
class EdicaoAtual {
public:
    EdicaoAtual() : d_(DispositivoAtual()) {}
    ~EdicaoAtual() { TornarAtual(d_); }
    EdicaoAtual(const EdicaoAtual&) = delete;
    EdicaoAtual& operator=(const EdicaoAtual&) = delete;
    Dispositivo* operator->() { return &d_; }
    Dispositivo& operator*() { return d_; }

private:
    Dispositivo d_;
};

inline EdicaoAtual Atual() { return {}; }

// Another device made current (the same but for its serial number): a change of device for
// the windows and clicks marked with the one before.
inline void OutroDispositivoAtual() {
    Dispositivo d = DispositivoAtual();
    ++d.NSerie;
    TornarAtual(d);
}

} // namespace teste
