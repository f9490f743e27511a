/*
 * Builds program-wide objects on first use and keeps the order needed to tear them down.
 * ArmarInstancia marks a handle; its first use reaches Construir, whose constructor function calls
 * Construida to register the object and run the step stored for that handle. Registradas and Ordem
 * grow and shrink together.
 */
#include "platform/Instancia.h"

#include <QObject>

#include <algorithm>

namespace plataforma {

namespace {

struct Armada {
    InstanciaBase* handle;
    std::function<void()> depois;
};

struct Registrada {
    QObject* objeto;
    std::function<void()> destruir;
};

std::vector<Armada>& Armadas() {
    static std::vector<Armada> lista;
    return lista;
}

std::vector<Registrada>& Registradas() {
    static std::vector<Registrada> lista;
    return lista;
}

std::vector<QObject*>& Ordem() {
    static std::vector<QObject*> lista;
    return lista;
}

bool destruindo = false;

} // namespace

// While the object's own constructor runs, the handle still holds null, so a use of it from there
// gets null instead of building a second object.
void InstanciaBase::Construir() const {
    if (construindo_ || destruindo)
        return;
    construindo_ = true;
    construtor_(const_cast<InstanciaBase&>(*this));
    construindo_ = false;
}

void detalhe::Construida(InstanciaBase* handle, QObject* objeto, std::function<void()> destruir) {
    // Registered only once its constructor has returned: if A's constructor builds B, the order is
    // B, A, and A is destroyed first.
    RegistrarInstancia(objeto, std::move(destruir));
    const auto& armadas = Armadas();
    const auto it = std::find_if(armadas.begin(), armadas.end(), [handle](const Armada& a) { return a.handle == handle; });
    if (it != armadas.end() && it->depois) {
        const auto depois = it->depois;   // the step may arm or build others
        depois();
    }
}

void ArmarInstancia(InstanciaBase& handle, std::function<void()> depois) {
    handle.armada_ = true;
    Armadas().push_back({&handle, std::move(depois)});
}

void RegistrarInstancia(QObject* objeto, std::function<void()> destruir) {
    Registradas().push_back({objeto, std::move(destruir)});
    Ordem().push_back(objeto);
}

void DestruirInstanciasRegistradas() {
    destruindo = true;
    // What is not built by now stays unbuilt: a destructor asking for it finds it absent.
    for (const Armada& a : Armadas())
        a.handle->armada_ = false;
    auto& registradas = Registradas();
    while (!registradas.empty()) {
        // The entry leaves both lists before its object is destroyed, so a destructor reading
        // InstanciasRegistradas does not find itself.
        const auto destruir = std::move(registradas.back().destruir);
        registradas.pop_back();
        Ordem().pop_back();
        destruir();
    }
    Armadas().clear();
    destruindo = false;
}

const std::vector<QObject*>& InstanciasRegistradas() {
    return Ordem();
}

} // namespace plataforma
