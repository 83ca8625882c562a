/*
 * Computes one generation from one buffer into another and checks the geometry it is asked for.
 * advance() checks nothing itself, so checkGeometry() has to accept dn, co and the length first.
 */
#include "python/src/evolution.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "evolve/lattice_step.h"
#include "evolve/ring_step.h"
#include "evolve/write_back.h"
#include "state/program_state.h"

namespace kesh::python {

void checkGeometry(int64_t dn, int64_t co, int length) {
    if (dn < 1 || dn > 7) throw std::invalid_argument("dn is 1 ... 7, not " + std::to_string(dn));
    if (co < 0 || co > 6) throw std::invalid_argument("co is 0 ... 6, not " + std::to_string(co));
    const bool lattice = dn == 2 || dn == 3 || dn == 4 || dn == 7;
    if (lattice && length != RING_SIZE)
        throw std::invalid_argument("dn " + std::to_string(dn) + " needs the whole ring of 16384 cells, not " +
                                    std::to_string(length));
}

void advance(const uint8_t* from, uint8_t* to, uint8_t* scratch, int length, int dn, int co, const StepRule& rule) {
    if (dn == 1) {
        if (co == 1) return ringNextGeneration(from, to, length, rule);
        // The new generation goes to scratch, `to` starts as a copy of the old line, and
        // writeBack() then works on `to` with scratch as its source. Without the copy, a cell that
        // writeBack() left alone would hold whatever the buffer held before.
        ringNextGeneration(from, scratch, length, rule);
        std::memcpy(to, from, static_cast<size_t>(length));
        writeBack(to, scratch, length, co);
        return;
    }
    // The geometries without a lattice (5 and 6) leave the ring as it was.
    if (!latticeNextGeneration(dn, from, to, rule)) std::memcpy(to, from, static_cast<size_t>(length));
}

}  // namespace kesh::python
