<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About tarnwick</source>
        <translation>À propos de tarnwick</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;p, li { white-space: pre-wrap; }&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt; font-weight:600; text-decoration: underline;&quot;&gt;About tarnwick&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;desktop client version %1&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Copyright © 2026 The tarnwick developers&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;This is the desktop interface for the tarnwick system. It displays live weather data on your Windows or Linux desktop from the tarnwick database.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;tarnwick-desktop is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Some icons are copyright &lt;/span&gt;&lt;a href=&quot;https://tarnwick.example/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;The tarnwick developers&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;, all rights reserved, and are licensed under the &lt;/span&gt;&lt;a href=&quot;https://creativecommons.org/licenses/by/3.0/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Creative Commons Attribution 3.0&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt; licence.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;p, li { white-space: pre-wrap; }&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8.25pt; font-weight:400; font-style:normal;&quot;&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt; font-weight:600; text-decoration: underline;&quot;&gt;À propos de tarnwick&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;client de bureau version %1&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Copyright © 2026 Les développeurs de tarnwick&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Ceci est l’interface de bureau du système tarnwick. Elle affiche sur votre bureau Windows ou Linux les données météo en direct de la base de données tarnwick.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;tarnwick-desktop est un logiciel libre&#xa0;: vous pouvez le redistribuer et/ou le modifier selon les termes de la Licence publique générale GNU telle que publiée par la Free Software Foundation, soit la version 3 de la licence, soit (à votre choix) toute version ultérieure.&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;br /&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;Certaines icônes sont la propriété des &lt;/span&gt;&lt;a href=&quot;https://tarnwick.example/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;développeurs de tarnwick&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;, tous droits réservés, et sont distribuées sous la licence &lt;/span&gt;&lt;a href=&quot;https://creativecommons.org/licenses/by/3.0/&quot;&gt;&lt;span style=&quot; font-size:8pt; text-decoration: underline; color:#0000ff;&quot;&gt;Creative Commons Attribution 3.0&lt;/span&gt;&lt;/a&gt;&lt;span style=&quot; font-size:8pt;&quot;&gt;.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>AlertWatcher</name>
    <message>
        <source>Frost</source>
        <translation>Gel</translation>
    </message>
    <message>
        <source>Frost: %1 at %2</source>
        <translation>Gel&#xa0;: %1 à %2</translation>
    </message>
    <message>
        <source>Frost since %1</source>
        <translation>Gel depuis %1</translation>
    </message>
    <message>
        <source>Heat</source>
        <translation>Chaleur</translation>
    </message>
    <message>
        <source>Heat: feels like %1 at %2</source>
        <translation>Chaleur&#xa0;: ressenti %1 à %2</translation>
    </message>
    <message>
        <source>Heat since %1</source>
        <translation>Chaleur depuis %1</translation>
    </message>
    <message>
        <source>Falling pressure</source>
        <translation>Baisse de pression</translation>
    </message>
    <message>
        <source>Falling pressure: %1 in 3 h at %2</source>
        <translation>Baisse de pression&#xa0;: %1 en 3 h à %2</translation>
    </message>
    <message>
        <source>Falling pressure since %1</source>
        <translation>Baisse de pression depuis %1</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>a date and a time of day</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>M/d</source>
        <comment>a date without the year</comment>
        <translation>d/M</translation>
    </message>
    <message>
        <source>Gusts</source>
        <translation>Rafales</translation>
    </message>
    <message>
        <source>Gusts: %1 at %2</source>
        <translation>Rafales&#xa0;: %1 à %2</translation>
    </message>
    <message>
        <source>Gusts since %1</source>
        <translation>Rafales depuis %1</translation>
    </message>
    <message>
        <source>Frost at %3: %1 at %2</source>
        <translation>Gel à %3&#xa0;: %1 à %2</translation>
    </message>
    <message>
        <source>Heat at %3: feels like %1 at %2</source>
        <translation>Chaleur à %3&#xa0;: ressenti %1 à %2</translation>
    </message>
    <message>
        <source>Gusts at %3: %1 at %2</source>
        <translation>Rafales à %3&#xa0;: %1 à %2</translation>
    </message>
    <message>
        <source>Falling pressure at %3: %1 in 3 h at %2</source>
        <translation>Baisse de pression à %3&#xa0;: %1 en 3 h à %2</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>the Run key cannot be written</source>
        <translation>la clé Run du registre n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>%1 cannot be removed</source>
        <translation>%1 ne peut pas être supprimé</translation>
    </message>
</context>
<context>
    <name>ChartScale</name>
    <message>
        <source>en</source>
        <comment>the language of month names</comment>
        <translation>fr</translation>
    </message>
    <message>
        <source>M/d</source>
        <translation>d/M</translation>
    </message>
</context>
<context>
    <name>ChartWidget</name>
    <message>
        <source>%1: %2</source>
        <comment>a line of the chart and its value under the pointer</comment>
        <translation>%1&#xa0;: %2</translation>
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
        <translation>%1 (de %2 à %3)</translation>
    </message>
</context>
<context>
    <name>CredentialStore</name>
    <message>
        <source>the keyring module could not be loaded (%1); install tarnwick-desktop again, with libqt6keychain1</source>
        <translation>le module du trousseau n’a pas pu être chargé (%1)&#xa0;; réinstallez tarnwick-desktop, avec libqt6keychain1</translation>
    </message>
    <message>
        <source>%1 is not the client&apos;s keyring module</source>
        <translation>%1 n’est pas le module du trousseau du client</translation>
    </message>
</context>
<context>
    <name>CsvReader</name>
    <message>
        <source>a quoted field is not closed</source>
        <translation>un champ entre guillemets n’est pas fermé</translation>
    </message>
    <message>
        <source>the line is longer than %1 bytes, and the file is not read past it</source>
        <translation>la ligne dépasse %1 octets, et le fichier n’est pas lu au-delà</translation>
    </message>
    <message>
        <source>a quoted field is longer than %1 bytes, and the file is not read past it</source>
        <translation>un champ entre guillemets dépasse %1 octets, et le fichier n’est pas lu au-delà</translation>
    </message>
</context>
<context>
    <name>DatabaseSources</name>
    <message>
        <source>The database module could not be loaded: %1. Install tarnwick-desktop again, with libpq5 and libecpg6, or read the station&apos;s web interface instead (in the settings).</source>
        <translation>Le module de base de données n’a pas pu être chargé&#xa0;: %1. Réinstallez tarnwick-desktop, avec libpq5 et libecpg6, ou lisez plutôt l’interface web de la station (dans les paramètres).</translation>
    </message>
    <message>
        <source>%1 is not the client&apos;s database module</source>
        <translation>%1 n’est pas le module de base de données du client</translation>
    </message>
</context>
<context>
    <name>DatabaseWorker</name>
    <message>
        <source>Station &quot;%1&quot; was not found in the database</source>
        <translation>La station «&#xa0;%1&#xa0;» est introuvable dans la base de données</translation>
    </message>
</context>
<context>
    <name>HistoryExport</name>
    <message>
        <source>it is the history file itself</source>
        <translation>c’est le fichier d’historique lui-même</translation>
    </message>
    <message>
        <source>the export was stopped</source>
        <translation>l’export a été interrompu</translation>
    </message>
    <message>
        <source>its reader went away</source>
        <translation>son lecteur est parti</translation>
    </message>
    <message>
        <source>nobody reads from it</source>
        <translation>personne n’y lit</translation>
    </message>
    <message>
        <source>the history cannot be read</source>
        <translation>l’historique ne peut pas être lu</translation>
    </message>
