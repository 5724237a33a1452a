/*
 * Starts a private PostgreSQL cluster and keeps one row of live data in it changing, while a small
 * HTTP server gives out the same values. start() goes through cluster, database, web server and
 * first reading in that order, since each step needs what came before, and then leaves the work to
 * the timer and to incoming connections. writeReading and liveJson share the member reading, so
 * both outlets describe the same moment. lagSeconds sets that moment back while the past is
 * replayed and shrinks to zero. The destructor takes things down in reverse, before the temporary
 * folder goes.
 */
#include "demostation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTextStream>

#include <cmath>

#include <libpq-fe.h>
#include <unistd.h>

namespace {
// At these two values an hour of the past is 12 readings and takes about 2.4 s, and a day is 288
// readings in a little under a minute.
const qint64 replayStepSeconds = 300;
const int replayIntervalMs = 200;

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int freePort()
{
    // Listening on port 0 lets the system pick an unused port. The probe closes as the function
    // returns, which is what leaves the port for the database server to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

// The server programs of the newest PostgreSQL installed.
QString findBinDir()
{
    QProcess config;
    config.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    // pg_config can be installed without the server programs, so its folder is taken only if
    // initdb is really there. If pg_config cannot be started, waitForFinished returns false and
    // the search goes on below.
    if (config.waitForFinished(10000) && config.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(config.readAllStandardOutput()).trimmed();
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    const QStringList installed = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The names are sorted upwards and read from the end, so of 15, 16 and 17 the last is tried
    // first. A version without initdb, such as one with only client programs, is passed over.
    for (auto it = installed.crbegin(); it != installed.crend(); ++it)
        if (QFile::exists(versions.filePath(*it + QStringLiteral("/bin/initdb"))))
            return versions.filePath(*it + QStringLiteral("/bin"));
    return QString();
}

// The humidity must be above 0 for the logarithm; nextReading keeps it between 30 and 99. At 20 °C
// and 50 %, gamma is about -0.693 + 1.339 = 0.646, which gives a dew point of about 9.3 °C. At 100
// % the logarithm is 0 and the result is the temperature itself.
double dewPointOf(double temperature, double humidity)
{
    // Magnus formula
    const double a = 17.62, b = 243.12;
    const double gamma = std::log(humidity / 100.0) + a * temperature / (b + temperature);
    return b * gamma / (a - gamma);
}
} // namespace

DemoStation::DemoStation(const Options &options)
    : options(options)
{
    // Only the connections are made here. Neither the timer nor the server is active until start()
    // sets it going.
    connect(&ticker, &QTimer::timeout, this, &DemoStation::writeReading);
    connect(&web, &QTcpServer::newConnection, this, &DemoStation::serveLiveJson);
}

DemoStation::~DemoStation()
{
    // The order matters: no further reading may be written once the connection is closed, and the
    // server has to be down before the folder holding its data is removed, which happens after
    // this body when the members are destroyed. The -w makes pg_ctl wait for that. It works after
    // a start() that failed halfway too, as each step looks at what was reached.
    ticker.stop();
    if (connection)
        PQfinish(connection);
    if (clusterRunning)
        runTool(QStringLiteral("pg_ctl"),
                {QStringLiteral("-D"), folder.filePath(QStringLiteral("data")),
                 QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                 QStringLiteral("stop")});
    if (!options.readyFile.isEmpty())
        QFile::remove(options.readyFile);
}

// Runs one PostgreSQL program to its end and returns true only for a normal exit with code 0. Its
// output is kept quiet unless it fails. The arguments go over as a list, without a shell, so
// spaces in them do no harm.
bool DemoStation::runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = binDir + QLatin1Char('/') + tool;
    if (runningAsRoot())
        // PostgreSQL refuses to run as root; its server user does it.
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), program}
                          + arguments);
    else
        process.start(program, arguments);
    // waitForFinished is also false when the program could not be started, so a missing one ends
    // up here as well as one that takes over a minute.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        err() << "demo station: " << tool << " failed:\n"
              << QString::fromLocal8Bit(process.readAll()) << Qt::endl;
        return false;
    }
    return true;
}

