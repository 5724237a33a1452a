<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About tarnwick</source>
        <translation>Über tarnwick</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;p, li { white-space: pre-wrap; }&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt; font-weight:600; text-decoration: underline;&quot;&gt;About tarnwick&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;desktop client version %1&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Copyright © 2026 The tarnwick developers&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;This is the desktop interface for the tarnwick system. It displays live weather data on your Windows or Linux desktop from the tarnwick database.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;tarnwick-desktop is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Some icons are copyright &lt;/span&gt;&lt;a href=&quot;https://tarnwick.example/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;The tarnwick developers&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;, all rights reserved, and are licensed under the &lt;/span&gt;&lt;a href=&quot;https://creativecommons.org/licenses/by/3.0/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Creative Commons Attribution 3.0&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; licence.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;p, li { white-space: pre-wrap; }&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt; font-weight:600; text-decoration: underline;&quot;&gt;Über tarnwick&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Desktop-Client Version %1&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Copyright © 2026 Die tarnwick-Entwickler&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Dies ist die Desktop-Oberfläche des tarnwick-Systems. Sie zeigt die aktuellen Wetterdaten aus der tarnwick-Datenbank auf Ihrem Windows- oder Linux-Desktop an.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;tarnwick-desktop ist freie Software: Sie können sie unter den Bedingungen der GNU General Public License, wie von der Free Software Foundation veröffentlicht, weitergeben und/oder verändern, entweder gemäß Version 3 der Lizenz oder (nach Ihrer Wahl) jeder späteren Version.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Das Urheberrecht an einigen Symbolen liegt bei &lt;/span&gt;&lt;a href=&quot;https://tarnwick.example/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;den tarnwick-Entwicklern&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;; alle Rechte vorbehalten. Sie stehen unter der Lizenz &lt;/span&gt;&lt;a href=&quot;https://creativecommons.org/licenses/by/3.0/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Creative Commons Namensnennung 3.0&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>AlertWatcher</name>
    <message>
        <source>Frost</source>
        <translation>Frost</translation>
    </message>
    <message>
        <source>Frost: %1 at %2</source>
        <translation>Frost: %1 um %2</translation>
    </message>
    <message>
        <source>Frost since %1</source>
        <translation>Frost seit %1</translation>
    </message>
    <message>
        <source>Heat</source>
        <translation>Hitze</translation>
    </message>
    <message>
        <source>Heat: feels like %1 at %2</source>
        <translation>Hitze: gefühlt %1 um %2</translation>
    </message>
    <message>
        <source>Heat since %1</source>
        <translation>Hitze seit %1</translation>
    </message>
    <message>
        <source>Falling pressure</source>
        <translation>Fallender Luftdruck</translation>
    </message>
    <message>
        <source>Falling pressure: %1 in 3 h at %2</source>
        <translation>Fallender Luftdruck: %1 in 3 h um %2</translation>
    </message>
    <message>
        <source>Falling pressure since %1</source>
        <translation>Fallender Luftdruck seit %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a date and a time of day</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>M/d</source>
        <comment>a date without the year</comment>
        <translation>d.M.</translation>
    </message>
    <message>
        <source>Gusts</source>
        <translation>Böen</translation>
    </message>
    <message>
        <source>Gusts: %1 at %2</source>
        <translation>Böen: %1 um %2</translation>
    </message>
    <message>
        <source>Gusts since %1</source>
        <translation>Böen seit %1</translation>
    </message>
    <message>
        <source>Frost at %3: %1 at %2</source>
        <translation>Frost bei %3: %1 um %2</translation>
    </message>
    <message>
        <source>Heat at %3: feels like %1 at %2</source>
        <translation>Hitze bei %3: gefühlt %1 um %2</translation>
    </message>
    <message>
        <source>Gusts at %3: %1 at %2</source>
        <translation>Böen bei %3: %1 um %2</translation>
    </message>
    <message>
        <source>Falling pressure at %3: %1 in 3 h at %2</source>
        <translation>Fallender Luftdruck bei %3: %1 in 3 h um %2</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>the Run key cannot be written</source>
        <translation>der Run-Schlüssel der Registrierung kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>%1 cannot be removed</source>
        <translation>%1 kann nicht entfernt werden</translation>
    </message>
</context>
<context>
    <name>ChartScale</name>
    <message>
        <source>en</source>
        <comment>the language of month names</comment>
        <translation>de</translation>
    </message>
    <message>
        <source>M/d</source>
        <translation>d.M.</translation>
    </message>
</context>
<context>
    <name>ChartWidget</name>
    <message>
        <source>%1: %2</source>
        <comment>a line of the chart and its value under the pointer</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a date and a time of day</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <comment>a stretch of days</comment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <comment>a stretch of time</comment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>%1 (%2 to %3)</source>
        <comment>a mean, and its low and high</comment>
        <translation>%1 (%2 bis %3)</translation>
    </message>
</context>
<context>
    <name>CredentialStore</name>
    <message>
        <source>the keyring module could not be loaded (%1); install tarnwick-desktop again, with libqt6keychain1</source>
        <translation>das Schlüsselbundmodul konnte nicht geladen werden (%1); installieren Sie tarnwick-desktop erneut, mit libqt6keychain1</translation>
    </message>
    <message>
        <source>%1 is not the client&apos;s keyring module</source>
        <translation>%1 ist nicht das Schlüsselbundmodul des Programms</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>a quoted field is not closed</source>
        <translation>ein Feld in Anführungszeichen wird nicht geschlossen</translation>
    </message>
    <message>
        <source>the line is longer than %1 bytes, and the file is not read past it</source>
        <translation>die Zeile ist länger als %1 Bytes, und die Datei wird nicht darüber hinaus gelesen</translation>
    </message>
    <message>
        <source>a quoted field is longer than %1 bytes, and the file is not read past it</source>
        <translation>ein Feld in Anführungszeichen ist länger als %1 Bytes, und die Datei wird nicht darüber hinaus gelesen</translation>
    </message>
</context>
<context>
    <name>DatabaseSources</name>
    <message>
        <source>The database module could not be loaded: %1. Install tarnwick-desktop again, with libpq5 and libecpg6, or read the station&apos;s web interface instead (in the settings).</source>
        <translation>Das Datenbankmodul konnte nicht geladen werden: %1. Installieren Sie tarnwick-desktop erneut, mit libpq5 und libecpg6, oder lesen Sie stattdessen die Weboberfläche der Station (in den Einstellungen).</translation>
    </message>
    <message>
        <source>%1 is not the client&apos;s database module</source>
        <translation>%1 ist nicht das Datenbankmodul des Programms</translation>
    </message>
</context>
<context>
    <name>DatabaseWorker</name>
    <message>
        <source>Station &quot;%1&quot; was not found in the database</source>
        <translation>Die Station „%1“ wurde in der Datenbank nicht gefunden</translation>
    </message>
