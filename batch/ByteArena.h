// The memory of a file's bytes while its pieces are made: one mapping,
// taken a piece at a time from any thread. In buffers of their own, each
// piece would be a mapping of its own to make and unmake, and sized for the
// longest records it would touch pages it never fills; here the pieces lie
// side by side, each of its own size, and only what is used is touched.
#ifndef PARVOLIN_BATCH_BYTEARENA_H
#define PARVOLIN_BATCH_BYTEARENA_H

#include <atomic>
#include <cstddef>

class ByteArena {
public:
    // Room for capacity bytes in all; nothing is touched yet. Throws
    // std::bad_alloc when the system has no such room to give.
    explicit ByteArena(std::size_t capacity);
    ~ByteArena();
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;

    // bytes of the arena's own, no other piece's, safe from several threads
    // at once; throws std::bad_alloc past the capacity.
    char* take(std::size_t bytes);
    std::size_t used() const { return m_used.load(); }

private:
    void* m_mapping = nullptr;
    std::size_t m_mapped = 0;
    std::size_t m_capacity = 0;
    std::atomic<std::size_t> m_used{0};
};

#endif
