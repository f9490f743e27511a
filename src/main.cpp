/*
 * Passes the command line to ExecutarPrograma, whose result becomes the exit status.
 */
#include "app/Inicio.h"

int main(int argc, char** argv) {
    return ExecutarPrograma(argc, argv);
}
