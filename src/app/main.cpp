#include <QApplication>
#include <QCommandLineParser>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <fcntl.h>
#endif

#include "common/logging.h"
#include "app/client.h"
#include "app/historyexportcommand.h"
#include "app/historyimportcommand.h"
#include "app/mainwindow.h"
#include "app/singleinstance.h"
#include "app/statuscommand.h"
#include "app/translations.h"
#include "datasource/databasesources.h"
#include "privacy/processprivacy.h"
#include "settings/settings.h"
#include "status/statusservice.h"

namespace {
#ifdef _WIN32
bool hasStandardHandle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE
           && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
#endif

void nameApplication()
{
    // Named before anything reaches the settings, whose INI file name derives from it.
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(TARNWICK_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("tarnwick-desktop"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
}

// The client's options, described in the language of the translations installed.
QCommandLineOption describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Shows the current conditions of a tarnwick weather station in the system tray."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption hidden(
        QStringLiteral("hidden"),
        QCoreApplication::translate("main", "Start in the system tray without showing the window "
                                            "(where there is a system tray)."));
    parser.addOption(hidden);
    HistoryExportCommand::describe(parser);
    HistoryImportCommand::describe(parser);
    StatusCommand::describe(parser);
    // "-hidden" as well as "--hidden", as Qt takes its own options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    return hidden;
}

// The options that Qt's application object takes for itself (-platform,
// -style and the like), so that they can be told from unknown ones before
// there is such an object.
void describeQtOptions(QCommandLineParser &parser)
{
    const auto addQtOption = [&parser](const char *name, bool takesValue) {
        QCommandLineOption option{QString::fromLatin1(name)};
        if (takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon",
                             "icon", "session", "display", "name", "style", "stylesheet"})
        addQtOption(name, true);
    for (const char *name : {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"})
        addQtOption(name, false);
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
#ifdef _WIN32
    // argv holds the arguments in the system's 8-bit code page, which has no
    // room for most of the world's letters: the command line as Windows
    // keeps it, in UTF-16.
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count && i < argc; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Whether every option is the client's or Qt's, told without an application
// object: making one first would need a display even to say that an option is
// unknown.
bool optionsKnown(int argc, char **argv)
{
    QCommandLineParser parser;
    describeOptions(parser);
    describeQtOptions(parser);
    return parser.parse(argumentsOf(argc, argv));
}

int runClient(int &argc, char **argv)
{
    nameApplication();
    QCommandLineParser parser;

    // --help and --version need nothing else: no display (a core application
    // object only gives the help its program name and language), no settings,
    // no keyring.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const bool help = argument == "--help" || argument == "-h" || argument == "-?"
                          || argument == "--help-all";
        if (help || argument == "--version" || argument == "-v") {
            QCoreApplication core(argc, argv);
            Translations translations;
            translations.install();
            describeOptions(parser);
#ifdef _WIN32
            // Qt on Windows shows them in a message box unless it finds a
            // console window; output to a pipe or file counts as much.
            if (hasStandardHandle(STD_OUTPUT_HANDLE)) {
                const QString text = help ? parser.helpText()
                                          : QCoreApplication::applicationName() + QLatin1Char(' ')
                                                + QCoreApplication::applicationVersion()
                                                + QLatin1Char('\n');
                std::fputs(text.toUtf8().constData(), stdout);
                return std::fflush(stdout) == 0 ? 0 : 1;
            }
#endif
            if (help)
                parser.showHelp(0);
            parser.showVersion();
        }
    }
    if (!optionsKnown(argc, argv)) {
        // Qt's own message, in the user's language, and the status 1; a
        // command for bars and scripts says bad arguments with 2.
        QCoreApplication core(argc, argv);
        Translations translations;
        translations.install();
        describeOptions(parser);
        describeQtOptions(parser);
        if (StatusCommand::named(argumentsOf(argc, argv))) {
            parser.parse(QCoreApplication::arguments());
            std::fprintf(stderr, "%s\n", qUtf8Printable(parser.errorText()));
            return 2;
        }
#ifdef _WIN32
        if (hasStandardHandle(STD_ERROR_HANDLE)) {
            parser.parse(QCoreApplication::arguments());
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                         qUtf8Printable(parser.errorText()));
            return 1;
        }
#endif
        parser.process(core);
        return 1;
    }

    // An export, an import or a look at the reading needs the settings (and
    // the history file, the source or the running client) alone: no
    // display, and no claim on the one client per settings store.
    {
        QCommandLineParser historyParser;
        describeOptions(historyParser);
        describeQtOptions(historyParser);
        const bool parsed = historyParser.parse(argumentsOf(argc, argv));
        if (parsed && StatusCommand::asked(historyParser)) {
            QCoreApplication core(argc, argv);
            Translations translations;
            translations.install();
            return StatusCommand::run(historyParser);
        }
        const bool import = parsed && HistoryImportCommand::asked(historyParser);
        if (import || (parsed && HistoryExportCommand::asked(historyParser))) {
            QCoreApplication core(argc, argv);
            Translations translations;
            translations.install();
            return import ? HistoryImportCommand::run(historyParser)
                          : HistoryExportCommand::run(historyParser);
        }
    }

    QApplication app(argc, argv);
    installPlainClientOutput();
    // In the user's language from the first text on.
    Translations translations;
    if (const QString language = translations.install(); !language.isEmpty())
        qCDebug(lcWindow) << "Texts in" << language;
    const QCommandLineOption hidden = describeOptions(parser);
    // Qt's own options (-platform and the like) are gone from the arguments by
    // now; anything unknown left is reported, and the client ends with 1.
    parser.process(app);
    // Ties the windows to the installed .desktop file.
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNWICK_APP_ID));

