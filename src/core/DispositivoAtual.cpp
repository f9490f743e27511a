#include "core/DispositivoAtual.h"

#include "platform/Estado.h"

#include <cstring>

int32_t ModeloAtual = 0;
int32_t VersaoAtual = 0;
int32_t FirmwareAtual = 0;
int32_t NSerieAtual = 0;
QString IPAtual;
QString DescricaoAtual;
int32_t EnderecoAtual = 0;
int32_t EnderecoCadastro = 0;
int32_t IAAtual = 0;
uint8_t GravacaoAtual = 0;
uint8_t CanaisMMAtual[10] = {};

namespace {
plataforma::RegistroReset reset([] {
    ModeloAtual = VersaoAtual = FirmwareAtual = NSerieAtual = 0;
    IPAtual.clear();
    DescricaoAtual.clear();
    EnderecoAtual = EnderecoCadastro = 0;
    IAAtual = 0;
    GravacaoAtual = 0;
    std::memset(CanaisMMAtual, 0, sizeof CanaisMMAtual);
});
} // namespace
