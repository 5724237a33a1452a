#pragma once

// How readings are shown; the readings themselves stay metric. The first of
// each is the default.
enum class TemperatureUnit { Celsius, Fahrenheit };
enum class WindSpeedUnit { MetresPerSecond, KilometresPerHour, MilesPerHour, Knots };
enum class PressureUnit { Hectopascals, InchesOfMercury, MillimetresOfMercury };
enum class ClockFormat { TwelveHour, TwentyFourHour };
