#include "batch/ByteArena.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace {

// The large pages' size: the arena starts on one, so that the system can
// back every whole one it spans.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

} // namespace

ByteArena::ByteArena(std::size_t capacity)
    : m_capacity(capacity)
{
    m_mapped = capacity + kLargePage;
    // Reserved without being promised: the bound of a batch's files is far
    // above what they come to, and only pages written are ever backed.
    m_mapping = ::mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (m_mapping == MAP_FAILED)
        throw std::bad_alloc();
    const auto at = reinterpret_cast<std::uintptr_t>(m_mapping);
    m_start = static_cast<char*>(m_mapping) + ((kLargePage - at % kLargePage) % kLargePage);
#ifdef MADV_HUGEPAGE
    // Only a hint: where large pages are off, small ones serve the same.
    ::madvise(m_start, capacity, MADV_HUGEPAGE);
#endif
}

ByteArena::~ByteArena()
{
    ::munmap(m_mapping, m_mapped);
}

char* ByteArena::take(std::size_t bytes)
{
    const std::size_t at = m_used.fetch_add(bytes);
    if (at > m_capacity || bytes > m_capacity - at)
        throw std::bad_alloc();
    return m_start + at;
}