</context>
<context>
    <name>HistoryExport</name>
    <message>
        <source>it is the history file itself</source>
        <translation>es ist die Verlaufsdatei selbst</translation>
    </message>
    <message>
        <source>the export was stopped</source>
        <translation>der Export wurde abgebrochen</translation>
    </message>
    <message>
        <source>its reader went away</source>
        <translation>ihr Leser ist nicht mehr da</translation>
    </message>
    <message>
        <source>nobody reads from it</source>
        <translation>niemand liest daraus</translation>
    </message>
    <message>
        <source>the history cannot be read</source>
        <translation>der Verlauf kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>HistoryExportCommand</name>
    <message>
        <source>Write the station&apos;s history as CSV to &lt;file&gt; (&quot;-&quot; for standard output) and end.</source>
        <translation>Den Verlauf der Station als CSV in &lt;Datei&gt; schreiben (&quot;-&quot; für die Standardausgabe) und beenden.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>With --export-history: from this day on.</source>
        <translation>Mit --export-history: ab diesem Tag.</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>JJJJ-MM-TT</translation>
    </message>
    <message>
        <source>With --export-history: up to this day, included.</source>
        <translation>Mit --export-history: bis einschließlich diesem Tag.</translation>
    </message>
    <message>
        <source>--export-history needs a file name, or &quot;-&quot; for standard output.</source>
        <translation>--export-history braucht einen Dateinamen oder &quot;-&quot; für die Standardausgabe.</translation>
    </message>
    <message>
        <source>--%1 takes a date as YYYY-MM-DD, not &quot;%2&quot;.</source>
        <translation>--%1 erwartet ein Datum als JJJJ-MM-TT, nicht &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>--from is later than --to.</source>
        <translation>--from liegt nach --to.</translation>
    </message>
    <message>
        <source>There is no history at %1: tarnwick records it while it runs.</source>
        <translation>Unter %1 gibt es keinen Verlauf: tarnwick zeichnet ihn auf, während es läuft.</translation>
    </message>
    <message>
        <source>The history at %1 cannot be read: %2</source>
        <translation>Der Verlauf unter %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>another program holds it</source>
        <translation>ein anderes Programm hält ihn</translation>
    </message>
    <message>
        <source>The history could not be written to standard output: %1</source>
        <translation>Der Verlauf konnte nicht in die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>--from, --to and --station go with --export-history.</source>
        <translation>--from, --to und --station gehören zu --export-history.</translation>
    </message>
    <message>
        <source>Exporting… %1%</source>
        <translation>Export… %1 %</translation>
    </message>
    <message>
        <source>With --export-history, --import-history, --print, --json or --waybar: the station of this name (the first by default).</source>
        <translation>Mit --export-history, --import-history, --print, --json oder --waybar: die Station dieses Namens (sonst die erste).</translation>
    </message>
</context>
<context>
    <name>HistoryImport</name>
    <message>
        <source>the column &quot;%1&quot; comes twice</source>
        <translation>die Spalte „%1“ kommt zweimal vor</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is not one the history keeps</source>
        <translation>die Spalte „%1“ gehört nicht zum Verlauf</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; names no unit</source>
        <translation>die Spalte „%1“ nennt keine Einheit</translation>
    </message>
    <message>
        <source>the unit of the column &quot;%1&quot; is not one the client knows</source>
        <translation>die Einheit der Spalte „%1“ ist dem Programm nicht bekannt</translation>
    </message>
    <message>
        <source>its first line is not the header of a history export: it has no &quot;time&quot; column</source>
        <translation>ihre erste Zeile ist nicht die Kopfzeile eines Verlaufsexports: sie hat keine Spalte „time“</translation>
    </message>
    <message>
        <source>the time &quot;%1&quot; is not a date and time such as 2026-08-10T15:00:00+02:00</source>
        <translation>die Zeit „%1“ ist kein Datum mit Uhrzeit wie 2026-08-10T15:00:00+02:00</translation>
    </message>
    <message>
        <source>the time %1 does not exist here: the clocks went forward over it</source>
        <translation>die Zeit %1 gibt es hier nicht: die Uhren wurden über sie hinweg vorgestellt</translation>
    </message>
    <message>
        <source>it has %1 fields where the header has %2</source>
        <translation>sie hat %1 Felder, die Kopfzeile %2</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not a whole number above 0</source>
        <translation>%1 ist „%2“, keine ganze Zahl über 0</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not a number</source>
        <translation>%1 ist „%2“, keine Zahl</translation>
    </message>
    <message>
        <source>%1 is %2, which it cannot be</source>
        <translation>%1 ist %2, was nicht sein kann</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>its first line cannot be read: %1</source>
        <translation>ihre erste Zeile kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>er wurde abgebrochen</translation>
    </message>
    <message>
        <source>the history cannot be written: %1</source>
        <translation>der Verlauf kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>the history at %1 cannot be opened: %2</source>
        <translation>der Verlauf unter %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) imported.</source>
        <translation>
            <numerusform>%n Zeile importiert.</numerusform>
            <numerusform>%n Zeilen importiert.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) were in the history already and were left as they were.</source>
        <translation>
            <numerusform>%n Zeile war schon im Verlauf und blieb, wie sie war.</numerusform>
            <numerusform>%n Zeilen waren schon im Verlauf und blieben, wie sie waren.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) are older than the ten years the history keeps and were left out.</source>
        <translation>
            <numerusform>%n Zeile ist älter als die zehn Jahre, die der Verlauf aufbewahrt, und wurde ausgelassen.</numerusform>
            <numerusform>%n Zeilen sind älter als die zehn Jahre, die der Verlauf aufbewahrt, und wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) could not be read and were left out.</source>
        <translation>
            <numerusform>%n Zeile konnte nicht gelesen werden und wurde ausgelassen.</numerusform>
            <numerusform>%n Zeilen konnten nicht gelesen werden und wurden ausgelassen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1: %2.</source>
        <translation>Zeile %1: %2.</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more bad line(s).</source>
        <translation>
            <numerusform>… und %n weitere fehlerhafte Zeile.</numerusform>
            <numerusform>… und %n weitere fehlerhafte Zeilen.</numerusform>
        </translation>
    </message>
    <message>
        <source>the offset from UTC in &quot;%1&quot; is not one a place has</source>
        <translation>die Abweichung von UTC in „%1“ gibt es an keinem Ort</translation>
    </message>
    <message>
        <source>its fields are separated by semicolons: the history takes commas between them and points in numbers, as its export writes them</source>
        <translation>ihre Felder sind durch Semikolons getrennt: der Verlauf nimmt Kommas zwischen ihnen und Punkte in Zahlen, wie sein Export sie schreibt</translation>
    </message>
    <message>
        <source>the time &quot;%1&quot; cannot be a reading&apos;s: it is more than a day ahead of now, or not after 1900</source>
        <translation>die Zeit „%1“ kann keine Messung sein: sie liegt mehr als einen Tag in der Zukunft oder nicht nach 1900</translation>
    </message>
    <message>
        <source>it is saved as UTF-16: the history takes UTF-8 (save it as UTF-8)</source>
        <translation>sie ist als UTF-16 gespeichert: der Verlauf nimmt UTF-8 (als UTF-8 speichern)</translation>
    </message>
    <message>
        <source>line %1 cannot be read: %2</source>
        <translation>Zeile %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) have a local time that the clocks showed twice, as they went back, and were taken at the earlier of the two.</source>
        <translation>
            <numerusform>%n Zeile hat eine Ortszeit, die die Uhren beim Zurückstellen zweimal zeigten, und wurde zur früheren der beiden genommen.</numerusform>
            <numerusform>%n Zeilen haben eine Ortszeit, die die Uhren beim Zurückstellen zweimal zeigten, und wurden zur früheren der beiden genommen.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryImportCommand</name>
    <message>
        <source>Bring the readings of &lt;file&gt;, CSV as --export-history writes it, into the station&apos;s history and end.</source>
        <translation>Die Messwerte aus &lt;file&gt;, CSV wie von --export-history geschrieben, in den Verlauf der Station übernehmen und beenden.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>--import-history goes without --%1.</source>
        <translation>--import-history geht nicht mit --%1.</translation>
    </message>
    <message>
        <source>--import-history needs the name of a CSV file.</source>
        <translation>--import-history braucht den Namen einer CSV-Datei.</translation>
    </message>
    <message>
        <source>Importing… %1%</source>
        <translation>Import… %1 %</translation>
    </message>
    <message>
        <source>%1 could not be imported: %2.</source>
        <translation>%1 konnte nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>Standard input</source>
        <translation>Die Standardeingabe</translation>
    </message>
