#include "platform/Eventos.h"

#include <QCoreApplication>

namespace plataforma {

namespace {
int profundidade = 0;
std::function<void()> aoSair;
} // namespace

int Aninhamento() { return profundidade; }

Aninhar::Aninhar() { ++profundidade; }

Aninhar::~Aninhar() {
    --profundidade;
    if (aoSair)
        aoSair();
}

void ProcessarEventos(QEventLoop::ProcessEventsFlags flags) {
    Aninhar escopo;
    QCoreApplication::processEvents(flags);
}

void AoSairDeAninhamento(std::function<void()> observador) { aoSair = std::move(observador); }

} // namespace plataforma
