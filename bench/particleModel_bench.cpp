// The demo's particle model without GL: one testApp::update (spawn, step of every particle,
// removal pass) at the population the demo settles at, and at a population held at 200.
//
// Counters: update_ns (one update), particles (mean population), ns_per_particle, and
// of_1us_target (update_ns / 1000: below 1 the update takes under a microsecond). The update
// at 200 is timed one by one; its figures are net of the clock reads around it (clock_ns).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "benchSupport.h"
#include "testApp.h"

namespace {

// Births are one per update and the mean life is about 99 updates (sizes 3..40 over shrink
// rates 0.1..0.4), so the population settles near 100 well within 2000 updates; the longest
// life is 401 updates.
constexpr int kSettlingUpdates = 2000;

void settle(testApp& app) {
    for (int i = 0; i < kSettlingUpdates; ++i) app.update();
}

void reportPerUpdate(benchmark::State& state, double totalNs, double particleSum) {
    const double updates = static_cast<double>(state.iterations());
    const double updateNs = totalNs / updates;
    state.counters["update_ns"] = updateNs;
    state.counters["particles"] = particleSum / updates;
    state.counters["ns_per_particle"] = totalNs / particleSum;
    state.counters["of_1us_target"] = updateNs / 1000.0;
}

void BM_ParticleUpdate_Settled(benchmark::State& state) {
    bench::window();  // births at the centre of the real window, as in the demo
    bench::useLibraryRand();
    srand(1);
    testApp app;
    settle(app);
    double particleSum = 0.0;
    const int64_t start = bench::nowNs();
    for (auto _ : state) {
        app.update();
        particleSum += static_cast<double>(app.particles.size());
    }
    reportPerUpdate(state, static_cast<double>(bench::nowNs() - start), particleSum);
}
BENCHMARK(BM_ParticleUpdate_Settled);

// The population never reaches 200 by itself; here it is topped up to 200 before each timed
// update (untimed), so every timed update steps 200 particles and, being full, spawns none.
void BM_ParticleUpdate_At200(benchmark::State& state) {
    bench::window();
    bench::useLibraryRand();
    srand(1);
    testApp app;
    settle(app);
    // What a pair of clock reads adds to each timed interval, taken off the reported figure.
    constexpr int kClockPairs = 100000;
    int64_t gapSum = 0;
    for (int i = 0; i < kClockPairs; ++i) {
        const int64_t t0 = bench::nowNs();
        gapSum += bench::nowNs() - t0;
    }
    const double clockNs = static_cast<double>(gapSum) / kClockPairs;

    double particleSum = 0.0;
    double totalNs = 0.0;
    for (auto _ : state) {
        while (app.particles.size() < 200) {
            Particle p;
            p.setup();
            p.position.set(static_cast<float>(ofGetWidth() / 2),
                           static_cast<float>(ofGetHeight() / 2), 0.0f);
            app.particles.push_back(p);
        }
        particleSum += static_cast<double>(app.particles.size());
        const int64_t t0 = bench::nowNs();
        app.update();
        const int64_t t1 = bench::nowNs();
        benchmark::ClobberMemory();
        totalNs += static_cast<double>(t1 - t0);
        state.SetIterationTime((static_cast<double>(t1 - t0) - clockNs) * 1e-9);
    }
    const double updates = static_cast<double>(state.iterations());
    reportPerUpdate(state, totalNs - clockNs * updates, particleSum);
    state.counters["clock_ns"] = clockNs;
}
BENCHMARK(BM_ParticleUpdate_At200)->UseManualTime();

}  // namespace
