// Entry point of every test executable: an offscreen QApplication, then GoogleTest.
#include <gtest/gtest.h>

#include "support/DialogosRoteiro.h"
#include "support/Espera.h"

#include "platform/Eventos.h"
#include "platform/Fechamento.h"

#include <QApplication>

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// One frame of backtrace_symbols ("program(_ZN...+0x1c) [0x...]") with its name demangled.
std::string Quadro(const char* simbolo) {
    std::string linha(simbolo);
    const auto abre = linha.find('(');
    const auto mais = linha.find('+', abre == std::string::npos ? 0 : abre);
    if (abre == std::string::npos || mais == std::string::npos || mais == abre + 1)
        return linha;
    const std::string nome = linha.substr(abre + 1, mais - abre - 1);
    int estado = 0;
    std::unique_ptr<char, void (*)(void*)> legivel(abi::__cxa_demangle(nome.c_str(), nullptr, nullptr, &estado),
                                                   std::free);
    if (estado != 0 || !legivel)
        return linha;
    return linha.substr(0, abre + 1) + legivel.get() + linha.substr(mais);
}

std::string Pilha() {
    void* enderecos[64];
    const int n = backtrace(enderecos, 64);
    std::unique_ptr<char*, void (*)(void*)> simbolos(backtrace_symbols(enderecos, n), std::free);
    std::string texto;
    // The first two frames are this function and the checker.
    for (int i = 2; i < n && simbolos; ++i)
        texto += "  " + Quadro(simbolos.get()[i]) + "\n";
    return texto;
}

// A test's hooks end with it, run or not: none fires in a later test, on objects gone.
class FimDosGanchos final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { teste::EncerrarGanchos(); }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // As the program's start-up does: every way a window ends runs its close.
    plataforma::InstalarFechamentoUnico();
    // Outside a fixture no dialog is expected: one that appears fails the test instead of
    // blocking the run on an invisible window.
    teste::DialogosRoteiro nenhumDialogo;
    plataforma::DefinirDialogos(&nenhumDialogo);
    // Every test checks that nothing opens a window or starts a loop inside a request's wait.
    plataforma::DefinirVerificadorRequisicao([](const char* oque) {
        ADD_FAILURE() << "aberto durante uma requisição em curso: " << oque << "\n" << Pilha();
    });
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FimDosGanchos);
    const int resultado = RUN_ALL_TESTS();
    plataforma::DefinirVerificadorRequisicao({});
    plataforma::DefinirDialogos(nullptr);
    return resultado;
}
