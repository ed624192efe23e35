#pragma once

#include "machine.h"
#include "measure.h"

#include <functional>
#include <string>
#include <vector>

// Macs whose disks hold what no checker should choke on: devices and FIFOs where files should
// be, files at and beyond the size bound, and property lists built to exhaust a parser. Each
// starts as a Mac that is ready for Sierra and spoils one file (or all three), so that the
// fields show what the spoiled file did and that the others were still read.
namespace bench {

struct HostileCase {
    std::string name;
    std::function<void(const Machine &)> make;
};

const std::vector<HostileCase> &hostileCases();

// The ready Mac, spoiled as the case says.
void makeHostileMac(const HostileCase &hostile, const Machine &machine);

} // namespace bench
