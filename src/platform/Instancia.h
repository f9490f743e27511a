// Program-wide instances (the windows) that are built the first time they are used.
//
// A global `Instancia<TFormX> FormX;` reads like the pointer it replaces: `FormX->Membro`,
// `*FormX` and passing `FormX` where a `TFormX*` (or a base pointer) is wanted all build the
// window if start-up armed it and it does not exist yet. Asking whether it is there
// (`if (FormX)`, `FormX == nullptr`) builds nothing: an armed instance counts as present, as
// every window did when start-up built them all. `Existente()` gives the window only when it
// was already built, for code that must not build one just to ask whether it is open.
//
// Every instance built, and every object start-up registers beside them, goes into one list
// in the order of construction; DestruirInstanciasRegistradas destroys them last first.
// Tests may still assign their own object (`FormX = new TFormX();`, `FormX = nullptr;`):
// the handle then holds it like a plain pointer and does not own it.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

class QObject;

namespace plataforma {

class InstanciaBase {
public:
    InstanciaBase(const InstanciaBase&) = delete;
    InstanciaBase& operator=(const InstanciaBase&) = delete;

    // Start-up armed it: the first use builds it.
    bool Armada() const { return armada_; }

protected:
    using Construtor = void (*)(InstanciaBase&);
    constexpr explicit InstanciaBase(Construtor construtor) : construtor_(construtor) {}

    // Builds through the construtor when armed, not already building and the instances are
    // not being destroyed.
    void Construir() const;

private:
    friend void ArmarInstancia(InstanciaBase&, std::function<void()>);
    friend void DestruirInstanciasRegistradas();

    Construtor construtor_;
    bool armada_ = false;
    mutable bool construindo_ = false;
};

namespace detalhe {
// Records a built object (end of the construction list) and runs its handle's after-build step.
void Construida(InstanciaBase* handle, QObject* objeto, std::function<void()> destruir);
} // namespace detalhe

template <class T>
class Instancia : public InstanciaBase {
public:
    constexpr Instancia() : InstanciaBase(&Instancia::Fabricar) {}

    T* operator->() const { return Obter(); }
    T& operator*() const { return *Obter(); }
    operator T*() const { return Obter(); }
    // Present: built, assigned, or armed (and so built on first use). Builds nothing.
    explicit operator bool() const { return objeto_ != nullptr || Armada(); }
    friend bool operator==(const Instancia& h, std::nullptr_t) { return !h; }

    // The object when it was already built or assigned; never builds.
    T* Existente() const { return objeto_; }

    Instancia& operator=(T* objeto) {
        objeto_ = objeto;
        return *this;
    }

private:
    T* Obter() const {
        if (!objeto_ && Armada())
            Construir();
        return objeto_;
    }

    // Instantiated where the global is defined, beside its complete type.
    static void Fabricar(InstanciaBase& base) {
        auto& h = static_cast<Instancia&>(base);
        h.objeto_ = new T();
        detalhe::Construida(&h, h.objeto_, [&h] {
            delete h.objeto_;
            h.objeto_ = nullptr;
        });
    }

    mutable T* objeto_ = nullptr;
};

// True when the window exists and is shown; never builds one just to ask.
template <class T>
bool Visivel(const Instancia<T>& instancia) {
    const T* janela = instancia.Existente();
    return janela && janela->isVisible();
}

// Arms a handle: its first use builds the instance, then runs depois (may be empty).
void ArmarInstancia(InstanciaBase& handle, std::function<void()> depois = {});
// Puts an object built by other means (the data module) into the construction list.
void RegistrarInstancia(QObject* objeto, std::function<void()> destruir);
// Destroys every registered object, last built first, and disarms every handle; an instance
// not built by then is never built.
void DestruirInstanciasRegistradas();
// The registered objects in the order they were built; empty when none exists.
const std::vector<QObject*>& InstanciasRegistradas();

} // namespace plataforma
