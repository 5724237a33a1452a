#pragma once

// The embedded-SQL module: the only code that talks to the weather database.
// Procedural, over a state of each thread that calls it: each database
// source's worker has its own state and its own connections, so that several
// stations' sources run side by side.
// Strings are 8-bit and zero-terminated, in UTF-8 (the connections' client
// encoding).

#include <string>

#include <climits>
#include <cstdint>

// A whole number the database did not give (its column was NULL); a missing
// float is NaN.
constexpr int live_data_missing = INT_MIN;
// A reading time the database did not give, or one that is no moment (infinity).
constexpr std::int64_t live_data_missing_time = INT64_MIN;
// Room for the version-1 wind direction: three characters of UTF-8 and the end.
constexpr int wind_direction_text_size = 3 * 4 + 1;

// One row of live_data, copied by value.
struct live_data_record
{
    float indoor_temperature;
    int indoor_relative_humidity;
    float temperature;
    int relative_humidity;
    float dew_point;
    float wind_chill;
    float apparent_temperature;
    float absolute_pressure;
    float average_wind_speed;
    float gust_wind_speed;
    int wind_direction;                                 // schema version 2 and above
    char wind_direction_text[wind_direction_text_size]; // schema version 1, at most three
                                                        // characters, UTF-8
    std::int64_t download_time;                         // seconds since the Unix epoch
    bool wind_direction_is_text;
};

// Where database errors are reported: a DBSignalAdapter. The last registration
// wins. Without one, an error is only dumped on standard error.
void db_set_signal_adapter(void *adapter);

// The module's sockets: its two connections, and the probe of db_connect_problem.
enum db_socket_role { DB_DATA_SOCKET, DB_NOTIFICATION_SOCKET, DB_PROBE_SOCKET };
// Told of every socket the moment the module has it, before anything more is
// sent on it (after a connect, a reset, and as the probe opens one), and with
// -1 when it is gone. Called on the thread that calls the module, inside the
// module call; it must not call the module. The last registration wins.
typedef void (*db_socket_watcher)(void *context, db_socket_role role, int socket);
void db_set_socket_watcher(db_socket_watcher watcher, void *context);
// The name the embedded-SQL run time knows the calling thread's data or
// notification connection by.
const char *db_connection_name(db_socket_role role);
// Opens the data and the notification connection to target ("name",
// "name@host:port"), finds the schema version and the station's id. True when
// both connections are up and set.
bool db_connect(const char *target, const char *username, const char *password,
                const char *station_code);
// Disconnects whichever of the two connections is open; a failure is reported.
void db_disconnect();
// Closes whichever of the two connections is open, reporting nothing; for
// starting again after a failed connect or a lost server.
void db_close_connections();
// The current readings, or the empty record while not connected.
live_data_record db_get_live_data();
// What the last db_get_live_data found: a row, no row (an unknown station, an
// empty table), or a failure (reported through the adapter).
enum db_load_result_type { DB_LOAD_OK, DB_LOAD_NO_ROW, DB_LOAD_FAILED };
db_load_result_type db_last_load_result();
// False when the database has stations (version 2 and up) and none has the
// code given to db_connect.
bool db_station_found();
// Every number 0, wind direction text of three spaces, time 0.
live_data_record db_empty_live_data();
// Whether a notification on "live_data_updated" arrived since the last call.
// Never waits.
bool db_live_data_available();

// Whether resetting a broken connection has failed since the last connect: the
// server is gone, and only a new connect can bring it back. Until then nothing
// more runs on the connections.
bool db_connection_lost();
// Why the server refused LISTEN on the notification connection, in its own
// words ("cannot execute LISTEN during recovery", as a hot standby says);
// empty while it listens, or when not connected.
std::string db_listen_problem();
// Asks the server to LISTEN again where it refused; true when it listens now.
bool db_listen_again();
// The notification connection's socket, or -1 where it is not open or broken.
int db_notification_socket();
// Why libpq cannot connect with these values, in its own words (for example
// "Connection refused", or the server's "password authentication failed for
// user ..."); empty when it can. Never contains the password. Its socket goes
// to the socket watcher, so that the wait can be cut.
std::string db_connect_problem(const char *host, int port, const char *database,
                               const char *username, const char *password, int timeoutSeconds);
