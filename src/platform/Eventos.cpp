/*
 * Keeps a count of nested event-processing scopes, tells one observer as each ends, and reports to
 * a checker what starts during a request.
 */
#include "platform/Eventos.h"

#include <QCoreApplication>

namespace plataforma {

namespace {
int profundidade = 0;
std::function<void()> aoSair;
// A plain pointer: set during static initialisation of the request layer.
bool (*requisicaoEmCurso)() = nullptr;
std::function<void(const char*)> verificador;
} // namespace

int Aninhamento() { return profundidade; }

Aninhar::Aninhar() { ++profundidade; }

Aninhar::~Aninhar() {
    // Lowered before the observer runs, so it sees the depth being returned to: 0 when the
    // outermost scope ends.
    --profundidade;
    if (aoSair)
        aoSair();
}

void ProcessarEventos(QEventLoop::ProcessEventsFlags flags) {
    Aninhar escopo;
    QCoreApplication::processEvents(flags);
}

void AoSairDeAninhamento(std::function<void()> observador) { aoSair = std::move(observador); }

void DefinirConsultaRequisicao(bool (*emCurso)()) { requisicaoEmCurso = emCurso; }

void DefinirVerificadorRequisicao(std::function<void(const char*)> aoViolar) { verificador = std::move(aoViolar); }

// Does nothing unless both hooks are set and the query answers true.
void ConferirForaDeRequisicao(const char* oque) {
    if (verificador && requisicaoEmCurso && requisicaoEmCurso())
        verificador(oque);
}

} // namespace plataforma