</context>
<context>
    <name>HistoryImportJob</name>
    <message>
        <source>it is not a file</source>
        <translation>es ist keine Datei</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>es gibt sie nicht</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>the history cannot be read</source>
        <translation>der Verlauf kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>HistoryRecords</name>
    <message>
        <source>Highest temperature</source>
        <translation>Höchste Temperatur</translation>
    </message>
    <message>
        <source>Lowest temperature</source>
        <translation>Tiefste Temperatur</translation>
    </message>
    <message>
        <source>Highest apparent temperature</source>
        <translation>Höchste gefühlte Temperatur</translation>
    </message>
    <message>
        <source>Lowest apparent temperature</source>
        <translation>Tiefste gefühlte Temperatur</translation>
    </message>
    <message>
        <source>Peak gust</source>
        <translation>Stärkste Böe</translation>
    </message>
    <message>
        <source>Highest average wind</source>
        <translation>Stärkster mittlerer Wind</translation>
    </message>
    <message>
        <source>Highest pressure</source>
        <translation>Höchster Luftdruck</translation>
    </message>
    <message>
        <source>Lowest pressure</source>
        <translation>Tiefster Luftdruck</translation>
    </message>
    <message>
        <source>Lowest humidity</source>
        <translation>Niedrigste Luftfeuchte</translation>
    </message>
    <message>
        <source>Highest indoor temperature</source>
        <translation>Höchste Innentemperatur</translation>
    </message>
    <message>
        <source>Lowest indoor temperature</source>
        <translation>Tiefste Innentemperatur</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Dieser Monat</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Dieses Jahr</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Insgesamt</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Qt&apos;s SQLite driver is not installed (Debian: libqt6sql6-sqlite)</source>
        <translation>Der SQLite-Treiber von Qt ist nicht installiert (Debian: libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The history file was damaged: it was set aside as %1, and a new one was started</source>
        <translation>Die Verlaufsdatei war beschädigt: Sie wurde als %1 beiseitegelegt, und eine neue wurde begonnen</translation>
    </message>
    <message>
        <source>The history is off until tarnwick quits: %1</source>
        <translation>Der Verlauf ist abgeschaltet, bis tarnwick beendet wird: %1</translation>
    </message>
    <message>
        <source>The history file %1 was removed while tarnwick ran: a new one was started</source>
        <translation>Die Verlaufsdatei %1 wurde gelöscht, während tarnwick lief: eine neue wurde begonnen</translation>
    </message>
    <message>
        <source>The history file %1 was replaced while tarnwick ran: the history goes on in the new one</source>
        <translation>Die Verlaufsdatei %1 wurde ersetzt, während tarnwick lief: der Verlauf geht in der neuen weiter</translation>
    </message>
    <message>
        <source>Another program has held the history file for over a minute: readings wait and are written once it is free</source>
        <translation>Ein anderes Programm hält die Verlaufsdatei seit über einer Minute: die Messwerte warten und werden geschrieben, sobald sie frei ist</translation>
    </message>
    <message>
        <source>The history cannot be written just now (%1): readings wait and are written once it can</source>
        <translation>Der Verlauf kann gerade nicht geschrieben werden (%1): die Messwerte warten und werden geschrieben, sobald es geht</translation>
    </message>
</context>
<context>
    <name>HistorySummary</name>
    <message>
        <source>High %1 at %2, low %3 at %4</source>
        <translation>Höchstwert %1 um %2, Tiefstwert %3 um %4</translation>
    </message>
    <message>
        <source>Highest gust %1 at %2</source>
        <translation>Spitzenböe %1 um %2</translation>
    </message>
    <message>
        <source>Pressure %1</source>
        <translation>Luftdruck %1</translation>
    </message>
    <message>
        <source>Temperature steady in the last hour</source>
        <translation>Temperatur in der letzten Stunde gleich geblieben</translation>
    </message>
    <message>
        <source>Temperature rose %1 in the last hour</source>
        <translation>Temperatur in der letzten Stunde um %1 gestiegen</translation>
    </message>
    <message>
        <source>Temperature fell %1 in the last hour</source>
        <translation>Temperatur in der letzten Stunde um %1 gefallen</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>tarnwick History</source>
        <translation>tarnwick-Verlauf</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Letzte 24 Stunden</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Letzte 7 Tage</translation>
    </message>
    <message>
        <source>No readings recorded yet</source>
        <translation>Noch keine Messwerte aufgezeichnet</translation>
    </message>
    <message>
        <source>Temperature and dew point</source>
        <translation>Temperatur und Taupunkt</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Dew point</source>
        <translation>Taupunkt</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Luftdruck</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Average wind</source>
        <translation>Mittlerer Wind</translation>
    </message>
    <message>
        <source>Gusts</source>
        <translation>Böen</translation>
    </message>
    <message>
        <source>The history cannot be read just now</source>
        <translation>Der Verlauf kann gerade nicht gelesen werden</translation>
    </message>
    <message>
        <source>The time the charts and the wind rose show</source>
        <translation>Der Zeitraum, den Diagramme und Windrose zeigen</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Letzte 30 Tage</translation>
    </message>
    <message>
        <source>Last 12 months</source>
        <translation>Letzte 12 Monate</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alles</translation>
    </message>
    <message>
        <source>Write the time shown to a file for a spreadsheet (CSV)</source>
        <translation>Den gezeigten Zeitraum in eine Datei für eine Tabellenkalkulation schreiben (CSV)</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Wind rose</source>
        <translation>Windrose</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Rekorde</translation>
    </message>
    <message>
        <source>Climate</source>
        <translation>Klima</translation>
    </message>
    <message>
        <source>The month before</source>
        <translation>Der Monat davor</translation>
    </message>
    <message>
        <source>The month after</source>
        <translation>Der Monat danach</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>The history could not be exported: %1</source>
        <translation>Der Verlauf konnte nicht exportiert werden: %1</translation>
    </message>
    <message>
        <source>No readings recorded in this time</source>
        <translation>Keine Messwerte in diesem Zeitraum aufgezeichnet</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <comment>an hour</comment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>M/d/yyyy</source>
        <comment>a date with its year</comment>
        <translation>d.M.yyyy</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Tiefst</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Höchst</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchte</translation>
    </message>
    <message>
        <source>Peak gust</source>
        <translation>Stärkste Böe</translation>
    </message>
    <message>
        <source>Lowest pressure</source>
        <translation>Tiefster Luftdruck</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Aufgezeichnet</translation>
    </message>
    <message>
        <source>partial: %1 of %2 h</source>
        <translation>teilweise: %1 von %2 h</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The station whose history is shown</source>
        <translation>Die Station, deren Verlauf gezeigt wird</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Bring readings from a CSV file, as Export writes it, into this station&apos;s history</source>
        <translation>Messwerte aus einer CSV-Datei, wie Export sie schreibt, in den Verlauf dieser Station übernehmen</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import into the history</source>
        <translation>In den Verlauf importieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>%1 could not be imported: %2.</source>
        <translation>%1 konnte nicht importiert werden: %2.</translation>
    </message>
    <message>
        <source>Stop: nothing of it is kept</source>
        <translation>Abbrechen: nichts davon wird behalten</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>every new file was damaged at once</source>
        <translation>jede neue Datei war sofort beschädigt</translation>
    </message>
    <message>
        <source>%1 is damaged (%2) and cannot be set aside</source>
        <translation>%1 ist beschädigt (%2) und kann nicht beiseitegelegt werden</translation>
    </message>
</context>
<context>
    <name>JsonDataSource</name>
    <message>
        <source>The reply from the server is too large</source>
        <translation>Die Antwort des Servers ist zu groß</translation>
    </message>
    <message>
        <source>No answer from the server within %1 s</source>
        <translation>Keine Antwort vom Server innerhalb von %1 s</translation>
    </message>
    <message>
        <source>JSON parsing failed</source>
        <translation>Die JSON-Daten konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Redirected to %1: no answer within %2 s</source>
        <translation>Weitergeleitet an %1: keine Antwort innerhalb von %2 s</translation>
    </message>
    <message>
        <source>The server redirects again and again (a redirect loop?); the last redirect was to %1</source>
        <translation>Der Server leitet immer wieder weiter (eine Weiterleitungsschleife?); zuletzt an %1</translation>
    </message>
    <message>
        <source>The server redirects to %1, which is less secure: not followed</source>
        <translation>Der Server leitet an die weniger sichere Adresse %1 weiter; der Weiterleitung wird nicht gefolgt</translation>
    </message>
    <message>
        <source>Redirected to %1: %2</source>
        <translation>Weitergeleitet an %1: %2</translation>
    </message>
    <message>
        <source>The server answered with a redirect (HTTP %1) that cannot be followed: %2</source>
        <translation>Der Server antwortete mit einer Weiterleitung (HTTP %1), der nicht gefolgt werden kann: %2</translation>
    </message>
    <message>
        <source>The request to %1 failed (error %2)</source>
        <translation>Die Anfrage an %1 ist fehlgeschlagen (Fehler %2)</translation>
    </message>
    <message>
        <source>The web interface at %1 refused the connection</source>
        <translation>Die Weboberfläche unter %1 hat die Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>The web interface&apos;s host %1 was not found</source>
        <translation>Der Host %1 der Weboberfläche wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The web interface at %1 closed the connection</source>
        <translation>Die Weboberfläche unter %1 hat die Verbindung geschlossen</translation>
    </message>
    <message>
        <source>The web interface at %1 cannot be reached</source>
        <translation>Die Weboberfläche unter %1 ist nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>LocalForecast</name>
    <message>
        <source>Forecast: %1 (the station&apos;s own, for about 12 h)</source>
        <translation>Vorhersage: %1 (die eigene der Station, für etwa 12 h)</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>tarnwick</source>
        <translation>tarnwick</translation>
    </message>
    <message>
        <source>&lt;b&gt;Current Conditions:&lt;/b&gt;</source>
        <translation>&lt;b&gt;Aktuelles Wetter:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Relative Humidity:</source>
        <translation>Relative Luftfeuchte:</translation>
    </message>
    <message>
        <source>Temperature:</source>
        <translation>Temperatur:</translation>
    </message>
    <message>
        <source>Apparent Temperature:</source>
        <translation>Gefühlte Temperatur:</translation>
    </message>
    <message>
        <source>Wind Chill:</source>
        <translation>Windchill:</translation>
    </message>
    <message>
        <source>Dew Point:</source>
        <translation>Taupunkt:</translation>
    </message>
    <message>
        <source>Absolute Pressure:</source>
        <translation>Absoluter Luftdruck:</translation>
    </message>
    <message>
        <source>Average Wind Speed:</source>
        <translation>Mittlerer Wind:</translation>
    </message>
    <message>
        <source>Gust Wind Speed:</source>
        <translation>Böen:</translation>
    </message>
    <message>
        <source>Wind Direction:</source>
        <translation>Windrichtung:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über tarnwick</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>tarnwick - </source>
        <translation>tarnwick - </translation>
    </message>
    <message>
        <source>%1 (%2 inside)</source>
        <translation>%1 (%2 innen)</translation>
    </message>
    <message>
        <source>tarnwick will minimise to the system tray. To restore it, click on the icon. This behaviour can be changed in the settings dialog.</source>
        <translation>tarnwick wird in den Infobereich minimiert. Klicken Sie auf das Symbol, um das Fenster wieder zu öffnen. Dieses Verhalten lässt sich in den Einstellungen ändern.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>tarnwick will keep running in the system tray. To restore it, click on the icon. To exit, right-click on the system tray icon and choose &lt;b&gt;Quit&lt;/b&gt;. This behaviour can be changed from the settings dialog.</source>
        <translation>tarnwick läuft im Infobereich weiter. Klicken Sie auf das Symbol, um das Fenster wieder zu öffnen. Zum Beenden klicken Sie mit der rechten Maustaste auf das Symbol im Infobereich und wählen &lt;b&gt;Beenden&lt;/b&gt;. Dieses Verhalten lässt sich in den Einstellungen ändern.</translation>
    </message>
    <message>
        <source>From the station&apos;s own barometer (the Zambretti method): the sea-level pressure, its tendency over three hours, the wind and the season</source>
        <translation>Aus dem Barometer der Station (nach Zambretti): der Luftdruck auf Meereshöhe, seine Tendenz über drei Stunden, der Wind und die Jahreszeit</translation>
    </message>
</context>
<context>
    <name>ModuleLoader</name>
    <message>
        <source>%1 is missing</source>
        <translation>%1 fehlt</translation>
    </message>
</context>
<context>
    <name>NoticeGathering</name>
    <message>
        <source>%1 and %2</source>
        <comment>the last two of several station names</comment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <comment>a notice&apos;s title and its stations</comment>
        <translation>%1 bei %2</translation>
    </message>
</context>
<context>
    <name>PressureTendency</name>
    <message>
        <source>steady</source>
        <translation>gleichbleibend</translation>
    </message>
    <message>
        <source>rising slowly</source>
        <translation>langsam steigend</translation>
    </message>
    <message>
        <source>falling slowly</source>
        <translation>langsam fallend</translation>
    </message>
    <message>
        <source>rising</source>
        <translation>steigend</translation>
    </message>
    <message>
        <source>falling</source>
        <translation>fallend</translation>
    </message>
    <message>
        <source>rising quickly</source>
        <translation>rasch steigend</translation>
    </message>
    <message>
        <source>falling quickly</source>
        <translation>rasch fallend</translation>
    </message>
    <message>
        <source>rising very rapidly</source>
        <translation>sehr rasch steigend</translation>
    </message>
    <message>
        <source>falling very rapidly</source>
        <translation>sehr rasch fallend</translation>
    </message>
    <message>
        <source>%1, %2 in 3 h</source>
        <translation>%1, %2 in 3 h</translation>
    </message>
</context>
<context>
    <name>ReadingFormat</name>
    <message>
        <source>.</source>
        <comment>the decimal point of readings</comment>
        <translation>,</translation>
    </message>
    <message>
        <source>%1°F</source>
        <translation>%1 °F</translation>
    </message>
    <message>
        <source>%1°C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>%1 km/h</source>
        <translation>%1 km/h</translation>
    </message>
    <message>
        <source>%1 mph</source>
        <translation>%1 mph</translation>
    </message>
    <message>
        <source>%1 kn</source>
        <translation>%1 kn</translation>
    </message>
    <message>
        <source>%1 m/s</source>
        <translation>%1 m/s</translation>
    </message>
    <message>
        <source>%1 inHg</source>
        <translation>%1 inHg</translation>
    </message>
    <message>
        <source>%1 mmHg</source>
        <translation>%1 mmHg</translation>
    </message>
    <message>
        <source>%1 hPa</source>
        <translation>%1 hPa</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>it cannot be written</source>
        <translation>die Datei ist nicht beschreibbar</translation>
    </message>
    <message>
        <source>it is not a settings file</source>
        <translation>die Datei ist keine Einstellungsdatei</translation>
    </message>
    <message>
        <source>no address is set</source>
        <translation>es ist keine Adresse eingetragen</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>tarnwick Settings</source>
        <translation>tarnwick-Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Minimise to the system tray instead of the task bar.</source>
        <translation>In den Infobereich statt in die Taskleiste minimieren.</translation>
    </message>
    <message>
        <source>When the program is minimised it will minimise to the system tray instead of the task bar.</source>
        <translation>Beim Minimieren wird das Programm in den Infobereich statt in die Taskleiste gelegt.</translation>
    </message>
    <message>
        <source>Minimise to system tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>When the window is closed it will minimise to the system tray instead.</source>
        <translation>Beim Schließen des Fensters wird das Programm stattdessen in den Infobereich minimiert.</translation>
    </message>
    <message>
        <source>Minimise to system tray on close</source>
        <translation>Beim Schließen in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Start tarnwick in the system tray whenever you log in.</source>
        <translation>tarnwick bei jeder Anmeldung im Infobereich starten.</translation>
    </message>
    <message>
        <source>Start tarnwick when I log in</source>
        <translation>tarnwick bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Unit of the temperatures, the dew point and the wind chill</source>
        <translation>Einheit der Temperaturen, des Taupunkts und des Windchills</translation>
    </message>
    <message>
        <source>Wind speed</source>
        <translation>Wind</translation>
    </message>
    <message>
        <source>Unit of the average and gust wind speeds</source>
        <translation>Einheit der mittleren Windgeschwindigkeit und der Böen</translation>
    </message>
    <message>
        <source>knots</source>
        <translation>Knoten</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Luftdruck</translation>
    </message>
    <message>
        <source>Unit of the pressure</source>
        <translation>Einheit des Luftdrucks</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Zeitformat</translation>
    </message>
    <message>
        <source>How the time of the readings is shown</source>
        <translation>Wie die Uhrzeit der Messwerte angezeigt wird</translation>
    </message>
    <message>
        <source>12-hour (3:07 PM)</source>
        <translation>12 h (3:07 PM)</translation>
    </message>
    <message>
        <source>24-hour (15:07)</source>
        <translation>24 h (15:07)</translation>
    </message>
    <message>
        <source>Data source</source>
        <translation>Datenquelle</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Einstellungen nicht gespeichert</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2. They stay in force until tarnwick quits.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2. Sie gelten, bis tarnwick beendet wird.</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Start bei der Anmeldung</translation>
    </message>
    <message>
        <source>Starting tarnwick at login could not be changed: %1.</source>
        <translation>Der Start von tarnwick bei der Anmeldung konnte nicht geändert werden: %1.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Passwort nicht gespeichert</translation>
    </message>
    <message>
        <source>The password could not be stored in a keyring (%1). It is kept only until tarnwick quits.</source>
        <translation>Das Passwort konnte in keinem Schlüsselbund gespeichert werden (%1). Es bleibt nur erhalten, bis tarnwick beendet wird.</translation>
    </message>
    <message>
        <source>Tray icon shows</source>
        <translation>Symbol im Infobereich</translation>
    </message>
    <message>
        <source>What the tray icon shows: its picture, or the temperature as a number</source>
        <translation>Was das Symbol im Infobereich zeigt: sein Bild oder die Temperatur als Zahl</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Apparent temperature</source>
        <translation>Gefühlte Temperatur</translation>
    </message>
    <message>
        <source>The day starts at</source>
        <translation>Der Tag beginnt um</translation>
    </message>
    <message>
        <source>Where today&apos;s high and low begin: at midnight, or at 9:00 as in many weather services&apos; climate reports</source>
        <translation>Ab wann Höchst- und Tiefstwert des Tages zählen: ab Mitternacht oder, wie in den Klimaberichten vieler Wetterdienste, ab 9:00</translation>
    </message>
    <message>
        <source>Midnight</source>
        <translation>Mitternacht</translation>
    </message>
    <message>
        <source>9:00</source>
        <translation>9:00</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>Frost at or below</source>
        <translation>Frost bei höchstens</translation>
    </message>
    <message>
        <source>The outdoor temperature</source>
        <translation>Die Außentemperatur</translation>
    </message>
    <message>
        <source>Heat at or above</source>
        <translation>Hitze ab</translation>
    </message>
    <message>
        <source>The apparent temperature</source>
        <translation>Die gefühlte Temperatur</translation>
    </message>
    <message>
        <source>Gusts at or above</source>
        <translation>Böen ab</translation>
    </message>
    <message>
        <source>Pressure falling by</source>
        <translation>Luftdruckfall um</translation>
    </message>
    <message>
        <source>The fall over the last 3 hours</source>
        <translation>Der Abfall in den letzten 3 Stunden</translation>
    </message>
    <message>
        <source>Quiet hours from</source>
        <translation>Ruhezeit von</translation>
    </message>
    <message>
        <source>No alert notices between these times; an alert that starts then is told once they are over, if it still holds</source>
        <translation>Zwischen diesen Zeiten keine Warnmeldungen; eine Warnung, die in dieser Zeit beginnt, wird danach einmal gemeldet, wenn sie noch besteht</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>%1 in 3 h</source>
        <translation>%1 in 3 h</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Stationen</translation>
    </message>
    <message>
        <source>Further stations, each with its own tray icon, window, notices and alerts:</source>
        <translation>Weitere Stationen, jede mit eigenem Symbol im Infobereich, eigenem Fenster, eigenen Meldungen und Warnungen:</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Hinzufügen...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Bearbeiten...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>database %1 on %2</source>
        <translation>Datenbank %1 auf %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>For the forecast: summer is October to March south of the equator, and the winds come the other way round</source>
        <translation>Für die Vorhersage: südlich des Äquators ist von Oktober bis März Sommer, und die Winde wirken umgekehrt</translation>
    </message>
    <message>
        <source>The stations are in the southern hemisphere</source>
        <translation>Die Stationen liegen auf der Südhalbkugel</translation>
    </message>
    <message>
        <source>A notice once each time the station&apos;s own forecast turns to rain or storm (it needs the station&apos;s altitude)</source>
        <translation>Eine Meldung, jedes Mal wenn die eigene Vorhersage der Station zu Regen oder Sturm wechselt (sie braucht die Höhe der Station)</translation>
    </message>
    <message>
        <source>Tell me when the forecast turns to rain or storm</source>
        <translation>Bei Regen- oder Sturmvorhersage melden</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Whose program serves %1 cannot be told: it was not asked.</source>
        <translation>Wessen Programm %1 bedient, lässt sich nicht feststellen: es wurde nicht gefragt.</translation>
    </message>
    <message>
        <source>%1 is served by a program of another user (uid %2), not by this user&apos;s tarnwick-desktop: it was not asked.</source>
        <translation>%1 wird von einem Programm eines anderen Benutzers (UID %2) bedient, nicht vom tarnwick-desktop dieses Benutzers: es wurde nicht gefragt.</translation>
    </message>
</context>
<context>
    <name>SocketFolder</name>
    <message>
        <source>it cannot be looked at (%1)</source>
        <translation>er kann nicht geprüft werden (%1)</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>er ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>er ist kein Ordner</translation>
    </message>
    <message>
        <source>it belongs to another user (uid %1)</source>
        <translation>er gehört einem anderen Benutzer (UID %1)</translation>
    </message>
    <message>
        <source>other users have access to it (mode %1)</source>
        <translation>andere Benutzer haben Zugriff darauf (Modus %1)</translation>
    </message>
    <message>
        <source>The folder %1 is not used for the client&apos;s socket: %2.</source>
        <translation>Der Ordner %1 wird nicht für den Socket des Clients verwendet: %2.</translation>
    </message>
    <message>
        <source>it cannot be made (%1)</source>
        <translation>er kann nicht angelegt werden (%1)</translation>
    </message>
</context>
<context>
    <name>SourceEditor</name>
    <message>
        <source>Retrieve data directly from the database.</source>
        <translation>Die Daten direkt aus der Datenbank abrufen.</translation>
    </message>
    <message>
        <source>Retrieve data directly from the database. Requires a direct connection to the database server. Allows data to be refreshed as it arrives rather than having to poll for it every 48 seconds as is done for the web interface.</source>
        <translation>Die Daten direkt aus der Datenbank abrufen. Dazu ist eine direkte Verbindung zum Datenbankserver nötig. Neue Messwerte erscheinen, sobald sie eintreffen, statt wie bei der Weboberfläche alle 48 Sekunden abgefragt zu werden.</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Name of the database containing weather data</source>
        <translation>Name der Datenbank mit den Wetterdaten</translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation>Hostname</translation>
    </message>
    <message>
        <source>IP Address or DNS name of the database server.</source>
        <translation>IP-Adresse oder DNS-Name des Datenbankservers.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Port the database server is listening on. This is normally 5432.</source>
        <translation>Port, auf dem der Datenbankserver auf Verbindungen wartet. Üblich ist 5432.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>User to log in to the database server as</source>
        <translation>Benutzer, mit dem sich tarnwick am Datenbankserver anmeldet</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Password for the database user account</source>
        <translation>Passwort des Datenbankbenutzers</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>station code</source>
        <translation>Stationskürzel</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Retrieve data from the web interface. Suitable for when direct access to the database server is not possible. Data is refreshed every 48 seconds, indoor temperature and humidity readings are not available.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Die Daten über die Weboberfläche abrufen. Geeignet, wenn kein direkter Zugang zum Datenbankserver möglich ist. Die Daten werden alle 48 Sekunden aktualisiert; Innentemperatur und Innenluftfeuchte sind nicht verfügbar.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Web Interface</source>
        <translation>Weboberfläche</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;Web interface URL:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;This is the full URL for the data section of the web interface. This will be something like:&lt;br /&gt;http://weather.example.com/data/&amp;lt;your-station-name&amp;gt;/&lt;/p&gt;&lt;p&gt;If you normally access your station data at:&lt;br /&gt;http://weather.example.com/s/foo/&lt;br /&gt;then the appropriate data URL will be:&lt;br /&gt;http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;You can enter the data URL into your web browser to confirm it is correct. You should get a &amp;quot;Station Data&amp;quot; page with links to various station-level datasets.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;URL der Weboberfläche:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Dies ist die vollständige URL des Datenbereichs der Weboberfläche. Sie sieht etwa so aus:&lt;br /&gt;http://weather.example.com/data/&amp;lt;name-ihrer-station&amp;gt;/&lt;/p&gt;&lt;p&gt;Wenn Sie die Daten Ihrer Station sonst unter&lt;br /&gt;http://weather.example.com/s/foo/&lt;br /&gt;aufrufen, lautet die passende Daten-URL:&lt;br /&gt;http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;Sie können die Daten-URL im Webbrowser öffnen, um sie zu prüfen. Dort sollte eine Seite „Station Data“ mit Links zu verschiedenen Datensätzen der Station erscheinen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;Web interface URL:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;This is the full URL for the data section of the web interface. This will be something like:&lt;br /&gt;    http://weather.example.com/data/&amp;lt;your-station-name&amp;gt;/&lt;/p&gt;&lt;p&gt;If you normally access your station data at:&lt;br /&gt;    http://weather.example.com/s/foo/&lt;br /&gt;then the appropriate data URL will be:&lt;br /&gt;    http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;You can enter the data URL into your web browser to confirm it is correct. You should get a &amp;quot;Station Data&amp;quot; page with links to various station-level datasets.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;URL der Weboberfläche:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Dies ist die vollständige URL des Datenbereichs der Weboberfläche. Sie sieht etwa so aus:&lt;br /&gt;    http://weather.example.com/data/&amp;lt;name-ihrer-station&amp;gt;/&lt;/p&gt;&lt;p&gt;Wenn Sie die Daten Ihrer Station sonst unter&lt;br /&gt;    http://weather.example.com/s/foo/&lt;br /&gt;aufrufen, lautet die passende Daten-URL:&lt;br /&gt;    http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;Sie können die Daten-URL im Webbrowser öffnen, um sie zu prüfen. Dort sollte eine Seite „Station Data“ mit Links zu verschiedenen Datensätzen der Station erscheinen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Stored in the keyring (not read)</source>
        <translation>Im Schlüsselbund (nicht geladen)</translation>
    </message>
    <message>
        <source>Enter the web interface&apos;s address.</source>
        <translation>Geben Sie die Adresse der Weboberfläche ein.</translation>
    </message>
    <message>
        <source>Enter the station code.</source>
        <translation>Geben Sie das Stationskürzel ein.</translation>
    </message>
    <message>
        <source>Altitude (m)</source>
        <translation>Höhe (m)</translation>
    </message>
    <message>
        <source>Enter the altitude in metres, from %1 to %2, or leave it empty.</source>
        <translation>Geben Sie die Höhe in Metern ein, von %1 bis %2, oder lassen Sie das Feld leer.</translation>
    </message>
    <message>
        <source>not set: no forecast</source>
        <translation>nicht gesetzt: keine Vorhersage</translation>
    </message>
    <message>
        <source>The station&apos;s height above sea level in metres: the forecast from its barometer needs it</source>
        <translation>Die Höhe der Station über dem Meer in Metern: die Vorhersage aus ihrem Barometer braucht sie</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>The web interface&apos;s address in the settings cannot be used: %1. Correct it in the settings.</source>
        <translation>Die Adresse der Weboberfläche in den Einstellungen ist nicht verwendbar: %1. Bitte korrigieren Sie sie in den Einstellungen.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>No station code is set for this database. Complete it in the settings.</source>
        <translation>Für diese Datenbank ist kein Stationskürzel eingetragen. Ergänzen Sie es in den Einstellungen.</translation>
    </message>
    <message>
        <source>Database connect failed</source>
        <translation>Keine Verbindung zur Datenbank</translation>
    </message>
    <message>
        <source>The keyring did not answer; retrying</source>
        <translation>Der Schlüsselbund hat nicht geantwortet; neuer Versuch folgt</translation>
    </message>
    <message>
        <source>Keyring</source>
        <translation>Schlüsselbund</translation>
    </message>
    <message>
        <source>Waiting for the keyring</source>
        <translation>Warten auf den Schlüsselbund</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Temperature: %1 (%2 inside)</source>
        <translation>Temperatur: %1 (%2 innen)</translation>
    </message>
    <message>
        <source>Temperature: %1</source>
        <translation>Temperatur: %1</translation>
    </message>
    <message>
        <source>Humidity: %1 (%2 inside)</source>
        <translation>Luftfeuchte: %1 (%2 innen)</translation>
    </message>
    <message>
        <source>Humidity: %1</source>
        <translation>Luftfeuchte: %1</translation>
    </message>
    <message>
        <source>Wind: %1 from %2</source>
        <translation>Wind: %1 aus %2</translation>
    </message>
    <message numerus="yes">
        <source>Live data has not been refreshed in over %n minute(s). Check that the weather station and its server are running.</source>
        <translation>
            <numerusform>Seit über %n Minute sind keine neuen Messwerte eingetroffen. Prüfen Sie, ob die Wetterstation und ihr Server laufen.</numerusform>
            <numerusform>Seit über %n Minuten sind keine neuen Messwerte eingetroffen. Prüfen Sie, ob die Wetterstation und ihr Server laufen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Live data is late</source>
        <translation>Messwerte bleiben aus</translation>
    </message>
    <message>
        <source>Live data is late (%1 min)</source>
        <translation>Messwerte bleiben aus (%1 Min.)</translation>
    </message>
    <message>
        <source>Failed to connect to the database</source>
        <translation>Die Verbindung zur Datenbank ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to connect to the database at %1</source>
        <translation>Die Verbindung zur Datenbank unter %1 ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Datenbankfehler</translation>
    </message>
    <message>
        <source>The reading&apos;s time (%1) cannot be true: it is shown, but not kept.</source>
        <translation>Die Zeit der Messung (%1) kann nicht stimmen: sie wird angezeigt, aber nicht aufbewahrt.</translation>
    </message>
    <message>
        <source>Live data is back</source>
        <translation>Messwerte kommen wieder</translation>
    </message>
    <message>
        <source>Readings arrive again.</source>
        <translation>Es kommen wieder Messwerte an.</translation>
    </message>
    <message numerus="yes">
        <source>The database at %1 does not announce new readings (%2): they are read every %n second(s) instead.</source>
        <translation>
            <numerusform>Die Datenbank unter %1 meldet keine neuen Messwerte (%2): Sie werden stattdessen jede %n Sekunde gelesen.</numerusform>
            <numerusform>Die Datenbank unter %1 meldet keine neuen Messwerte (%2): Sie werden stattdessen alle %n Sekunden gelesen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Datenbank</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Vorhersage</translation>
    </message>
    <message>
        <source>%1 in the next 12 hours or so (the station&apos;s own forecast)</source>
        <translation>%1 in den nächsten etwa 12 Stunden (die eigene Vorhersage der Station)</translation>
    </message>
</context>
<context>
    <name>StationByName</name>
    <message>
        <source>No station is named &quot;%1&quot;; the stations are: %2.</source>
        <translation>Keine Station heißt „%1“; die Stationen sind: %2.</translation>
    </message>
</context>
<context>
    <name>StationDialog</name>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>The name its icon, window and notices show; the station code or the address&apos;s last part where none is given</source>
        <translation>Der Name, den Symbol, Fenster und Meldungen zeigen; ohne ihn das Stationskürzel oder der letzte Teil der Adresse</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>optional</translation>
    </message>
</context>
<context>
    <name>StationList</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>StationSettings</name>
    <message>
        <source>Station %1</source>
        <translation>Station %1</translation>
    </message>
</context>
<context>
    <name>StatusCommand</name>
    <message>
        <source>The running tarnwick-desktop answered what this one does not understand.</source>
        <translation>Das laufende tarnwick-desktop hat etwas geantwortet, das dieses nicht versteht.</translation>
    </message>
    <message>
        <source>tarnwick-desktop is running, but does not answer.</source>
        <translation>tarnwick-desktop läuft, antwortet aber nicht.</translation>
    </message>
    <message>
        <source>tarnwick-desktop quit before it answered.</source>
        <translation>tarnwick-desktop wurde beendet, bevor es antwortete.</translation>
    </message>
    <message numerus="yes">
        <source>No reading came from the station within %n second(s).</source>
        <translation>
            <numerusform>Von der Station kam innerhalb von %n Sekunde kein Messwert.</numerusform>
            <numerusform>Von der Station kam innerhalb von %n Sekunden kein Messwert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Print the station&apos;s current reading and end: the tool tip&apos;s lines, or FORMAT with placeholders such as {temperature} and {compass}.</source>
        <translation>Den aktuellen Messwert der Station ausgeben und beenden: die Zeilen des Tooltips oder FORMAT mit Platzhaltern wie {temperature} und {compass}.</translation>
    </message>
    <message>
        <source>Print the current reading as one JSON object.</source>
        <translation>Den aktuellen Messwert als ein JSON-Objekt ausgeben.</translation>
    </message>
    <message>
        <source>Print the current reading as JSON for a waybar custom module (text from FORMAT or the temperature).</source>
        <translation>Den aktuellen Messwert als JSON für ein eigenes waybar-Modul ausgeben (Text aus FORMAT oder die Temperatur).</translation>
    </message>
    <message>
        <source>With --print FORMAT, --json or --waybar: a line at once, then one for every new reading and every change, until the client quits.</source>
        <translation>Mit --print FORMAT, --json oder --waybar: sofort eine Zeile, dann eine für jeden neuen Messwert und jede Änderung, bis der Client beendet wird.</translation>
    </message>
    <message>
        <source>With --print or --waybar: the text to print, with placeholders in braces.</source>
        <translation>Mit --print oder --waybar: der auszugebende Text, mit Platzhaltern in geschweiften Klammern.</translation>
    </message>
    <message>
        <source>--json and --waybar cannot go together.</source>
        <translation>--json und --waybar gehen nicht zusammen.</translation>
    </message>
    <message>
        <source>One FORMAT at most, in quotes; given: %1</source>
        <translation>Höchstens ein FORMAT, in Anführungszeichen; angegeben: %1</translation>
    </message>
    <message>
        <source>--json takes no FORMAT.</source>
        <translation>--json nimmt kein FORMAT.</translation>
    </message>
    <message>
        <source>--follow goes with --print FORMAT, --json or --waybar.</source>
        <translation>--follow geht mit --print FORMAT, --json oder --waybar.</translation>
    </message>
    <message>
        <source>The station is read here instead.</source>
        <translation>Die Station wird stattdessen hier gelesen.</translation>
    </message>
</context>
<context>
    <name>StatusFormat</name>
    <message>
        <source>FORMAT names %1, which is no placeholder; the placeholders are: %2.</source>
        <translation>FORMAT nennt %1, das kein Platzhalter ist; die Platzhalter sind: %2.</translation>
    </message>
</context>
<context>
    <name>StatusService</name>
    <message>
        <source>The question is not understood.</source>
        <translation>Die Frage wird nicht verstanden.</translation>
    </message>
    <message>
        <source>There is no reading yet.</source>
        <translation>Es gibt noch keinen Messwert.</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
</context>
<context>
    <name>WebAddress</name>
    <message>
        <source>The address must begin with http:// or https://</source>
        <translation>Die Adresse muss mit http:// oder https:// beginnen</translation>
    </message>
    <message>
        <source>The address has an “@” after its host. Write a “/”, “?” or “#” of a password as %2F, %3F or %23, and an “@” in the path as %40.</source>
        <translation>Die Adresse hat ein „@“ nach dem Host. Schreiben Sie ein „/“, „?“ oder „#“ im Passwort als %2F, %3F oder %23 und ein „@“ im Pfad als %40.</translation>
    </message>
    <message>
        <source>The port after the host is not a number from 1 to 65535. Write a “/”, “?” or “#” of a password as %2F, %3F or %23.</source>
        <translation>Der Port nach dem Host ist keine Zahl von 1 bis 65535. Schreiben Sie ein „/“, „?“ oder „#“ im Passwort als %2F, %3F oder %23.</translation>
    </message>
    <message>
        <source>The address names no host</source>
        <translation>Die Adresse nennt keinen Host</translation>
    </message>
    <message>
        <source>This is not a valid web address</source>
        <translation>Das ist keine gültige Webadresse</translation>
    </message>
</context>
<context>
    <name>WindDirection</name>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>NNE</source>
        <translation>NNO</translation>
    </message>
    <message>
        <source>NE</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>ENE</source>
        <translation>ONO</translation>
    </message>
    <message>
        <source>E</source>
        <translation>O</translation>
    </message>
    <message>
        <source>ESE</source>
        <translation>OSO</translation>
    </message>
    <message>
        <source>SE</source>
        <translation>SO</translation>
    </message>
    <message>
        <source>SSE</source>
        <translation>SSO</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>SSW</source>
        <translation>SSW</translation>
    </message>
    <message>
        <source>SW</source>
        <translation>SW</translation>
    </message>
    <message>
        <source>WSW</source>
        <translation>WSW</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>WNW</source>
        <translation>WNW</translation>
    </message>
    <message>
        <source>NW</source>
        <translation>NW</translation>
    </message>
    <message>
        <source>NNW</source>
        <translation>NNW</translation>
    </message>
    <message>
        <source>%1° %2</source>
        <comment>degrees and the compass point</comment>
        <translation>%1° %2</translation>
    </message>
</context>
<context>
    <name>WindRose</name>
    <message>
        <source>below %1</source>
        <translation>unter %1</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <comment>a range of wind speeds</comment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>%1 and more</source>
        <translation>%1 und mehr</translation>
    </message>
</context>
<context>
    <name>WindRoseWidget</name>
    <message>
        <source>Middle: calm</source>
        <translation>Mitte: Windstille</translation>
    </message>
</context>
<context>
    <name>Zambretti</name>
    <message>
        <source>Settled fine</source>
        <translation>Beständig schön</translation>
    </message>
    <message>
        <source>Fine weather</source>
        <translation>Schönes Wetter</translation>
    </message>
    <message>
        <source>Becoming fine</source>
        <translation>Wird schön</translation>
    </message>
    <message>
        <source>Fine, becoming less settled</source>
        <translation>Schön, wird unbeständiger</translation>
    </message>
    <message>
        <source>Fine, possible showers</source>
        <translation>Schön, vereinzelt Schauer möglich</translation>
    </message>
    <message>
        <source>Fairly fine, improving</source>
        <translation>Ziemlich schön, Besserung</translation>
    </message>
    <message>
        <source>Fairly fine, possible showers early</source>
        <translation>Ziemlich schön, anfangs Schauer möglich</translation>
    </message>
    <message>
        <source>Fairly fine, showery later</source>
        <translation>Ziemlich schön, später Schauer</translation>
    </message>
    <message>
        <source>Showery early, improving</source>
        <translation>Anfangs Schauer, dann Besserung</translation>
    </message>
    <message>
        <source>Changeable, mending</source>
        <translation>Wechselhaft, Besserung</translation>
    </message>
    <message>
        <source>Fairly fine, showers likely</source>
        <translation>Ziemlich schön, Schauer wahrscheinlich</translation>
    </message>
    <message>
        <source>Rather unsettled clearing later</source>
        <translation>Eher unbeständig, später aufklarend</translation>
    </message>
    <message>
        <source>Unsettled, probably improving</source>
        <translation>Unbeständig, wahrscheinlich Besserung</translation>
    </message>
    <message>
        <source>Showery, bright intervals</source>
        <translation>Schauer mit sonnigen Abschnitten</translation>
    </message>
    <message>
        <source>Showery, becoming less settled</source>
        <translation>Schauer, wird unbeständiger</translation>
    </message>
    <message>
        <source>Changeable, some rain</source>
        <translation>Wechselhaft, etwas Regen</translation>
    </message>
    <message>
        <source>Unsettled, short fine intervals</source>
        <translation>Unbeständig, kurze schöne Abschnitte</translation>
    </message>
    <message>
        <source>Unsettled, rain later</source>
        <translation>Unbeständig, später Regen</translation>
    </message>
    <message>
        <source>Unsettled, some rain</source>
        <translation>Unbeständig, etwas Regen</translation>
    </message>
    <message>
        <source>Mostly very unsettled</source>
        <translation>Überwiegend sehr unbeständig</translation>
    </message>
    <message>
        <source>Occasional rain, worsening</source>
        <translation>Zeitweise Regen, Verschlechterung</translation>
    </message>
    <message>
        <source>Rain at times, very unsettled</source>
        <translation>Zeitweise Regen, sehr unbeständig</translation>
    </message>
    <message>
        <source>Rain at frequent intervals</source>
        <translation>Häufig Regen</translation>
    </message>
    <message>
        <source>Rain, very unsettled</source>
        <translation>Regen, sehr unbeständig</translation>
    </message>
    <message>
        <source>Stormy, may improve</source>
        <translation>Stürmisch, eventuell Besserung</translation>
    </message>
    <message>
        <source>Stormy, much rain</source>
        <translation>Stürmisch, viel Regen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Shows the current conditions of a tarnwick weather station in the system tray.</source>
        <translation>Zeigt das aktuelle Wetter einer tarnwick-Wetterstation im Infobereich an.</translation>
    </message>
    <message>
        <source>Start in the system tray without showing the window (where there is a system tray).</source>
        <translation>Im Infobereich starten, ohne das Fenster zu zeigen (sofern es einen Infobereich gibt).</translation>
    </message>
    <message>
        <source>tarnwick-desktop is already running, but does not answer.</source>
        <translation>tarnwick-desktop läuft bereits, antwortet aber nicht.</translation>
    </message>
    <message>
        <source>tarnwick-desktop runs without it: later starts and commands do not reach this client.</source>
        <translation>tarnwick-desktop läuft ohne ihn: spätere Starts und Befehle erreichen diesen Client nicht.</translation>
    </message>
</context>
</TS>
