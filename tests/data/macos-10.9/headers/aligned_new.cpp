// The aligned operator new came with macOS 10.14.
struct alignas(64) CacheLine {
    char bytes[64];
};
CacheLine *make()
{
    return new CacheLine();
}
