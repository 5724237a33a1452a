#pragma once

// The embedded-SQL module: the only code that talks to the weather database.
// Procedural, over module-level state; one data source uses it at a time.
// Strings are 8-bit and zero-terminated.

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
    int wind_direction;          // schema version 2 and above
    char wind_direction_text[4]; // schema version 1, at most three characters
    int download_time;           // seconds since the Unix epoch
    bool wind_direction_is_text;
};

// Where database errors are reported: a DBSignalAdapter. The last registration wins.
void db_set_signal_adapter(void *adapter);
// Opens the data and the notification connection to target ("name",
// "name@host:port"), finds the schema version and the station's id. True when
// both connections are up and set.
bool db_connect(const char *target, const char *username, const char *password,
                const char *station_code);
void db_disconnect();
// The current readings, or the empty record while not connected.
live_data_record db_get_live_data();
// Whether a notification on "live_data_updated" arrived since the last call.
// Never waits.
bool db_live_data_available();
