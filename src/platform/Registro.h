// The current user's registry, kept in one INI file (plataforma::ArquivoRegistro()).
// A key path such as "Software\Ulvar\XelorreadDOREZ\Criptografia" becomes the settings
// group "Software/Ulvar/XelorreadDOREZ/Criptografia". Paths are always taken from the root
// (HKEY_CURRENT_USER); a leading or trailing backslash changes nothing. Key and value names
// match without regard to case, as in the Windows registry, and keep the spelling they were
// first written with.
//
// Usage:
//   plataforma::Registro reg;
//   if (reg.OpenKey("Software\\Ulvar\\XelorreadDOREZ\\Criptografia", true)) {
//       if (!reg.ValueExists("Criptografar")) reg.WriteBool("Criptografar", true);
//       reg.CloseKey();
//   }
#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace plataforma {

class Registro {
public:
    Registro();
    ~Registro();   // closes the open key, if any
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;

    // Opens a key (closing the one open before). With criar, missing keys are created;
    // without it, a key that does not exist gives false and nothing is open.
    bool OpenKey(const QString& chave, bool criar);
    // Writes what was changed to disk and closes the key; false when the file could not be
    // written (or no key was open).
    bool CloseKey();
    bool KeyOpen() const { return static_cast<bool>(settings_); }
    // Settings group of the open key, with the spelling stored in the file ("" when closed).
    QString CurrentPath() const { return grupo_; }

    bool ValueExists(const QString& nome) const;

    // Reading a value that does not exist (or no open key, or a value that does not convert)
    // gives "", false or 0 and sets *ok to false.
    QString ReadString(const QString& nome, bool* ok = nullptr) const;
    // A boolean is stored as the number 1 or 0; any non-zero number reads as true.
    bool ReadBool(const QString& nome, bool* ok = nullptr) const;
    int ReadInteger(const QString& nome, bool* ok = nullptr) const;

    // Each write goes to disk at once; false when no key is open or the file could not be
    // written.
    bool WriteString(const QString& nome, const QString& valor);
    bool WriteBool(const QString& nome, bool valor);
    bool WriteInteger(const QString& nome, int valor);

private:
    // Stored spelling of a value name of the open key ("" when it does not exist).
    QString NomeGuardado(const QString& nome) const;
    bool Escrever(const QString& nome, const QString& texto);

    std::unique_ptr<QSettings> settings_;
    QString grupo_;
};

} // namespace plataforma
