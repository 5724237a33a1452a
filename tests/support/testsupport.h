#pragma once

#include <QString>
#include <QStringList>

// Names the test application as the client names itself (the settings file name
// derives from it) and registers the client's icons. Call first in initTestCase().
void initClientApplication();
// Whether local time is Berlin's (TZ=Europe/Berlin), winter and summer alike.
// Under Wine the program itself does not see TZ: Wine takes its zone from it.
bool localTimeIsBerlin();
// Whether this Windows program runs under Wine.
bool underWine();

// The late-data notice's text after so many minutes, in English.
QString lateDataNotice(int minutes);

class AbstractLiveData;
class QSettings;
class TestHttpServer;

// Every value of a record in one line, so that one comparison shows which is
// off; the time of day only, or with timeFormat the whole time stamp in UTC.
// Takes the record and deletes it.
QString describeRecord(AbstractLiveData *record, const QString &timeFormat = QString());

// Settings for a window whose own data source stays quiet: the first run done,
// and the web interface on server, which is made never to answer. Tests then
// give the window a data source of their own.
void useQuietWebInterface(QSettings &store, TestHttpServer &server);

// Makes the settings store of this test run an INI file in the working directory,
// emptied, and returns its path. Call before anything reaches Settings.
QString useFreshIniStore();

// What xdotool prints, one item a line; empty where it finds nothing. For
// tests on an X server of their own (DISPLAY from a fixture).
QStringList xdotool(const QStringList &arguments);