</context>
<context>
    <name>HistoryExportCommand</name>
    <message>
        <source>Write the station&apos;s history as CSV to &lt;file&gt; (&quot;-&quot; for standard output) and end.</source>
        <translation>Écrire l’historique de la station en CSV dans &lt;fichier&gt; (« - » pour la sortie standard) et terminer.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>With --export-history: from this day on.</source>
        <translation>Avec --export-history&#xa0;: à partir de ce jour.</translation>
    </message>
    <message>
        <source>YYYY-MM-DD</source>
        <translation>AAAA-MM-JJ</translation>
    </message>
    <message>
        <source>With --export-history: up to this day, included.</source>
        <translation>Avec --export-history&#xa0;: jusqu’à ce jour inclus.</translation>
    </message>
    <message>
        <source>--export-history needs a file name, or &quot;-&quot; for standard output.</source>
        <translation>--export-history demande un nom de fichier, ou « - » pour la sortie standard.</translation>
    </message>
    <message>
        <source>--%1 takes a date as YYYY-MM-DD, not &quot;%2&quot;.</source>
        <translation>--%1 attend une date au format AAAA-MM-JJ, pas « %2 ».</translation>
    </message>
    <message>
        <source>--from is later than --to.</source>
        <translation>--from est postérieur à --to.</translation>
    </message>
    <message>
        <source>There is no history at %1: tarnwick records it while it runs.</source>
        <translation>Il n’y a pas d’historique dans %1&#xa0;: tarnwick l’enregistre pendant qu’il fonctionne.</translation>
    </message>
    <message>
        <source>The history at %1 cannot be read: %2</source>
        <translation>L’historique dans %1 ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>another program holds it</source>
        <translation>un autre programme le retient</translation>
    </message>
    <message>
        <source>The history could not be written to standard output: %1</source>
        <translation>L’historique n’a pas pu être écrit sur la sortie standard&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 ne peut pas être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>--from, --to and --station go with --export-history.</source>
        <translation>--from, --to et --station vont avec --export-history.</translation>
    </message>
    <message>
        <source>Exporting… %1%</source>
        <translation>Export… %1&#xa0;%</translation>
    </message>
    <message>
        <source>With --export-history, --import-history, --print, --json or --waybar: the station of this name (the first by default).</source>
        <translation>Avec --export-history, --import-history, --print, --json ou --waybar&#xa0;: la station de ce nom (la première par défaut).</translation>
    </message>
</context>
<context>
    <name>HistoryImport</name>
    <message>
        <source>the column &quot;%1&quot; comes twice</source>
        <translation>la colonne «&#xa0;%1&#xa0;» figure deux fois</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; is not one the history keeps</source>
        <translation>la colonne «&#xa0;%1&#xa0;» n’est pas de celles que garde l’historique</translation>
    </message>
    <message>
        <source>the column &quot;%1&quot; names no unit</source>
        <translation>la colonne «&#xa0;%1&#xa0;» ne nomme pas d’unité</translation>
    </message>
    <message>
        <source>the unit of the column &quot;%1&quot; is not one the client knows</source>
        <translation>l’unité de la colonne «&#xa0;%1&#xa0;» est inconnue du programme</translation>
    </message>
    <message>
        <source>its first line is not the header of a history export: it has no &quot;time&quot; column</source>
        <translation>sa première ligne n’est pas l’en-tête d’un export de l’historique&#xa0;: elle n’a pas de colonne «&#xa0;time&#xa0;»</translation>
    </message>
    <message>
        <source>the time &quot;%1&quot; is not a date and time such as 2026-08-10T15:00:00+02:00</source>
        <translation>l’heure «&#xa0;%1&#xa0;» n’est pas une date et une heure comme 2026-08-10T15:00:00+02:00</translation>
    </message>
    <message>
        <source>the time %1 does not exist here: the clocks went forward over it</source>
        <translation>l’heure %1 n’existe pas ici&#xa0;: les horloges ont avancé par-dessus</translation>
    </message>
    <message>
        <source>it has %1 fields where the header has %2</source>
        <translation>elle a %1 champs, l’en-tête %2</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not a whole number above 0</source>
        <translation>%1 vaut «&#xa0;%2&#xa0;», pas un nombre entier supérieur à 0</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not a number</source>
        <translation>%1 vaut «&#xa0;%2&#xa0;», pas un nombre</translation>
    </message>
    <message>
        <source>%1 is %2, which it cannot be</source>
        <translation>%1 vaut %2, ce qui est impossible</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>its first line cannot be read: %1</source>
        <translation>sa première ligne ne peut pas être lue&#xa0;: %1</translation>
    </message>
    <message>
        <source>it was cancelled</source>
        <translation>il a été annulé</translation>
    </message>
    <message>
        <source>the history cannot be written: %1</source>
        <translation>l’historique ne peut pas être écrit&#xa0;: %1</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>the history at %1 cannot be opened: %2</source>
        <translation>l’historique %1 ne peut pas être ouvert&#xa0;: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) imported.</source>
        <translation>
            <numerusform>%n ligne importée.</numerusform>
            <numerusform>%n lignes importées.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) were in the history already and were left as they were.</source>
        <translation>
            <numerusform>%n ligne était déjà dans l’historique et a été laissée telle quelle.</numerusform>
            <numerusform>%n lignes étaient déjà dans l’historique et ont été laissées telles quelles.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) are older than the ten years the history keeps and were left out.</source>
        <translation>
            <numerusform>%n ligne est plus ancienne que les dix ans que garde l’historique et a été omise.</numerusform>
            <numerusform>%n lignes sont plus anciennes que les dix ans que garde l’historique et ont été omises.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) could not be read and were left out.</source>
        <translation>
            <numerusform>%n ligne n’a pas pu être lue et a été omise.</numerusform>
            <numerusform>%n lignes n’ont pas pu être lues et ont été omises.</numerusform>
        </translation>
    </message>
    <message>
        <source>Line %1: %2.</source>
        <translation>Ligne %1&#xa0;: %2.</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more bad line(s).</source>
        <translation>
            <numerusform>… et %n autre ligne erronée.</numerusform>
            <numerusform>… et %n autres lignes erronées.</numerusform>
        </translation>
    </message>
    <message>
        <source>the offset from UTC in &quot;%1&quot; is not one a place has</source>
        <translation>le décalage par rapport à UTC dans «&#xa0;%1&#xa0;» n’existe en aucun lieu</translation>
    </message>
    <message>
        <source>its fields are separated by semicolons: the history takes commas between them and points in numbers, as its export writes them</source>
        <translation>ses champs sont séparés par des points-virgules&#xa0;: l’historique prend des virgules entre eux et des points dans les nombres, comme son export les écrit</translation>
    </message>
    <message>
        <source>the time &quot;%1&quot; cannot be a reading&apos;s: it is more than a day ahead of now, or not after 1900</source>
        <translation>l’heure «&#xa0;%1&#xa0;» ne peut être celle d’une mesure&#xa0;: elle est plus d’un jour dans le futur, ou pas après 1900</translation>
    </message>
    <message>
        <source>it is saved as UTF-16: the history takes UTF-8 (save it as UTF-8)</source>
        <translation>il est enregistré en UTF-16&#xa0;: l’historique prend de l’UTF-8 (enregistrez-le en UTF-8)</translation>
    </message>
    <message>
        <source>line %1 cannot be read: %2</source>
        <translation>la ligne %1 ne peut pas être lue&#xa0;: %2</translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) have a local time that the clocks showed twice, as they went back, and were taken at the earlier of the two.</source>
        <translation>
            <numerusform>%n ligne a une heure locale que les horloges ont montrée deux fois, en reculant, et a été prise à la première des deux.</numerusform>
            <numerusform>%n lignes ont une heure locale que les horloges ont montrée deux fois, en reculant, et ont été prises à la première des deux.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>HistoryImportCommand</name>
    <message>
        <source>Bring the readings of &lt;file&gt;, CSV as --export-history writes it, into the station&apos;s history and end.</source>
        <translation>Reprendre les relevés de &lt;file&gt;, un CSV tel que l’écrit --export-history, dans l’historique de la station, puis terminer.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>--import-history goes without --%1.</source>
        <translation>--import-history ne va pas avec --%1.</translation>
    </message>
    <message>
        <source>--import-history needs the name of a CSV file.</source>
        <translation>--import-history demande le nom d’un fichier CSV.</translation>
    </message>
    <message>
        <source>Importing… %1%</source>
        <translation>Import… %1&#xa0;%</translation>
    </message>
    <message>
        <source>%1 could not be imported: %2.</source>
        <translation>%1 n’a pas pu être importé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Standard input</source>
        <translation>L’entrée standard</translation>
    </message>
