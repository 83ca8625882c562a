#pragma once
#include <cstddef>
#include <cstdint>

namespace kesh::python {

// A new array's pages are mapped at their first write, one fault per page, which costs more
// than computing the rows that fill them. Asking the kernel for a few megabytes of pages at a
// time, just ahead of the rows, costs about half. The rows are written as before, so where
// the system cannot do it nothing changes.
class Prefault {
public:
    Prefault(uint8_t* begin, size_t size) : end_(begin + size), ready_(begin) {}
    // The bytes up to `upTo` are about to be written.
    void ahead(const uint8_t* upTo) {
        if (upTo > ready_) populate();
    }

private:
    static constexpr size_t CHUNK = 4 << 20;
    void populate();
    uint8_t* end_;
    uint8_t* ready_;
};

}  // namespace kesh::python
