#include "batch/ByteArena.h"

#include <new>

#include <sys/mman.h>

ByteArena::ByteArena(std::size_t capacity)
    : m_capacity(capacity)
{
    // Reserved without being promised: the bound of a batch's bytes is far
    // above what they come to, and only pages written are ever backed. (Large
    // pages were tried: making each one costs more here than the faults of
    // its small ones.)
    m_mapped = capacity > 0 ? capacity : 1;
    m_mapping = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (m_mapping == MAP_FAILED)
        throw std::bad_alloc();
}

ByteArena::~ByteArena()
{
    ::munmap(m_mapping, m_mapped);
}

char* ByteArena::take(std::size_t bytes)
{
    std::size_t at = m_used.load();
    do {
        if (bytes > m_capacity - at)
            throw std::bad_alloc(); // and takes no room
    } while (!m_used.compare_exchange_weak(at, at + bytes));
    return static_cast<char*>(m_mapping) + at;
}
