-- A version-1 weather database: no db_info table, one live_data row for the
-- only station, the wind direction as text.
CREATE TABLE live_data (
    download_timestamp timestamp with time zone NOT NULL,
    indoor_relative_humidity integer,
    indoor_temperature real,
    relative_humidity integer,
    temperature real,
    absolute_pressure real,
    average_wind_speed real,
    gust_wind_speed real,
    wind_direction text,
    dew_point real,
    wind_chill real,
    apparent_temperature real
);