bool DemoStation::startCluster()
{
    binDir = findBinDir();
    if (binDir.isEmpty()) {
        err() << "demo station: no PostgreSQL server programs found (package postgresql)"
              << Qt::endl;
        return false;
    }
    if (!folder.isValid()) {
        err() << "demo station: cannot make a temporary folder" << Qt::endl;
        return false;
    }
    if (runningAsRoot()) {
        // The server user must own its folder.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Without this, initdb, run as the postgres user, could not create the data folder inside.
        // execute returns a negative number when chown cannot be run, so the comparison with 0
        // covers that too.
        if (QProcess::execute(QStringLiteral("chown"),
                              {QStringLiteral("postgres:postgres"), folder.path()})
            != 0) {
            err() << "demo station: cannot hand the folder to the postgres user" << Qt::endl;
            return false;
        }
    }

    const QString data = folder.filePath(QStringLiteral("data"));
    if (!runTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("postgres"),
                  QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                  QStringLiteral("--no-instructions")}))
        return false;

    databasePort = freePort();
    // Handed to pg_ctl as one string, which it passes on to the server. The -k puts the Unix
    // socket in the station's own folder, so no system folder has to be writable.
    const QString serverOptions = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1")
                                      .arg(databasePort)
                                      .arg(folder.path());
    if (!runTool(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-o"), serverOptions,
                  QStringLiteral("-l"), folder.filePath(QStringLiteral("server.log")),
                  QStringLiteral("-w"), QStringLiteral("start")}))
        return false;
    // Set only after pg_ctl has reported success, which with -w means the server takes
    // connections. createDatabase can therefore connect at once, and the destructor knows there is
    // a server to stop.
    clusterRunning = true;
    return true;
}

bool DemoStation::exec(const QString &sql)
{
    // PQexec accepts several statements in one string, so a whole SQL file can be passed. It stops
    // at the first that fails and returns the last result, whose status thus speaks for the whole.
    PGresult *result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok)
        err() << "demo station: " << PQresultErrorMessage(result) << Qt::endl;
    PQclear(result);
    return ok;
}

bool DemoStation::createDatabase()
{
    const QByteArray server
        = QStringLiteral("host=127.0.0.1 port=%1 user=postgres ").arg(databasePort).toUtf8();
    // A database can only be created from a connection to another one, so this first goes to
    // postgres. The connection is closed once weather exists, or once its error text has been
    // printed, as that text belongs to it.
    pg_conn *admin = PQconnectdb(server + "dbname=postgres");
    const bool created
        = PQstatus(admin) == CONNECTION_OK
          && PQresultStatus(PQexec(admin, "CREATE DATABASE weather")) == PGRES_COMMAND_OK;
    if (!created)
        err() << "demo station: cannot create the database: " << PQerrorMessage(admin) << Qt::endl;
    PQfinish(admin);
    if (!created)
        return false;

    // Kept open for the station's whole life, since each reading goes through it. PQconnectdb
    // gives back an object even when it fails, which the destructor then releases.
    connection = PQconnectdb(server + "dbname=weather");
    if (PQstatus(connection) != CONNECTION_OK) {
        err() << "demo station: " << PQerrorMessage(connection) << Qt::endl;
        return false;
    }
    for (const char *fixture : {"schema-v2.sql", "notify-trigger.sql"}) {
        QFile file(QStringLiteral(DEMO_FIXTURES_DIR "/") + QLatin1String(fixture));
        if (!file.open(QIODevice::ReadOnly) || !exec(QString::fromUtf8(file.readAll()))) {
            err() << "demo station: cannot load " << file.fileName() << Qt::endl;
            return false;
        }
    }
    // start() builds the live_data row by selecting from this table. With no station in it that
    // INSERT would add nothing, and the later updates would have no row to change.
    return exec(QStringLiteral("INSERT INTO station (code, title) VALUES ('%1', 'Demo station')")
                    .arg(options.stationCode));
}

