#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace examora
{

// Works through items 0 to count - 1 on worker threads (one fewer than the machine has cores,
// at most eight), first items first, while the caller takes the results in order as they
// become ready. Each item must touch only what is its own. On a machine of one core the caller
// works each item out itself when it asks for it.
class OrderedWork
{
public:
    OrderedWork(size_t count, std::function<void(size_t)> work);
    // Stops handing out items and waits for the workers.
    ~OrderedWork();
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Waits until item i is done; throws what it threw.
    void wait(size_t i);

private:
    void run();

    std::function<void(size_t)> work_;
    size_t count_;
    size_t next_ = 0;
    bool stopping_ = false;
    std::vector<char> done_;
    std::vector<std::exception_ptr> errors_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::thread> workers_;
};

} // namespace examora