</context>
<context>
    <name>HistoryImportJob</name>
    <message>
        <source>it is not a file</source>
        <translation>ce n’est pas un fichier</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>il n’existe pas</translation>
    </message>
</context>
<context>
    <name>HistoryReader</name>
    <message>
        <source>the history cannot be read</source>
        <translation>l’historique ne peut pas être lu</translation>
    </message>
</context>
<context>
    <name>HistoryRecords</name>
    <message>
        <source>Highest temperature</source>
        <translation>Température la plus haute</translation>
    </message>
    <message>
        <source>Lowest temperature</source>
        <translation>Température la plus basse</translation>
    </message>
    <message>
        <source>Highest apparent temperature</source>
        <translation>Température ressentie la plus haute</translation>
    </message>
    <message>
        <source>Lowest apparent temperature</source>
        <translation>Température ressentie la plus basse</translation>
    </message>
    <message>
        <source>Peak gust</source>
        <translation>Rafale la plus forte</translation>
    </message>
    <message>
        <source>Highest average wind</source>
        <translation>Vent moyen le plus fort</translation>
    </message>
    <message>
        <source>Highest pressure</source>
        <translation>Pression la plus haute</translation>
    </message>
    <message>
        <source>Lowest pressure</source>
        <translation>Pression la plus basse</translation>
    </message>
    <message>
        <source>Lowest humidity</source>
        <translation>Humidité la plus basse</translation>
    </message>
    <message>
        <source>Highest indoor temperature</source>
        <translation>Température intérieure la plus haute</translation>
    </message>
    <message>
        <source>Lowest indoor temperature</source>
        <translation>Température intérieure la plus basse</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Aujourd’hui</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Hier</translation>
    </message>
    <message>
        <source>This month</source>
        <translation>Ce mois-ci</translation>
    </message>
    <message>
        <source>This year</source>
        <translation>Cette année</translation>
    </message>
    <message>
        <source>All time</source>
        <translation>Depuis toujours</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>Qt&apos;s SQLite driver is not installed (Debian: libqt6sql6-sqlite)</source>
        <translation>Le pilote SQLite de Qt n’est pas installé (Debian&#xa0;: libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>The history file was damaged: it was set aside as %1, and a new one was started</source>
        <translation>Le fichier d’historique était endommagé&#xa0;: il a été mis de côté sous %1 et un nouveau a été commencé</translation>
    </message>
    <message>
        <source>The history is off until tarnwick quits: %1</source>
        <translation>L’historique est désactivé jusqu’à la fermeture de tarnwick&#xa0;: %1</translation>
    </message>
    <message>
        <source>The history file %1 was removed while tarnwick ran: a new one was started</source>
        <translation>Le fichier d’historique %1 a été supprimé pendant que tarnwick tournait&#xa0;: un nouveau a été commencé</translation>
    </message>
    <message>
        <source>The history file %1 was replaced while tarnwick ran: the history goes on in the new one</source>
        <translation>Le fichier d’historique %1 a été remplacé pendant que tarnwick tournait&#xa0;: l’historique continue dans le nouveau</translation>
    </message>
    <message>
        <source>Another program has held the history file for over a minute: readings wait and are written once it is free</source>
        <translation>Un autre programme bloque le fichier d’historique depuis plus d’une minute&#xa0;: les mesures attendent et seront écrites dès qu’il sera libre</translation>
    </message>
    <message>
        <source>The history cannot be written just now (%1): readings wait and are written once it can</source>
        <translation>L’historique ne peut pas être écrit pour le moment (%1)&#xa0;: les mesures attendent et seront écrites dès que possible</translation>
    </message>
</context>
<context>
    <name>HistorySummary</name>
    <message>
        <source>High %1 at %2, low %3 at %4</source>
        <translation>Maximum %1 à %2, minimum %3 à %4</translation>
    </message>
    <message>
        <source>Highest gust %1 at %2</source>
        <translation>Rafale la plus forte %1 à %2</translation>
    </message>
    <message>
        <source>Pressure %1</source>
        <translation>Pression %1</translation>
    </message>
    <message>
        <source>Temperature steady in the last hour</source>
        <translation>Température stable sur la dernière heure</translation>
    </message>
    <message>
        <source>Temperature rose %1 in the last hour</source>
        <translation>Température en hausse de %1 sur la dernière heure</translation>
    </message>
    <message>
        <source>Temperature fell %1 in the last hour</source>
        <translation>Température en baisse de %1 sur la dernière heure</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>tarnwick History</source>
        <translation>Historique de tarnwick</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>24 dernières heures</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>7 derniers jours</translation>
    </message>
    <message>
        <source>No readings recorded yet</source>
        <translation>Aucune mesure enregistrée pour l’instant</translation>
    </message>
    <message>
        <source>Temperature and dew point</source>
        <translation>Température et point de rosée</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Dew point</source>
        <translation>Point de rosée</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pression</translation>
    </message>
    <message>
        <source>Wind</source>
        <translation>Vent</translation>
    </message>
    <message>
        <source>Average wind</source>
        <translation>Vent moyen</translation>
    </message>
    <message>
        <source>Gusts</source>
        <translation>Rafales</translation>
    </message>
    <message>
        <source>The history cannot be read just now</source>
        <translation>L’historique ne peut pas être lu pour le moment</translation>
    </message>
    <message>
        <source>The time the charts and the wind rose show</source>
        <translation>La période que montrent les graphiques et la rose des vents</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>30 derniers jours</translation>
    </message>
    <message>
        <source>Last 12 months</source>
        <translation>12 derniers mois</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>Write the time shown to a file for a spreadsheet (CSV)</source>
        <translation>Écrire la période affichée dans un fichier pour un tableur (CSV)</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exporter...</translation>
    </message>
    <message>
        <source>Charts</source>
        <translation>Graphiques</translation>
    </message>
    <message>
        <source>Wind rose</source>
        <translation>Rose des vents</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Climate</source>
        <translation>Climat</translation>
    </message>
    <message>
        <source>The month before</source>
        <translation>Le mois précédent</translation>
    </message>
    <message>
        <source>The month after</source>
        <translation>Le mois suivant</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>The history could not be exported: %1</source>
        <translation>L’historique n’a pas pu être exporté&#xa0;: %1</translation>
    </message>
    <message>
        <source>No readings recorded in this time</source>
        <translation>Aucune mesure enregistrée sur cette période</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <comment>an hour</comment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>M/d/yyyy</source>
        <comment>a date with its year</comment>
        <translation>d/M/yyyy</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Min.</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Max.</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidité</translation>
    </message>
    <message>
        <source>Peak gust</source>
        <translation>Rafale max.</translation>
    </message>
    <message>
        <source>Lowest pressure</source>
        <translation>Pression min.</translation>
    </message>
    <message>
        <source>Recorded</source>
        <translation>Enregistré</translation>
    </message>
    <message>
        <source>partial: %1 of %2 h</source>
        <translation>partiel&#xa0;: %1 sur %2 h</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Export the history</source>
        <translation>Exporter l’historique</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>The station whose history is shown</source>
        <translation>La station dont l’historique est affiché</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Bring readings from a CSV file, as Export writes it, into this station&apos;s history</source>
        <translation>Reprendre des relevés d’un fichier CSV, tel que l’écrit Exporter, dans l’historique de cette station</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importer...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Import into the history</source>
        <translation>Importer dans l’historique</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>%1 could not be imported: %2.</source>
        <translation>%1 n’a pas pu être importé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Stop: nothing of it is kept</source>
        <translation>Arrêter&#xa0;: rien n’en est gardé</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>every new file was damaged at once</source>
        <translation>chaque nouveau fichier était aussitôt endommagé</translation>
    </message>
    <message>
        <source>%1 is damaged (%2) and cannot be set aside</source>
        <translation>%1 est endommagé (%2) et ne peut pas être mis de côté</translation>
    </message>
</context>
<context>
    <name>JsonDataSource</name>
    <message>
        <source>The reply from the server is too large</source>
        <translation>La réponse du serveur est trop volumineuse</translation>
    </message>
    <message>
        <source>No answer from the server within %1 s</source>
        <translation>Pas de réponse du serveur en %1&#xa0;s</translation>
    </message>
    <message>
        <source>JSON parsing failed</source>
        <translation>Les données JSON n’ont pas pu être lues</translation>
    </message>
    <message>
        <source>Redirected to %1: no answer within %2 s</source>
        <translation>Redirigé vers %1&#xa0;: pas de réponse en %2&#xa0;s</translation>
    </message>
    <message>
        <source>The server redirects again and again (a redirect loop?); the last redirect was to %1</source>
        <translation>Le serveur redirige sans fin (une boucle de redirections&#xa0;?)&#xa0;; la dernière redirection menait à %1</translation>
    </message>
    <message>
        <source>The server redirects to %1, which is less secure: not followed</source>
        <translation>Le serveur redirige vers %1, une adresse moins sûre&#xa0;: redirection non suivie</translation>
    </message>
    <message>
        <source>Redirected to %1: %2</source>
        <translation>Redirigé vers %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>The server answered with a redirect (HTTP %1) that cannot be followed: %2</source>
        <translation>Le serveur a répondu par une redirection (HTTP %1) impossible à suivre&#xa0;: %2</translation>
    </message>
    <message>
        <source>The request to %1 failed (error %2)</source>
        <translation>La requête vers %1 a échoué (erreur %2)</translation>
    </message>
    <message>
        <source>The web interface at %1 refused the connection</source>
        <translation>L’interface web à %1 a refusé la connexion</translation>
    </message>
    <message>
        <source>The web interface&apos;s host %1 was not found</source>
        <translation>L’hôte %1 de l’interface web est introuvable</translation>
    </message>
    <message>
        <source>The web interface at %1 closed the connection</source>
        <translation>L’interface web à %1 a fermé la connexion</translation>
    </message>
    <message>
        <source>The web interface at %1 cannot be reached</source>
        <translation>L’interface web à %1 est injoignable</translation>
    </message>
</context>
<context>
    <name>LocalForecast</name>
    <message>
        <source>Forecast: %1 (the station&apos;s own, for about 12 h)</source>
        <translation>Prévision&#xa0;: %1 (celle de la station, pour 12&#xa0;h environ)</translation>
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
        <translation>&lt;b&gt;Conditions actuelles&#xa0;:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Relative Humidity:</source>
        <translation>Humidité relative&#xa0;:</translation>
    </message>
    <message>
        <source>Temperature:</source>
        <translation>Température&#xa0;:</translation>
    </message>
    <message>
        <source>Apparent Temperature:</source>
        <translation>Température ressentie&#xa0;:</translation>
    </message>
    <message>
        <source>Wind Chill:</source>
        <translation>Refroidissement éolien&#xa0;:</translation>
    </message>
    <message>
        <source>Dew Point:</source>
        <translation>Point de rosée&#xa0;:</translation>
    </message>
    <message>
        <source>Absolute Pressure:</source>
        <translation>Pression absolue&#xa0;:</translation>
    </message>
    <message>
        <source>Average Wind Speed:</source>
        <translation>Vent moyen&#xa0;:</translation>
    </message>
    <message>
        <source>Gust Wind Speed:</source>
        <translation>Rafales&#xa0;:</translation>
    </message>
    <message>
        <source>Wind Direction:</source>
        <translation>Direction du vent&#xa0;:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Aucune donnée</translation>
    </message>
    <message>
        <source>tarnwick - </source>
        <translation>tarnwick - </translation>
    </message>
    <message>
        <source>%1 (%2 inside)</source>
        <translation>%1 (%2 à l’intérieur)</translation>
    </message>
    <message>
        <source>tarnwick will minimise to the system tray. To restore it, click on the icon. This behaviour can be changed in the settings dialog.</source>
        <translation>tarnwick sera réduit dans la zone de notification. Pour rouvrir la fenêtre, cliquez sur l’icône. Ce comportement peut être modifié dans les paramètres.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>tarnwick will keep running in the system tray. To restore it, click on the icon. To exit, right-click on the system tray icon and choose &lt;b&gt;Quit&lt;/b&gt;. This behaviour can be changed from the settings dialog.</source>
        <translation>tarnwick reste actif dans la zone de notification. Pour rouvrir la fenêtre, cliquez sur l’icône. Pour quitter, faites un clic droit sur l’icône de la zone de notification et choisissez &lt;b&gt;Quitter&lt;/b&gt;. Ce comportement peut être modifié dans les paramètres.</translation>
    </message>
    <message>
        <source>From the station&apos;s own barometer (the Zambretti method): the sea-level pressure, its tendency over three hours, the wind and the season</source>
        <translation>D’après le baromètre de la station (méthode Zambretti)&#xa0;: la pression au niveau de la mer, sa tendance sur trois heures, le vent et la saison</translation>
    </message>
</context>
<context>
    <name>ModuleLoader</name>
    <message>
        <source>%1 is missing</source>
        <translation>%1 est absent</translation>
    </message>
</context>
<context>
    <name>NoticeGathering</name>
    <message>
        <source>%1 and %2</source>
        <comment>the last two of several station names</comment>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <comment>a notice&apos;s title and its stations</comment>
        <translation>%1 à %2</translation>
    </message>
</context>
<context>
    <name>PressureTendency</name>
    <message>
        <source>steady</source>
        <translation>stable</translation>
    </message>
    <message>
        <source>rising slowly</source>
        <translation>en hausse lente</translation>
    </message>
    <message>
        <source>falling slowly</source>
        <translation>en baisse lente</translation>
    </message>
    <message>
        <source>rising</source>
        <translation>en hausse</translation>
    </message>
    <message>
        <source>falling</source>
        <translation>en baisse</translation>
    </message>
    <message>
        <source>rising quickly</source>
        <translation>en hausse rapide</translation>
    </message>
    <message>
        <source>falling quickly</source>
        <translation>en baisse rapide</translation>
    </message>
    <message>
        <source>rising very rapidly</source>
        <translation>en hausse très rapide</translation>
    </message>
    <message>
        <source>falling very rapidly</source>
        <translation>en baisse très rapide</translation>
    </message>
    <message>
        <source>%1, %2 in 3 h</source>
        <translation>%1, %2 en 3&#xa0;h</translation>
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
        <translation>le fichier n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>it is not a settings file</source>
        <translation>ce n’est pas un fichier de paramètres</translation>
    </message>
    <message>
        <source>no address is set</source>
        <translation>aucune adresse n’est indiquée</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>tarnwick Settings</source>
        <translation>Paramètres de tarnwick</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Minimise to the system tray instead of the task bar.</source>
        <translation>Réduire dans la zone de notification plutôt que dans la barre des tâches.</translation>
    </message>
    <message>
        <source>When the program is minimised it will minimise to the system tray instead of the task bar.</source>
        <translation>Lorsque le programme est réduit, il va dans la zone de notification plutôt que dans la barre des tâches.</translation>
    </message>
    <message>
        <source>Minimise to system tray</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>When the window is closed it will minimise to the system tray instead.</source>
        <translation>Lorsque la fenêtre est fermée, le programme est réduit dans la zone de notification.</translation>
    </message>
    <message>
        <source>Minimise to system tray on close</source>
        <translation>Réduire dans la zone de notification à la fermeture</translation>
    </message>
    <message>
        <source>Start tarnwick in the system tray whenever you log in.</source>
        <translation>Démarrer tarnwick dans la zone de notification à chaque ouverture de session.</translation>
    </message>
    <message>
        <source>Start tarnwick when I log in</source>
        <translation>Démarrer tarnwick à l’ouverture de session</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Unités</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>Unit of the temperatures, the dew point and the wind chill</source>
        <translation>Unité des températures, du point de rosée et du refroidissement éolien</translation>
    </message>
    <message>
        <source>Wind speed</source>
        <translation>Vent</translation>
    </message>
    <message>
        <source>Unit of the average and gust wind speeds</source>
        <translation>Unité de la vitesse moyenne du vent et des rafales</translation>
    </message>
    <message>
        <source>knots</source>
        <translation>nœuds</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Pression</translation>
    </message>
    <message>
        <source>Unit of the pressure</source>
        <translation>Unité de la pression</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Format de l’heure</translation>
    </message>
    <message>
        <source>How the time of the readings is shown</source>
        <translation>Format de l’heure des mesures</translation>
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
        <translation>Source des données</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Paramètres non enregistrés</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2. They stay in force until tarnwick quits.</source>
        <translation>Les paramètres n’ont pas pu être enregistrés dans %1&#xa0;: %2. Ils restent en vigueur jusqu’à la fermeture de tarnwick.</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Démarrage à l’ouverture de session</translation>
    </message>
    <message>
        <source>Starting tarnwick at login could not be changed: %1.</source>
        <translation>Le démarrage de tarnwick à l’ouverture de session n’a pas pu être modifié&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Password not stored</source>
        <translation>Mot de passe non enregistré</translation>
    </message>
    <message>
        <source>The password could not be stored in a keyring (%1). It is kept only until tarnwick quits.</source>
        <translation>Le mot de passe n’a pu être enregistré dans aucun trousseau (%1). Il n’est conservé que jusqu’à la fermeture de tarnwick.</translation>
    </message>
    <message>
        <source>Tray icon shows</source>
        <translation>L’icône affiche</translation>
    </message>
    <message>
        <source>What the tray icon shows: its picture, or the temperature as a number</source>
        <translation>Ce que montre l’icône de la zone de notification&#xa0;: son image, ou la température en chiffres</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Apparent temperature</source>
        <translation>Température ressentie</translation>
    </message>
    <message>
        <source>The day starts at</source>
        <translation>La journée commence à</translation>
    </message>
    <message>
        <source>Where today&apos;s high and low begin: at midnight, or at 9:00 as in many weather services&apos; climate reports</source>
        <translation>Début des extrêmes du jour&#xa0;: à minuit, ou à 9 h comme dans les relevés climatologiques de nombreux services météorologiques</translation>
    </message>
    <message>
        <source>Midnight</source>
        <translation>Minuit</translation>
    </message>
    <message>
        <source>9:00</source>
        <translation>9 h</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>Alertes</translation>
    </message>
    <message>
        <source>Frost at or below</source>
        <translation>Gel si ≤</translation>
    </message>
    <message>
        <source>The outdoor temperature</source>
        <translation>La température extérieure</translation>
    </message>
    <message>
        <source>Heat at or above</source>
        <translation>Chaleur si ≥</translation>
    </message>
    <message>
        <source>The apparent temperature</source>
        <translation>La température ressentie</translation>
    </message>
    <message>
        <source>Gusts at or above</source>
        <translation>Rafales si ≥</translation>
    </message>
    <message>
        <source>Pressure falling by</source>
        <translation>Baisse de pression de</translation>
    </message>
    <message>
        <source>The fall over the last 3 hours</source>
        <translation>La baisse sur les 3 dernières heures</translation>
    </message>
    <message>
        <source>Quiet hours from</source>
        <translation>Heures calmes de</translation>
    </message>
    <message>
        <source>No alert notices between these times; an alert that starts then is told once they are over, if it still holds</source>
        <translation>Aucune notification d’alerte entre ces heures&#xa0;; une alerte qui commence pendant ce temps est signalée une fois après, si elle persiste</translation>
    </message>
    <message>
        <source>to</source>
        <translation>à</translation>
    </message>
    <message>
        <source>%1 in 3 h</source>
        <translation>%1 en 3 h</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Stations</translation>
    </message>
    <message>
        <source>Further stations, each with its own tray icon, window, notices and alerts:</source>
        <translation>Autres stations, chacune avec sa propre icône dans la zone de notification, sa fenêtre, ses notifications et ses alertes&#xa0;:</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Ajouter...</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Modifier...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>database %1 on %2</source>
        <translation>base de données %1 sur %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>For the forecast: summer is October to March south of the equator, and the winds come the other way round</source>
        <translation>Pour la prévision&#xa0;: au sud de l’équateur, l’été va d’octobre à mars et les vents jouent à l’inverse</translation>
    </message>
    <message>
        <source>The stations are in the southern hemisphere</source>
        <translation>Les stations sont dans l’hémisphère sud</translation>
    </message>
    <message>
        <source>A notice once each time the station&apos;s own forecast turns to rain or storm (it needs the station&apos;s altitude)</source>
        <translation>Un avis à chaque fois que la prévision de la station tourne à la pluie ou à la tempête (il faut l’altitude de la station)</translation>
    </message>
    <message>
        <source>Tell me when the forecast turns to rain or storm</source>
        <translation>Avertir d’une prévision de pluie ou de tempête</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Whose program serves %1 cannot be told: it was not asked.</source>
        <translation>Impossible de savoir à qui est le programme qui sert %1 : il n’a pas été interrogé.</translation>
    </message>
    <message>
        <source>%1 is served by a program of another user (uid %2), not by this user&apos;s tarnwick-desktop: it was not asked.</source>
        <translation>%1 est servi par un programme d’un autre utilisateur (uid %2), pas par le tarnwick-desktop de cet utilisateur : il n’a pas été interrogé.</translation>
    </message>
</context>
<context>
    <name>SocketFolder</name>
    <message>
        <source>it cannot be looked at (%1)</source>
        <translation>il ne peut pas être examiné (%1)</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>c’est un lien symbolique</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>ce n’est pas un dossier</translation>
    </message>
    <message>
        <source>it belongs to another user (uid %1)</source>
        <translation>il appartient à un autre utilisateur (uid %1)</translation>
    </message>
    <message>
        <source>other users have access to it (mode %1)</source>
        <translation>d’autres utilisateurs y ont accès (mode %1)</translation>
    </message>
    <message>
        <source>The folder %1 is not used for the client&apos;s socket: %2.</source>
        <translation>Le dossier %1 n’est pas utilisé pour le socket du client : %2.</translation>
    </message>
    <message>
        <source>it cannot be made (%1)</source>
        <translation>il ne peut pas être créé (%1)</translation>
    </message>
</context>
<context>
    <name>SourceEditor</name>
    <message>
        <source>Retrieve data directly from the database.</source>
        <translation>Récupérer les données directement dans la base de données.</translation>
    </message>
    <message>
        <source>Retrieve data directly from the database. Requires a direct connection to the database server. Allows data to be refreshed as it arrives rather than having to poll for it every 48 seconds as is done for the web interface.</source>
        <translation>Récupérer les données directement dans la base de données. Nécessite une connexion directe au serveur de base de données. Les mesures s’affichent dès leur arrivée, au lieu d’être demandées toutes les 48 secondes comme avec l’interface web.</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Name of the database containing weather data</source>
        <translation>Nom de la base de données qui contient les données météo</translation>
    </message>
    <message>
        <source>Hostname</source>
        <translation>Nom d’hôte</translation>
    </message>
    <message>
        <source>IP Address or DNS name of the database server.</source>
        <translation>Adresse IP ou nom DNS du serveur de base de données.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Port the database server is listening on. This is normally 5432.</source>
        <translation>Port sur lequel le serveur de base de données attend les connexions. C’est normalement 5432.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Nom d’utilisateur</translation>
    </message>
    <message>
        <source>User to log in to the database server as</source>
        <translation>Utilisateur sous lequel se connecter au serveur de base de données</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Password for the database user account</source>
        <translation>Mot de passe du compte utilisateur de la base de données</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>station code</source>
        <translation>code de la station</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Retrieve data from the web interface. Suitable for when direct access to the database server is not possible. Data is refreshed every 48 seconds, indoor temperature and humidity readings are not available.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Récupérer les données par l’interface web. Convient lorsque l’accès direct au serveur de base de données n’est pas possible. Les données sont actualisées toutes les 48 secondes&#xa0;; la température et l’humidité intérieures ne sont pas disponibles.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Web Interface</source>
        <translation>Interface web</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;Web interface URL:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;This is the full URL for the data section of the web interface. This will be something like:&lt;br /&gt;http://weather.example.com/data/&amp;lt;your-station-name&amp;gt;/&lt;/p&gt;&lt;p&gt;If you normally access your station data at:&lt;br /&gt;http://weather.example.com/s/foo/&lt;br /&gt;then the appropriate data URL will be:&lt;br /&gt;http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;You can enter the data URL into your web browser to confirm it is correct. You should get a &amp;quot;Station Data&amp;quot; page with links to various station-level datasets.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;URL de l’interface web&#xa0;:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;C’est l’URL complète de la partie «&#xa0;données&#xa0;» de l’interface web. Elle ressemble à ceci&#xa0;:&lt;br /&gt;http://weather.example.com/data/&amp;lt;nom-de-votre-station&amp;gt;/&lt;/p&gt;&lt;p&gt;Si vous consultez habituellement les données de votre station à l’adresse&#xa0;:&lt;br /&gt;http://weather.example.com/s/foo/&lt;br /&gt;l’URL des données correspondante est&#xa0;:&lt;br /&gt;http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;Vous pouvez ouvrir l’URL des données dans votre navigateur pour vérifier qu’elle est correcte. Vous devriez obtenir une page «&#xa0;Station Data&#xa0;» avec des liens vers différents jeux de données de la station.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;Web interface URL:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;This is the full URL for the data section of the web interface. This will be something like:&lt;br /&gt;    http://weather.example.com/data/&amp;lt;your-station-name&amp;gt;/&lt;/p&gt;&lt;p&gt;If you normally access your station data at:&lt;br /&gt;    http://weather.example.com/s/foo/&lt;br /&gt;then the appropriate data URL will be:&lt;br /&gt;    http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;You can enter the data URL into your web browser to confirm it is correct. You should get a &amp;quot;Station Data&amp;quot; page with links to various station-level datasets.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600; text-decoration: underline;&quot;&gt;URL de l’interface web&#xa0;:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;C’est l’URL complète de la partie «&#xa0;données&#xa0;» de l’interface web. Elle ressemble à ceci&#xa0;:&lt;br /&gt;    http://weather.example.com/data/&amp;lt;nom-de-votre-station&amp;gt;/&lt;/p&gt;&lt;p&gt;Si vous consultez habituellement les données de votre station à l’adresse&#xa0;:&lt;br /&gt;    http://weather.example.com/s/foo/&lt;br /&gt;l’URL des données correspondante est&#xa0;:&lt;br /&gt;    http://weather.example.com/data/foo/&lt;/p&gt;&lt;p&gt;Vous pouvez ouvrir l’URL des données dans votre navigateur pour vérifier qu’elle est correcte. Vous devriez obtenir une page «&#xa0;Station Data&#xa0;» avec des liens vers différents jeux de données de la station.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Stored in the keyring (not read)</source>
        <translation>Dans le trousseau (non chargé)</translation>
    </message>
    <message>
        <source>Enter the web interface&apos;s address.</source>
        <translation>Saisissez l’adresse de l’interface web.</translation>
    </message>
    <message>
        <source>Enter the station code.</source>
        <translation>Saisissez le code de la station.</translation>
    </message>
    <message>
        <source>Altitude (m)</source>
        <translation>Altitude (m)</translation>
    </message>
    <message>
        <source>Enter the altitude in metres, from %1 to %2, or leave it empty.</source>
        <translation>Saisissez l’altitude en mètres, de %1 à %2, ou laissez vide.</translation>
    </message>
    <message>
        <source>not set: no forecast</source>
        <translation>non définie&#xa0;: pas de prévision</translation>
    </message>
    <message>
        <source>The station&apos;s height above sea level in metres: the forecast from its barometer needs it</source>
        <translation>L’altitude de la station en mètres&#xa0;: la prévision d’après son baromètre en a besoin</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>No data</source>
        <translation>Aucune donnée</translation>
    </message>
    <message>
        <source>The web interface&apos;s address in the settings cannot be used: %1. Correct it in the settings.</source>
        <translation>L’adresse de l’interface web dans les paramètres est inutilisable&#xa0;: %1. Corrigez-la dans les paramètres.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Erreur réseau</translation>
    </message>
    <message>
        <source>No station code is set for this database. Complete it in the settings.</source>
        <translation>Aucun code de station n’est indiqué pour cette base de données. Complétez-le dans les paramètres.</translation>
    </message>
    <message>
        <source>Database connect failed</source>
        <translation>Pas de connexion à la base de données</translation>
    </message>
    <message>
        <source>The keyring did not answer; retrying</source>
        <translation>Le trousseau n’a pas répondu&#xa0;; nouvel essai à venir</translation>
    </message>
    <message>
        <source>Keyring</source>
        <translation>Trousseau</translation>
    </message>
    <message>
        <source>Waiting for the keyring</source>
        <translation>En attente du trousseau</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Temperature: %1 (%2 inside)</source>
        <translation>Température&#xa0;: %1 (%2 à l’intérieur)</translation>
    </message>
    <message>
        <source>Temperature: %1</source>
        <translation>Température&#xa0;: %1</translation>
    </message>
    <message>
        <source>Humidity: %1 (%2 inside)</source>
        <translation>Humidité&#xa0;: %1 (%2 à l’intérieur)</translation>
    </message>
    <message>
        <source>Humidity: %1</source>
        <translation>Humidité&#xa0;: %1</translation>
    </message>
    <message>
        <source>Wind: %1 from %2</source>
        <translation>Vent&#xa0;: %1 du %2</translation>
    </message>
    <message numerus="yes">
        <source>Live data has not been refreshed in over %n minute(s). Check that the weather station and its server are running.</source>
        <translation>
            <numerusform>Aucune nouvelle mesure depuis plus de %n minute. Vérifiez que la station météo et son serveur fonctionnent.</numerusform>
            <numerusform>Aucune nouvelle mesure depuis plus de %n minutes. Vérifiez que la station météo et son serveur fonctionnent.</numerusform>
        </translation>
    </message>
    <message>
        <source>Live data is late</source>
        <translation>Mesures en retard</translation>
    </message>
    <message>
        <source>Live data is late (%1 min)</source>
        <translation>Mesures en retard (%1 min)</translation>
    </message>
    <message>
        <source>Failed to connect to the database</source>
        <translation>La connexion à la base de données a échoué</translation>
    </message>
    <message>
        <source>Failed to connect to the database at %1</source>
        <translation>La connexion à la base de données à %1 a échoué</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>Erreur de base de données</translation>
    </message>
    <message>
        <source>The reading&apos;s time (%1) cannot be true: it is shown, but not kept.</source>
        <translation>L’heure du relevé (%1) ne peut pas être juste&#xa0;: il est affiché, mais pas conservé.</translation>
    </message>
    <message>
        <source>Live data is back</source>
        <translation>Mesures de retour</translation>
    </message>
    <message>
        <source>Readings arrive again.</source>
        <translation>Les mesures arrivent de nouveau.</translation>
    </message>
    <message numerus="yes">
        <source>The database at %1 does not announce new readings (%2): they are read every %n second(s) instead.</source>
        <translation>
            <numerusform>La base de données à %1 n’annonce pas les nouvelles mesures (%2) : elles sont lues toutes les %n seconde.</numerusform>
            <numerusform>La base de données à %1 n’annonce pas les nouvelles mesures (%2) : elles sont lues toutes les %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Base de données</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Prévision</translation>
    </message>
    <message>
        <source>%1 in the next 12 hours or so (the station&apos;s own forecast)</source>
        <translation>%1 dans les 12&#xa0;heures environ (la prévision de la station)</translation>
    </message>
</context>
<context>
    <name>StationByName</name>
    <message>
        <source>No station is named &quot;%1&quot;; the stations are: %2.</source>
        <translation>Aucune station ne s’appelle «&#xa0;%1&#xa0;»&#xa0;; les stations sont&#xa0;: %2.</translation>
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
        <translation>Nom</translation>
    </message>
    <message>
        <source>The name its icon, window and notices show; the station code or the address&apos;s last part where none is given</source>
        <translation>Le nom qu’affichent son icône, sa fenêtre et ses notifications ; à défaut, le code de la station ou la dernière partie de l’adresse</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>facultatif</translation>
    </message>
</context>
<context>
    <name>StationList</name>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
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
        <translation>Le tarnwick-desktop en cours a répondu ce que celui-ci ne comprend pas.</translation>
    </message>
    <message>
        <source>tarnwick-desktop is running, but does not answer.</source>
        <translation>tarnwick-desktop est en cours, mais ne répond pas.</translation>
    </message>
    <message>
        <source>tarnwick-desktop quit before it answered.</source>
        <translation>tarnwick-desktop s’est arrêté avant de répondre.</translation>
    </message>
    <message numerus="yes">
        <source>No reading came from the station within %n second(s).</source>
        <translation>
            <numerusform>Aucune mesure n’est venue de la station en %n seconde.</numerusform>
            <numerusform>Aucune mesure n’est venue de la station en %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Print the station&apos;s current reading and end: the tool tip&apos;s lines, or FORMAT with placeholders such as {temperature} and {compass}.</source>
        <translation>Afficher la mesure actuelle de la station et terminer&#xa0;: les lignes de l’infobulle, ou FORMAT avec des champs tels que {temperature} et {compass}.</translation>
    </message>
    <message>
        <source>Print the current reading as one JSON object.</source>
        <translation>Afficher la mesure actuelle sous forme d’un objet JSON.</translation>
    </message>
    <message>
        <source>Print the current reading as JSON for a waybar custom module (text from FORMAT or the temperature).</source>
        <translation>Afficher la mesure actuelle en JSON pour un module personnalisé de waybar (texte d’après FORMAT ou la température).</translation>
    </message>
    <message>
        <source>With --print FORMAT, --json or --waybar: a line at once, then one for every new reading and every change, until the client quits.</source>
        <translation>Avec --print FORMAT, --json ou --waybar&#xa0;: une ligne tout de suite, puis une à chaque nouvelle mesure et à chaque changement, jusqu’à ce que le client s’arrête.</translation>
    </message>
    <message>
        <source>With --print or --waybar: the text to print, with placeholders in braces.</source>
        <translation>Avec --print ou --waybar&#xa0;: le texte à afficher, avec des champs entre accolades.</translation>
    </message>
    <message>
        <source>--json and --waybar cannot go together.</source>
        <translation>--json et --waybar ne vont pas ensemble.</translation>
    </message>
    <message>
        <source>One FORMAT at most, in quotes; given: %1</source>
        <translation>Un seul FORMAT au plus, entre guillemets&#xa0;; donné&#xa0;: %1</translation>
    </message>
    <message>
        <source>--json takes no FORMAT.</source>
        <translation>--json ne prend pas de FORMAT.</translation>
    </message>
    <message>
        <source>--follow goes with --print FORMAT, --json or --waybar.</source>
        <translation>--follow va avec --print FORMAT, --json ou --waybar.</translation>
    </message>
    <message>
        <source>The station is read here instead.</source>
        <translation>La station est lue ici à la place.</translation>
    </message>
</context>
<context>
    <name>StatusFormat</name>
    <message>
        <source>FORMAT names %1, which is no placeholder; the placeholders are: %2.</source>
        <translation>FORMAT nomme %1, qui n’est pas un champ&#xa0;; les champs sont&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>StatusService</name>
    <message>
        <source>The question is not understood.</source>
        <translation>La question n’est pas comprise.</translation>
    </message>
    <message>
        <source>There is no reading yet.</source>
        <translation>Il n’y a pas encore de mesure.</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Settings...</source>
        <translation>&amp;Paramètres...</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurer</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historique</translation>
    </message>
</context>
<context>
    <name>WebAddress</name>
    <message>
        <source>The address must begin with http:// or https://</source>
        <translation>L’adresse doit commencer par http:// ou https://</translation>
    </message>
    <message>
        <source>The address has an “@” after its host. Write a “/”, “?” or “#” of a password as %2F, %3F or %23, and an “@” in the path as %40.</source>
        <translation>L’adresse contient un «&#xa0;@&#xa0;» après l’hôte. Écrivez un «&#xa0;/&#xa0;», «&#xa0;?&#xa0;» ou «&#xa0;#&#xa0;» du mot de passe sous la forme %2F, %3F ou %23, et un «&#xa0;@&#xa0;» du chemin sous la forme %40.</translation>
    </message>
    <message>
        <source>The port after the host is not a number from 1 to 65535. Write a “/”, “?” or “#” of a password as %2F, %3F or %23.</source>
        <translation>Le port après l’hôte n’est pas un nombre de 1 à 65535. Écrivez un «&#xa0;/&#xa0;», «&#xa0;?&#xa0;» ou «&#xa0;#&#xa0;» du mot de passe sous la forme %2F, %3F ou %23.</translation>
    </message>
    <message>
        <source>The address names no host</source>
        <translation>L’adresse ne nomme aucun hôte</translation>
    </message>
    <message>
        <source>This is not a valid web address</source>
        <translation>Ce n’est pas une adresse web valide</translation>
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
        <translation>NNE</translation>
    </message>
    <message>
        <source>NE</source>
        <translation>NE</translation>
    </message>
    <message>
        <source>ENE</source>
        <translation>ENE</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>ESE</source>
        <translation>ESE</translation>
    </message>
    <message>
        <source>SE</source>
        <translation>SE</translation>
    </message>
    <message>
        <source>SSE</source>
        <translation>SSE</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>SSW</source>
        <translation>SSO</translation>
    </message>
    <message>
        <source>SW</source>
        <translation>SO</translation>
    </message>
    <message>
        <source>WSW</source>
        <translation>OSO</translation>
    </message>
    <message>
        <source>W</source>
        <translation>O</translation>
    </message>
    <message>
        <source>WNW</source>
        <translation>ONO</translation>
    </message>
    <message>
        <source>NW</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>NNW</source>
        <translation>NNO</translation>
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
        <translation>moins de %1</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <comment>a range of wind speeds</comment>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>%1 and more</source>
        <translation>%1 et plus</translation>
    </message>
</context>
<context>
    <name>WindRoseWidget</name>
    <message>
        <source>Middle: calm</source>
        <translation>Au centre&#xa0;: calme</translation>
    </message>
</context>
<context>
    <name>Zambretti</name>
    <message>
        <source>Settled fine</source>
        <translation>Beau temps stable</translation>
    </message>
    <message>
        <source>Fine weather</source>
        <translation>Beau temps</translation>
    </message>
    <message>
        <source>Becoming fine</source>
        <translation>Devenant beau</translation>
    </message>
    <message>
        <source>Fine, becoming less settled</source>
        <translation>Beau, devenant moins stable</translation>
    </message>
    <message>
        <source>Fine, possible showers</source>
        <translation>Beau, averses possibles</translation>
    </message>
    <message>
        <source>Fairly fine, improving</source>
        <translation>Assez beau, s’améliorant</translation>
    </message>
    <message>
        <source>Fairly fine, possible showers early</source>
        <translation>Assez beau, averses possibles au début</translation>
    </message>
    <message>
        <source>Fairly fine, showery later</source>
        <translation>Assez beau, averses plus tard</translation>
    </message>
    <message>
        <source>Showery early, improving</source>
        <translation>Averses au début, s’améliorant</translation>
    </message>
    <message>
        <source>Changeable, mending</source>
        <translation>Variable, s’améliorant</translation>
    </message>
    <message>
        <source>Fairly fine, showers likely</source>
        <translation>Assez beau, averses probables</translation>
    </message>
    <message>
        <source>Rather unsettled clearing later</source>
        <translation>Plutôt instable, éclaircies plus tard</translation>
    </message>
    <message>
        <source>Unsettled, probably improving</source>
        <translation>Instable, amélioration probable</translation>
    </message>
    <message>
        <source>Showery, bright intervals</source>
        <translation>Averses et éclaircies</translation>
    </message>
    <message>
        <source>Showery, becoming less settled</source>
        <translation>Averses, devenant plus instable</translation>
    </message>
    <message>
        <source>Changeable, some rain</source>
        <translation>Variable, un peu de pluie</translation>
    </message>
    <message>
        <source>Unsettled, short fine intervals</source>
        <translation>Instable, courtes éclaircies</translation>
    </message>
    <message>
        <source>Unsettled, rain later</source>
        <translation>Instable, pluie plus tard</translation>
    </message>
    <message>
        <source>Unsettled, some rain</source>
        <translation>Instable, pluie par moments</translation>
    </message>
    <message>
        <source>Mostly very unsettled</source>
        <translation>Généralement très instable</translation>
    </message>
    <message>
        <source>Occasional rain, worsening</source>
        <translation>Pluie par moments, empirant</translation>
    </message>
    <message>
        <source>Rain at times, very unsettled</source>
        <translation>Pluie par moments, devenant très instable</translation>
    </message>
    <message>
        <source>Rain at frequent intervals</source>
        <translation>Pluie fréquente</translation>
    </message>
    <message>
        <source>Rain, very unsettled</source>
        <translation>Très instable, pluie</translation>
    </message>
    <message>
        <source>Stormy, may improve</source>
        <translation>Tempête, amélioration possible</translation>
    </message>
    <message>
        <source>Stormy, much rain</source>
        <translation>Tempête, beaucoup de pluie</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Shows the current conditions of a tarnwick weather station in the system tray.</source>
        <translation>Affiche les conditions actuelles d’une station météo tarnwick dans la zone de notification.</translation>
    </message>
    <message>
        <source>Start in the system tray without showing the window (where there is a system tray).</source>
        <translation>Démarrer dans la zone de notification sans afficher la fenêtre (s’il y a une zone de notification).</translation>
    </message>
    <message>
        <source>tarnwick-desktop is already running, but does not answer.</source>
        <translation>tarnwick-desktop est déjà lancé, mais ne répond pas.</translation>
    </message>
    <message>
        <source>tarnwick-desktop runs without it: later starts and commands do not reach this client.</source>
        <translation>tarnwick-desktop fonctionne sans lui : les démarrages suivants et les commandes n’atteignent pas ce client.</translation>
    </message>
</context>
</TS>