bool DemoStation::start()
{
    if (!startCluster() || !createDatabase())
        return false;
    if (!web.listen(QHostAddress::LocalHost, 0)) {
        err() << "demo station: cannot serve HTTP: " << web.errorString() << Qt::endl;
        return false;
    }

    // Has to be set before nextReading, which takes it off the current time.
    lagSeconds = qint64(options.pastHours) * 3600;
    nextReading();
    if (!exec(QStringLiteral("INSERT INTO live_data (station_id, download_timestamp) "
                             "SELECT station_id, now() FROM station")))
        return false;
    writeReading();
    // writeReading has already taken one step off the lag. With one hour to replay, 3300 s are
    // left and the timer runs at 200 ms; with none, it starts at the normal interval.
    ticker.start(lagSeconds > 0 ? replayIntervalMs : options.intervalSeconds * 1000);

    if (!options.readyFile.isEmpty()) {
        // The lines are written under another name and moved into place when complete, so that
        // whoever waits for the file never finds half of it. The old file is removed first because
        // QFile::rename does not overwrite.
        QFile ready(options.readyFile + QStringLiteral(".new"));
        if (!ready.open(QIODevice::WriteOnly))
            return false;
        QTextStream(&ready) << "DATABASE=weather\n"
                            << "HOST=127.0.0.1\n"
                            << "PORT=" << databasePort << '\n'
                            << "USER=postgres\n"
                            << "STATION=" << options.stationCode << '\n'
                            << "URL=http://127.0.0.1:" << web.serverPort() << "/data/"
                            << options.stationCode.toLower() << "/\n";
        ready.close();
        QFile::remove(options.readyFile);
        ready.rename(options.readyFile);
    }
    QTextStream(stdout) << "demo station " << options.stationCode
                        << ": database weather on 127.0.0.1:" << databasePort
                        << ", web interface http://127.0.0.1:" << web.serverPort() << "/data/"
                        << options.stationCode.toLower() << "/" << Qt::endl;
    return true;
}

// The next reading along a compressed day: the temperature follows the sun
// between about -4 and +9 °C, the rest follows the temperature or wanders.
void DemoStation::nextReading()
{
    const QDateTime now = QDateTime::currentDateTime().addSecs(-lagSeconds);
    const double daySeconds = options.dayMinutes * 60;
    // The place in the demo's day, from 0 up to but not including 1. With a day of 6 minutes, 90 s
    // into it gives 0.25. A replay step of 300 s is then 5/6 of a day, so about six readings go
    // once through the curve's phases.
    const double phase = std::fmod(now.toMSecsSinceEpoch() / 1000.0, daySeconds) / daySeconds;
    const double noise = random.bounded(0.4) - 0.2;

    reading.time = now;
    // Apart from the noise of up to 0.2 either way, phase 0 gives -4, 0.25 gives 2.5 and 0.5 gives
    // the peak of 9.
    reading.temperature = 2.5 + 6.5 * std::sin(2 * M_PI * (phase - 0.25)) + noise;
    reading.humidity = std::clamp(78 - 2.2 * reading.temperature + random.bounded(4.0), 30.0, 99.0);
    reading.dewPoint = dewPointOf(reading.temperature, reading.humidity);
    // Pressure, wind and direction start from their previous values, so each call moves them on by
    // a small step and the limits keep them plausible.
    reading.pressure = std::clamp(reading.pressure + random.bounded(0.3) - 0.15, 985.0, 1035.0);
    reading.averageWind = std::clamp(reading.averageWind + random.bounded(1.2) - 0.55, 0.0, 12.0);
    reading.gustWind = reading.averageWind + random.bounded(4.0);
    // The added 360 keeps the sum from going negative before the remainder is taken: 5 with a step
    // of -20 becomes 345.
    reading.windDirection = (reading.windDirection + 360 + int(random.bounded(41)) - 20) % 360;

    // Wind chill (Environment Canada) below 10 °C and above 4.8 km/h; the
    // apparent temperature after Steadman, with the wind and the vapour pressure.
    const double kmh = reading.averageWind * 3.6;
    // At 0 °C and 5 m/s the wind is 18 km/h, and 18 to the power 0.16 is about 1.588, so the chill
    // is 13.12 - 18.06, about -4.9 °C. In calm or milder air it is the temperature itself.
    reading.windChill = reading.temperature <= 10 && kmh > 4.8
                            ? 13.12 + 0.6215 * reading.temperature - 11.37 * std::pow(kmh, 0.16)
                                  + 0.3965 * reading.temperature * std::pow(kmh, 0.16)
                            : reading.temperature;
    const double vapour = reading.humidity / 100 * 6.105
                          * std::exp(17.27 * reading.temperature / (237.7 + reading.temperature));
    reading.apparent = reading.temperature + 0.33 * vapour - 0.70 * reading.averageWind - 4.00;
    reading.indoorTemperature = 21 + std::sin(2 * M_PI * phase) + noise;
    reading.indoorHumidity = 45 + 5 * std::cos(2 * M_PI * phase);
}

