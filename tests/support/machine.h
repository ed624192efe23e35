#pragma once

#include "appdelegate.h"
#include "memoryfield.h"

#include <filesystem>
#include <memory>
#include <string_view>

inline constexpr std::string_view agent_config_path = "/etc/cma.d/EPOAGENT3700MACX/config.xml";
inline constexpr std::string_view receipt_path =
    "/private/var/db/receipts/com.mcafee.virusscan.plist";
inline constexpr std::string_view system_version_path =
    "/System/Library/CoreServices/SystemVersion.plist";

// A Mac's disk in a temporary folder: tests place fixture files at the checker's fixed paths
// below it and give the delegate a file manager rooted there.
class Machine {
public:
    Machine();
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;
    ~Machine();

    // Copies a fixture from tests/data to the path on this machine.
    void place(std::string_view path, std::string_view fixture) const;
    void write(std::string_view path, std::string_view bytes) const;
    void remove(std::string_view path) const;
    void makeFifo(std::string_view path) const;
    void makeDirectory(std::string_view path) const;
    void makeSymlink(std::string_view path, const std::filesystem::path &target) const;

    std::filesystem::path root() const { return root_; }
    // Bytes of the regular files on this machine; devices, FIFOs and links add nothing.
    std::uintmax_t regularFileBytes() const;
    std::filesystem::path at(std::string_view path) const;

private:
    std::filesystem::path root_;
};

// A delegate on a machine, with in-memory fields so that no window is needed.
struct Checker {
    explicit Checker(const Machine &machine);

    std::shared_ptr<MemoryField> agent = std::make_shared<MemoryField>();
    std::shared_ptr<MemoryField> virusscan = std::make_shared<MemoryField>();
    std::shared_ptr<MemoryField> verdict = std::make_shared<MemoryField>();
    AppDelegate delegate;
};

std::filesystem::path fixture(std::string_view name);
