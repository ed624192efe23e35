/*
 * Builds a throwaway directory tree that stands in for a disk, and wires a delegate to read from
 * it. Paths given to a Machine's methods go through at(), which puts them below the temporary
 * root, and methods that create entries make missing parent folders first. The tree lasts as long
 * as its Machine, so a Checker's files are gone once that is destroyed.
 */
#include "machine.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace {

std::filesystem::path makeTemporaryFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sierra-machine-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the created folder's name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

} // namespace

std::filesystem::path fixture(std::string_view name)
{
    return std::filesystem::path(SIERRA_TEST_DATA) / name;
}

Machine::Machine()
    : root_(makeTemporaryFolder())
{
}

Machine::~Machine()
{
    // With an error code, remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path Machine::at(std::string_view path) const
{
    // Joining an absolute path would discard root_, so the leading slash goes first: "/etc/a"
    // becomes root_/etc/a.
    return root_ / std::filesystem::path(path).relative_path();
}

void Machine::place(std::string_view path, std::string_view name) const
{
    const auto target = at(path);
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(fixture(name), target,
                               std::filesystem::copy_options::overwrite_existing);
}

void Machine::write(std::string_view path, std::string_view bytes) const
{
    const auto target = at(path);
    std::filesystem::create_directories(target.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // returning.
    std::ofstream(target, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Machine::remove(std::string_view path) const
{
    std::filesystem::remove(at(path));
}

void Machine::makeFifo(std::string_view path) const
{
    const auto target = at(path);
    std::filesystem::create_directories(target.parent_path());
    if (mkfifo(target.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a FIFO");
}

void Machine::makeDirectory(std::string_view path) const
{
    std::filesystem::create_directories(at(path));
}

void Machine::makeSymlink(std::string_view path, const std::filesystem::path &target) const
{
    const auto link = at(path);
    std::filesystem::create_directories(link.parent_path());
    // The target is stored as given, not moved below the root.
    std::filesystem::create_symlink(target, link);
}

std::uintmax_t Machine::regularFileBytes() const
{
    std::uintmax_t total = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root_))
        if (entry.is_regular_file() && !entry.is_symlink())
            total += entry.file_size();
    return total;
}

Checker::Checker(const Machine &machine)
    : delegate(platform::FileManager(machine.root()))
{
    delegate.setAgent_version(agent);
    delegate.setAv_version(virusscan);
    delegate.setOsx_version(verdict);
}
