// Stored passwords: salted PBKDF2-HMAC-SHA256, iteration count kept with each hash, so a
// stored value never reveals the password.
#pragma once

#include <QString>

// "pbkdf2-sha256$<iterações>$<sal base64>$<hash base64>"
QString GerarHashSenha(const QString& senha);
// True when senha matches a value made by GerarHashSenha. Anything else (empty, malformed,
// an old clear-text value, an iteration count above the ones this program writes) never
// matches.
bool VerificarHashSenha(const QString& senha, const QString& armazenado);
// True when armazenado is a value VerificarHashSenha can check (no derivation is run).
bool HashSenhaLegivel(const QString& armazenado);

// Key derivations run so far, hashing and verifying alike (so tests can see which paths
// spend one).
int DerivacoesHashSenha();
// Those of them run on the GUI thread (the ones a window waits for).
int DerivacoesHashSenhaNaThreadPrincipal();

// Iterations for new hashes (tests lower it to keep the suite fast).
int IteracoesHashSenha();
void DefinirIteracoesHashSenha(int iteracoes);