    // One client per settings store: its file tells one store from another.
    SingleInstance instance(Settings::getInstance().fileName());
    if (!instance.claim()) {
        QString refused;
        if (!instance.activateRunning(&refused))
            std::fprintf(stderr, "%s\n",
                         qUtf8Printable(!refused.isEmpty()
                                            ? refused
                                            : QCoreApplication::translate(
                                                "main", "tarnwick-desktop is already "
                                                        "running, but does not answer.")));
        return 0;
    }
    if (const QString problem = instance.problem(); !problem.isEmpty())
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(problem),
                     qUtf8Printable(QCoreApplication::translate(
                         "main", "tarnwick-desktop runs without it: later starts and commands do "
                                 "not reach this client.")));

    int exitCode = 0;
    {
        // A later start may ask for the window while it is being made (its
        // keyring read or first-run dialog runs an event loop): the request
        // waits until the window can show itself.
        Client client;
        QObject::connect(&instance, &SingleInstance::activationRequested, &client,
                         &Client::showFromElsewhere);
        // Gone before the stations it answers for.
        StatusService statusService(client.stations());
        QObject::connect(&instance, &SingleInstance::statusAsked, &statusService,
                         &StatusService::serve);
        // Hidden only where the tray icon can bring it back.
        client.showAtStart(parser.isSet(hidden));
        if (!client.windows().isEmpty() && client.windows().front()->isVisible())
            QTimer::singleShot(0, [] { qCDebug(lcTiming) << "Window shown"; });
        instance.acceptRequests();
        QTimer::singleShot(0, [] { qCDebug(lcTiming) << "Event loop running"; });
        exitCode = QApplication::exec();
    }
    Settings::getInstance().sync();
    // A database worker stuck in a call to a server that does not answer must
    // not hold the client up: end without it.
    if (!DatabaseSources::finishWorkers(QDeadlineTimer(500))) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
    return exitCode;
}

#ifdef _WIN32
// The client is a window program, which Windows starts without a console.
// A command given in a console (cmd, PowerShell) writes to that console, and
// Qt's help and version then go there too rather than into a message box;
// output sent elsewhere (a pipe, a file) stays there. The client itself never
// takes the console: closing that console would end it.
void attachToStartingConsole(int argc, char **argv)
{
    bool command = false;
    for (int i = 1; i < argc; ++i)
        command
            = command || (qstrcmp(argv[i], "--hidden") != 0 && qstrcmp(argv[i], "-hidden") != 0);
    if (!command || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    const auto unset = [](DWORD handle) {
        return !hasStandardHandle(handle);
    };
    if (unset(STD_OUTPUT_HANDLE) && std::freopen("CONOUT$", "w", stdout))
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (unset(STD_ERROR_HANDLE) && std::freopen("CONOUT$", "w", stderr))
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
    if (unset(STD_INPUT_HANDLE) && std::freopen("CONIN$", "r", stdin))
        SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin))));
}

// The console's code page before writeUtf8Output(), to be given back; 0
// where it was left alone.
UINT givenConsolePage = 0;

// The commands write UTF-8 and end their lines with LF, as on Linux: what a
// script reads is the same on both. A console shows UTF-8 while they run.
void writeUtf8Output()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Only a console in a window of its own is one a person reads.
    if (!GetConsoleWindow())
        return;
    const UINT page = GetConsoleOutputCP();
    if (page != 0 && page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        givenConsolePage = page;
}
#endif
} // namespace

int main(int argc, char *argv[])
{
    keepProcessPrivate();
#ifdef _WIN32
    attachToStartingConsole(argc, argv);
    writeUtf8Output();
#else
    // Started with standard input, output or error closed, the client's own
    // files would take their numbers, and an answer meant for standard
    // output would land in one of them.
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDWR) != fd)
            return 1;
#endif
    // The icons live in a static library: register them explicitly.
    Q_INIT_RESOURCE(icons);
    const int exitCode = runClient(argc, argv);
    Q_CLEANUP_RESOURCE(icons);
#ifdef _WIN32
    // The end of a Windows process takes every DLL down, and some of their
    // clean-ups (seen under Wine, after a database station) wait for ever on
    // a lock that a thread stopped by the end held. Everything of the
    // client's own is done by now: its output is flushed and the process
    // ends as it stands.
    std::fflush(nullptr);
    if (givenConsolePage != 0)
        SetConsoleOutputCP(givenConsolePage);
    TerminateProcess(GetCurrentProcess(), UINT(exitCode));
#endif
    return exitCode;
}
