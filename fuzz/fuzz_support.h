#pragma once

// What the fuzz targets share: the libFuzzer entry point they each define, reading the input, and
// reporting a broken promise like a crash.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise of the code under test: reported like a crash, so the fuzzer keeps the input.
[[noreturn]] inline void fail(const char *what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

inline void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// Reads the input front to back: a few leading bytes steer the target, the rest is the payload.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : _data(data)
        , _size(size)
    {}

    // The next byte, or 0 once the input is used up.
    uint8_t byte()
    {
        return _used < _size ? _data[_used++] : 0;
    }
    // The next `count` bytes (fewer at the end).
    QByteArray take(size_t count)
    {
        const size_t n = count < _size - _used ? count : _size - _used;
        const QByteArray out = bytesOf(_data + _used, n);
        _used += n;
        return out;
    }
    QByteArray rest() { return take(_size - _used); }

private:
    const uint8_t *_data;
    size_t _size;
    size_t _used = 0;
};

} // namespace fuzz
