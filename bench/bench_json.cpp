// The JSON reader against Qt's own parser, on the same bytes: a live.json as the
// web interface serves it, and a document of about 1 MB with nesting and long
// strings. Each side goes from the received bytes to Qt variant values. Prints
// Google Benchmark's lines, then a table of medians and their ratio.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonDocument>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <map>
#include <string>

#include "json/json.h"

namespace {

QByteArray liveJson()
{
    QFile file(QStringLiteral(LIVE_JSON_SAMPLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", LIVE_JSON_SAMPLE);
    return file.readAll();
}

// Readings of a station over many days: objects in lists in objects, numbers of
// every kind, and long texts with escapes.
QByteArray largeJson()
{
    QByteArray json = "{\"station\":\"ABCD1234\",\"days\":[";
    const QByteArray note
        = QByteArray(180, 'x') + "\\n\\\"quoted\\\" \\u00e9t\\u00e9 " + QByteArray(60, 'y');
    for (int day = 0; json.size() < 1000000; ++day) {
        if (day > 0)
            json += ',';
        json += "{\"day\":" + QByteArray::number(day) + ",\"note\":\"" + note + "\",\"hours\":[";
        for (int hour = 0; hour < 24; ++hour) {
            if (hour > 0)
                json += ',';
            json += "{\"t\":" + QByteArray::number(-5.5 + hour * 0.75, 'f', 2) + ",\"rh\":"
                    + QByteArray::number(40 + hour) + ",\"p\":-" + QByteArray::number(hour)
                    + ",\"wind\":[" + QByteArray::number(hour * 15) + ",\"NNW\",true,null]}";
        }
        json += "]}";
    }
    return json + "]}";
}

const QByteArray &input(int which)
{
    static const QByteArray live = liveJson();
    static const QByteArray large = largeJson();
    return which == 0 ? live : large;
}

void parseJsonReader(benchmark::State &state)
{
    const QByteArray &bytes = input(int(state.range(0)));
    for (auto _ : state) {
        bool ok = false;
        QVariant value = parseJson(QString::fromLatin1(bytes), ok);
        if (!ok)
            state.SkipWithError("parseJson failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void qtJsonParser(benchmark::State &state)
{
    const QByteArray &bytes = input(int(state.range(0)));
    for (auto _ : state) {
        QJsonParseError error;
        QVariant value = QJsonDocument::fromJson(bytes, &error).toVariant();
        if (error.error != QJsonParseError::NoError)
            state.SkipWithError("QJsonDocument failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(parseJsonReader)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(qtJsonParser)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Keeps the median real time of every benchmark for the closing table.
class MedianCollector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string plain = "--benchmark_color=false";
    // Defaults first, so that options on the command line win.
    args.insert(args.begin() + 1, {repetitions.data(), aggregates.data(), plain.data()});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());

    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const char *names[] = {"live.json", "1 MB document"};
    std::printf("\n| input | size | parseJson (µs) | QJsonDocument (µs) | ratio parseJson/Qt |\n");
    std::printf("|---|---|---|---|---|\n");
    for (int which = 0; which < 2; ++which) {
        const std::string arg = "/" + std::to_string(which);
        const double ours = collector.medians["parseJsonReader" + arg];
        const double qt = collector.medians["qtJsonParser" + arg];
        std::printf("| %s | %lld bytes | %.2f | %.2f | %.2f |\n", names[which],
                    static_cast<long long>(input(which).size()), ours, qt,
                    qt > 0 ? ours / qt : 0.0);
    }
    return 0;
}
