/*
 * Remembers the last confirmed unit id and applies it when a register row becomes a Dispositivo.
 * RegistrarEnderecoConfirmado fills the slot, and DispositivoDaLinha reads it through
 * EnderecoDaLinha and EnderecoDoCadastro. Only rows loaded after a confirmation pick it up.
 */
#include "core/Selecao.h"

#include "core/Cadastro.h"
#include "core/DispositivoAtual.h"
#include "core/RegrasModelo.h"
#include "platform/Estado.h"

int32_t EstadoLeitura = 0;
int32_t EnderecoAdicionar = 0;
int32_t UltimoEnderecoValido = 0;

namespace {

struct EnderecoConfirmado {
    bool valido = false;
    int32_t nserie = 0;
    int32_t endModbus = 0;
    int32_t confirmado = 0;
};
// Single slot: confirming another device drops this one, whose row falls back to EndModbus.
EnderecoConfirmado confirmado;

plataforma::RegistroReset reset([] {
    EstadoLeitura = 0;
    EnderecoAdicionar = 0;
    UltimoEnderecoValido = 0;
    confirmado = {};
});

} // namespace

void RegistrarEnderecoConfirmado(int32_t nserie, int32_t endModbus, int32_t endereco) {
    // An id outside 0 to 255, such as 256, also erases the earlier confirmation, whichever device
    // it was for.
    if (endereco < 0 || endereco > 255) {
        confirmado = {};
        return;
    }
    confirmado = {true, nserie, endModbus, endereco};
}

int32_t EnderecoDoCadastro(int32_t nserie, int32_t endModbus) {
    // With 500, 3 and 7 stored, serial 500 gets 7 while its row says 3, but 4 once edited to 4.
    if (confirmado.valido && confirmado.nserie == nserie && confirmado.endModbus == endModbus)
        return confirmado.confirmado;
    return endModbus;
}

int32_t EnderecoDaLinha(int32_t modelo, int32_t nserie, int32_t endModbus) {
    return ModeloEnderecoProprio(modelo) ? EnderecoDoCadastro(nserie, endModbus) : 1;
}

Dispositivo DispositivoDaLinha(const cadastro::LinhaMedidor& linha) {
    Dispositivo d;
    d.Modelo = linha.Modelo;
    d.Versao = linha.Versao;
    d.Firmware = linha.Firmware;
    d.NSerie = linha.NSerie;
    d.IP = linha.IPClient;
    d.Descricao = linha.Descricao;
    d.Endereco = d.EnderecoCadastro = EnderecoDaLinha(linha.Modelo, linha.NSerie, linha.EndModbus);
    d.IA = linha.IA;
    d.Gravacao = static_cast<uint8_t>(linha.Gravacao);
    // CanaisMM sets the bound, so linha.G needs at least as many entries.
    for (size_t i = 0; i < std::size(d.CanaisMM); ++i)
        d.CanaisMM[i] = static_cast<uint8_t>(linha.G[i]);
    d.TP = float(linha.TP);
    d.TC = float(linha.TC);
    d.KE = static_cast<int32_t>(linha.KE);
    d.TipoLigacao = static_cast<int32_t>(linha.TL);
    d.TI = static_cast<int32_t>(linha.TI);
    return d;
}
