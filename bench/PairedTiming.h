#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace zv::bench {

// Times the work under test and its reference in every iteration, one right after the other and
// in alternating order, so that a machine that gets busier or quieter during the run slows both
// alike. Both run once untimed first (page faults, caches and branch history warm). The
// benchmark's time is the subject's; the counters give the reference's median time ("ref_ms"),
// the median of the per-iteration ratios subject ÷ reference ("ratio"), and, for the tail that a
// median hides, their 90th percentile ("ratio_p90") and the ratio of the mean times
// ("ratio_mean"). Register with UseManualTime(). prepare runs untimed right before every run of
// the subject.
template <class Prepare, class Subject, class Reference>
void runPaired(benchmark::State& state, Prepare&& prepare, Subject&& subject,
               Reference&& reference) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    prepare();
    subject();
    reference();
    std::vector<double> ratios;
    std::vector<double> references;
    double subjectTotal = 0.0;
    double referenceTotal = 0.0;
    bool subjectFirst = true;
    for (auto _ : state) {
        double s = 0.0;
        double r = 0.0;
        if (subjectFirst) {
            prepare();
            s = timed(subject);
            r = timed(reference);
        } else {
            r = timed(reference);
            prepare();
            s = timed(subject);
        }
        subjectFirst = !subjectFirst;
        state.SetIterationTime(s);
        ratios.push_back(s / r);
        references.push_back(r);
        subjectTotal += s;
        referenceTotal += r;
    }
    // The value below which the given share of v lies (the upper one of a pair).
    const auto quantile = [](std::vector<double>& v, double share) {
        const auto at = static_cast<std::size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
        std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
        return v[at];
    };
    if (!ratios.empty()) {
        state.counters["ratio"] = quantile(ratios, 0.5);
        state.counters["ratio_p90"] = quantile(ratios, 0.9);
        state.counters["ratio_mean"] = subjectTotal / referenceTotal;
        state.counters["ref_ms"] = quantile(references, 0.5) * 1e3;
    }
}

template <class Subject, class Reference>
void runPaired(benchmark::State& state, Subject&& subject, Reference&& reference) {
    runPaired(
        state, [] {}, subject, reference);
}

} // namespace zv::bench
