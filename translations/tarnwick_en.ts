<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>HistoryImport</name>
    <message numerus="yes">
        <source>%n row(s) imported.</source>
        <translation>
            <numerusform>%n row imported.</numerusform>
            <numerusform>%n rows imported.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) were in the history already and were left as they were.</source>
        <translation>
            <numerusform>%n row was in the history already and was left as it was.</numerusform>
            <numerusform>%n rows were in the history already and were left as they were.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) are older than the ten years the history keeps and were left out.</source>
        <translation>
            <numerusform>%n row is older than the ten years the history keeps and was left out.</numerusform>
            <numerusform>%n rows are older than the ten years the history keeps and were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) could not be read and were left out.</source>
        <translation>
            <numerusform>%n line could not be read and was left out.</numerusform>
            <numerusform>%n lines could not be read and were left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %n more bad line(s).</source>
        <translation>
            <numerusform>… and %n more bad line.</numerusform>
            <numerusform>… and %n more bad lines.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) have a local time that the clocks showed twice, as they went back, and were taken at the earlier of the two.</source>
        <translation>
            <numerusform>%n row has a local time that the clocks showed twice, as they went back, and was taken at the earlier of the two.</numerusform>
            <numerusform>%n rows have a local time that the clocks showed twice, as they went back, and were taken at the earlier of the two.</numerusform>
        </translation>
    </message>
</context>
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
<context>
    <name>StatusCommand</name>
    <message numerus="yes">
        <source>No reading came from the station within %n second(s).</source>
        <translation>
            <numerusform>No reading came from the station within %n second.</numerusform>
            <numerusform>No reading came from the station within %n seconds.</numerusform>
        </translation>
    </message>
</context>
</TS>
