<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Station</name>
    <message numerus="yes">
        <source>Live data has not been refreshed in over %n minute(s). Check that the weather station and its server are running.</source>
        <translation>
            <numerusform>Live data has not been refreshed in over %n minute. Check that the weather station and its server are running.</numerusform>
            <numerusform>Live data has not been refreshed in over %n minutes. Check that the weather station and its server are running.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The database at %1 does not announce new readings (%2): they are read every %n second(s) instead.</source>
        <translation>
            <numerusform>The database at %1 does not announce new readings (%2): they are read every %n second instead.</numerusform>
            <numerusform>The database at %1 does not announce new readings (%2): they are read every %n seconds instead.</numerusform>
        </translation>
    </message>
</context>
</TS>
