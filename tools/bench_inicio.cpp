// Start-up benchmark: time from exec to the first visible window of the program and of a
// minimal Qt Widgets dialog (bench_dialogo_minimo), started in turn, and the program's memory
// once its login dialog ("Senha") is up.
//
// Each round starts: the program with a fresh settings and data folder, the dialog, the program
// with a folder where a first login already happened, the dialog. The ratios are taken against
// the dialog started right after, round by round, so a machine that changes speed during the
// run moves both sides alike. Both run under the offscreen platform unless QT_QPA_PLATFORM says
// otherwise. The window notice comes from the programs themselves (XELORREAD_AVISO_JANELA).
//
//   build/bench/bench_inicio [--rodadas N] [--programa CAMINHO] [--dialogo CAMINHO] [--res PASTA]
#include "core/Cadastro.h"
#include "core/DataModule.h"
#include "core/Exportacao.h"
#include "platform/Ambiente.h"
#include "platform/Registro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kDescritorAviso = 3;
constexpr int kLimiteMs = 60000;   // a start that shows nothing in a minute is a failure

double Agora() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Partida {
    bool ok = false;
    double primeiraJanela = 0;   // s from exec to the first window exposed
    double senha = 0;            // s to the "Senha" dialog (program only)
    double cpu = 0;              // CPU s of the process when its first window appeared
    double rssMiB = 0;           // resident memory with the login dialog (the dialog) up
    std::string titulo;          // title of the first window
};

// utime + stime of a process, in seconds.
double CpuProcesso(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linha = f.readAll();
    const qsizetype fim = linha.lastIndexOf(')');   // the command name may hold spaces
    const QList<QByteArray> campos = linha.mid(fim + 2).split(' ');
    if (campos.size() < 13)
        return 0;
    return double(campos[11].toLongLong() + campos[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double RssMiB(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts `programa` in `pasta` with the given extra environment and waits for its first window
// and, when `esperarSenha`, for the login dialog; then ends it.
Partida Executar(const std::string& programa, const std::string& pasta, const std::vector<std::string>& extra,
                 bool esperarSenha) {
    Partida p;
    int canal[2];
    if (pipe2(canal, O_CLOEXEC) != 0)
        return p;
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("XELORREAD_AVISO_JANELA=", 0) != 0)
            ambiente.push_back(v);
    }
    ambiente.insert(ambiente.end(), extra.begin(), extra.end());
    ambiente.push_back("XELORREAD_AVISO_JANELA=" + std::to_string(kDescritorAviso));
    std::vector<char*> envp;
    for (std::string& v : ambiente)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    const double inicio = Agora();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(canal[1], kDescritorAviso);   // the copy stays open across exec
        const int nulo = open("/dev/null", O_RDWR);
        dup2(nulo, 0);
        dup2(nulo, 1);
        dup2(nulo, 2);
        if (chdir(pasta.c_str()) != 0)
            _exit(126);
        char* argv[] = {const_cast<char*>(programa.c_str()), nullptr};
        execve(programa.c_str(), argv, envp.data());
        _exit(127);
    }
    close(canal[1]);
    if (pid < 0) {
        close(canal[0]);
        return p;
    }

    std::string lido;
    bool primeira = false;
    bool senha = false;
    while (!(primeira && (senha || !esperarSenha))) {
        const int restante = kLimiteMs - int((Agora() - inicio) * 1000);
        if (restante <= 0)
            break;
        pollfd pf{canal[0], POLLIN, 0};
        const int r = poll(&pf, 1, restante);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        char buf[512];
        const ssize_t n = read(canal[0], buf, sizeof buf);
        if (n <= 0)
            break;   // ended before showing what was awaited
        const double quando = Agora() - inicio;
        lido.append(buf, size_t(n));
        for (size_t fim; (fim = lido.find('\n')) != std::string::npos; lido.erase(0, fim + 1)) {
            const std::string titulo = lido.substr(0, fim);
            if (!primeira) {
                primeira = true;
                p.primeiraJanela = quando;
                p.titulo = titulo;
                p.cpu = CpuProcesso(pid);
                if (!esperarSenha) {
                    usleep(300 * 1000);
                    p.rssMiB = RssMiB(pid);
                }
            }
            if (esperarSenha && !senha && titulo == "Senha") {
                senha = true;
                p.senha = quando;
                // Let the dialog settle (painted, idle in its loop) before reading the memory.
                usleep(300 * 1000);
                p.rssMiB = RssMiB(pid);
            }
        }
    }
    p.ok = primeira && (senha || !esperarSenha);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(canal[0]);
    return p;
}

// A data and settings folder as the program leaves it after the first accepted login: the
// register with its hashed words, FirstTime 170, the export folder in the settings.
bool PrepararAposLogin(const QString& dados, const QString& config) {
    plataforma::DefinirPastaPrograma(dados + QStringLiteral("/XelorreadDOREZ"));
    plataforma::DefinirArquivoRegistro(config + QStringLiteral("/XelorreadDOREZ/registro.ini"));
    plataforma::CriarPastaPrograma();
    DataModule1 = new TDataModule1();
    bool ok = DataModule1->Aberto();
    cadastro::AlteracaoConf a;
    a.FirstTime = 170;
    a.UltimoIPSelecionado = QStringLiteral("0");
    ok = ok && cadastro::GravarConf(nullptr, a);
    delete DataModule1;
    DataModule1 = nullptr;
    plataforma::Registro reg;
    reg.OpenKey(kChaveFabricante, true);
    reg.WriteString(QStringLiteral("diretorioSalvar"), dados + QStringLiteral("/Arquivos Exportados"));
    reg.WriteBool(QStringLiteral("Criptografar"), true);
    reg.CloseKey();
    return ok;
}

struct Series {
    std::vector<double> janela, senha, cpu, rss, razao;
};

struct Resumo {
    double min = 0, mediana = 0, max = 0;
};

Resumo Resumir(std::vector<double> v) {
    Resumo r;
    if (v.empty())
        return r;
    std::sort(v.begin(), v.end());
    r.min = v.front();
    r.max = v.back();
    const size_t m = v.size() / 2;
    r.mediana = v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    return r;
}

void Linha(const char* nome, const std::vector<double>& v, double escala, const char* unidade) {
    const Resumo r = Resumir(v);
    std::printf("  %-38s %9.3f %9.3f %9.3f %s\n", nome, r.min * escala, r.mediana * escala, r.max * escala, unidade);
}

} // namespace

