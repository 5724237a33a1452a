<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Station</name>
    <message>
        <source>Failed to connect to the database at %1</source>
        <translation>Die Verbindung zur Datenbank ist fehlgeschlagen</translation>
    </message>
</context>
</TS>
