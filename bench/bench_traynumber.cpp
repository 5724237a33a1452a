// The temperature drawn for the tray: one reading, every size a tray may ask
// for, as the client draws it whenever the shown number changes. Prints Google
// Benchmark's lines and the median per reading.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>

#include "common/readingformat.h"
#include "tray/traynumber.h"

namespace {
void drawAllSizes(benchmark::State &state)
{
    const ReadingFormat format;
    double celsius = -12.3;
    for (auto _ : state) {
        // Another number each time, as a new reading would bring.
        celsius += 0.1;
        const QIcon icon = TrayNumber::icon(format.temperatureNumber(celsius, 0),
                                            format.temperatureNumber(celsius, 1),
                                            {PanelTheme::Panel::Dark, false});
        benchmark::DoNotOptimize(icon.cacheKey());
    }
}
BENCHMARK(drawAllSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
