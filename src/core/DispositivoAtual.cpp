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
int32_t CanaisMMNGAtual[20] = {};
float TPAtual = 0;
float TCAtual = 0;
int32_t KEAtual = 0;
int32_t TIAtual = 0;
int32_t TipoLigacao = 0;
float FCAtual = 0;

namespace {
uint64_t selecoes = 0;

plataforma::RegistroReset reset([] {
    ModeloAtual = VersaoAtual = FirmwareAtual = NSerieAtual = 0;
    IPAtual.clear();
    DescricaoAtual.clear();
    EnderecoAtual = EnderecoCadastro = 0;
    IAAtual = 0;
    GravacaoAtual = 0;
    std::memset(CanaisMMAtual, 0, sizeof CanaisMMAtual);
    std::memset(CanaisMMNGAtual, 0, sizeof CanaisMMNGAtual);
    TPAtual = TCAtual = FCAtual = 0;
    KEAtual = TIAtual = TipoLigacao = 0;
    selecoes = 0;
});
} // namespace

uint64_t SelecoesDispositivo() { return selecoes; }
void NovaSelecaoDispositivo() { ++selecoes; }
