/*
 * Worker threads draw item numbers in ascending order from a shared counter, run the work function
 * outside the lock, then record the item as done together with its exception, if it threw. A
 * caller in wait() sleeps until its own item's flag is set. One mutex guards the counter, the stop
 * flag and both result vectors.
 */
#include "core/interchange/parallel_work.h"

#include <algorithm>

namespace examora
{

namespace
{

constexpr unsigned kMostWorkers = 8;

} // namespace

OrderedWork::OrderedWork(size_t count, std::function<void(size_t)> work)
    : work_(std::move(work)), count_(count), done_(count, 0), errors_(count)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // On four cores with 100 items this gives three threads; with none, wait() does the work on
    // the caller's thread.
    const size_t workers = std::min<size_t>({cores - 1, kMostWorkers, count});
    for (size_t t = 0; t < workers; ++t)
        workers_.emplace_back([this] { run(); });
}

OrderedWork::~OrderedWork()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    for (std::thread& t : workers_)
        t.join();
}

void OrderedWork::run()
{
    for (;;) {
        size_t i = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || next_ >= count_)
                return;
            i = next_++;
        }
        std::exception_ptr error;
        try {
            work_(i);
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            errors_[i] = error;
            done_[i] = 1;
        }
        ready_.notify_all();
    }
}

void OrderedWork::wait(size_t i)
{
    if (workers_.empty()) {
        work_(i);
        return;
    }
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return done_[i] != 0; });
    if (errors_[i])
        std::rethrow_exception(errors_[i]);
}

} // namespace examora
