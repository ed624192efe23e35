// libc++ has no atomic shared pointer.
#include <atomic>
#include <memory>
std::atomic<std::shared_ptr<int>> shared;
