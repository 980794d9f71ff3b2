#pragma once

#include <thread>

namespace brivel {

// One job of start-up run on a thread of its own from the moment it is made,
// so that the main thread does not wait for it; waited for by wait() or when
// destroyed.
class StartupThread
{
public:
    explicit StartupThread(void (*job)()) : m_thread(job) {}
    ~StartupThread() { wait(); }
    StartupThread(const StartupThread &) = delete;
    StartupThread &operator=(const StartupThread &) = delete;

    void wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

} // namespace brivel