void DemoStation::writeReading()
{
    nextReading();
    // Each arg() fills the lowest number still left, so the lag goes last into %12 although that
    // stands first in the text. Qt reads two digits of a marker, so %12 is not taken for %1.
    const QString sql
        = QStringLiteral("UPDATE live_data SET download_timestamp = now() - make_interval(secs => %12), "
                         "temperature = %1, "
                         "relative_humidity = %2, dew_point = %3, wind_chill = %4, "
                         "apparent_temperature = %5, absolute_pressure = %6, "
                         "average_wind_speed = %7, gust_wind_speed = %8, wind_direction = %9, "
                         "indoor_temperature = %10, indoor_relative_humidity = %11")
              .arg(reading.temperature, 0, 'f', 2)
              .arg(qRound(reading.humidity))
              .arg(reading.dewPoint, 0, 'f', 2)
              .arg(reading.windChill, 0, 'f', 2)
              .arg(reading.apparent, 0, 'f', 2)
              .arg(reading.pressure, 0, 'f', 2)
              .arg(reading.averageWind, 0, 'f', 2)
              .arg(reading.gustWind, 0, 'f', 2)
              .arg(reading.windDirection)
              .arg(reading.indoorTemperature, 0, 'f', 2)
              .arg(qRound(reading.indoorHumidity))
              .arg(lagSeconds);
    exec(sql);
    if (lagSeconds > 0) {
        // Lowered only after the row is written, so that the reading and its timestamp use the
        // same lag. From 300 it reaches 0, and the timer changes to the normal interval just once.
        lagSeconds = std::max<qint64>(0, lagSeconds - replayStepSeconds);
        if (lagSeconds == 0) {
            ticker.setInterval(options.intervalSeconds * 1000);
            QTextStream(stdout) << "demo station: replayed the past, now in real time" << Qt::endl;
        }
    }
}

QByteArray DemoStation::liveJson() const
{
    // Measured from the reading's own time, so during a replay the age includes the lag: a reading
    // an hour back is at least 3600 s old.
    const double age = reading.time.msecsTo(QDateTime::currentDateTime()) / 1000.0;
    return QStringLiteral("{\"age\": %1, \"wind_direction\": %2, \"average_wind_speed\": %3, "
                          "\"temperature\": %4, \"dew_point\": %5, \"wind_chill\": %6, "
                          "\"gust_wind_speed\": %7, \"relative_humidity\": %8, "
                          "\"time_stamp\": \"%9\", \"apparent_temperature\": %10, "
                          "\"absolute_pressure\": %11}")
        .arg(age, 0, 'f', 1)
        .arg(reading.windDirection)
        .arg(reading.averageWind, 0, 'f', 2)
        .arg(reading.temperature, 0, 'f', 2)
        .arg(reading.dewPoint, 0, 'f', 2)
        .arg(reading.windChill, 0, 'f', 2)
        .arg(reading.gustWind, 0, 'f', 2)
        .arg(qRound(reading.humidity))
        .arg(reading.time.toString(QStringLiteral("HH:mm:ss")))
        .arg(reading.apparent, 0, 'f', 2)
        .arg(reading.pressure, 0, 'f', 2)
        .toUtf8();
}

// Answers every request with live.json, or 404 for other paths.
void DemoStation::serveLiveJson()
{
    while (QTcpSocket *socket = web.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // The request line may arrive in pieces; until its end is there, this waits for the
            // next readyRead.
            if (!socket->canReadLine())
                return;
            // "GET /data/demo/live.json HTTP/1.1" has the path as its second part. value(1) is
            // empty when there is none, which leads to the 404.
            const QList<QByteArray> request = socket->readLine().split(' ');
            const bool found = request.value(1).endsWith("/live.json");
            const QByteArray body = found ? liveJson() : QByteArray("not found\n");
            socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                          + QByteArray("Content-Type: application/json\r\nContent-Length: ")
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                          + body);
            // Closes only after the pending reply has been sent; the disconnected signal then
            // deletes the socket.
            socket->disconnectFromHost();
        });
    }
}
