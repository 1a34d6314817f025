/*
 * Runs job(i) once for each i below count on several threads that take indices from one atomic
 * counter, so each job should write only its own slot.
 */
#pragma once
// Runs independent drawing jobs on all cores; the build step stays short.
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace artgen {

inline void parallelFor(size_t count, const std::function<void(size_t)>& job) {
    // A hardware_concurrency() of 0 still gives one worker, and more than eight cores give eight.
    size_t workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) {
                try {
                    job(i);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    // Only the first exception is kept; the remaining indices still run, and the
                    // rethrow waits for every thread to join.
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace artgen