int main(int argc, char** argv) {
    int rodadas = 7;
    std::string programa = XEL_PROGRAMA;
    std::string dialogo = XEL_DIALOGO;
    QString res = QStringLiteral(XEL_PASTA_FONTE "/res");
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool temValor = i + 1 < argc;
        if (a == "--rodadas" && temValor)
            rodadas = std::max(1, std::atoi(argv[++i]));
        else if (a == "--programa" && temValor)
            programa = argv[++i];
        else if (a == "--dialogo" && temValor)
            dialogo = argv[++i];
        else if (a == "--res" && temValor)
            res = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr,
                         "uso: %s [--rodadas N] [--programa CAMINHO] [--dialogo CAMINHO] [--res PASTA]\n",
                         argv[0]);
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // The program finds "res" in the folder it starts from.
    QTemporaryDir base;
    const QString pasta = base.filePath(QStringLiteral("trabalho"));
    QDir().mkpath(pasta);
    if (!QFile::link(QDir(res).absolutePath(), pasta + QStringLiteral("/res"))) {
        std::fprintf(stderr, "não foi possível ligar a pasta res (%s)\n", qPrintable(res));
        return 1;
    }
    const QString dadosLogin = base.filePath(QStringLiteral("login/dados"));
    const QString configLogin = base.filePath(QStringLiteral("login/config"));
    if (!PrepararAposLogin(dadosLogin, configLogin)) {
        std::fprintf(stderr, "não foi possível preparar a pasta de depois do primeiro login\n");
        return 1;
    }

    // [0] fresh folder, [1] after the first login.
    Series series[2];
    std::vector<double> dialogoJanela, dialogoCpu, dialogoRss;
    std::string tituloPrograma;
    for (int r = 0; r < rodadas; ++r) {
        for (const bool aposLogin : {false, true}) {
            QString dados = dadosLogin;
            QString config = configLogin;
            if (!aposLogin) {   // a folder no start has seen yet
                dados = base.filePath(QStringLiteral("nova%1/dados").arg(r));
                config = base.filePath(QStringLiteral("nova%1/config").arg(r));
                QDir().mkpath(dados);
                QDir().mkpath(config);
            }
            const Partida p = Executar(programa, pasta.toStdString(),
                                       {"XDG_DATA_HOME=" + dados.toStdString(), "XDG_CONFIG_HOME=" + config.toStdString()},
                                       true);
            const Partida d = Executar(dialogo, pasta.toStdString(), {}, false);
            if (!p.ok || !d.ok) {
                std::fprintf(stderr, "rodada %d: %s não mostrou a janela esperada em %d s\n", r + 1,
                             !p.ok ? "o programa" : "o diálogo mínimo", kLimiteMs / 1000);
                return 1;
            }
            tituloPrograma = p.titulo;
            Series& s = series[aposLogin ? 1 : 0];
            s.janela.push_back(p.primeiraJanela);
            s.senha.push_back(p.senha);
            s.cpu.push_back(p.cpu);
            s.rss.push_back(p.rssMiB);
            s.razao.push_back(p.primeiraJanela / d.primeiraJanela);
            dialogoJanela.push_back(d.primeiraJanela);
            dialogoCpu.push_back(d.cpu);
            dialogoRss.push_back(d.rssMiB);
        }
    }

    std::printf("bench_inicio: %d rodadas; primeira janela do programa: \"%s\"\n", rodadas, tituloPrograma.c_str());
    std::printf("  %-38s %9s %9s %9s\n", "", "mín", "mediana", "máx");
    for (const bool aposLogin : {false, true}) {
        const Series& s = series[aposLogin ? 1 : 0];
        std::fputs(aposLogin ? "depois do primeiro login\n" : "pasta nova (primeira partida)\n", stdout);
        Linha("exec -> primeira janela", s.janela, 1000, "ms");
        Linha("exec -> diálogo \"Senha\"", s.senha, 1000, "ms");
        Linha("CPU até a primeira janela", s.cpu, 1000, "ms");
        Linha("RSS com o diálogo \"Senha\"", s.rss, 1, "MiB");
        Linha("razão programa / diálogo mínimo", s.razao, 1, "");
    }
    std::printf("diálogo mínimo\n");
    Linha("exec -> primeira janela", dialogoJanela, 1000, "ms");
    Linha("CPU até a primeira janela", dialogoCpu, 1000, "ms");
    Linha("RSS com o diálogo aberto", dialogoRss, 1, "MiB");
    return 0;
}
