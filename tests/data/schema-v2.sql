-- A version-2 weather database: db_info with the schema version, stations by
-- code, and one live_data row per station with the wind direction in degrees.
CREATE TABLE db_info (
    k character varying(20) PRIMARY KEY,
    v character varying(50)
);
INSERT INTO db_info (k, v) VALUES ('DB_VERSION', '2');

CREATE TABLE station (
    station_id serial PRIMARY KEY,
    code character varying(8) NOT NULL UNIQUE,
    title character varying NOT NULL DEFAULT ''
);

CREATE TABLE live_data (
    station_id integer PRIMARY KEY REFERENCES station (station_id),
    download_timestamp timestamp with time zone NOT NULL,
    indoor_relative_humidity integer,
    indoor_temperature real,
    relative_humidity integer,
    temperature real,
    absolute_pressure real,
    average_wind_speed real,
    gust_wind_speed real,
    wind_direction integer,
    dew_point real,
    wind_chill real,
    apparent_temperature real
);
