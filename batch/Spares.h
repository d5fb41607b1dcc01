// Buffers handed on from one item of a batch to the next, so that each
// worker reuses memory it has touched rather than each item taking fresh
// pages (a fault apiece) and giving them back.
#ifndef PARVOLIN_BATCH_SPARES_H
#define PARVOLIN_BATCH_SPARES_H

#include <mutex>
#include <utility>
#include <vector>

template <typename Buffer>
class Spares {
public:
    // A spare one, or a new one when every spare is in use.
    Buffer take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spare.empty())
            return Buffer();
        Buffer out = std::move(m_spare.back());
        m_spare.pop_back();
        return out;
    }
    void giveBack(Buffer buffer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_spare.push_back(std::move(buffer));
    }

private:
    std::mutex m_mutex;
    std::vector<Buffer> m_spare;
};

#endif
