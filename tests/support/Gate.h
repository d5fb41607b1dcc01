// A door that worker threads wait at until the test opens it, so that a
// test holds a phase of a batch open by itself instead of betting on how
// fast the machine is. The wait is bounded: a fault that never opens the
// door fails the test (timedOut()) instead of hanging it.
#ifndef PARVOLIN_GATE_H
#define PARVOLIN_GATE_H

#include <chrono>
#include <condition_variable>
#include <mutex>

class Gate {
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

    // Waits until the door is open, or the bound has run out (the door
    // then opens for good, and timedOut() tells).
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, kBound, [this] { return m_open; })) {
            m_timedOut = true;
            m_open = true;
            m_changed.notify_all();
        }
    }

    bool timedOut() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timedOut;
    }

private:
    // Far beyond any wait a working program causes: only a fault reaches it.
    static constexpr std::chrono::seconds kBound{60};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_timedOut = false;
};

#endif
